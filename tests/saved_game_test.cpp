/*
 * Checks how a saved game is read into the global game state, and how a bad one is refused with a
 * message on stderr. Each run resets the state, writes a small ship file and a save into a scratch
 * folder, loads the save, then looks at the game or at the captured message. The ship file matters
 * as much as the save, because its hard point count decides how many weapon lines the save must
 * hold and so where the two hold lines fall. The last tests go on to the component loaders, which
 * need the names that the save has put into the ship, and finish with the shipped data.
 */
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
    // The console is part of the game state, so it is set up after the reset.
    resetGame();
    initDebugConsole(&game.debugConsole, testFonts(), testScreen(), 0);
}

// Builds a ship file whose fifth line is the hard point count, followed further down by one line
// for each hard point. The count is written as given, but the lines stop at kMaxHardPoints.
std::string shipFileWithHardPoints(int hardPoints) {
    std::string file = "Scout\nCourier\n120\n4\n" + std::to_string(hardPoints) + "\n40,60\n80,30\n70,55\n";
    for (int i = 0; i < hardPoints && i < kMaxHardPoints; i++) file += std::to_string(i) + ",1\n";
    return file + "A fast little ship.\n";
}

// Ends every line, the last one too, so an empty string in the list becomes an empty line in the
// file and still counts as a field.
std::string joinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// A saved game for a ship with two hard points, as lines.
std::vector<std::string> plainSave() {
    // The tests change entries by index, so the order matters: 0 ship file, 1 ship name, 2 and 3
    // galaxy cell, 4 and 5 system cell, 6 lane, 7 flight mode, 8 to 10 engine, shield and power
    // plant, 11 and 12 weapons, 13 ship's hold, 14 rover's hold. Index n is line n + 1 in the
    // messages.
    return {"Scout", "Wanderer", "250", "240", "3", "4", "2", "1", "Drive", "Screen", "Core", "Laser", "Gun",
            "1.5, 2 0.25", "0.5"};
}

// One save to load: hardPoints goes into the ship file, lines become the save, and check runs
// after a successful load to look at the global game state.
struct SaveCase {
    const char* name;
    int hardPoints;
    std::vector<std::string> lines;
    std::function<void()> check;
};

}  // namespace

TEST(SavedGame, ReadsItsFieldsInOrder) {
    const std::string longName(150, 'n');
    // Captures nothing and reads only the global game state, so it serves each variant that must
    // load exactly like the plain save, including the carriage return run at the end.
    const auto checkPlain = [] {
        EXPECT_STREQ(game.playerShip.shipClass, "Scout");
        EXPECT_STREQ(game.playerShip.shipName, "Wanderer");
        // A galaxy cell becomes a position by 50 units a cell plus 300: column 250 gives 12800 and
        // row 240 gives 12300.
        EXPECT_EQ(game.galaxyX, 250 * 50 + 300);
        EXPECT_EQ(game.galaxyY, 240 * 50 + 300);
        // System cells are scaled by 50 with no offset: 3 gives 150 and 4 gives 200.
        EXPECT_EQ(game.systemX, 150);
        EXPECT_EQ(game.systemY, 200);
        EXPECT_EQ(game.currentPlanet, 2);
        EXPECT_EQ(game.flightMode, InSystem);
        EXPECT_STREQ(game.playerShip.engine.name, "Drive");
        EXPECT_STREQ(game.playerShip.shield.name, "Screen");
        EXPECT_STREQ(game.playerShip.powerPlant.name, "Core");
        EXPECT_STREQ(game.playerShip.mounts[0].weaponName, "Laser");
        EXPECT_STREQ(game.playerShip.mounts[1].weaponName, "Gun");
        // The ship file has two hard points, so the third mount must stay unnamed and the line
        // after Gun is read as the ship's hold.
        EXPECT_STREQ(game.playerShip.mounts[2].weaponName, "");
        // The line "1.5, 2 0.25" mixes a comma and a blank on purpose: both separate amounts.
        EXPECT_FLOAT_EQ(game.playerShip.shipHold[0], 1.5f);
        EXPECT_FLOAT_EQ(game.playerShip.shipHold[1], 2.0f);
        EXPECT_FLOAT_EQ(game.playerShip.shipHold[2], 0.25f);
        for (int m = 3; m < kHoldMinerals; m++) EXPECT_EQ(game.playerShip.shipHold[m], 0.0f);
        // Free space is what the loaded amounts leave: 1.5 + 2 + 0.25 = 3.75 of 200 in the ship,
        // and below 0.5 of 50 in the rover.
        EXPECT_FLOAT_EQ(game.playerShip.cargoFree, 200.0f - 3.75f);
        EXPECT_FLOAT_EQ(game.playerShip.roverHold[0], 0.5f);
        EXPECT_FLOAT_EQ(game.playerShip.roverFree, 49.5f);
        // None of these four values stands in the save's lines; they are the state a ship has
        // after loading.
        EXPECT_EQ(game.playerShip.fuel, 999);
        EXPECT_EQ(game.playerShip.hull, 70);
        EXPECT_EQ(game.playerShip.armor, 500);
        EXPECT_EQ(game.playerShip.shield.strength, 220);
    };
    // A comment line before every field must not shift the fields, and text after the rover's hold
    // must not cause a refusal.
    std::vector<std::string> commented;
    for (const std::string& line : plainSave()) {
        commented.push_back("# the next field");
        commented.push_back(line);
    }
    commented.push_back("# trailing comment");
    commented.push_back("lines after the last field are ignored");

    // An empty line is still a field and reads as 0, giving 0 * 50 + 300 = 300. If it were
    // skipped, every later field would move up by one.
    std::vector<std::string> emptyRow = plainSave();
    emptyRow[3] = "";
    std::vector<std::string> emptyRover = plainSave();
    emptyRover[14] = "";
    // With no weapon lines the holds move up to indexes 11 and 12, straight after the power plant.
    std::vector<std::string> noWeapons = {"Scout", "Bare", "1", "1", "0", "0", "0", "0", "Drive", "Screen", "Core",
                                          "7", "8"};
    // With three weapons at indexes 11 to 13 the ship's hold moves to index 14 and the rover's to
    // 15.
    std::vector<std::string> threeWeapons = {"Scout", "Tri", "1", "1", "0", "0", "0", "0", "Drive", "Screen",
                                             "Core", "A", "B", "C", "4, 5", "6"};
    // Writes the amounts 1 to 23, one more than the hold has places for. The first 22 add up to
    // 253, so the free space expected below is 200 - 253 = -53: loading does not stop at zero. The
    // rover's line is emptied so that anything but 0 in its first place must have come from the
    // 23rd amount.
    std::vector<std::string> tooManyNumbers = plainSave();
    tooManyNumbers[13] = "";
    for (int n = 1; n <= 23; n++) tooManyNumbers[13] += std::to_string(n) + " ";
    tooManyNumbers[14] = "";
    // The 150 letters go into the ship's name, the engine and the first weapon; 99 of them are
    // kept. No engine or weapon file of that name is written, as loading the save does not need
    // one.
    std::vector<std::string> longNames = plainSave();
    longNames[1] = longName;
    longNames[8] = longName;
    longNames[11] = longName;
    std::vector<std::string> blanks = plainSave();
    blanks[2] = " 250 ";
    blanks[6] = "\t2";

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
        {"blanks around numbers", 2, blanks, checkPlain},
    };
    // The state is reset for every case, so that values left by the case before cannot satisfy a
    // check. The ship file is written before the load because the load opens it.
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(c.name);
        prepareConsole();
        ScratchDir dir;
        dir.write("Ships/Scout.txt", shipFileWithHardPoints(c.hardPoints));
        dir.write("Test.sav", joinLines(c.lines));
        ASSERT_TRUE(loadSavedGame("Test.sav")) << dataFault();
        EXPECT_EQ(game.playerShip.hardPoints, c.hardPoints);
        c.check();
    }
    // Every line end of the save becomes a lone carriage return, so the file has no newline left
    // and a reader splitting only on newlines would see a single line. The ship file keeps its
    // newlines.
    SCOPED_TRACE("carriage returns for line ends");
    prepareConsole();
    ScratchDir dir;
    dir.write("Ships/Scout.txt", shipFileWithHardPoints(2));
    std::string returns = joinLines(plainSave());
    for (char& c : returns) c = c == '\n' ? '\r' : c;
    dir.write("Test.sav", returns);
    ASSERT_TRUE(loadSavedGame("Test.sav")) << dataFault();
    checkPlain();
}

// Each row replaces one field of a save that otherwise loads, so the refusal must come from that
// field. The message has to contain the mentioned text: mostly the bad value, or the save's own
// name where the value is empty.
TEST(SavedGame, RefusesWhatWouldLeaveItsFolderOrTheGalaxy) {
    struct Case { const char* name; int field; const char* value; const char* mentioned; };
    // Names with a slash, a backslash or just two dots are refused, while Frigate is a proper name
    // whose file does not exist. Galaxy cells run from 0 to 499, so 500 and -1 are the nearest
    // values outside.
    const Case cases[] = {
        {"ship class climbing out", 0, "../Scout", "../Scout"},
        {"ship class with a folder", 0, "Ships/Scout", "Ships/Scout"},
        {"empty ship class", 0, "", "Test.sav"},
        {"missing ship file", 0, "Frigate", "Ships/Frigate.txt"},
        {"engine with a backslash", 8, "..\\Drive", "\"..\\\\Drive\""},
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
        // Capturing starts before the load and ends when the text is fetched. The check between
        // them is an EXPECT, since a failing ASSERT would leave the test with the capture still
        // open, and the next capture could not start.
        testing::internal::CaptureStderr();
        EXPECT_FALSE(loadSavedGame("Test.sav"));
        EXPECT_NE(testing::internal::GetCapturedStderr().find(c.mentioned), std::string::npos);
    }
    // Here the save itself does not exist, and the message must name it.
    prepareConsole();
    ScratchDir dir;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(loadSavedGame("Missing.sav"));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Missing.sav"), std::string::npos);
}

// A saved game cut short names what is missing; a line that does not fit its
// field (the sign of lines lost or added before it) is named with its number.
TEST(SavedGame, RefusesAShortOrShiftedFileAndNamesTheLine) {
    // fault holds only the part of the message that differs; the common start and the final
    // newline are added where it is compared.
    struct Case { const char* name; std::string text; const char* fault; };
    const std::vector<std::string> lines = plainSave();
    // Keeps the first count lines, so upTo(3) ends after the galaxy column and the message must
    // ask for the galaxy row.
    const auto upTo = [&lines](size_t count) { return joinLines({lines.begin(), lines.begin() + count}); };
    const auto with = [&lines](size_t field, const std::string& value) {
        std::vector<std::string> changed = lines;
        changed[field] = value;
        return joinLines(changed);
    };
    std::vector<std::string> extraWeapon = lines;
    extraWeapon.insert(extraWeapon.begin() + 13, "Beam");
    std::vector<std::string> lostLine = lines;
    lostLine.erase(lostLine.begin() + 5);
    // The row with just "5" names a ship file that is not there, yet expects the complaint about
    // the short save, so that one has to come first. The row ending at the first weapon takes its
    // "2 of 2" from the ship file's hard points.
    const Case cases[] = {
        {"empty file", "", "Short.sav is empty: the ship file name is missing"},
        {"comments only", "# one\n# two\n", "Short.sav ends after line 2: the ship file name is missing"},
        {"only the ship line", "5\n", "Short.sav ends after line 1: the ship's name is missing"},
        {"up to the galaxy column", upTo(3), "Short.sav ends after line 3: the ship's galaxy cell y is missing"},
        {"up to the lane", upTo(7), "Short.sav ends after line 7: the flight mode is missing"},
        {"up to the flight mode", upTo(8), "Short.sav ends after line 8: the engine's name is missing"},
        {"up to the first weapon", upTo(12), "Short.sav ends after line 12: the name of weapon 2 of 2 is missing"},
        {"up to the ship's hold", upTo(14), "Short.sav ends after line 14: the rover's hold is missing"},
        {"words for the galaxy column", with(2, "Wanderer"),
         "Short.sav line 3: expected the ship's galaxy cell x (0-499), found \"Wanderer\""},
        {"words for a system cell", with(4, "x3"), "Short.sav line 5: expected the ship's system cell x (a number), found \"x3\""},
        {"lane 12", with(6, "12"), "Short.sav line 7: expected the orbital lane (0-9), found \"12\""},
        {"flight mode 7", with(7, "7"), "Short.sav line 8: expected the flight mode (0-3), found \"7\""},
        {"flight mode -1", with(7, "-1"), "Short.sav line 8: expected the flight mode (0-3), found \"-1\""},
        {"a line lost before the flight mode", joinLines(lostLine),
         "Short.sav line 8: expected the flight mode (0-3), found \"Drive\""},
        {"a weapon more than the ship has", joinLines(extraWeapon),
         "Short.sav line 14: expected the ship's hold (up to 22 amounts), found \"Beam\""},
        {"nan in the rover's hold", with(14, "0.5, nan"),
         "Short.sav line 15: expected the rover's hold (up to 22 amounts), found \"0.5, nan\""},
        {"an escape sequence for the engine", with(8, "../\x1b[2J"),
         "Short.sav line 9: expected the engine's name (a plain file name), found \"../\\x1b[2J\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prepareConsole();
        ScratchDir dir;
        dir.write("Ships/Scout.txt", shipFileWithHardPoints(2));
        dir.write("Short.sav", c.text);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(loadSavedGame("Short.sav"));
        // The whole of stderr is compared, so a second message or a stray line fails the case too.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "Deep Survey cannot start: " + std::string(c.fault) + "\n");
    }
}

// A name from the saved game reaches the terminal only quoted: the ship file it
// names cannot be opened, and the message shows its control bytes as \x1b.
TEST(SavedGame, ANameIsQuotedSafelyWhereItIsEchoed) {
    prepareConsole();
    ScratchDir dir;
    std::vector<std::string> lines = plainSave();
    // The name has no slash or backslash, so it gets as far as opening the ship file, and the
    // message about that is the one under test.
    lines[0] = "x\x1b]0;owned\x07\x1b[2J";
    dir.write("Test.sav", joinLines(lines));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(loadSavedGame("Test.sav"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Deep Survey cannot start: the ship file ./Ships/x\\x1b]0;owned\\x07\\x1b[2J.txt cannot be opened: "
              "No such file or directory.\n");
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

// The save supplies only names, so it must be loaded before the component loaders can find their
// files. The engine starts at class 10 and takes 6 from its file, while the shield's maximum and
// the armour values keep what loading the save gave them.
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

// Loads the real data the way a new game does, then checks ranges rather than exact values where
// the data may be tuned.
TEST(SavedGame, ShippedDataLoadsEveryFileItNames) {
    prepareConsole();
    const std::filesystem::path previous = std::filesystem::current_path();
    // The loaders open files relative to the current folder. It is put back before the first
    // ASSERT, because a failing ASSERT returns at once and would leave the following tests running
    // in the data folder; the load's result is kept in a variable until then.
    std::filesystem::current_path(dataDir());
    const bool loaded = loadSavedGame("NewGame.sav");
    PlayerShip& ship = game.playerShip;
    loadEngine(&ship);
    loadShield(&ship);
    loadPowerPlant(&ship);
    loadWeapons(&ship);
    std::filesystem::current_path(previous);

    ASSERT_TRUE(loaded);
    // The component loaders' results are not looked at here, so a file that was not found or not
    // accepted has to show up as a console line with one of these words.
    for (const auto& line : game.debugConsole.lines) {
        EXPECT_EQ(strstr(line, "Missing"), nullptr) << line;
        EXPECT_EQ(strstr(line, "Refused"), nullptr) << line;
    }
    EXPECT_EQ(game.flightMode, Interstellar);
    EXPECT_EQ(game.galaxyX, 250 * 50 + 300);
    EXPECT_EQ(game.galaxyY, 250 * 50 + 300);
    for (SDL_Surface* image : game.shipImages.images) ASSERT_NE(image, nullptr);
    // Both bounds are ASSERTs because the count drives the loop over the mounts below.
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
    // Each comparison adds 0 or 1, so these count the kinds of mineral held, not the amounts.
    int mineralsAboard = 0, mineralsInRover = 0;
    for (int m = 0; m < kHoldMinerals; m++) {
        mineralsAboard += ship.shipHold[m] > 0;
        mineralsInRover += ship.roverHold[m] > 0;
    }
    EXPECT_GE(mineralsAboard, 3);
    EXPECT_GE(mineralsInRover, 1);
    // A new game must start with some room left in both holds.
    EXPECT_GT(ship.cargoFree, 0.0f);
    EXPECT_GT(ship.roverFree, 0.0f);
}
