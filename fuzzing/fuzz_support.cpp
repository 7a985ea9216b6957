/*
 * Puts fuzz input where the file readers look for it and brings ship and game state back to a
 * known start between runs. The first write makes a scratch folder, enters it and arranges its
 * removal at exit, so readers can be given relative names. A failed check prints its reason and
 * aborts, which the fuzzer takes as a crash. The saved-game reset goes through the ship release,
 * which frees texts and hot spots before blanking the record.
 */
#include "fuzzing/fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "core/game_state.h"
#include "ship/player_ship.h"

namespace {

std::string scratchFolder;  // removed by the exit handler

void removeScratchFolder() {
    std::error_code ignored;
    // The error_code form reports a failed removal instead of throwing while the process exits.
    std::filesystem::remove_all(scratchFolder, ignored);
}

// Takes the head by reference and leaves it null, so releasing an emptied list again does nothing.
void releasePoints(HotSpot*& point) {
    while (point) {
        HotSpot* next = point->next;
        delete point;
        point = next;
    }
}

void releaseText(char*& text) {
    delete[] text;
    text = nullptr;
}

}  // namespace

const std::string& fuzzFolder() {
    static const std::string folder = [] {
        // In memory where there is a memory file system: every run writes its
        // files, and a disk busy with other work would hold each write up.
        char pattern[] = "/dev/shm/deepsurvey-fuzz-XXXXXX";
        char fallback[] = "/tmp/deepsurvey-fuzz-XXXXXX";
        if (!mkdtemp(pattern)) {
            if (!mkdtemp(fallback)) abort();
            // The fallback path is four characters shorter, so it fits into pattern together with
            // its terminator.
            memcpy(pattern, fallback, sizeof fallback);
        }
        scratchFolder = pattern;
        atexit(removeScratchFolder);
        std::filesystem::current_path(pattern);
        return scratchFolder;
    }();
    return folder;
}

void writeFuzzFile(const std::string& name, const uint8_t* data, size_t size) {
    std::filesystem::path file = std::filesystem::path(fuzzFolder()) / name;
    FILE* out = fopen(file.c_str(), "wb");
    if (!out) {  // the folder is made once, on the first write into it
        std::filesystem::create_directories(file.parent_path());
        out = fopen(file.c_str(), "wb");
    }
    if (!out) abort();
    fwrite(data, 1, size, out);
    fclose(out);
}

void writeFuzzFile(const std::string& name, const std::string& text) {
    writeFuzzFile(name, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

void fuzzCheck(bool holds, const char* what) {
    if (holds) return;
    fprintf(stderr, "fuzz check failed: %s\n", what);
    abort();
}

// Searches only size bytes: four letters filling a char[4] give false, with no read past the
// field.
bool terminatedField(const char* field, size_t size) { return memchr(field, '\0', size) != nullptr; }

void releaseShip(PlayerShip& ship) {
    releaseText(ship.description);
    releaseText(ship.engine.description);
    releaseText(ship.shield.description);
    releaseText(ship.powerPlant.description);
    releasePoints(ship.engineHotSpots);
    releasePoints(ship.shieldHotSpots);
    releasePoints(ship.powerPlantHotSpots);
    // Goes through the whole array, not just the first hardPoints mounts, so nothing a larger
    // earlier ship left behind is missed.
    for (HardPoint& mount : ship.mounts) {
        releaseText(mount.description);
        releasePoints(mount.hotSpots);
    }
    // Must come last, as it overwrites the pointers that the releases above need.
    ship = PlayerShip{};
}

void writeFuzzShips() {
    writeFuzzFile("Ships/Probe.txt", "Probe\nScout\n100\n2\n3\n1,2\n3,4\n5,6\n7,8\n9,10\n11,12\nA probe.\n");
    writeFuzzFile("Ships/Bare.txt", "Bare\nHauler\n80\n6\n0\n1,2\n3,4\n5,6\nNo guns.\n");
    writeFuzzFile("Ships/Full.txt", "Full\nWarship\n300\n1\n10\n1,1\n2,2\n3,3\n0,0\n1,1\n2,2\n3,3\n4,4\n5,5\n6,6\n"
                                    "7,7\n8,8\n9,9\nBristling.\n");
    // In the other ships the fifth line counts the pairs after the first three (Probe 3, Bare 0,
    // Full 10); Greedy says 50 but lists one.
    writeFuzzFile("Ships/Greedy.txt", "Greedy\nFreighter\n90\n20\n50\n1,1\n2,2\n3,3\n4,4\nAsks a lot.\n");
    writeFuzzFile("Engines/Drive.txt", "6\nAn engine.\n");
    writeFuzzFile("Shields/Screen.txt", "5\nA shield.\n");
    writeFuzzFile("PowerPlants/Core.txt", "7\nA power plant.\n");
    writeFuzzFile("Weapons/Laser.txt", "Beam\n40\nA laser.\n");
}

void resetSavedGameState() {
    releaseShip(game.playerShip);
    game.galaxyX = game.galaxyY = 0;
    game.systemX = game.systemY = 0;
    game.currentPlanet = 0;
    game.flightMode = Interstellar;
    game.currentSystem = nullptr;
    game.cellX = game.cellY = 0;
}

// libFuzzer calls it once, before the first run: the game's record is built as start-up builds it.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    makeGameState();
    return 0;
}
