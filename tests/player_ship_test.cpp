/*
 * Writes small ship, component and picture files into a scratch folder, runs the loaders on them
 * and checks the fields, the turned pictures and the messages on stderr. loadPlayerShip reads the
 * ship file and turns the pictures; loadEngine, loadShield, loadPowerPlant and loadWeapons read
 * the component files, found by the names already stored in the ship. The component tests
 * therefore set those names by hand before loading. Cases that load files of their own start from
 * a fresh folder and ship, so nothing carries over.
 */
#include <SDL_rotozoom.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/data_file.h"
#include "core/game_state.h"
#include "core/text_log.h"
#include "ship/player_ship.h"
#include "tests/test_support.h"

namespace {

// The loaders write to the debug console, which start-up makes before them.
void prepareConsole() {
    resetGame();
    initDebugConsole(&game.debugConsole, testFonts(), testScreen(), 0);
}

// "x,y x,y" for a point list, so lists compare as one string.
std::string pointsOf(const HotSpot* list) {
    // A null list gives an empty string, so an expected value of "" means no points at all.
    std::string text;
    for (const HotSpot* p = list; p; p = p->next) {
        if (!text.empty()) text += " ";
        text += std::to_string(p->x) + "," + std::to_string(p->y);
    }
    return text;
}

// One ship file and the fields it must give. Mounts are checked at both ends of the range in use,
// so a list that slips by one line shows. With no hard points both mount strings are empty and
// only the first is compared.
struct ShipFileCase {
    const char* name;
    std::string file;
    const char* shipClass;
    int hullMax, cargoHolds, hardPoints;
    const char* enginePoints;
    const char* mount0Points;
    const char* lastMountPoints;  // mount hardPoints - 1
    const char* description;
};

}  // namespace

TEST(PlayerShipFile, ReadsEachDataLineIntoItsField) {
    prepareConsole();
    const std::string longName(150, 'c');
    const ShipFileCase cases[] = {
        {"plain", "Scout\nCourier\n120\n4\n2\n40,60 44,62\n80,30\n70,55\n20,10\n30,12\nA fast little ship.\n",
         "Scout", 120, 4, 2, "40,60 44,62", "20,10", "30,12", "A fast little ship."},
        {"comments anywhere, a '#' number is a comment",
         "# header\nScout\nCourier\n#999\n120\n4\n2\n40,60 44,62\n# between two point lists\n80,30\n70,55\n"
         "20,10\n#5,5\n30,12\nA fast little ship.\n",
         "Scout", 120, 4, 2, "40,60 44,62", "20,10", "30,12", "A fast little ship."},
        {"empty lines are data lines", "\nCourier\n\n4\n1\n\n80,30\n70,55\n20,10\n\n", "", 0, 4, 1, "", "20,10",
         "20,10", ""},
        {"no hard points: description on line 9", "Scout\nCourier\n100\n4\n0\n1,2\n3,4\n5,6\nNo guns at all.\n",
         "Scout", 100, 4, 0, "1,2", "", "", "No guns at all."},
        {"comma and blank separators", "S\nT\n1\n1\n1\n10, 20,30 40\n1,1\n2,2\n5\t6\nd\n", "S", 1, 1, 1,
         "10,20 30,40", "5,6", "5,6", "d"},
        {"odd point list drops the last value", "S\nT\n1\n1\n1\n1 2 3\n1,1\n2,2\n7,8,9\nd\n", "S", 1, 1, 1, "1,2",
         "7,8", "7,8", "d"},
        {"ten hard points", "S\nT\n1\n1\n10\n1,1\n1,1\n1,1\n0,0\n1,1\n2,2\n3,3\n4,4\n5,5\n6,6\n7,7\n8,8\n9,9\nd\n",
         "S", 1, 1, 10, "1,1", "0,0", "9,9", "d"},
        {"class longer than its field is cut", longName + "\nT\n1\n1\n0\n1,1\n1,1\n1,1\nd\n",
         "ccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc", 1, 1,
         0, "1,1", "", "", "d"},
    };
    for (const ShipFileCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        dir.write("Ships/Test.txt", c.file);
        PlayerShip ship{};
        ShipImages images{};
        ASSERT_TRUE(loadPlayerShip(&images, &ship, "Test")) << dataFault();
        EXPECT_STREQ(ship.shipClass, c.shipClass);
        EXPECT_EQ(ship.hullMax, c.hullMax);
        EXPECT_EQ(ship.cargoHolds, c.cargoHolds);
        EXPECT_EQ(ship.hardPoints, c.hardPoints);
        EXPECT_EQ(pointsOf(ship.engineHotSpots), c.enginePoints);
        EXPECT_EQ(pointsOf(ship.mounts[0].hotSpots), c.mount0Points);
        if (c.hardPoints > 0) {
            EXPECT_EQ(pointsOf(ship.mounts[c.hardPoints - 1].hotSpots), c.lastMountPoints);
        }
        for (int m = c.hardPoints; m < kMaxHardPoints; m++) EXPECT_EQ(ship.mounts[m].hotSpots, nullptr);
        // An empty last line gives an empty description, not a null one.
        ASSERT_NE(ship.description, nullptr);
        EXPECT_STREQ(ship.description, c.description);
    }
}

TEST(PlayerShipFile, CapsCargoCapacityButNotFreeSpaceAndClearsTheRest) {
    prepareConsole();
    // Each hold adds 50 to the space: 19 holds give 950 for both values, 20 give 1000 free but a
    // capacity capped at 999.99. 2000000000 holds would need 100000000000, more than an int can
    // hold; 2147483600 is 50 x 42949672, the largest multiple of 50 that fits. Floats just below
    // 2^31 lie 128 apart, so that figure is compared only to within a few such steps.
    struct Case { const char* name; int holds; float capacity, free; };
    const Case cases[] = {{"20 holds", 20, 999.99f, 1000.0f}, {"19 holds", 19, 950.0f, 950.0f},
                          {"huge count held so the status page's int holds its space", 2000000000, 999.99f,
                           2147483600.0f},
                          {"no holds", 0, 0.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        dir.write("Ships/Test.txt", "S\nT\n100\n" + std::to_string(c.holds) + "\n0\n1,1\n1,1\n1,1\nd\n");
        PlayerShip ship{};
        // Stale values, set so the checks below can tell a field that is cleared from one that was
        // zero all along.
        ship.engine.engineClass = 7;
        ship.engine.warp = 3;
        ship.shield.maxStrength = 5;
        ship.fuel = 5;
        ship.hull = 5;
        ship.shieldsOnline = 1;
        ship.roverFree = 1;
        ship.shipHold[21] = 4;
        ship.roverHold[0] = 4;
        copyText(ship.engine.name, sizeof ship.engine.name, "Kept");
        ShipImages images{};
        ASSERT_TRUE(loadPlayerShip(&images, &ship, "Test"));
        EXPECT_FLOAT_EQ(ship.cargoCapacity, c.capacity);
        EXPECT_FLOAT_EQ(ship.cargoFree, c.free);
        EXPECT_EQ(ship.engine.engineClass, 0);
        EXPECT_EQ(ship.shield.maxStrength, 0);
        EXPECT_EQ(ship.fuel, 0);
        EXPECT_EQ(ship.hull, 0);
        EXPECT_EQ(ship.shieldsOnline, 0);
        EXPECT_FLOAT_EQ(ship.roverFree, 50.0f);
        EXPECT_EQ(ship.shipHold[21], 0.0f);
        EXPECT_EQ(ship.roverHold[0], 0.0f);
        EXPECT_EQ(ship.hullMax, 100);
        // warp and name survive the load. The name has to, since loadEngine finds its file by it.
        EXPECT_EQ(ship.engine.warp, 3);
        EXPECT_STREQ(ship.engine.name, "Kept");
    }
}

TEST(PlayerShipFile, RefusesAMissingShipFileOrAClassThatLeavesItsFolder) {
    prepareConsole();
    struct Case { const char* name; const char* fileName; const char* file; const char* mentioned; };
    const Case cases[] = {
        {"missing file", "Nowhere", nullptr, "Ships/Nowhere.txt"},
        {"unsafe file name", "../Nowhere", nullptr, "../Nowhere"},
        {"class with a separator", "Test", "../../etc/x\nT\n1\n1\n0\n1,1\n1,1\n1,1\nd\n", "../../etc/x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        if (c.file) dir.write("Ships/Test.txt", c.file);
        PlayerShip ship{};
        ShipImages images{};
        testing::internal::CaptureStderr();
        EXPECT_FALSE(loadPlayerShip(&images, &ship, c.fileName));
        // Ends the capture and returns the text; the message need only contain the name at fault.
        EXPECT_NE(testing::internal::GetCapturedStderr().find(c.mentioned), std::string::npos);
    }
}

// A count out of its range, words in a number or a point list, or a file that
// ends before its last line would put every later line in the wrong field.
TEST(PlayerShipFile, ALineThatDoesNotFitRefusesTheShip) {
    prepareConsole();
    struct Case { const char* name; const char* file; const char* fault; };
    const Case cases[] = {
        {"eleven hard points", "S\nT\n1\n1\n11\n", "line 5: expected the number of hard points (0-10), found \"11\""},
        {"negative hard points", "S\nT\n1\n1\n-3\n", "line 5: expected the number of hard points (0-10), found \"-3\""},
        {"negative cargo holds", "S\nT\n1\n-3\n", "line 4: expected the number of cargo holds (0 or more), found \"-3\""},
        {"words for the hull", "S\nT\nsturdy\n", "line 3: expected the hull's maximum (a number), found \"sturdy\""},
        {"a mount's point list lost", "S\nT\n1\n1\n1\n1,1\n2,2\n3,3\nA ship.\n",
         "line 9: expected the points of hard point 1 of 1 (x,y pairs of numbers), found \"A ship.\""},
        {"words in a point list", "# ship\nS\nT\n1\n1\n0\n1,1 engine\n",
         "line 7: expected the engine points (x,y pairs of numbers), found \"1,1 engine\""},
        {"a class that leaves its folder", "../../etc/x\n", "line 1: expected the ship class (a plain file name), found \"../../etc/x\""},
        {"cut before the description", "S\nT\n1\n1\n0\n1,1\n1,1\n1,1\n", "ends after line 8: the ship's description is missing"},
        {"empty", "", "is empty: the ship class is missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        dir.write("Ships/Test.txt", c.file);
        PlayerShip ship{};
        ShipImages images{};
        testing::internal::CaptureStderr();
        EXPECT_FALSE(loadPlayerShip(&images, &ship, "Test"));
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "Deep Survey cannot start: ./Ships/Test.txt " + std::string(c.fault) + "\n");
    }
}

TEST(ComponentFiles, ALineThatDoesNotFitRefusesTheComponent) {
    prepareConsole();
    struct Case { const char* name; const char* path; const char* file; const char* fault; };
    const Case cases[] = {
        {"words for the engine class", "Engines/Drive.txt", "fast\nA drive.\n",
         "./Engines/Drive.txt line 1: expected the engine's class (a number), found \"fast\""},
        {"an engine without its description", "Engines/Drive.txt", "# class\n6\n",
         "./Engines/Drive.txt ends after line 2: the engine's description is missing"},
        {"an empty shield", "Shields/Screen.txt", "", "./Shields/Screen.txt is empty: the shield's class is missing"},
        {"words for a power class", "PowerPlants/Core.txt", "Warm and humming.\n5\n",
         "./PowerPlants/Core.txt line 1: expected the power plant's class (a number), found \"Warm and humming.\""},
        {"words for the energy output", "Weapons/Laser.txt", "Beam\nforty\nA laser.\n",
         "./Weapons/Laser.txt line 2: expected the weapon's energy output (a number), found \"forty\""},
        {"a weapon without its description", "Weapons/Laser.txt", "Beam\n40\n",
         "./Weapons/Laser.txt ends after line 2: the weapon's description is missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        // Every component gets a file that loads, except the one under test, so the loaders before
        // it succeed and the fault comes from the chosen file alone.
        for (const char* path : {"Engines/Drive.txt", "Shields/Screen.txt", "PowerPlants/Core.txt", "Weapons/Laser.txt"})
            dir.write(path, strcmp(path, c.path) == 0 ? c.file : "1\nFits.\n");
        // A weapon file has three lines, type, energy output and description, so the two-line
        // filler written by the loop is replaced.
        dir.write("Weapons/Laser.txt", strcmp(c.path, "Weapons/Laser.txt") == 0 ? c.file : "Beam\n40\nA laser.\n");
        PlayerShip ship{};
        copyText(ship.engine.name, sizeof ship.engine.name, "Drive");
        copyText(ship.shield.name, sizeof ship.shield.name, "Screen");
        copyText(ship.powerPlant.name, sizeof ship.powerPlant.name, "Core");
        // loadWeapons reads as many mounts as hardPoints says; with 0 the weapon cases would load
        // nothing.
        ship.hardPoints = 1;
        copyText(ship.mounts[0].weaponName, sizeof ship.mounts[0].weaponName, "Laser");
        testing::internal::CaptureStderr();
        // && stops at the first loader that refuses, so no later loader can add to stderr.
        const bool loaded = loadEngine(&ship) && loadShield(&ship) && loadPowerPlant(&ship) && loadWeapons(&ship);
        EXPECT_FALSE(loaded);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "Deep Survey cannot start: " + std::string(c.fault) + "\n");
    }
}

namespace {

// A 21 x 11 black picture with one coloured pixel near its top-left corner.
void writeMarkedPicture(const char* path, int x, int y, uint8_t red, uint8_t green, uint8_t blue) {
    // The unequal sides make a quarter turn visible in the size as well as in the dot's position.
    SDL_Surface* picture = makeSurface(21, 11);
    SDL_Rect dot{static_cast<int16_t>(x), static_cast<int16_t>(y), 1, 1};
    SDL_FillRect(picture, &dot, SDL_MapRGB(picture->format, red, green, blue));
    SDL_SaveBMP(picture, path);
    SDL_FreeSurface(picture);
}

// Where the one non-black pixel of a picture lies.
SDL_Rect findLitPixel(SDL_Surface* picture) {
    SDL_LockSurface(picture);
    // (-1, -1) stands for none found. If several pixels are lit, the last in row order is
    // returned.
    SDL_Rect found{-1, -1, 0, 0};
    for (int y = 0; y < picture->h; y++) {
        for (int x = 0; x < picture->w; x++) {
            if (rgbAt(picture, x, y) != 0) found = SDL_Rect{static_cast<int16_t>(x), static_cast<int16_t>(y), 0, 0};
        }
    }
    SDL_UnlockSurface(picture);
    return found;
}

}  // namespace

TEST(PlayerShipImages, TurnsShipAndRoverCounterClockwiseAndKeysBlack) {
    prepareConsole();
    ScratchDir dir;
    dir.write("Ships/Test.txt", "S\nT\n1\n1\n0\n1,1\n1,1\n1,1\nd\n");
    writeMarkedPicture("Ships/Test.bmp", 2, 1, 255, 0, 0);
    writeMarkedPicture("Ships/Rover.bmp", 3, 2, 0, 255, 0);
    PlayerShip ship{};
    ShipImages images{};
    ASSERT_TRUE(loadPlayerShip(&images, &ship, "Test"));

    // entry counts turns of 5 degrees, so 18 is 90 degrees, and the rover's entries follow the
    // ship's. For a picture 21 wide a quarter turn moves (x, y) to (y, 20 - x): the ship's dot
    // goes from (2, 1) to (1, 18), the rover's from (3, 2) to (2, 17).
    struct Case { const char* name; int entry; int width, height, litX, litY; uint32_t colour; };
    const Case cases[] = {
        {"ship unturned", 0, 21, 11, 2, 1, 0xFF0000},
        // A quarter turn counter-clockwise takes the top-left corner to the bottom-left.
        {"ship turned by 90 degrees", 18, 11, 21, 1, 18, 0xFF0000},
        {"rover turned by 90 degrees", kShipImageCount + 18, 11, 21, 2, 17, 0x00FF00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SDL_Surface* image = images.images[c.entry];
        ASSERT_NE(image, nullptr);
        // One pixel of slack allows for rounding in the turned size and position.
        EXPECT_NEAR(image->w, c.width, 1);
        EXPECT_NEAR(image->h, c.height, 1);
        SDL_Rect lit = findLitPixel(image);
        EXPECT_NEAR(lit.x, c.litX, 1);
        EXPECT_NEAR(lit.y, c.litY, 1);
        EXPECT_EQ(rgbAt(image, lit.x, lit.y), c.colour);
    }

    // The diagonal of 21 x 11 is about 24, so 40 x 40 holds the picture at any angle.
    SDL_Surface* grey = makeSurface(40, 40);
    for (int k = 0; k < 2 * kShipImageCount; k++) {
        SCOPED_TRACE(k);
        SDL_Surface* image = images.images[k];
        ASSERT_NE(image, nullptr);
        EXPECT_TRUE(image->flags & SDL_SRCCOLORKEY);
        EXPECT_EQ(image->format->colorkey, 0u);
        // Repainted for each picture, or the dot of the previous one would remain.
        SDL_FillRect(grey, nullptr, SDL_MapRGB(grey->format, 90, 90, 90));
        SDL_BlitSurface(image, nullptr, grey, nullptr);
        int grey_pixels = 0, black_pixels = 0;
        for (int y = 0; y < image->h; y++) {
            for (int x = 0; x < image->w; x++) {
                uint32_t rgb = rgbAt(grey, x, y);
                grey_pixels += rgb == 0x5A5A5A;
                black_pixels += rgb == 0;
            }
        }
        EXPECT_EQ(black_pixels, 0);
        // At a slanted angle the dot may come out as more than one pixel, so up to four pixels may
        // differ from grey.
        EXPECT_GE(grey_pixels, image->w * image->h - 4);
    }
    SDL_FreeSurface(grey);
}

TEST(PlayerShipImages, MissingPicturesLeaveTheirEntriesEmpty) {
    prepareConsole();
    ScratchDir dir;
    dir.write("Ships/Test.txt", "S\nT\n1\n1\n0\n1,1\n1,1\n1,1\nd\n");
    PlayerShip ship{};
    ShipImages images{};
    // A missing picture does not refuse the ship, unlike a missing ship file.
    ASSERT_TRUE(loadPlayerShip(&images, &ship, "Test"));
    for (SDL_Surface* image : images.images) EXPECT_EQ(image, nullptr);
}

TEST(ComponentFiles, ReadClassesTypesAndDescriptions) {
    prepareConsole();
    ScratchDir dir;
    // The empty line after the class is the description itself, so nothing later is read.
    dir.write("Engines/Drive.txt", "# engine\n6\n\n# late comment\nnot read\n");
    // A number followed by words is accepted as a class; only the number counts.
    dir.write("Shields/Screen.txt", "7 points\nA bright screen.\n");
    dir.write("PowerPlants/Core.txt", "#5\n5\nWarm and humming.\n");
    dir.write("Weapons/Laser.txt", "Beam\n40\nCuts cleanly.\nignored\n");
    dir.write("Weapons/Gun.txt", "# kinetic\nKinetic\n\nLoud.\n");
    dir.write("Weapons/Unused.txt", "Never\n1\nNot mounted.\n");
    // ../Secret from inside PowerPlants leads to this file, so a class of 0 shows that the name
    // was refused and not merely that no file was found.
    dir.write("Secret.txt", "9\nOutside its folder.\n");

    PlayerShip ship{};
    copyText(ship.engine.name, sizeof ship.engine.name, "Drive");
    copyText(ship.shield.name, sizeof ship.shield.name, "Screen");
    copyText(ship.powerPlant.name, sizeof ship.powerPlant.name, "../Secret");
    // Three mounts are in use: the fourth has a name and a complete file but lies beyond the
    // count, so it must stay empty.
    ship.hardPoints = 3;
    copyText(ship.mounts[0].weaponName, sizeof ship.mounts[0].weaponName, "Laser");
    copyText(ship.mounts[1].weaponName, sizeof ship.mounts[1].weaponName, "Gun");
    copyText(ship.mounts[2].weaponName, sizeof ship.mounts[2].weaponName, "Missing");
    copyText(ship.mounts[3].weaponName, sizeof ship.mounts[3].weaponName, "Unused");
    loadEngine(&ship);
    loadShield(&ship);
    loadPowerPlant(&ship);
    loadWeapons(&ship);

    EXPECT_EQ(ship.engine.engineClass, 6);
    ASSERT_NE(ship.engine.description, nullptr);
    EXPECT_STREQ(ship.engine.description, "");
    EXPECT_EQ(ship.shield.shieldClass, 7);
    EXPECT_STREQ(ship.shield.description, "A bright screen.");
    EXPECT_EQ(ship.powerPlant.powerClass, 0) << "a name leaving its folder is not opened";
    EXPECT_EQ(ship.powerPlant.description, nullptr);

    // mount is the index in ship.mounts; a null description means the mount's description must
    // stay null.
    struct Case { const char* name; int mount; const char* type; int energy; const char* description; };
    const Case cases[] = {
        {"all three lines", 0, "Beam", 40, "Cuts cleanly."},
        {"comment and empty energy line", 1, "Kinetic", 0, "Loud."},
        {"missing file keeps the mount empty", 2, "", 0, nullptr},
        {"mount beyond hardPoints is not read", 3, "", 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HardPoint& mount = ship.mounts[c.mount];
        EXPECT_STREQ(mount.weaponType, c.type);
        EXPECT_EQ(mount.energyOutput, c.energy);
        if (c.description) {
            EXPECT_STREQ(mount.description, c.description);
        } else {
            EXPECT_EQ(mount.description, nullptr);
        }
    }
}

// The frame loop charges the shield by the power class and limits the speed by
// the engine class every frame, so a class out of reason would overflow there.
TEST(ComponentFiles, ClassesAreHeldTo0To999) {
    prepareConsole();
    struct Case { const char* name; const char* line; int32_t want; };
    // A class outside the range is moved to the nearer end, not refused: 5000 becomes 999 and -3
    // becomes 0. The 20-digit values exceed even a 64-bit integer, so the reading itself must not
    // wrap round.
    const Case cases[] = {
        {"in range", "7", 7}, {"999 kept", "999", 999}, {"above", "5000", 999},
        {"huge", "99999999999999999999", 999}, {"negative", "-3", 0}, {"hugely negative", "-99999999999999999999", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        // The three component files share one layout, class then description, so one text serves
        // them all.
        const std::string file = std::string(c.line) + "\nA description.\n";
        dir.write("Engines/E.txt", file);
        dir.write("Shields/S.txt", file);
        dir.write("PowerPlants/P.txt", file);
        PlayerShip ship{};
        copyText(ship.engine.name, sizeof ship.engine.name, "E");
        copyText(ship.shield.name, sizeof ship.shield.name, "S");
        copyText(ship.powerPlant.name, sizeof ship.powerPlant.name, "P");
        loadEngine(&ship);
        loadShield(&ship);
        loadPowerPlant(&ship);
        EXPECT_EQ(ship.engine.engineClass, c.want);
        EXPECT_EQ(ship.shield.shieldClass, c.want);
        EXPECT_EQ(ship.powerPlant.powerClass, c.want);
        EXPECT_STREQ(ship.powerPlant.description, "A description.");
    }
}
