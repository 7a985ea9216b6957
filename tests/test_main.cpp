#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/game_state.h"
#include "tests/test_support.h"
#include "ui/screen_updates.h"

namespace {

// Every test draws with the shortcuts on and every present audited, from the
// screen as the test found it.
class PresentAudit : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override {
        setScreenShortcuts(true);
        auditPresentsInTest();
    }
    void OnTestEnd(const testing::TestInfo&) override { setPresentAudit(nullptr); }
};

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    makeGameState();
    testing::InitGoogleTest(&argc, argv);
    if (SDL_Init(SDL_INIT_VIDEO) < 0) return 1;
    testing::UnitTest::GetInstance()->listeners().Append(new PresentAudit);
    int result = RUN_ALL_TESTS();
    SDL_Quit();
    return result;
}
