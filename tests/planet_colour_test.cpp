#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "galaxy/planet_colour.h"
#include "tests/test_support.h"

namespace {

struct ColourFixture {
    std::unique_ptr<PlanetColourTable> table = std::make_unique<PlanetColourTable>();
    PlanetColourReport report{};
    void read(const std::string& contents) {
        ScratchDir dir;
        dir.write("PlanetColor.txt", contents);
        ASSERT_TRUE(readPlanetColourFile(*table, "PlanetColor.txt", &report));
    }
    uint32_t at(int bank, int index) const { return table->banks[bank][index]; }
};

const std::string kGreyBank = "0 0 0 0\n. + + +\n255 1 1 1\n";

}  // namespace

TEST(PlanetColourReader, GreyRampFillsBankZeroAndTheNextLineStartsBankOne) {
    ColourFixture f;
    f.read("# grey\n" + kGreyBank + "0, 9, 8, 7\n");
    for (int i = 0; i < 256; i++) ASSERT_EQ(f.at(0, i), 0xFF000000u + i * 0x010101u) << i;
    EXPECT_EQ(f.at(1, 0), 0xFF090807u);
    EXPECT_EQ(f.at(1, 1), 0u);  // entries the file does not set stay 0
    EXPECT_EQ(f.report.ignoredLines, 0);
}

TEST(PlanetColourReader, SignsChooseTheDirectionOfEachStep) {
    struct Case { const char* name; const char* lines; uint32_t entry1, entry9; };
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
    EXPECT_EQ(f.at(1, 255), 0xFFCD0000u);
    EXPECT_EQ(f.at(2, 99), 0u);
    EXPECT_EQ(f.at(2, 100), 0xFF00000Au);
    EXPECT_EQ(f.at(2, 255), 0xFF00000Au);
    EXPECT_EQ(f.at(2, 7), 0xFF010101u);
}

TEST(PlanetColourReader, LinesThatBreakTheFormatAreIgnored) {
    struct Case { const char* name; std::string contents; int ignored; const char* first; bool full = false; };
    std::string eightBanks;
    for (int i = 0; i < 8; i++) eightBanks += kGreyBank;
    const Case cases[] = {
        {"index 256", "256 1 2 3\n", 1, "256 1 2 3"},
        {"negative index", "-1 1 2 3\n", 1, "-1 1 2 3"},
        {"ramp end 300", "0 0 0 0\n. + + +\n300 1 1 1\n7 1 2 3\n", 1, "300 1 1 1"},
        {"empty line", "\n5 1 2 3\n", 1, ""},
        {"three numbers", "5 1 2\n", 1, "5 1 2"},
        {"short sign line", "0 0 0 0\n. + +\n", 1, ". + +"},
        {"short ramp line", "0 0 0 0\n. + + +\n9 1\n", 1, "9 1"},
        // The reader stops once the table is full: nothing after it is read.
        {"past eight banks", eightBanks + "0 1 1 1\n" + kGreyBank, 0, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ColourFixture f;
        f.read(c.contents);
        EXPECT_EQ(f.report.ignoredLines, c.ignored);
        EXPECT_STREQ(f.report.firstIgnored, c.first);
        EXPECT_EQ(f.at(0, 1), c.full ? 0xFF010101u : 0u);  // nothing of a broken ramp is written
        EXPECT_EQ(f.at(7, 255), c.full ? 0xFFFFFFFFu : 0u);  // a full table stays as it was
    }
}

TEST(PlanetColourReader, FaultyComponentsWrapWithoutClampingOrOverflow) {
    ColourFixture f;
    f.read("0 300 -1 2147483647\n. + + +\n3 2147483647 2147483647 2147483647\n");
    EXPECT_EQ(f.at(0, 0), 0xFF000000u + 300u * 65536u - 256u + 2147483647u);
    EXPECT_NE(f.at(0, 3), 0u);
}

TEST(PlanetColour, GreenBanksAndGrey) {
    PlanetColourTable& table = planetColourTable();
    PlanetColourTable saved = table;
    table.banks[4][100] = 0xFF123456u;
    table.banks[7][100] = 0xFF654321u;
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
    ASSERT_TRUE(readPlanetColourFile(*f.table, (dataDir() + "/PlanetColor.txt").c_str(), &f.report));
    EXPECT_EQ(f.report.ignoredLines, 0) << f.report.firstIgnored;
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
        loadPlanetColours();
    }
    for (const char* scheme : kColourSchemeNames) EXPECT_EQ(planetColour(77, scheme), 0xFF4D4D4Du) << scheme;
    {
        ScratchDir dir;
        dir.write("PlanetColor.txt", "0 1 2 3\n");
        loadPlanetColours();
    }
    EXPECT_EQ(planetColour(0, "Metalic Hydrogen"), 0xFF010203u);
    EXPECT_EQ(planetColour(1, "Metalic Hydrogen"), 0u);
    planetColourTable() = saved;
}
