// Checksums of what the planets, the galaxy and the fonts are made of, recorded
// from the straightforward versions of the code: any change in how terrain,
// globes, system pictures, the star map, the viewing lists or the fonts are
// built must leave every one of these bytes as it was.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "core/game_state.h"
#include "core/text_log.h"
#include "galaxy/planet_colour.h"
#include "galaxy/star_map.h"
#include "galaxy/viewing_tree.h"
#include "planet/game_window.h"
#include "planet/terrain.h"
#include "ship/status_window.h"
#include "space/system_view.h"
#include "tests/test_support.h"
#include "ui/bfont.h"
#include "ui/font_set.h"

namespace {

// FNV-1a, 64 bits.
class Hash {
public:
    // Each call folds on from the value the last one left, so cutting the same bytes into
    // different calls gives the same hash. Callers must therefore add their own separators or
    // lengths where a boundary matters. The multiplication wraps modulo 2^64, and a size of zero
    // changes nothing.
    void bytes(const void* data, size_t size) {
        const auto* p = static_cast<const uint8_t*>(data);
        for (size_t i = 0; i < size; i++) value_ = (value_ ^ p[i]) * 1099511628211ull;
    }
    // Folds the object's raw memory, so the width of its type counts as well as its value: an int
    // turned into an int64_t changes the hash even when the number stays the same. Types with
    // padding or pointers don't belong here, since those bytes can differ between runs.
    template <typename T> void add(const T& value) { bytes(&value, sizeof value); }
    // The terminating zero is folded too, which keeps "ab", "c" apart from "a", "bc". Whatever
    // lies behind the terminator in a fixed-size field is left out.
    void text(const char* s) { bytes(s, strlen(s) + 1); }
    uint64_t value() const { return value_; }

private:
    uint64_t value_ = 14695981039346656037ull;
};

// Size, format, keying and the visible bytes of every row (not the padding).
void hashSurface(Hash& hash, SDL_Surface* surface) {
    // A missing picture folds -1 where a real one folds its width, so the two can't be mistaken
    // for each other.
    if (!surface) {
        hash.add(-1);
        return;
    }
    hash.add(surface->w);
    hash.add(surface->h);
    hash.add(surface->format->BitsPerPixel);
    // The other flag bits tell how SDL stores the surface, not how it looks, so only the two that
    // affect blitting are kept.
    hash.add(surface->flags & (SDL_SRCCOLORKEY | SDL_SRCALPHA));
    hash.add(surface->format->colorkey);
    // With a palette the pixel bytes are only indices, so a changed colour would go unnoticed
    // without this. The channels are added one at a time to leave out the unused fourth byte of
    // SDL_Color.
    if (const SDL_Palette* palette = surface->format->palette) {
        hash.add(palette->ncolors);
        for (int i = 0; i < palette->ncolors; i++) {
            hash.add(palette->colors[i].r);
            hash.add(palette->colors[i].g);
            hash.add(palette->colors[i].b);
        }
    }
    // SDL allows the pixels of some surfaces to be read only between lock and unlock.
    SDL_LockSurface(surface);
    // Rows start `pitch` bytes apart, which can be more than their pixels take: a row of 3 pixels
    // at 3 bytes each has 9 bytes, but with a pitch of 12 the last 3 are skipped.
    for (int y = 0; y < surface->h; y++)
        hash.bytes(static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch,
                   static_cast<size_t>(surface->w) * surface->format->BytesPerPixel);
    SDL_UnlockSurface(surface);
}

// The order of the fields is part of the recorded hashes, so a reordering here breaks them
// although no planet changed. The pictures `systemIcon` and `flightImage` are not covered; the
// system entry test hashes those.
void hashPlanet(Hash& hash, const Planet& p) {
    hash.add(p.massMantissa);
    hash.add(p.massExponent);
    hash.add(p.gravity);
    hash.add(p.minTemp);
    hash.add(p.maxTemp);
    hash.add(p.bio);
    hash.add(p.mineralDensity);
    for (const auto& gas : p.atmosphere) hash.text(gas);
    hash.text(p.hydrosphere);
    for (const auto& mineral : p.lithosphere) hash.text(mineral);
    hash.text(p.weather);
    hash.add(p.seed);
}

// Every cell in grid order: its system's fields and planets, lane by lane.
uint64_t hashGrid(const StarGrid& grid) {
    Hash hash;
    for (int x = 0; x < kGalaxySize; x++) {
        for (int y = 0; y < kGalaxySize; y++) {
            const StarSystem* system = grid.at(x, y).system;
            // Empty cells add nothing. The cell's x and y, folded next, are what make a system
            // that moved to another cell show up.
            if (!system) continue;
            hash.add(x);
            hash.add(y);
            hash.add(system->x);
            hash.add(system->y);
            hash.text(system->starClass);
            hash.text(system->ecosphere);
            hash.add(system->planetCount);
            for (int lane = 0; lane < kLaneCount; lane++) {
                // Empty lanes are skipped as well, so the lane number has to be folded with each
                // planet: the same planet one lane further out must give another hash.
                if (!system->planets[lane]) continue;
                hash.add(lane);
                hashPlanet(hash, *system->planets[lane]);
            }
        }
    }
    return hash.value();
}

// Every cell's viewing list in order, each ended by a marker.
uint64_t hashViewLists(const StarGrid& grid) {
    Hash hash;
    for (int x = 0; x < kGalaxySize; x++) {
        for (int y = 0; y < kGalaxySize; y++) {
            for (const ViewNode node : viewList(grid, x, y)) {
                hash.add(node.x);
                hash.add(node.y);
            }
            // Without the marker a node that moved from the end of one cell's list to the start of
            // the next would leave the hash unchanged. A cell with an empty list still adds its
            // marker.
            hash.add(-1);
        }
    }
    return hash.value();
}

// The debug console's lines, oldest first.
uint64_t hashDebugLines() {
    Hash hash;
    const TextLog& log = game.debugConsole;
    // `nextLine` is the oldest slot of a ring. With 4 slots and `nextLine` at 3 the order would be
    // 3, 0, 1, 2. The whole ring is folded, including slots no line was written to.
    for (int i = 0; i < kLogLines; i++) hash.text(log.lines[(log.nextLine + i) % kLogLines]);
    return hash.value();
}

// A small generator of our own, so the dense galaxy does not depend on the game's.
class Draws {
public:
    explicit Draws(uint64_t seed) : state_(seed) {}
    // A linear congruential step modulo 2^64. The shift by 33 keeps the top 31 bits, because the
    // low bits of such a generator repeat after short periods; the result lies in 0 to 2147483647.
    uint32_t next() {
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<uint32_t>(state_ >> 33);
    }
    // Gives 0 to n - 1; n must be positive, as zero would divide by zero.
    int below(int n) { return static_cast<int>(next() % static_cast<uint32_t>(n)); }

private:
    uint64_t state_;
};

// A galaxy of many systems in a few lines of every kind the reader meets:
// duplicates, comments, empty and over-long lines, values outside the model.
std::string denseStarMap(int systems) {
    static const char* const kClasses[] = {"M", "K", "G", "F", "A", "B", "O", "White Drawf", "Neutron Star",
                                           "Black Hole", "Red Giant", ""};
    static const char* const kWords[] = {"Water", "Lava", "Methane", "Nitrogen", "Iron", "Gold", "Calm",
                                         "A text much longer than any of the fields it may be read into"};
    // The fixed seed gives the same text on each run. All values come from this one sequence, so
    // adding or dropping a single draw changes everything after it and with it the recorded hashes
    // of the dense galaxy.
    Draws draw(20240611);
    std::string file = "# a dense galaxy\n";
    auto line = [&file](const std::string& text) { file += text + "\n"; };
    auto word = [&] { return std::string(kWords[draw.below(8)]); };
    for (int s = 0; s < systems; s++) {
        // Values 0 to 5 of 200 each select one oddity and the rest give a plain record, so 40000
        // systems hold about 200 records of each odd value.
        const int odd = draw.below(200);
        // Odd lines that still fit: blanks before a number, a plus sign, text after a lane.
        line((odd == 0 ? "  " : "") + std::to_string(draw.below(kGalaxySize)));
        line((odd == 1 ? "+" : "") + std::to_string(draw.below(kGalaxySize)));
        line(kClasses[draw.below(12)]);
        if (odd == 2) line("# a comment inside a record");
        line(word());
        // A plain record has 0 to 3 planets. For odd == 3 the draw is skipped altogether, not just
        // ignored, which shifts the sequence for the records that follow.
        const int count = odd == 3 ? 10 : draw.below(4);
        // An empty line stands in for the count only when the count is zero, so no planet lines
        // follow it.
        line(count == 0 && odd == 4 ? "" : std::to_string(count));
        for (int p = 0; p < count; p++) {
            // Lanes are drawn independently, so two planets of one system can name the same lane.
            line(std::to_string(draw.below(kLaneCount)) + (odd == 5 && p == 0 ? " (outer)" : ""));
            line(std::to_string(draw.below(900)) + "." + std::to_string(draw.below(99)));
            line(std::to_string(draw.below(40) - 10));
            line(std::to_string(draw.below(2000) / 100.0));
            // This gives -250 to 149 and the next line -100 to 499. They are drawn independently,
            // so the first can exceed the second.
            line(std::to_string(draw.below(400) - 250));
            line(std::to_string(draw.below(600) - 100));
            line(std::to_string(draw.below(100)));
            line(std::to_string(draw.below(12000) - 1000));
            for (int k = 0; k < 8; k++) line(word());
            line(std::to_string(static_cast<int32_t>(draw.next())));
        }
    }
    return file;
}

// Gives each test a new grid and a freshly set up debug console, whose lines the tests hash at
// their end.
class GoldenGalaxy : public testing::Test {
protected:
    void SetUp() override {
        resetGame();
        initDebugConsole(&game.debugConsole, testFonts(), testScreen(), 0);
        grid = std::make_unique<StarGrid>();
    }
    // Also runs when an ASSERT ended the test early, so both calls must cope with a grid whose
    // viewing tree was never built.
    void TearDown() override {
        freeViewingTree(*grid);
        releaseStarMap(*grid);
    }
    std::unique_ptr<StarGrid> grid;
};

}  // namespace

TEST(GoldenTerrain, MapsAndSmoothedMapsOfManySeeds) {
    struct Case {
        int32_t seed;
        uint64_t map, smoothed;
    };
    const Case cases[] = {
        {0, 0xb8202cf17658f510ull, 0xaa8457363ec3fe0eull},
        {1, 0xd6172d3ff3ca218bull, 0xf67ce88253a911e3ull},
        {-1, 0x3dca29b06f31178full, 0xc9a2dfa619b63e35ull},
        {1234, 0x2ba132263af25625ull, 0x6d01f142df4fdc5aull},
        {7919, 0x339fc86bd037b351ull, 0xe163b1cc290813a6ull},
        {79190, 0xeced36ac063759d6ull, 0x52eac42804287ea5ull},
        // Seeds s and s ^ 0x80000000 give the same planet: bit 31 of the generator's
        // state only ever changes bit 31 of the next state, and a draw is bits 16 to 30,
        // so these two rows repeat those of -1 and 0.
        {2147483647, 0x3dca29b06f31178full, 0xc9a2dfa619b63e35ull},
        {-2147483647 - 1, 0xb8202cf17658f510ull, 0xaa8457363ec3fe0eull},
        {123456789, 0x513ad3f0c08768daull, 0x591f8a09f0290afbull},
        {-98765, 0xb4f6ce8735a56839ull, 0xe9c73506e2f7547dull},
    };
    // One map serves all seeds, so generateTerrain must leave nothing of the previous seed behind.
    auto map = std::make_unique<TerrainMap>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        generateTerrain(map.get(), c.seed);
        Hash generated;
        generated.bytes(map->cells, sizeof map->cells);
        EXPECT_EQ(generated.value(), c.map);
        // Smoothing works in place, so the first hash has to be taken before it. If only the
        // second hash differs, smoothTerrain is what changed; if the first differs, the second
        // most likely follows.
        smoothTerrain(map.get());
        Hash smoothed;
        smoothed.bytes(map->cells, sizeof map->cells);
        EXPECT_EQ(smoothed.value(), c.smoothed);
    }
}

TEST(GoldenGlobe, PicturesOfSeveralMapsTurnsAndSchemes) {
    ASSERT_TRUE(readPlanetColourFile(planetColourTable(), (dataDir() + "/PlanetColor.txt").c_str()));
    struct Case {
        int32_t seed;
        int rotation;
        const char* scheme;
        uint64_t picture;
    };
    // Turns 0 and 1 share one hash, and so do 358 and 359: neighbouring turns can give the same
    // picture.
    const Case cases[] = {
        {1234, 0, "Water", 0xb98502cf2dba4aa6ull},
        {1234, 1, "Water", 0xb98502cf2dba4aa6ull},
        {1234, 179, "Lava", 0xb316589a080ccb31ull},
        {1234, 358, "Helium", 0xe2ac047a7bc893e2ull},
        {1234, 359, "Helium", 0xe2ac047a7bc893e2ull},
        {-5, 90, "Green", 0x4a0c02b9c406b1faull},
        {-5, 200, "No Such Scheme", 0x8b94583808de9d49ull},
        {7919, 45, "Metalic Hydrogen", 0xcd6d623c86091e71ull},
        {7919, 300, "Molten Iron", 0x36fbe3c8e31cf56aull},
    };
    auto map = std::make_unique<TerrainMap>();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.seed) + " " + std::to_string(c.rotation) + " " + c.scheme);
        // The map is built anew for each case because smoothing changes it in place; the five
        // cases of seed 1234 would otherwise be smoothed again and again.
        generateTerrain(map.get(), c.seed);
        smoothTerrain(map.get());
        SDL_Surface* globe = renderGlobe(map.get(), c.rotation, c.scheme);
        Hash hash;
        hashSurface(hash, globe);
        SDL_FreeSurface(globe);
        EXPECT_EQ(hash.value(), c.picture);
    }
}

TEST(GoldenGlobe, EveryTurnOfOneMap) {
    auto map = std::make_unique<TerrainMap>();
    generateTerrain(map.get(), 4242);
    smoothTerrain(map.get());
    // One hash takes all 360 pictures in order, so a mismatch doesn't tell which turn changed.
    Hash hash;
    for (int rotation = 0; rotation < 360; rotation++) {
        SDL_Surface* globe = renderGlobe(map.get(), rotation, "Green");
        hashSurface(hash, globe);
        SDL_FreeSurface(globe);
    }
    EXPECT_EQ(hash.value(), 0x35bd81b655780771ull);
}

TEST(GoldenSystemEntry, PicturesAndLinesOfATenPlanetSystem) {
    resetGame();
    game.screen = testScreen();
    initDebugConsole(&game.debugConsole, testFonts(), game.screen, 0);
    initMessageLog(&game.messageLog, testFonts(), game.screen);
    initStatusWindow(&game.shipImages, testFonts(), &game.playerShip);
    ASSERT_TRUE(readPlanetColourFile(planetColourTable(), (dataDir() + "/PlanetColor.txt").c_str()));
    static const char* const kSchemes[] = {"Water", "Lava", "Methane", "Helium", "Carbon Dioxide",
                                           "Molten Tin", "Molten Iron", "Metalic Hydrogen", "Ice", "Water"};
    // The pairs 1.99 and 2.0, 7.9 and 8.0, 9.99 and 10.0 exercise both sides of a comparison made
    // at 2, 8 or 10.
    const float kGravities[] = {0.3f, 1.99f, 2.0f, 4.5f, 6.0f, 7.9f, 8.0f, 9.99f, 10.0f, 25.0f};
    Planet planets[kLaneCount] = {};
    StarSystem system{};
    strcpy(system.starClass, "G");
    for (int lane = 0; lane < kLaneCount; lane++) {
        // Gives seeds of both signs: lane 0 gets 7919 - 40000 = -32081, lane 4 gets -405, lane 5
        // gets 7514 and lane 9 gets 39190.
        planets[lane].seed = 7919 * (lane + 1) - 40000;
        planets[lane].gravity = kGravities[lane];
        strcpy(planets[lane].hydrosphere, kSchemes[lane]);
        system.planets[lane] = &planets[lane];
    }
    system.planetCount = kLaneCount;
    // The cursor outlives a single test, so it is set before enterSystem to make the entry start
    // from the same place whatever ran earlier.
    setAngleCursor(0);
    // Creates the two pictures of each planet that are hashed below.
    enterSystem(&system);
    const uint64_t kPictures[kLaneCount] = {
        0xf943f24b53b83541ull,
        0xc5e7921666e9c1edull,
        0x73a61238c333a644ull,
        0xe6772abe6eedfd9aull,
        0xf6dcd3c1e33ce970ull,
        0xe2eda6436ab3b4c2ull,
        0xb06c527873eef5a8ull,
        0xc1b5e17854aed9ull,
        0x65112d5c4ecb0c97ull,
        0x3da67b59f4c2450full,
    };
    for (int lane = 0; lane < kLaneCount; lane++) {
        SCOPED_TRACE(lane);
        Hash hash;
        hashSurface(hash, planets[lane].systemIcon);
        hashSurface(hash, planets[lane].flightImage);
        EXPECT_EQ(hash.value(), kPictures[lane]);
    }
    Hash lines;
    const TextLog& log = game.messageLog;
    for (int i = 0; i < kLogLines; i++) lines.text(log.lines[(log.nextLine + i) % kLogLines]);
    EXPECT_EQ(lines.value(), 0x9abe92ec4bf9aaeull);
    EXPECT_EQ(hashDebugLines(), 0x4bf393bbb7b7f27aull);
    // Only EXPECTs stand between enterSystem and here, so the system is left even when a hash
    // differs, and before `planets`, which it points into, goes out of scope.
    leaveSystem(&system);
}

TEST_F(GoldenGalaxy, TheShippedGalaxyAndItsViewingLists) {
    StarMapCounts counts{};
    ASSERT_TRUE(readStarMapFile(*grid, (dataDir() + "/Starmap.txt").c_str(), &counts));
    // Must follow the reading and precede hashViewLists, which walks the lists it builds.
    buildViewingTree(*grid);
    EXPECT_EQ(counts.stars, 2373);
    EXPECT_EQ(counts.planets, 8163);
    EXPECT_EQ(hashGrid(*grid), 0x2f18902b0f6c6406ull);
    EXPECT_EQ(hashViewLists(*grid), 0xc0625922544b9b45ull);
    EXPECT_EQ(hashDebugLines(), 0xe03bfc8108061614ull);
}

TEST_F(GoldenGalaxy, ADenseGalaxyWithEveryKindOfLineAndItsViewingLists) {
    ScratchDir folder;
    folder.write("Starmap.txt", denseStarMap(40000));
    StarMapCounts counts{};
    // The file is opened by its bare name, so `folder` has to stay alive, as the working
    // directory, until the reading is done.
    ASSERT_TRUE(readStarMapFile(*grid, "Starmap.txt", &counts));
    buildViewingTree(*grid);
    // Fewer than the 40000 records written: cells are drawn independently and can repeat, and 3078
    // records don't add to the count.
    EXPECT_EQ(counts.stars, 36922);
    EXPECT_EQ(counts.planets, 61802);
    Hash classes;
    // `add` takes its argument by reference, so all the counters are folded, not a pointer to
    // them.
    classes.add(counts.classCounts);
    EXPECT_EQ(classes.value(), 0x30fa457743dbad56ull);
    EXPECT_EQ(hashGrid(*grid), 0x8f7f07311887a1bbull);
    EXPECT_EQ(hashViewLists(*grid), 0xfa2b42d00a854bc4ull);
    EXPECT_EQ(hashDebugLines(), 0xf3cd976091238758ull);
}

TEST(GoldenFonts, EveryFontOfTheSet) {
    // The position is the font's index in the set, so a font inserted in the middle shifts the
    // rest. A font added without a hash here is compared with zero and fails.
    const uint64_t kFonts[FontCount] = {
        0x1353746b4594728eull,
        0x7f53e66e5976ebaeull,
        0x0065ba1ee8bb9057ull,
        0x677683eecd5d9134ull,
        0x52e06bb4ca45f077ull,
        0x777a03c3ea89dea3ull,
        0xaced3878fa8011cbull,
        0x235d3c106e8e1969ull,
        0x1e85131d1f6d25ecull,
        0x12fe8f788b72f02eull,
        0xb92f04e6e3910363ull,
        0x73ba0d58cd9c2283ull,
        0x65061829370dccb7ull,
        0x318358acfc124089ull,
        0xfdf1c0b3e671027dull,
        0x79905ec13b6aa745ull,
        0x48f7aa3376bec6f9ull,
    };
    FontSet* set = testFonts();
    for (int i = 0; i < FontCount; i++) {
        SCOPED_TRACE(i);
        Hash hash;
        BFont* font = set->fonts[i];
        hash.add(set->heights[i]);
        hash.add(font->lineHeight);
        hash.add(font->glyphs);
        hashSurface(hash, font->surface);
        EXPECT_EQ(hash.value(), kFonts[i]);
    }
}
