/*
 * Checks the mineral table's lookups and the deposit lists generated from a planet. A caller-owned
 * head starts each list: generateDeposits fills it and chains further nodes behind it, a zeroed
 * node with no successor ends it, and freeDeposits must run before the head goes out of scope. The
 * planet's seed, density and three lithosphere names are the inputs varied here. Some checks
 * compare exact golden values, so a change in the number or order of random draws breaks them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/random.h"
#include "galaxy/minerals.h"

namespace {

// The names are copied without a length check, so they must fit the lithosphere entries. Fields
// not set here stay zero.
Planet makePlanet(int32_t seed, int32_t density, const char* first, const char* second, const char* third) {
    Planet planet{};
    planet.seed = seed;
    planet.mineralDensity = density;
    strcpy(planet.lithosphere[0], first);
    strcpy(planet.lithosphere[1], second);
    strcpy(planet.lithosphere[2], third);
    return planet;
}

struct Deposit {
    int longitude, latitude, mineral;
    float amount;
    // Amounts are compared exactly, with no tolerance, because the same seed has to reproduce the
    // same float.
    bool operator==(const Deposit& o) const {
        return longitude == o.longitude && latitude == o.latitude && mineral == o.mineral && amount == o.amount;
    }
};

// The deposits before the terminator, in list order; checks the terminator on the way.
std::vector<Deposit> listOf(const MineralDeposit& head) {
    std::vector<Deposit> deposits;
    // The head is itself the first node, so an empty list is a head without a successor, and the
    // loop then collects nothing and checks the head as terminator.
    const MineralDeposit* node = &head;
    for (; node->next; node = node->next)
        deposits.push_back({node->longitude, node->latitude, node->mineral, node->amount});
    EXPECT_EQ(node->amount, 0.0f);
    EXPECT_EQ(node->longitude, 0);
    EXPECT_EQ(node->latitude, 0);
    EXPECT_EQ(node->mineral, 0);
    return deposits;
}

}  // namespace

TEST(MineralTable, NamesIndicesAndColours) {
    EXPECT_STREQ(mineralName(0), "Lead");
    EXPECT_STREQ(mineralName(17), "Gold");
    EXPECT_STREQ(mineralName(21), "Shyneum");
    EXPECT_STREQ(mineralName(22), "Unknown");
    EXPECT_STREQ(mineralName(255), "Unknown");

    // An unmatched name falls back to 0, which is also Lead's index, so a caller cannot tell the
    // two apart. Matching is exact in case and trailing spaces.
    EXPECT_EQ(mineralIndex("Gold"), 17);
    EXPECT_EQ(mineralIndex("gold"), 0);
    EXPECT_EQ(mineralIndex("Shyneum"), 21);
    EXPECT_EQ(mineralIndex("Gold "), 0);
    EXPECT_EQ(mineralIndex(""), 0);
    for (int i = 0; i < kMineralCount; i++) EXPECT_EQ(mineralIndex(mineralName(static_cast<uint8_t>(i))), i);

    // Colours are laid out as red, green, blue, alpha from the top byte down: alpha 128 ends
    // Lead's value in 80. Past the table the result is opaque white and the alpha argument is
    // ignored.
    EXPECT_EQ(mineralColour(17, 255), 0xFECF2CFFu);
    EXPECT_EQ(mineralColour(0, 128), 0xF6967980u);
    EXPECT_EQ(mineralColour(21, 0), 0x20202000u);
    EXPECT_EQ(mineralColour(25, 128), 0xFFFFFFFFu);
    EXPECT_EQ(mineralColour(22, 0), 0xFFFFFFFFu);
}

TEST(Deposits, SamePlanetGivesTheSameListWhateverWasDrawnBefore) {
    const Planet planet = makePlanet(777, 20, "Gold", "Iron", "Tin");
    MineralDeposit head{};
    seedRandom(3);
    const int count = generateDeposits(&head, &planet);
    const std::vector<Deposit> first = listOf(head);
    freeDeposits(&head);
    // Moves the shared generator on, so the second list can match only if generation starts again
    // from the planet's seed.
    for (int i = 0; i < 500; i++) drawRandom();
    EXPECT_EQ(generateDeposits(&head, &planet), count);
    EXPECT_EQ(listOf(head), first);
    freeDeposits(&head);

    // Golden: one draw per cell, then the mineral and the amount of each deposit.
    ASSERT_EQ(count, 158);
    ASSERT_EQ(first.size(), 158u);
    EXPECT_EQ(first[0], (Deposit{1, 26, 21, 2.55f}));
    EXPECT_EQ(first[1], (Deposit{2, 49, 17, 3.83f}));
    EXPECT_EQ(first[2], (Deposit{11, 7, 1, 5.89f}));
}

TEST(Deposits, ComeInOrderOfLongitudeThenLatitudeWithinTheMap) {
    const Planet planet = makePlanet(31337, 300, "Iron", "Gold", "Silver");
    MineralDeposit head{};
    // The comma operator finishes generateDeposits before listOf walks the head, whatever the
    // count it returns.
    const std::vector<Deposit> deposits = (generateDeposits(&head, &planet), listOf(head));
    freeDeposits(&head);
    ASSERT_GT(deposits.size(), 100u);
    for (size_t i = 0; i < deposits.size(); i++) {
        const Deposit& d = deposits[i];
        ASSERT_TRUE(d.longitude >= 0 && d.longitude < 360 && d.latitude >= 0 && d.latitude < 180) << i;
        ASSERT_LT(d.mineral, kMineralCount) << i;
        ASSERT_TRUE(d.amount >= 0.0f && d.amount <= 9.99f) << i;
        if (i == 0) continue;
        const Deposit& p = deposits[i - 1];
        // Strict order also rules out two deposits in one cell.
        ASSERT_TRUE(p.longitude < d.longitude || (p.longitude == d.longitude && p.latitude < d.latitude)) << i;
    }
}

// The map has 360 * 180 = 64800 cells, and a cell holds a deposit when its draw mod 10000 is not
// above the density. With draws of 0..32767, density 0 accepts 0, 10000, 20000 and 30000, about 8
// cells in a map, well inside the bounds 1 to 30.
TEST(Deposits, DensityDecidesHowManyCellsHoldOne) {
    struct Case {
        const char* name;
        int32_t density;
        int least, most;
    };
    const Case cases[] = {
        {"zero still finds the draws that are 0 mod 10000", 0, 1, 30},
        {"9999 fills every cell", 9999, 64800, 64800},
        {"above 9999 too", 50000, 64800, 64800},
        {"negative gives none", -1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Planet planet = makePlanet(2024, c.density, "Iron", "Iron", "Iron");
        MineralDeposit head{};
        // With density -1 no deposit overwrites the head, so generation has to clear this value
        // for listOf's terminator check to pass.
        head.longitude = 5;  // left over from an earlier list
        const int count = generateDeposits(&head, &planet);
        EXPECT_GE(count, c.least);
        EXPECT_LE(count, c.most);
        EXPECT_EQ(listOf(head).size(), static_cast<size_t>(count));
        freeDeposits(&head);
    }
}

TEST(Deposits, LithosphereMineralsWeighTheDraw) {
    // Every mineral has 3 entries in 100, the lithosphere adds 17, 11 and 6;
    // draws of 0..32767 mod 100 favour the entries below 68 a little.
    struct Case {
        const char* name;
        const char* lithosphere[3];
        uint8_t mineral;
        double share;
    };
    const Case cases[] = {
        {"Iron three times", {"Iron", "Iron", "Iron"}, 1, 0.37},
        {"no mineral name counts as Lead", {"Kryptonite", "iron", ""}, 0, 0.37},
        {"first lithosphere mineral", {"Gold", "Tin", "Zinc"}, 17, 0.20},
        {"second lithosphere mineral", {"Gold", "Tin", "Zinc"}, 7, 0.14},
        {"third lithosphere mineral", {"Gold", "Tin", "Zinc"}, 5, 0.09},
        {"any other mineral", {"Gold", "Tin", "Zinc"}, 21, 0.03},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int hits = 0, total = 0;
        for (int32_t seed = 1; seed <= 4; seed++) {
            // Density 9999 fills all 64800 cells, so four seeds give 259200 samples for each case.
            const Planet planet = makePlanet(seed, 9999, c.lithosphere[0], c.lithosphere[1], c.lithosphere[2]);
            MineralDeposit head{};
            total += generateDeposits(&head, &planet);
            for (const MineralDeposit* node = &head; node->next; node = node->next) hits += node->mineral == c.mineral;
            freeDeposits(&head);
        }
        // Three Iron entries give 3 + 17 + 11 + 6 = 37 in 100. At that share the standard error
        // over 259200 samples is about 0.001, so 0.006 leaves room for chance but still separates
        // neighbouring shares such as 0.09 and 0.14.
        EXPECT_NEAR(static_cast<double>(hits) / total, c.share, 0.006);
    }
}

TEST(Deposits, FreeingLeavesOnlyTheHead) {
    const Planet planet = makePlanet(9, 500, "Gold", "Gold", "Gold");
    MineralDeposit head{};
    ASSERT_GT(generateDeposits(&head, &planet), 0);
    // The head lives on the stack, so only the nodes behind it may be released, and its link must
    // be reset for the next use.
    freeDeposits(&head);
    EXPECT_EQ(head.next, nullptr);
    freeDeposits(&head);  // an empty list stays empty
    EXPECT_EQ(head.next, nullptr);
    // A later generation fills the same head again.
    EXPECT_GT(generateDeposits(&head, &planet), 0);
    EXPECT_NE(head.next, nullptr);
    freeDeposits(&head);
}
