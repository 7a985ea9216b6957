// NewGame.sav: any bytes, beside valid ship and component files, load or are
// refused cleanly, and then the component files it names are read as start-up
// reads them.
#include <cstring>

#include "core/game_state.h"
#include "core/saved_game.h"
#include "fuzzing/fuzz_support.h"

namespace {

// Ships with no, three and ten hard points, and one asking for more than ten,
// so that every length of the weapon field is reached.
void writeShips() {
    writeFuzzFile("Ships/Probe.txt", "Probe\nScout\n100\n2\n3\n1,2\n3,4\n5,6\n7,8\n9,10\n11,12\nA probe.\n");
    writeFuzzFile("Ships/Bare.txt", "Bare\nHauler\n80\n6\n0\n1,2\n3,4\n5,6\nNo guns.\n");
    writeFuzzFile("Ships/Full.txt", "Full\nWarship\n300\n1\n10\n1,1\n2,2\n3,3\n0,0\n1,1\n2,2\n3,3\n4,4\n5,5\n6,6\n"
                                    "7,7\n8,8\n9,9\nBristling.\n");
    writeFuzzFile("Ships/Greedy.txt", "Greedy\nFreighter\n90\n20\n50\n1,1\n2,2\n3,3\n4,4\nAsks a lot.\n");
    writeFuzzFile("Engines/Drive.txt", "6\nAn engine.\n");
    writeFuzzFile("Shields/Screen.txt", "5\nA shield.\n");
    writeFuzzFile("PowerPlants/Core.txt", "7\nA power plant.\n");
    writeFuzzFile("Weapons/Laser.txt", "Beam\n40\nA laser.\n");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool prepared = (writeShips(), true);
    (void)prepared;
    writeFuzzFile("NewGame.sav", data, size);
    releaseShip(game.playerShip);
    game.galaxyX = game.galaxyY = kGalaxyOffset;
    game.flightMode = Interstellar;
    if (loadSavedGame("NewGame.sav")) {
        PlayerShip& ship = game.playerShip;
        fuzzCheck(game.galaxyX >= kGalaxyOffset && game.galaxyX <= kLastCellPosition, "galaxy x inside the grid");
        fuzzCheck(game.galaxyY >= kGalaxyOffset && game.galaxyY <= kLastCellPosition, "galaxy y inside the grid");
        fuzzCheck(game.flightMode >= Interstellar && game.flightMode <= OnSurface, "a known flight mode");
        fuzzCheck(ship.hardPoints >= 0 && ship.hardPoints <= kMaxHardPoints, "hard points 0..10");
        fuzzCheck(terminatedField(ship.shipName, sizeof ship.shipName), "ship name terminated");
        loadEngine(&ship);
        loadShield(&ship);
        loadPowerPlant(&ship);
        loadWeapons(&ship);
    }
    return 0;
}
