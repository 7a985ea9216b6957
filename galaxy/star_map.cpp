// Stub: replaced by the star map module.
#include "galaxy/star_map.h"
#include "galaxy/planet_colour.h"
#include "galaxy/star_images.h"
bool loadStarMap(StarGrid&) { loadStarImages(); loadPlanetColours(); return true; }
bool readStarMapFile(StarGrid&, const char*) { return true; }
void planetPosition(int lane, int angle, const double* s, const double* c, double* px, double* py) {
    *px = (10.0 * lane * s[angle] + 140) + 20 * s[angle];
    *py = (122 - 10.0 * lane * c[angle]) - 20 * c[angle];
}
