#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/data_file.h"
#include "core/game_state.h"
#include "core/saved_game.h"
#include "core/text_log.h"
#include "ship/player_ship.h"
#include "tests/test_support.h"

namespace {

// The loaders write to the debug console, which start-up makes before them.
void prepareConsole() {
    resetGame();
    initDebugConsole(&game.debugConsole, testFonts(), testScreen(), 0);
}

std::string shipFileWithHardPoints(int hardPoints) {
    std::string file = "Scout\nCourier\n120\n4\n" + std::to_string(hardPoints) + "\n40,60\n80,30\n70,55\n";
    for (int i = 0; i < hardPoints && i < kMaxHardPoints; i++) file += std::to_string(i) + ",1\n";
    return file + "A fast little ship.\n";
}

std::string joinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// A saved game for a ship with two hard points, as lines.
std::vector<std::string> plainSave() {
    return {"Scout", "Wanderer", "250", "240", "3", "4", "2", "1", "Drive", "Screen", "Core", "Laser", "Gun",
            "1.5, 2 0.25", "0.5"};
}

struct SaveCase {
    const char* name;
    int hardPoints;
    std::vector<std::string> lines;
    std::function<void()> check;
};

}  // namespace

TEST(SavedGame, ReadsItsFieldsInOrder) {
    const std::string longName(150, 'n');
    const auto checkPlain = [] {
        EXPECT_STREQ(game.playerShip.shipClass, "Scout");
        EXPECT_STREQ(game.playerShip.shipName, "Wanderer");
        EXPECT_EQ(game.galaxyX, 250 * 50 + 300);
        EXPECT_EQ(game.galaxyY, 240 * 50 + 300);
        EXPECT_EQ(game.systemX, 150);
        EXPECT_EQ(game.systemY, 200);
        EXPECT_EQ(game.currentPlanet, 2);
        EXPECT_EQ(game.flightMode, InSystem);
        EXPECT_STREQ(game.playerShip.engine.name, "Drive");
        EXPECT_STREQ(game.playerShip.shield.name, "Screen");
        EXPECT_STREQ(game.playerShip.powerPlant.name, "Core");
        EXPECT_STREQ(game.playerShip.mounts[0].weaponName, "Laser");
        EXPECT_STREQ(game.playerShip.mounts[1].weaponName, "Gun");
        EXPECT_STREQ(game.playerShip.mounts[2].weaponName, "");
        EXPECT_FLOAT_EQ(game.playerShip.shipHold[0], 1.5f);
        EXPECT_FLOAT_EQ(game.playerShip.shipHold[1], 2.0f);
        EXPECT_FLOAT_EQ(game.playerShip.shipHold[2], 0.25f);
        for (int m = 3; m < kHoldMinerals; m++) EXPECT_EQ(game.playerShip.shipHold[m], 0.0f);
        EXPECT_FLOAT_EQ(game.playerShip.cargoFree, 200.0f - 3.75f);
        EXPECT_FLOAT_EQ(game.playerShip.roverHold[0], 0.5f);
        EXPECT_FLOAT_EQ(game.playerShip.roverFree, 49.5f);
        EXPECT_EQ(game.playerShip.fuel, 999);
        EXPECT_EQ(game.playerShip.hull, 70);
        EXPECT_EQ(game.playerShip.armor, 500);
        EXPECT_EQ(game.playerShip.shield.strength, 220);
    };
    std::vector<std::string> commented;
    for (const std::string& line : plainSave()) {
        commented.push_back("# the next field");
        commented.push_back(line);
    }
    commented.push_back("# trailing comment");
    commented.push_back("lines after the last field are ignored");

    std::vector<std::string> emptyRow = plainSave();
    emptyRow[3] = "";
    std::vector<std::string> emptyRover = plainSave();
    emptyRover[14] = "";
    std::vector<std::string> noWeapons = {"Scout", "Bare", "1", "1", "0", "0", "0", "0", "Drive", "Screen", "Core",
                                          "7", "8"};
    std::vector<std::string> threeWeapons = {"Scout", "Tri", "1", "1", "0", "0", "0", "0", "Drive", "Screen",
                                             "Core", "A", "B", "C", "4, 5", "6"};
    std::vector<std::string> tooManyNumbers = plainSave();
    tooManyNumbers[13] = "";
    for (int n = 1; n <= 23; n++) tooManyNumbers[13] += std::to_string(n) + " ";
    tooManyNumbers[14] = "";
    std::vector<std::string> longNames = plainSave();
    longNames[1] = longName;
    longNames[8] = longName;
    longNames[11] = longName;
    std::vector<std::string> strangeMode = plainSave();
    strangeMode[7] = "7";
    std::vector<std::string> endsEarly = plainSave();
    endsEarly.resize(14);

    const SaveCase cases[] = {
        {"plain", 2, plainSave(), checkPlain},
        {"comment lines between fields", 2, commented, checkPlain},
        {"empty line as galaxy row", 2, emptyRow, [] { EXPECT_EQ(game.galaxyY, 300); }},
        {"empty rover hold", 2, emptyRover,
         [] {
             EXPECT_FLOAT_EQ(game.playerShip.roverFree, 50.0f);
             EXPECT_EQ(game.playerShip.fuel, 999);
         }},
        {"no hard points: holds follow the power plant", 0, noWeapons,
         [] {
             EXPECT_FLOAT_EQ(game.playerShip.shipHold[0], 7.0f);
             EXPECT_FLOAT_EQ(game.playerShip.roverHold[0], 8.0f);
             EXPECT_STREQ(game.playerShip.mounts[0].weaponName, "");
         }},
        {"three hard points put the ship's hold on field 15", 3, threeWeapons,
         [] {
             EXPECT_STREQ(game.playerShip.mounts[2].weaponName, "C");
             EXPECT_FLOAT_EQ(game.playerShip.shipHold[0], 4.0f);
             EXPECT_FLOAT_EQ(game.playerShip.shipHold[1], 5.0f);
             EXPECT_FLOAT_EQ(game.playerShip.roverHold[0], 6.0f);
         }},
        {"23 hold numbers keep 22", 2, tooManyNumbers,
         [] {
             EXPECT_FLOAT_EQ(game.playerShip.shipHold[21], 22.0f);
             EXPECT_EQ(game.playerShip.roverHold[0], 0.0f) << "the 23rd number spilled into the rover's hold";
             EXPECT_FLOAT_EQ(game.playerShip.cargoFree, 200.0f - 253.0f);
         }},
        {"names over 99 characters are cut", 2, longNames,
         [longName] {
             EXPECT_EQ(std::string(game.playerShip.shipName), longName.substr(0, 99));
             EXPECT_EQ(std::string(game.playerShip.engine.name), longName.substr(0, 99));
             EXPECT_EQ(std::string(game.playerShip.mounts[0].weaponName), longName.substr(0, 99));
         }},
        {"unknown flight mode starts in interstellar flight", 2, strangeMode,
         [] { EXPECT_EQ(game.flightMode, Interstellar); }},
        {"file ending before the rover's hold sets no starting values", 2, endsEarly,
         [] {
             EXPECT_EQ(game.playerShip.fuel, 0);
             EXPECT_FLOAT_EQ(game.playerShip.shipHold[0], 1.5f);
             EXPECT_FLOAT_EQ(game.playerShip.roverFree, 50.0f);
         }},
    };
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(c.name);
        prepareConsole();
        ScratchDir dir;
        dir.write("Ships/Scout.txt", shipFileWithHardPoints(c.hardPoints));
        dir.write("Test.sav", joinLines(c.lines));
        ASSERT_TRUE(loadSavedGame("Test.sav"));
        EXPECT_EQ(game.playerShip.hardPoints, c.hardPoints);
        c.check();
    }
}

TEST(SavedGame, RefusesWhatWouldLeaveItsFolderOrTheGalaxy) {
    struct Case { const char* name; int field; const char* value; const char* mentioned; };
    const Case cases[] = {
        {"ship class climbing out", 0, "../Scout", "../Scout"},
        {"ship class with a folder", 0, "Ships/Scout", "Ships/Scout"},
        {"empty ship class", 0, "", "Test.sav"},
        {"missing ship file", 0, "Frigate", "Ships/Frigate.txt"},
        {"engine with a backslash", 8, "..\\Drive", "..\\Drive"},
        {"shield as an absolute path", 9, "/etc/passwd", "/etc/passwd"},
        {"power plant climbing out", 10, "..", ".."},
        {"second weapon climbing out", 12, "../../Gun", "../../Gun"},
        {"galaxy column 500", 2, "500", "500"},
        {"galaxy row -1", 3, "-1", "-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prepareConsole();
        ScratchDir dir;
        dir.write("Ships/Scout.txt", shipFileWithHardPoints(2));
        std::vector<std::string> lines = plainSave();
        lines[c.field] = c.value;
        dir.write("Test.sav", joinLines(lines));
        testing::internal::CaptureStderr();
        EXPECT_FALSE(loadSavedGame("Test.sav"));
        EXPECT_NE(testing::internal::GetCapturedStderr().find(c.mentioned), std::string::npos);
    }
    prepareConsole();
    ScratchDir dir;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(loadSavedGame("Missing.sav"));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Missing.sav"), std::string::npos);
}

TEST(SavedGame, RefusesAFileThatEndsBeforeItsFlightModeAndNamesWhatIsMissing) {
    struct Case { const char* name; std::string text; const char* said; };
    const std::vector<std::string> lines = plainSave();
    const Case cases[] = {
        {"empty file", "", "Short.sav ends before its ship file name"},
        {"comments only", "# one\n# two\n", "Short.sav ends before its ship file name"},
        {"only the ship line", "Scout\n", "Short.sav ends before its ship name"},
        // One line holding every field: it names no ship file there is.
        {"carriage returns for line ends", "Scout\rWanderer\r250\r240\r3\r4\r2\r1\r", "Ships/Scout\rWanderer"},
        {"up to the galaxy column", joinLines({lines.begin(), lines.begin() + 3}), "ends before its galaxy cell y"},
        {"up to the lane", joinLines({lines.begin(), lines.begin() + 7}), "ends before its flight mode"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prepareConsole();
        ScratchDir dir;
        dir.write("Ships/Scout.txt", shipFileWithHardPoints(2));
        dir.write("Short.sav", c.text);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(loadSavedGame("Short.sav"));
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
    }
    // The flight mode is the last field the game needs; the rest may be missing.
    prepareConsole();
    ScratchDir dir;
    dir.write("Ships/Scout.txt", shipFileWithHardPoints(2));
    dir.write("Short.sav", joinLines({lines.begin(), lines.begin() + 8}));
    EXPECT_TRUE(loadSavedGame("Short.sav"));
}

TEST(SavedGame, AByteOrderMarkIsNotPartOfTheShipName) {
    prepareConsole();
    ScratchDir dir;
    dir.write("Ships/Scout.txt", shipFileWithHardPoints(2));
    dir.write("Marked.sav", "\xEF\xBB\xBF" + joinLines(plainSave()));
    ASSERT_TRUE(loadSavedGame("Marked.sav"));
    EXPECT_STREQ(game.playerShip.shipClass, "Scout");
    EXPECT_EQ(game.galaxyX, 250 * 50 + 300);
}

TEST(SavedGame, ComponentFilesReplaceTheClassesButNotTheStartingLimits) {
    prepareConsole();
    ScratchDir dir;
    dir.write("Ships/Scout.txt", shipFileWithHardPoints(2));
    dir.write("Test.sav", joinLines(plainSave()));
    dir.write("Engines/Drive.txt", "6\nFast.\n");
    dir.write("Shields/Screen.txt", "3\nThin.\n");
    dir.write("PowerPlants/Core.txt", "8\nHot.\n");
    ASSERT_TRUE(loadSavedGame("Test.sav"));
    EXPECT_EQ(game.playerShip.engine.engineClass, 10);
    loadEngine(&game.playerShip);
    loadShield(&game.playerShip);
    loadPowerPlant(&game.playerShip);
    loadWeapons(&game.playerShip);
    EXPECT_EQ(game.playerShip.engine.engineClass, 6);
    EXPECT_EQ(game.playerShip.shield.shieldClass, 3);
    EXPECT_EQ(game.playerShip.powerPlant.powerClass, 8);
    EXPECT_EQ(game.playerShip.shield.maxStrength, 999);
    EXPECT_EQ(game.playerShip.armorMax, 999);
    EXPECT_EQ(game.playerShip.armorClass, 10);
}

TEST(SavedGame, ShippedDataLoadsEveryFileItNames) {
    prepareConsole();
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(dataDir());
    const bool loaded = loadSavedGame("NewGame.sav");
    PlayerShip& ship = game.playerShip;
    loadEngine(&ship);
    loadShield(&ship);
    loadPowerPlant(&ship);
    loadWeapons(&ship);
    std::filesystem::current_path(previous);

    ASSERT_TRUE(loaded);
    for (const auto& line : game.debugConsole.lines) {
        EXPECT_EQ(strstr(line, "Missing"), nullptr) << line;
        EXPECT_EQ(strstr(line, "Refused"), nullptr) << line;
    }
    EXPECT_EQ(game.flightMode, Interstellar);
    EXPECT_EQ(game.galaxyX, 250 * 50 + 300);
    EXPECT_EQ(game.galaxyY, 250 * 50 + 300);
    for (SDL_Surface* image : game.shipImages.images) ASSERT_NE(image, nullptr);
    ASSERT_GE(ship.hardPoints, 2);
    ASSERT_LE(ship.hardPoints, 3);
    EXPECT_EQ(ship.cargoHolds, 4);
    ASSERT_NE(ship.description, nullptr);
    ASSERT_NE(ship.engine.description, nullptr);
    ASSERT_NE(ship.shield.description, nullptr);
    ASSERT_NE(ship.powerPlant.description, nullptr);
    EXPECT_GE(ship.engine.engineClass, 5);
    EXPECT_LE(ship.engine.engineClass, 8);
    EXPECT_NE(ship.engineHotSpots, nullptr);
    EXPECT_NE(ship.shieldHotSpots, nullptr);
    EXPECT_NE(ship.powerPlantHotSpots, nullptr);
    for (int m = 0; m < ship.hardPoints; m++) {
        SCOPED_TRACE(m);
        EXPECT_NE(ship.mounts[m].hotSpots, nullptr);
        ASSERT_NE(ship.mounts[m].description, nullptr);
        EXPECT_STRNE(ship.mounts[m].weaponType, "");
        EXPECT_GT(ship.mounts[m].energyOutput, 0);
    }
    int mineralsAboard = 0, mineralsInRover = 0;
    for (int m = 0; m < kHoldMinerals; m++) {
        mineralsAboard += ship.shipHold[m] > 0;
        mineralsInRover += ship.roverHold[m] > 0;
    }
    EXPECT_GE(mineralsAboard, 3);
    EXPECT_GE(mineralsInRover, 1);
    EXPECT_GT(ship.cargoFree, 0.0f);
    EXPECT_GT(ship.roverFree, 0.0f);
}
