// Stub: replaced by the starmap window module.
#include "space/starmap_window.h"
void initStarmapWindow(FontSet*) {}
int32_t isStarmapOpen() { return 0; }
void starmapMouseMotion(int, int) {}
void starmapMouseDown() {}
void starmapMouseUp(int, int) {}
void moveTargetUp() {}
void moveTargetDown() {}
void moveTargetLeft() {}
void moveTargetRight() {}
void drawStarmapWindow(SDL_Surface*, StarGrid&, int, int, int) {}
void getScanCell(int32_t* c, int32_t* r) { *c = 0; *r = 0; }
void getTargetCell(int32_t* c, int32_t* r) { *c = 390; *r = 280; }
void setTargetCell(int32_t, int32_t) {}
