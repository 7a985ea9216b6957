/*
 * Turns a planet's seed, mineral density and three lithosphere names into a repeatable linked list
 * of surface deposits, and looks up minerals by index or name in one constant table.
 * generateDeposits builds a weighted draw table, seeds the random generator, then walks the
 * surface cell by cell, appending a node for each deposit. The caller owns the head node; the
 * nodes after it are heap-allocated and go back through freeDeposits.
 */
#include "galaxy/minerals.h"

#include <cstring>
#include <iterator>

#include "core/random.h"

namespace {

struct Mineral {
    uint8_t index;
    const char* name;
    uint8_t red, green, blue;
};

// index, name, colour
constexpr Mineral MineralTable[] = {
    {0, "Lead", 246, 150, 121},
    {1, "Iron", 158, 11, 14},
    {2, "Cobalt", 242, 101, 34},
    {3, "Nickel", 123, 46, 0},
    {4, "Copper", 255, 247, 153},
    {5, "Zinc", 172, 211, 115},
    {6, "Molybdenum", 25, 123, 48},
    {7, "Tin", 0, 169, 157},
    {8, "Magnesium", 0, 116, 107},
    {9, "Aluminum", 0, 91, 127},
    {10, "Titanium", 0, 191, 243},
    {11, "Chromium", 0, 52, 113},
    {12, "Antimony", 135, 129, 189},
    {13, "Promethium", 102, 45, 145},
    {14, "Mercury", 146, 39, 143},
    {15, "Tungsten", 240, 110, 170},
    {16, "Silver", 230, 230, 230},
    {17, "Gold", 254, 207, 44},
    {18, "Platinum", 158, 0, 57},
    {19, "Silicon", 140, 98, 57},
    {20, "Rodnium", 129, 129, 129},
    {21, "Shyneum", 32, 32, 32},
};
static_assert(std::size(MineralTable) == kMineralCount, "one row per mineral");

// Lookups use the index as a row number, so a row inserted or moved without renumbering stops the
// build here.
constexpr bool indicesMatchRows() {
    for (int i = 0; i < kMineralCount; i++)
        if (MineralTable[i].index != i) return false;
    return true;
}
static_assert(indicesMatchRows(), "the hold arrays are indexed by row");

constexpr int kDrawTableSize = 100;
constexpr int kEveryMineralEntries = 3 * kMineralCount;  // 66: each mineral three times
constexpr int kThirdLithosphereEntries = 6;
constexpr int kSecondLithosphereEntries = 11;
constexpr int kFirstLithosphereEntries = 17;
static_assert(kEveryMineralEntries + kThirdLithosphereEntries + kSecondLithosphereEntries +
                      kFirstLithosphereEntries == kDrawTableSize,
              "the draw table holds 100 entries");

constexpr int kDensityScale = 10000;  // mineralDensity is a chance in 10000 per cell
constexpr int kSurfaceColumns = 360;  // longitudes of the surface map
constexpr int kSurfaceRows = 180;     // latitudes

bool isMineral(uint8_t index) { return index < kMineralCount; }

// 100 mineral indices; a draw mod 100 picks the mineral of a deposit.
void buildDrawTable(const Planet* planet, uint8_t table[kDrawTableSize]) {
    int entry = 0;
    for (; entry < kEveryMineralEntries; entry++) table[entry] = static_cast<uint8_t>(entry % kMineralCount);
    const struct {
        int lithosphere, entries;
    } kLithosphereShares[] = {
        {2, kThirdLithosphereEntries}, {1, kSecondLithosphereEntries}, {0, kFirstLithosphereEntries}};
    for (const auto& share : kLithosphereShares) {
        const uint8_t mineral = mineralIndex(planet->lithosphere[share.lithosphere]);
        for (int k = 0; k < share.entries; k++) table[entry++] = mineral;
    }
}

}  // namespace

const char* mineralName(uint8_t index) { return isMineral(index) ? MineralTable[index].name : "Unknown"; }

// The match is exact, including case. An unmatched name gives 0, the index of Lead, so in the draw
// table its share goes to Lead.
uint8_t mineralIndex(const char* name) {
    for (const Mineral& mineral : MineralTable)
        if (strcmp(mineral.name, name) == 0) return mineral.index;
    return 0;
}

// Packs red into the top byte and alpha into the lowest: Lead with alpha 255 gives 0xF69679FF.
// Alpha is added unmasked, so it must stay within 0..255 or it carries into blue. An unknown index
// gives opaque white whatever the alpha.
uint32_t mineralColour(uint8_t index, uint32_t alpha) {
    if (!isMineral(index)) return 0xFFFFFFFFu;
    const Mineral& m = MineralTable[index];
    return (uint32_t{m.red} << 24) + (uint32_t{m.green} << 16) + (uint32_t{m.blue} << 8) + alpha;
}

// Overwrites the head, so free an earlier list first. The list ends in a zeroed node that the
// returned count leaves out; with no deposits, that node is the head itself.
int generateDeposits(MineralDeposit* head, const Planet* planet) {
    uint8_t drawTable[kDrawTableSize];
    buildDrawTable(planet, drawTable);
    seedRandom(static_cast<uint32_t>(planet->seed));

    MineralDeposit* current = head;
    int count = 0;
    // Exactly one draw per cell, two more per deposit: the deposits of a seed depend on it.
    for (int longitude = 0; longitude < kSurfaceColumns; longitude++) {
        for (int latitude = 0; latitude < kSurfaceRows; latitude++) {
            // Rolls from 0 up to and including the density place a deposit.
            if (drawRandom() % kDensityScale > planet->mineralDensity) continue;
            current->longitude = longitude;
            current->latitude = latitude;
            current->mineral = drawTable[drawRandom() % kDrawTableSize];
            // Hundredths from 0.00 to 9.99: a draw of 1437 gives 4.37.
            current->amount = static_cast<float>((drawRandom() % 1000) / 100.0);
            current->next = new MineralDeposit{};
            current = current->next;
            count++;
        }
    }
    *current = MineralDeposit{};
    return count;
}

// Leaves the head node itself, and clears its link so that a second call finds nothing to delete.
void freeDeposits(MineralDeposit* head) {
    MineralDeposit* node = head->next;
    while (node) {
        MineralDeposit* following = node->next;
        delete node;
        node = following;
    }
    head->next = nullptr;
}
