// The shipped game, started in-process in data/, flown frame by frame.
#include <gtest/gtest.h>

#include "core/game_state.h"
#include "tests/game_session.h"

TEST(Journey, FliesIntoTheNearestSystemAndOutAcrossItsBorder) {
    startGameSession();
    ASSERT_EQ(game.flightMode, Interstellar);
    StarSystem* target = nearestSystem(game.cellX, game.cellY);
    ASSERT_NE(target, nullptr);

    game.maneuvering = 1;
    const int startCellX = game.cellX, startCellY = game.cellY;
    int frames = runFramesUntil(
        [&] {
            if (game.flightMode != Interstellar) return true;
            steerToward(game.galaxyX, game.galaxyY, target->x * 50 + 325, target->y * 50 + 325);
            return false;
        },
        3000);
    ASSERT_LT(frames, 3000) << "never reached a system";
    EXPECT_NE(std::make_pair(game.cellX, game.cellY), std::make_pair(startCellX, startCellY));
    ASSERT_EQ(game.flightMode, InSystem);
    ASSERT_NE(game.currentSystem, nullptr);
    EXPECT_TRUE(messageLogged("Class: "));

    // Turn around and leave by the edge the ship came in from.
    StarSystem* visited = game.currentSystem;
    const double awayX = game.systemX + (game.systemX - 7000) * 10.0;
    const double awayY = game.systemY + (game.systemY - 6100) * 10.0;
    frames = runFramesUntil(
        [&] {
            if (game.flightMode != InSystem) return true;
            steerToward(game.systemX, game.systemY, awayX, awayY);
            return false;
        },
        3000);
    ASSERT_LT(frames, 3000) << "never left the system";
    ASSERT_EQ(game.flightMode, Interstellar);
    const int cellX = (game.galaxyX - 300) / 50, cellY = (game.galaxyY - 300) / 50;
    EXPECT_LE(std::abs(cellX - visited->x) + std::abs(cellY - visited->y), 1);
    EXPECT_NE(std::make_pair(cellX, cellY), std::make_pair(visited->x, visited->y));
}
