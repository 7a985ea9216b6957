// Stub: replaced by the terrain module.
#include "planet/terrain.h"
void generateTerrain(TerrainMap* map, int32_t) { for (auto& c : map->cells) c = 128; }
void smoothTerrain(TerrainMap*) {}
