// NewGame.sav as start-up meets it: from the state start-up has, with a star
// map loaded, the saved game and the component files it names are loaded as
// start-up loads them; a saved game that is not refused must put the ship in
// a cell of the grid, and the system and planet the flight-mode set-up then
// looks up must be found without reading outside the grid or the lanes.
#include "core/game_state.h"
#include "core/start_up.h"
#include "fuzzing/fuzz_support.h"

namespace {

// Systems where a fuzzed save can easily land: the corners, the middle and a
// cell next to it, with planets on the first, a middle and the last lane.
void placeSystems() {
    static StarSystem systems[5];
    static Planet planets[5][3];
    const int cells[5][2] = {{0, 0}, {499, 499}, {0, 499}, {250, 250}, {251, 250}};
    for (int i = 0; i < 5; i++) {
        systems[i].x = cells[i][0];
        systems[i].y = cells[i][1];
        const int lanes[3] = {0, 4, 9};
        for (int p = 0; p < 3; p++) systems[i].planets[lanes[p]] = &planets[i][p];
        systems[i].planetCount = 3;
        game.starGrid.atInside(cells[i][0], cells[i][1]).system = &systems[i];
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool prepared = (writeFuzzShips(), placeSystems(), true);
    (void)prepared;
    writeFuzzFile("NewGame.sav", data, size);
    resetSavedGameState();
    if (!loadSavedShip()) return 0;
    fuzzCheck(StarGrid::inside(game.cellX, game.cellY), "the start cell lies in the grid");
    fuzzCheck(game.flightMode >= Interstellar && game.flightMode <= OnSurface, "a known flight mode");
    if (game.flightMode == Interstellar) return 0;
    game.currentSystem = game.starGrid.at(game.cellX, game.cellY).system;
    if (game.currentSystem && game.flightMode != InSystem) {
        const Planet* planet = orbitedPlanet();
        fuzzCheck(!planet || (game.currentPlanet >= 0 && game.currentPlanet < kLaneCount), "a planet on a lane");
    }
    return 0;
}
