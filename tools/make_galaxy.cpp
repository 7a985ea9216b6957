// Writes the galaxy file Starmap.txt.
//   make_galaxy [file]             the shipped galaxy (data/Starmap.txt by default):
//                                  clusters of systems over the whole 500 x 500 grid
//   make_galaxy --dense N [file]   N systems spread evenly, for load and speed tests
// The output depends only on the fixed seed, so a rerun writes the same file.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/random.h"

namespace {

// Coordinates run from 0 to 499, and both the bounds tests and the cell index x * kGrid + y in
// Galaxy rest on this one number.
constexpr int kGrid = 500;
// Changing the seed, or adding, removing or reordering a single draw, changes everything generated
// after that point.
constexpr uint32_t kGalaxySeed = 1977;
constexpr int kHomeX = 250, kHomeY = 250;        // where the saved game starts the ship: kept empty
constexpr int kFirstX = 252, kFirstY = 251;      // the first system the player meets

// Gives 0 to n - 1. For n of 1 or less it returns 0 without drawing, so the random sequence does
// not advance. When n is larger than one draw can cover, two draws are joined like two digits in
// base kRandomMax + 1 before the remainder is taken.
int randomBelow(int n) {
    if (n <= 1) return 0;
    if (n <= kRandomMax + 1) return drawRandom() % n;
    return static_cast<int>((static_cast<long>(drawRandom()) * (kRandomMax + 1) + drawRandom()) % n);
}
// Both ends are included: randomBetween(1, 20) is 1 plus a number from 0 to 19. A high end below
// the low one gives low.
int randomBetween(int low, int high) { return low + randomBelow(high - low + 1); }
// Dividing by one more than the largest draw keeps the result below 1, so randomRange stays under
// its upper end apart from rounding.
double randomUnit() { return drawRandom() / (kRandomMax + 1.0); }
double randomRange(double low, double high) { return low + (high - low) * randomUnit(); }
// Box-Muller: two uniform draws make one value with mean 0 and standard deviation 1. The 1 added
// to the first draw keeps u above 0, where the logarithm would be infinite.
double randomNormal() {
    double u = (drawRandom() + 1.0) / (kRandomMax + 2.0), v = randomUnit();
    return std::sqrt(-2.0 * std::log(u)) * std::cos(2 * 3.14159265358979 * v);
}
// Each entry is equally likely, so a text listed twice is twice as likely: "Still" comes up in two
// of five picks for a Helium world.
template <typename T, size_t N> const T& pick(const T (&items)[N]) { return items[randomBelow(N)]; }

// ---- stars ----------------------------------------------------------------

struct StarClass {
    const char* name;
    int weight;            // how common, out of 100
    double laneZeroKelvin; // surface temperature of a planet on lane 0
    int minPlanets, maxPlanets;
};
// The weights must add up to 100, the range of the roll in randomClass. No maxPlanets may exceed
// 10, because makeSystem has only ten lanes to hand out.
const StarClass kClasses[] = {
    {"M", 36, 250, 0, 6},   {"K", 18, 390, 0, 8},  {"G", 12, 540, 2, 10},
    {"F", 8, 820, 1, 9},    {"A", 5, 1250, 0, 7},  {"B", 3, 1900, 0, 5},
    {"O", 2, 2600, 0, 4},   {"White Drawf", 7, 200, 0, 3},
    {"Neutron Star", 5, 110, 0, 3}, {"Black Hole", 4, 45, 0, 4},
};

// Walks the table, taking each weight off the roll until it falls inside one. A roll of 60 becomes
// 24 after M and 6 after K, which is below 12, so the star is a G.
const StarClass& randomClass() {
    int roll = randomBelow(100);
    for (const StarClass& c : kClasses) {
        if (roll < c.weight) return c;
        roll -= c.weight;
    }
    // Reached only if the weights add up to less than 100.
    return kClasses[0];
}

// Temperature falls with the square root of a distance that starts at 20 and grows by 10 per lane.
// Lane 6 has a distance of 80, so the factor is sqrt(20 / 80) = 0.5 and a G star's 540 K becomes
// 270 K.
double laneKelvin(const StarClass& star, int lane) { return star.laneZeroKelvin * std::sqrt(20.0 / (20 + 10 * lane)); }

// ---- planets --------------------------------------------------------------

// What each hydrosphere brings with it. Temperatures in degrees Celsius.
struct World {
    const char* hydrosphere;
    int lowestCentre, highestCentre;  // the planet's mean temperature is kept in here
    int minSpread, maxSpread;         // half the day-night range
    // Three alternative sets of gases; a planet takes one whole row, so gases from different rows
    // never mix.
    const char* atmospheres[3][3];
    const char* minerals[7];          // the common ones, most common first
    const char* weather[5];
};
// These values index kWorlds, so both lists must keep the same order. A new kind needs its row at
// the same position.
enum WorldKind { MetalicHydrogen, Helium, Methane, CarbonDioxide, Water, MoltenTin, MoltenIron, Lava };
const World kWorlds[] = {
    {"Metalic Hydrogen", -220, 300, 15, 40,
     {{"Hydrogen", "Helium", "Methane"}, {"Hydrogen", "Helium", "Ammonia"}, {"Hydrogen", "Helium", "Water Vapour"}},
     {"Iron", "Nickel", "Silicon", "Shyneum", "Rodnium", "Magnesium", "Cobalt"},
     {"Eternal Storm", "Jet Streams", "Cyclones", "Supersonic Wind", "Banded Storms"}},
    {"Helium", -271, -268, 1, 2,
     {{"Helium", "Hydrogen", "Neon"}, {"Helium", "Neon", "Hydrogen"}, {"Neon", "Helium", "Hydrogen"}},
     {"Rodnium", "Shyneum", "Platinum", "Tungsten", "Promethium", "Gold", "Silver"},
     {"Still", "Calm", "Frozen Calm", "Still", "Faint Breeze"}},
    {"Methane", -185, -165, 3, 10,
     {{"Nitrogen", "Methane", "Argon"}, {"Nitrogen", "Methane", "Ethane"}, {"Methane", "Nitrogen", "Hydrogen"}},
     {"Silicon", "Magnesium", "Aluminum", "Mercury", "Lead", "Promethium", "Zinc"},
     {"Methane Rain", "Thick Haze", "Calm", "Ethane Drizzle", "Orange Smog"}},
    {"Carbon Dioxide", -55, 25, 15, 45,
     {{"Carbon Dioxide", "Nitrogen", "Argon"}, {"Carbon Dioxide", "Sulfur Dioxide", "Nitrogen"},
      {"Carbon Dioxide", "Argon", "Oxygen"}},
     {"Iron", "Silicon", "Magnesium", "Aluminum", "Zinc", "Molybdenum", "Titanium"},
     {"Dust Storms", "Dry Ice Snow", "Calm", "Acid Clouds", "Dust Devils"}},
    {"Water", 0, 45, 15, 40,
     {{"Nitrogen", "Oxygen", "Argon"}, {"Nitrogen", "Oxygen", "Carbon Dioxide"},
      {"Nitrogen", "Carbon Dioxide", "Water Vapour"}},
     {"Silicon", "Aluminum", "Iron", "Magnesium", "Copper", "Titanium", "Gold"},
     {"Calm", "Light Rain", "Thunderstorms", "Monsoons", "Hurricanes"}},
    {"Molten Tin", 260, 800, 30, 90,
     {{"Carbon Dioxide", "Sulfur Dioxide", "Nitrogen"}, {"Nitrogen", "Carbon Dioxide", "Tin Vapour"},
      {"Sulfur Dioxide", "Nitrogen", "Argon"}},
     {"Tin", "Lead", "Zinc", "Antimony", "Silver", "Copper", "Mercury"},
     {"Acid Rain", "Scorching Winds", "Metal Haze", "Calm", "Firestorms"}},
    {"Molten Iron", 1600, 2400, 50, 200,
     {{"Silicate Vapour", "Sodium", "Oxygen"}, {"Iron Vapour", "Silicon Monoxide", "Sodium"},
      {"Sodium", "Potassium", "Oxygen"}},
     {"Iron", "Nickel", "Cobalt", "Chromium", "Tungsten", "Platinum", "Molybdenum"},
     {"Iron Rain", "Firestorms", "Plasma Storms", "Iron Rain", "Scorching Winds"}},
    {"Lava", 900, 1400, 60, 180,
     {{"Carbon Dioxide", "Sulfur Dioxide", "Nitrogen"},
      {"Sulfur Dioxide", "Carbon Monoxide", "Hydrogen Sulfide"}, {"Carbon Dioxide", "Sulfur Dioxide", "Argon"}},
     {"Silicon", "Magnesium", "Iron", "Titanium", "Chromium", "Nickel", "Aluminum"},
     {"Ash Storms", "Firestorms", "Acid Rain", "Volcanic Haze", "Lava Fountains"}},
};

const char* const kMinerals[22] = {"Lead", "Iron", "Cobalt", "Nickel", "Copper", "Zinc", "Molybdenum", "Tin",
                                   "Magnesium", "Aluminum", "Titanium", "Chromium", "Antimony", "Promethium",
                                   "Mercury", "Tungsten", "Silver", "Gold", "Platinum", "Silicon", "Rodnium",
                                   "Shyneum"};

// The texts point into string literals, so planets can be copied freely and nothing has to be
// released. firstSystem fills this struct by position, so a change in the order of the fields must
// be made there too.
struct Planet {
    int lane;
    // The mass in kilograms is massMantissa times 10 to the power massExponent, with a single
    // leading digit.
    int massMantissa, massExponent;
    double gravity;
    int minTemp, maxTemp, bio, mineralDensity;
    const char* atmosphere[3];
    WorldKind kind;
    const char* lithosphere[3];
    const char* weather;
    int seed;
};

// Rocky worlds: mass grows with the cube of gravity from Earth's 5.97e24 kg;
// gas giants have about Jupiter's radius, so mass grows with gravity itself.
void setMass(Planet& p, bool gasGiant) {
    // A rocky planet with gravity 1 weighs 5.97e24 kg and is stored as 5 and 24; a giant with
    // gravity 2.5 weighs 1.9e27 kg and is stored as 1 and 27.
    double kilograms = gasGiant ? 1.9e27 * p.gravity / 2.5 : 5.97e24 * p.gravity * p.gravity * p.gravity;
    p.massExponent = static_cast<int>(std::floor(std::log10(kilograms)));
    // The cast drops the decimals. The lower limit of 1 covers a quotient that rounding leaves
    // just under 1, which would otherwise store a mass of zero.
    p.massMantissa = std::max(1, static_cast<int>(kilograms / std::pow(10.0, p.massExponent)));
}

// Tests run from hot to cold, so each line only has to name its lower limit. Limits are exclusive:
// exactly 360 K is Water and exactly 255 K is CarbonDioxide. The Water band must stay equal to the
// one in ecosphereOf, or the stated lanes and the planets would disagree.
WorldKind rockyKind(double kelvin) {
    if (kelvin > 1800) return MoltenIron;
    if (kelvin > 1000) return Lava;
    if (kelvin > 500) return MoltenTin;
    if (kelvin > 360) return CarbonDioxide;  // a hothouse under a thick carbon dioxide sky
    if (kelvin > 255) return Water;
    if (kelvin > 190) return CarbonDioxide;
    if (kelvin > 60) return Methane;
    return Helium;
}

// Fills the three slots with different minerals, drawing again after a repeat. It needs p.kind to
// be set, and it ends because every world lists seven different minerals.
void chooseMinerals(Planet& p) {
    const World& world = kWorlds[p.kind];
    int taken = 0;
    while (taken < 3) {
        // One time in ten the mineral comes from the full list of 22, so any world can hold
        // something unusual; otherwise it is one of the world's own seven, each equally likely.
        const char* mineral = randomBelow(10) == 0 ? pick(kMinerals) : world.minerals[randomBelow(7)];
        bool again = false;
        // Compares the texts rather than the pointers, because the same mineral appears as a
        // separate literal in both tables.
        for (int i = 0; i < taken; i++) again = again || strcmp(p.lithosphere[i], mineral) == 0;
        if (!again) p.lithosphere[taken++] = mineral;
    }
}

// Fills in what follows from p.kind, which must therefore be chosen first. The kelvin value only
// places the mean temperature.
void fillFromWorld(Planet& p, double kelvin) {
    const World& world = kWorlds[p.kind];
    // Converts to Celsius, scatters by about 10 degrees and then forces the result into the
    // world's range. A Helium world at 50 K comes to about -223 and is held at -268.
    int centre = std::clamp(static_cast<int>(kelvin - 273 + randomNormal() * 10), world.lowestCentre,
                            world.highestCentre);
    int spread = randomBetween(world.minSpread, world.maxSpread);
    // Nothing may be colder than absolute zero. The coldest Helium case, -271 less a spread of 2,
    // lands exactly on it.
    p.minTemp = std::max(centre - spread, -273);
    p.maxTemp = centre + spread;
    const auto& gases = world.atmospheres[randomBelow(3)];
    for (int i = 0; i < 3; i++) p.atmosphere[i] = gases[i];
    p.weather = pick(world.weather);
    chooseMinerals(p);
    // Gives 1 to 2^30, so a generated planet never has seed 0.
    p.seed = randomBelow(1 << 30) + 1;
}

// Settles temperature, then kind, then gravity, because each later step reads the earlier ones.
// The lane must come from the caller, which keeps lanes unique within a system.
Planet makePlanet(const StarClass& star, int lane) {
    Planet p{};
    p.lane = lane;
    // Up to 10 percent either way, so a planet near a limit can turn out a different kind from
    // what its lane alone suggests.
    double kelvin = laneKelvin(star, lane) * randomRange(0.9, 1.1);
    // Giants are rare close to the star: 3 percent on lanes 0 and 1, 15 percent on lanes 2 and 3,
    // and 45 percent from lane 4 outwards.
    int giantChance = lane >= 4 ? 45 : lane >= 2 ? 15 : 3;
    // The draw stands before the temperature test, so it is made for hot planets too and the
    // random sequence advances either way.
    bool gasGiant = randomBelow(100) < giantChance && kelvin < 1500;
    if (gasGiant) {
        p.kind = kelvin < 60 ? Helium : MetalicHydrogen;
        p.gravity = randomRange(2.0, 14.0);
        p.mineralDensity = randomBetween(1, 20);
    } else {
        p.kind = rockyKind(kelvin);
        p.gravity = p.kind == MoltenIron ? randomRange(0.8, 3.0) : randomRange(0.15, 2.5);
        // The condition covers all three kinds: molten metal and Helium worlds count double, which
        // gives even densities from 10 to 140 instead of 5 to 70.
        int richness = p.kind == MoltenIron || p.kind == MoltenTin || p.kind == Helium ? 2 : 1;
        p.mineralDensity = randomBetween(5, 70) * richness;
    }
    // The flag is passed on because the kind cannot tell the two mass formulas apart: a Helium
    // world may be a cold giant or a rocky planet.
    setMass(p, gasGiant);
    // Only Water and Methane worlds can carry life, and only they use up a draw here.
    p.bio = p.kind == Water ? randomBetween(0, 100) : p.kind == Methane ? randomBetween(0, 5) : 0;
    fillFromWorld(p, kelvin);
    return p;
}

// ---- systems --------------------------------------------------------------

struct System {
    int x, y;
    const char* starClass;
    std::string ecosphere;       // at most 11 characters
    std::vector<Planet> planets; // in file order, which is not lane order
};

// The lanes where water can stay liquid.
std::string ecosphereOf(const StarClass& star) {
    // Uses the lane temperature without the scatter of makePlanet. For a G star lane 2 is about
    // 382 K, lane 3 about 342 K, lane 6 is 270 K and lane 7 just under 255 K, which gives "Lanes
    // 3-6". Temperature only falls with the lane, so the matching lanes have no gaps and first and
    // last describe them fully.
    int first = -1, last = -1;
    for (int lane = 0; lane < 10; lane++) {
        double kelvin = laneKelvin(star, lane);
        if (kelvin > 255 && kelvin <= 360) {
            if (first < 0) first = lane;
            last = lane;
        }
    }
    // An M star has 250 K even on lane 0 and gets "None"; an F star only cools enough on lane 9
    // and gets "Lane 9".
    if (first < 0) return "None";
    if (first == last) return "Lane " + std::to_string(first);
    return "Lanes " + std::to_string(first) + "-" + std::to_string(last);
}

System makeSystem(int x, int y) {
    const StarClass& star = randomClass();
    System s{x, y, star.name, ecosphereOf(star), {}};
    int lanes[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    // A Fisher-Yates shuffle. Taking the first count entries then gives every planet its own lane,
    // in random order.
    for (int i = 9; i > 0; i--) std::swap(lanes[i], lanes[randomBelow(i + 1)]);
    int count = randomBetween(star.minPlanets, star.maxPlanets);
    for (int i = 0; i < count; i++) s.planets.push_back(makePlanet(star, lanes[i]));
    return s;
}

// The system next to the start, written out by hand: a Sun-like star with a
// world of every temperature and enough minerals to make a first landing pay.
System firstSystem() {
    // Takes a flat list of values and sorts the gases and minerals into the arrays of Planet, so
    // each world below reads as one plain row.
    auto planet = [](int lane, int mantissa, int exponent, double gravity, int minTemp, int maxTemp, int bio,
                     int density, WorldKind kind, const char* gas1, const char* gas2, const char* gas3,
                     const char* mineral1, const char* mineral2, const char* mineral3, const char* weather,
                     int seed) {
        return Planet{lane, mantissa, exponent, gravity, minTemp, maxTemp, bio, density, {gas1, gas2, gas3},
                      kind, {mineral1, mineral2, mineral3}, weather, seed};
    };
    // Nothing here draws a random number, so editing these planets leaves the rest of the galaxy
    // unchanged.
    return System{kFirstX, kFirstY, "G", "Lanes 2-5", {
        planet(3, 5, 24, 1.00, -32, 44, 80, 60, Water, "Nitrogen", "Oxygen", "Argon", "Iron", "Silicon", "Copper",
               "Light Rain", 1234567),
        planet(0, 3, 23, 0.42, 820, 1240, 0, 75, Lava, "Carbon Dioxide", "Sulfur Dioxide", "Nitrogen", "Titanium",
               "Iron", "Silicon", "Ash Storms", 7654321),
        planet(6, 1, 27, 2.53, -150, -108, 0, 48, MetalicHydrogen, "Hydrogen", "Helium", "Methane", "Iron",
               "Nickel", "Shyneum", "Jet Streams", 424242),
        planet(1, 9, 23, 0.58, 380, 640, 0, 90, MoltenTin, "Carbon Dioxide", "Sulfur Dioxide", "Nitrogen", "Tin",
               "Silver", "Antimony", "Metal Haze", 99991),
        planet(8, 5, 26, 5.70, -182, -140, 0, 52, MetalicHydrogen, "Hydrogen", "Helium", "Ammonia", "Nickel",
               "Rodnium", "Iron", "Cyclones", 31337),
        planet(4, 6, 23, 0.38, -62, -4, 0, 65, CarbonDioxide, "Carbon Dioxide", "Nitrogen", "Argon", "Iron",
               "Magnesium", "Aluminum", "Dust Storms", 5550123),
        planet(9, 1, 23, 0.14, -183, -171, 2, 70, Methane, "Nitrogen", "Methane", "Ethane", "Silicon", "Mercury",
               "Promethium", "Methane Rain", 8080808),
    }};
}

// Holds the systems in the order they were added, which is also their order in the file, and makes
// sure that add never puts two systems into one cell.
class Galaxy {
public:
    // Marking the start cell as taken is all that keeps it empty: add then refuses it like an
    // occupied one.
    Galaxy() : taken_(kGrid * kGrid, false) { taken_[kHomeX * kGrid + kHomeY] = true; }

    // Bounds are tested before the flag is read, so callers may pass any coordinates. A refused
    // cell makes no system and uses no draws of its own.
    bool add(int x, int y) {
        if (x < 0 || x >= kGrid || y < 0 || y >= kGrid || taken_[x * kGrid + y]) return false;
        taken_[x * kGrid + y] = true;
        systems.push_back(makeSystem(x, y));
        return true;
    }
    // Makes no checks: the position must lie on the grid and its cell must still be free.
    void addFixed(System system) {
        taken_[system.x * kGrid + system.y] = true;
        systems.push_back(std::move(system));
    }
    // Scatters systems around a centre, dense in the middle and thinner outwards. A position off
    // the grid or already taken costs a try.
    void addCluster(double cx, double cy, int count, double spread) {
        // The limit follows the number still missing: 240 tries while 12 are wanted, but 20 in
        // total once one is left. The loop therefore always ends, and a crowded cluster may stay
        // smaller than asked.
        for (int tries = 0; count > 0 && tries < count * 20; tries++) {
            int x = static_cast<int>(std::lround(cx + randomNormal() * spread));
            int y = static_cast<int>(std::lround(cy + randomNormal() * spread));
            if (add(x, y)) count--;
        }
    }

    std::vector<System> systems;

private:
    std::vector<bool> taken_;  // cells already used, and the start cell
};

// Writes 17 lines per planet. Their order must agree with the description that writeGalaxy puts at
// the top of the file.
void writePlanet(FILE* out, const Planet& p) {
    fprintf(out, "%d\n%d\n%d\n%.2f\n%d\n%d\n%d\n%d\n", p.lane, p.massMantissa, p.massExponent, p.gravity, p.minTemp,
            p.maxTemp, p.bio, p.mineralDensity);
    fprintf(out, "%s\n%s\n%s\n%s\n", p.atmosphere[0], p.atmosphere[1], p.atmosphere[2], kWorlds[p.kind].hydrosphere);
    fprintf(out, "%s\n%s\n%s\n%s\n%d\n", p.lithosphere[0], p.lithosphere[1], p.lithosphere[2], p.weather, p.seed);
}

void writeGalaxy(FILE* out, const std::vector<System>& systems, const char* description) {
    // Counted in advance because the total stands above the data.
    size_t planets = 0;
    for (const System& s : systems) planets += s.planets.size();
    fprintf(out, "# Deep Survey star map, written by tools/make_galaxy: %s.\n", description);
    fprintf(out, "# %zu systems, %zu planets. One value per line; '#' lines are comments.\n", systems.size(),
            planets);
    fprintf(out, "# System: x, y, class, ecosphere, planet count; then per planet: lane, mass mantissa,\n");
    fprintf(out, "# mass exponent, gravity, lowest and highest temperature, bio, mineral density,\n");
    fprintf(out, "# three gases, hydrosphere, three minerals, weather, seed.\n");
    for (const System& s : systems) {
        // The planet count tells a reader how many 17-line blocks follow: a system with 3 planets
        // takes 5 + 51 = 56 lines.
        fprintf(out, "%d\n%d\n%s\n%s\n%zu\n", s.x, s.y, s.starClass, s.ecosphere.c_str(), s.planets.size());
        for (const Planet& p : s.planets) writePlanet(out, p);
    }
}

void makeClusteredGalaxy(Galaxy& galaxy) {
    // Placed first, while its cell is certainly free, since addFixed does not look.
    galaxy.addFixed(firstSystem());
    galaxy.addCluster(kHomeX, kHomeY, 12, 8.0);
    // One cluster in every tile of an 8 x 8 lattice, so the whole grid is covered.
    constexpr double kTile = kGrid / 8.0;
    for (int i = 0; i < 8; i++) {
        for (int j = 0; j < 8; j++) {
            // Keeps each centre in the middle 60 percent of its tile: in the first tile, 62.5
            // cells wide, it falls between 12.5 and 50.
            double cx = (i + randomRange(0.2, 0.8)) * kTile, cy = (j + randomRange(0.2, 0.8)) * kTile;
            galaxy.addCluster(cx, cy, randomBetween(12, 48), randomRange(4.0, 13.0));
        }
    }
    // Adds 450 lone systems between the clusters. Only accepted cells count, so a refused one is
    // simply drawn again.
    for (int field = 0; field < 450;) field += galaxy.add(randomBelow(kGrid), randomBelow(kGrid)) ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    int dense = 0;
    const char* path = "data/Starmap.txt";
    for (int i = 1; i < argc; i++) {
        // Takes the number along with the option by stepping i forward. Text that is not a number
        // reads as 0, which selects the clustered galaxy.
        if (strcmp(argv[i], "--dense") == 0 && i + 1 < argc) dense = atoi(argv[++i]);
        else path = argv[i];
    }
    // One cell of the 250,000 is reserved for the start, so at most 249,999 systems fit. With a
    // larger number the filling loop below would never finish.
    if (dense < 0 || dense >= kGrid * kGrid) {
        fprintf(stderr, "--dense takes 0 to %d systems\n", kGrid * kGrid - 1);
        return 1;
    }
    // Must come before the first draw, or the output would not be repeatable.
    seedRandom(kGalaxySeed);
    Galaxy galaxy;
    std::string description;
    if (dense > 0) {
        while (static_cast<int>(galaxy.systems.size()) < dense) galaxy.add(randomBelow(kGrid), randomBelow(kGrid));
        description = "a dense galaxy of " + std::to_string(dense) + " systems";
    } else {
        makeClusteredGalaxy(galaxy);
        description = "clusters over the whole grid, the start cell (250, 250) empty";
    }
    // Opened only once the galaxy is complete, because "w" empties an existing file at once; a
    // rejected argument leaves the old map as it was.
    FILE* out = fopen(path, "w");
    if (!out) {
        fprintf(stderr, "Cannot write %s\n", path);
        return 1;
    }
    writeGalaxy(out, galaxy.systems, description.c_str());
    fclose(out);
    return 0;
}
