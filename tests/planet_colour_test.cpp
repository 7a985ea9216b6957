/*
 * Feeds small colour files to the planet colour reader and checks the table it fills, the exact
 * fault text for a line that breaks the format, and the colours looked up by scheme name and
 * height. In a file, a colour line sets one entry, a sign line gives the direction of each
 * component, and a ramp line steps from there to its end index. Reader tests fill a table of their
 * own, mostly through ColourFixture; the lookup tests change the shared table and put a saved copy
 * back at the end.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/data_file.h"
#include "galaxy/planet_colour.h"
#include "tests/test_support.h"

namespace {

struct ColourFixture {
    // make_unique starts the table at zero, so an entry the reader never wrote differs from a
    // written one, whose top byte is 0xFF.
    std::unique_ptr<PlanetColourTable> table = std::make_unique<PlanetColourTable>();
    void read(const std::string& contents) {
        ScratchDir dir;
        dir.write("PlanetColor.txt", contents);
        ASSERT_TRUE(readPlanetColourFile(*table, "PlanetColor.txt")) << dataFault();
    }
    uint32_t at(int bank, int index) const { return table->banks[bank][index]; }
};

// Entry 0 is black, then come 255 steps of 1 in each component: entry i is i, i, i, and all 256
// entries of the bank are written.
const std::string kGreyBank = "0 0 0 0\n. + + +\n255 1 1 1\n";

}  // namespace

TEST(PlanetColourReader, GreyRampFillsBankZeroAndTheNextLineStartsBankOne) {
    ColourFixture f;
    // Commas separate numbers as blanks do, and the colour line after the full bank goes to bank
    // 1.
    f.read("# grey\n" + kGreyBank + "\n  \t\n0, 9, 8, 7\n\n");  // blank lines write nothing
    for (int i = 0; i < 256; i++) ASSERT_EQ(f.at(0, i), 0xFF000000u + i * 0x010101u) << i;
    EXPECT_EQ(f.at(1, 0), 0xFF090807u);
    EXPECT_EQ(f.at(1, 1), 0u);  // entries the file does not set stay 0
}

TEST(PlanetColourReader, SignsChooseTheDirectionOfEachStep) {
    struct Case { const char* name; const char* lines; uint32_t entry1, entry9; };
    // From red 200 in steps of 10, entry 1 is 190 (0xBE) and entry 9 is 110 (0x6E). Letters
    // subtract as a minus does: green goes from 100 to 55 (0x37) and blue from 50 to 32 (0x20).
    const Case cases[] = {
        {"minus plus plus", "0 200 0 0\n. - + +\n9 10 0 0\n", 0xFFBE0000u, 0xFF6E0000u},
        {"plus adds", "0 200 0 0\n. - + +\n9 10 5 0\n", 0xFFBE0500u, 0xFF6E2D00u},
        {"letters subtract", "0 200 100 50\n. a b c\n9 10 5 2\n", 0xFFBE5F30u, 0xFF6E3720u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ColourFixture f;
        f.read(c.lines);
        EXPECT_EQ(f.at(0, 1), c.entry1);
        EXPECT_EQ(f.at(0, 9), c.entry9);
        // The ramp includes its end index 9 and stops there.
        EXPECT_EQ(f.at(0, 10), 0u);
    }
}

TEST(PlanetColourReader, BankChangesInTheMiddleOfARamp) {
    ColourFixture f;
    // Bank 1 gets 156 entries from its first group, so the third ramp fills it
    // after index 99 and writes indices 100..255 into bank 2.
    f.read(kGreyBank + "100 50 0 0\n. + + +\n255 1 0 0\n0 0 0 10\n. + + +\n255 0 0 0\n7 1 1 1\n");
    EXPECT_EQ(f.at(0, 255), 0xFFFFFFFFu);
    EXPECT_EQ(f.at(1, 99), 0xFF00000Au);
    EXPECT_EQ(f.at(1, 100), 0xFF320000u);
    // 155 steps of 1 from red 50 give 205 (0xCD).
    EXPECT_EQ(f.at(1, 255), 0xFFCD0000u);
    EXPECT_EQ(f.at(2, 99), 0u);
    EXPECT_EQ(f.at(2, 100), 0xFF00000Au);
    EXPECT_EQ(f.at(2, 255), 0xFF00000Au);
    // Only 156 entries have gone into bank 2 so far, so this single colour line still lands there,
    // although the ramp before it reached index 255.
    EXPECT_EQ(f.at(2, 7), 0xFF010101u);
}

// Every later entry would land at another index or in another bank, so a line
// that breaks the format refuses the file, named with its number.
TEST(PlanetColourReader, ALineThatBreaksTheFormatRefusesTheFile) {
    // contents is a std::string because one case holds a zero byte, which would end a C string
    // early.
    struct Case { const char* name; std::string contents; std::string fault; };
    std::string eightBanks;
    for (int i = 0; i < 8; i++) eightBanks += kGreyBank;
    const std::string colour = "PlanetColor.txt line 1: expected a colour line (index, red, green, blue, each 0-255), found ";
    const std::string ramp = "PlanetColor.txt line 3: expected a ramp line (end 0-255 and three steps), found ";
    // Red 250 rising by 1 to index 9 would reach 259, and blue 5 falling by 1 would reach -4.
    const std::string leaving = "PlanetColor.txt line 3: expected a ramp line whose colours stay within 0-255, found ";
    const std::string pastBanks = "PlanetColor.txt line 25: expected the end of the file after the eighth bank, found ";
    const Case cases[] = {
        {"index 256", "256 1 2 3\n", colour + "\"256 1 2 3\""},
        {"negative index", "-1 1 2 3\n", colour + "\"-1 1 2 3\""},
        {"red 300", "0 300 0 0\n", colour + "\"0 300 0 0\""},
        {"blue 2147483647", "0 0 0 2147483647\n", colour + "\"0 0 0 2147483647\""},
        {"a word for green", "0 40 green 9\n", colour + "\"0 40 green 9\""},
        {"three numbers", "5 1 2\n", colour + "\"5 1 2\""},
        {"five numbers: two lines run together", "5 1 2 3 6\n", colour + "\"5 1 2 3 6\""},
        {"a zero byte", std::string("0 1 2 3\0\n", 9),
         "PlanetColor.txt line 1: expected a line of text, found \"0 1 2 3\\x00\""},
        {"ramp end 300", "0 0 0 0\n. + + +\n300 1 1 1\n", ramp + "\"300 1 1 1\""},
        {"short ramp line", "0 0 0 0\n. + + +\n9 1\n", ramp + "\"9 1\""},
        {"a word for a step", "0 0 0 0\n. + + +\n9 1 one 1\n", ramp + "\"9 1 one 1\""},
        {"a ramp past red 255", "0 250 0 0\n. + + +\n9 1 0 0\n", leaving + "\"9 1 0 0\""},
        {"a ramp below blue 0", "0 0 0 5\n. + + -\n9 0 0 1\n", leaving + "\"9 0 0 1\""},
        {"short sign line", "0 0 0 0\n. + +\n",
         "PlanetColor.txt line 2: expected a sign line (a full stop and three signs), found \". + +\""},
        {"a sign line at the end", "0 0 0 0\n. + + +\n# no ramp\n",
         "PlanetColor.txt ends after line 3: the ramp line after the last sign line is missing"},
        {"past eight banks", eightBanks + "0 1 1 1\n", pastBanks + "\"0 1 1 1\""},
        {"a ramp running past eight banks", eightBanks.substr(0, eightBanks.size() - 10) + "255 1 1 1\n0 0 0 0\n",
         pastBanks + "\"0 0 0 0\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        dir.write("PlanetColor.txt", c.contents);
        auto table = std::make_unique<PlanetColourTable>();
        EXPECT_FALSE(readPlanetColourFile(*table, "PlanetColor.txt"));
        EXPECT_EQ(std::string(dataFault()), c.fault);
    }
}

TEST(PlanetColour, GreenBanksAndGrey) {
    PlanetColourTable& table = planetColourTable();
    PlanetColourTable saved = table;
    table.banks[4][100] = 0xFF123456u;
    table.banks[7][100] = 0xFF654321u;
    // Green comes from the height alone, 100 being 0x64; Water reads bank 4 and Lava bank 7. A
    // name that matches no scheme, including one in the wrong case, gives grey.
    EXPECT_EQ(planetColour(100, "Green"), 0xFF006400u);
    EXPECT_EQ(planetColour(100, "Water"), 0xFF123456u);
    EXPECT_EQ(planetColour(100, "Lava"), 0xFF654321u);
    EXPECT_EQ(planetColour(100, "Red Sand"), 0xFF646464u);
    EXPECT_EQ(planetColour(100, "water"), 0xFF646464u);
    table = saved;
}

TEST(PlanetColour, RampHoldsTheColourOfEveryHeight) {
    PlanetColourTable& table = planetColourTable();
    PlanetColourTable saved = table;
    // Gives each bank and height a value of its own: heights stay below 4096, so no two banks
    // overlap and a wrong bank or height shows.
    for (int bank = 0; bank < kColourBanks; bank++)
        for (int height = 0; height < kBankEntries; height++) table.banks[bank][height] = 0xFF000000u + bank * 4096u + height;
    for (const char* scheme : {"Green", "Water", "Lava", kColourSchemeNames[0], "Red Sand", ""}) {
        SCOPED_TRACE(scheme);
        uint32_t ramp[kBankEntries];
        planetColourRamp(scheme, ramp);
        for (int height = 0; height < kBankEntries; height++) {
            ASSERT_EQ(ramp[height], planetColour(static_cast<uint8_t>(height), scheme)) << height;
        }
    }
    table = saved;
}

TEST(PlanetColourReader, ShippedTableFillsEveryBankExactly) {
    ColourFixture f;
    // Success here means no colour line follows the eighth bank; the check of the top byte below
    // shows that no entry was left out.
    ASSERT_TRUE(readPlanetColourFile(*f.table, (dataDir() + "/PlanetColor.txt").c_str())) << dataFault();
    for (int bank = 0; bank < kColourBanks; bank++) {
        SCOPED_TRACE(kColourSchemeNames[bank]);
        int changes = 0;
        for (int i = 0; i < kBankEntries; i++) {
            ASSERT_EQ(f.at(bank, i) >> 24, 0xFFu) << i;  // written, and no component left 0..255
            if (i > 0 && f.at(bank, i) != f.at(bank, i - 1)) changes++;
        }
        EXPECT_GT(changes, 100);  // ramps, not a few flat bands
        EXPECT_NE(f.at(bank, 60), f.at(bank, 200));  // liquid and peaks differ
    }
}

TEST(PlanetColour, WithoutAColourFileEverySchemeIsGrey) {
    PlanetColourTable saved = planetColourTable();
    {
        ScratchDir dir;
        // A missing file is not a failure.
        EXPECT_TRUE(loadPlanetColours());
    }
    for (const char* scheme : kColourSchemeNames) EXPECT_EQ(planetColour(77, scheme), 0xFF4D4D4Du) << scheme;
    {
        ScratchDir dir;
        dir.write("PlanetColor.txt", "0 1 2 3\n");
        EXPECT_TRUE(loadPlanetColours());
    }
    EXPECT_EQ(planetColour(0, "Metalic Hydrogen"), 0xFF010203u);
    // A file that is present replaces the grey wholly: entries it does not set read 0, not grey.
    EXPECT_EQ(planetColour(1, "Metalic Hydrogen"), 0u);
    {
        ScratchDir dir;  // a file that is there but does not fit its format is no reason to play grey
        dir.write("PlanetColor.txt", "0 1 2\n");
        EXPECT_FALSE(loadPlanetColours());
    }
    planetColourTable() = saved;
}
