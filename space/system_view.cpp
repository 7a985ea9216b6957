// Stub: replaced by the solar system view module.
#include "space/system_view.h"
void enterSystem(StarSystem*) {}
void leaveSystem(StarSystem*) {}
void drawSystemView(SDL_Surface*, StarSystem*, const double*, const double*, int, int) {}
int32_t getAngleCursor() { return 0; }
void setAngleCursor(int32_t) {}
int32_t getSystemPulse() { return 0; }
double flightImageZoom(float) { return 0.5; }
