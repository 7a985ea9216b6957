#include "fuzzing/fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "ship/player_ship.h"

namespace {

std::string scratchFolder;  // removed by the exit handler

void removeScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(scratchFolder, ignored);
}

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
        char pattern[] = "/tmp/deepsurvey-fuzz-XXXXXX";
        if (!mkdtemp(pattern)) abort();
        scratchFolder = pattern;
        atexit(removeScratchFolder);
        std::filesystem::current_path(pattern);
        return scratchFolder;
    }();
    return folder;
}

void writeFuzzFile(const std::string& name, const uint8_t* data, size_t size) {
    std::filesystem::path file = std::filesystem::path(fuzzFolder()) / name;
    std::filesystem::create_directories(file.parent_path());
    FILE* out = fopen(file.c_str(), "wb");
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

bool terminatedField(const char* field, size_t size) { return memchr(field, '\0', size) != nullptr; }

void releaseShip(PlayerShip& ship) {
    releaseText(ship.description);
    releaseText(ship.engine.description);
    releaseText(ship.shield.description);
    releaseText(ship.powerPlant.description);
    releasePoints(ship.engineHotSpots);
    releasePoints(ship.shieldHotSpots);
    releasePoints(ship.powerPlantHotSpots);
    for (HardPoint& mount : ship.mounts) {
        releaseText(mount.description);
        releasePoints(mount.hotSpots);
    }
    ship = PlayerShip{};
}
