// Stub: replaced by the flight view module.
#include "space/flight_view.h"
void drawFlightView(SDL_Surface*, int, int, int, int, int, StarGrid&, int, int, StarSystem*, int,
                    const double*, const double*) {}
