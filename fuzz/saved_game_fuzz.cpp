// NewGame.sav: any bytes, beside a valid ship file, load or are refused cleanly.
#include "core/game_state.h"
#include "core/saved_game.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool prepared = [] {
        writeFuzzFile("Ships/Probe.txt", "Probe\nScout\n100\n2\n3\n1,2\n3,4\n5,6\n7,8\n9,10\n11,12\nA probe.\n");
        return true;
    }();
    (void)prepared;
    writeFuzzFile("NewGame.sav", data, size);
    loadSavedGame("NewGame.sav");
    return 0;
}
