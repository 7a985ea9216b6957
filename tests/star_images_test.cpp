/*
 * Loads the star pictures from a chosen folder, then looks them up by class string at full and
 * half size. The loaded set is shared by the whole process and each load replaces the one before,
 * so every test loads first and the one that loads a broken set puts the shipped set back at its
 * end.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "galaxy/star_images.h"
#include "tests/test_support.h"

namespace {

// These are lookup keys and must match character for character; "White Drawf" is the spelling that
// has a picture of its own.
const char* const kClasses[] = {"M", "O", "K", "G", "F", "B", "A", "White Drawf", "Neutron Star", "Black Hole"};

// Loads the pictures with `folder` as the working directory.
void loadFrom(const std::string& folder) {
    // The loader finds its files relative to the working directory, so it is switched for the load
    // and put back afterwards.
    std::string previous = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    loadStarImages();
    std::filesystem::current_path(previous);
}

// The flag has to be tested too: a surface with no colour key can also hold 0 in that field.
bool keyedBlack(SDL_Surface* image) { return (image->flags & SDL_SRCCOLORKEY) && image->format->colorkey == 0; }

}  // namespace

TEST(StarImages, ShippedPicturesLoadKeyedBlackAtTwoSizes) {
    loadFrom(dataDir());
    for (const char* starClass : kClasses) {
        SCOPED_TRACE(starClass);
        SDL_Surface* full = starImage(starClass);
        SDL_Surface* small = starImageSmall(starClass);
        ASSERT_NE(full, nullptr);
        ASSERT_NE(small, nullptr);
        EXPECT_TRUE(keyedBlack(full));
        EXPECT_TRUE(keyedBlack(small));
        EXPECT_GE(full->w, 40);
        EXPECT_LE(full->w, 64);
        EXPECT_EQ(small->w, full->w / 2);
        EXPECT_EQ(small->h, full->h / 2);
        SDL_LockSurface(full);
        EXPECT_EQ(rgbAt(full, 0, 0), 0u);  // the background is the transparent black
        EXPECT_EQ(rgbAt(full, full->w - 1, full->h - 1), 0u);
        SDL_UnlockSurface(full);
        for (const char* other : kClasses)
            if (strcmp(other, starClass) != 0) { EXPECT_NE(starImage(other), full) << other; }
    }
}

TEST(StarImages, ThePicturesShowTheirClass) {
    loadFrom(dataDir());
    struct Case { const char* starClass; bool redder, bluer; };
    const Case cases[] = {{"M", true, false}, {"K", true, false}, {"B", false, true}, {"O", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.starClass);
        SDL_Surface* image = starImage(c.starClass);
        ASSERT_NE(image, nullptr);
        SDL_LockSurface(image);
        // Samples a third of the way from the centre to the right edge, at mid height: x is 32 +
        // 10 = 42 in a picture 64 wide.
        uint32_t edge = rgbAt(image, image->w / 2 + image->w / 6, image->h / 2);
        SDL_UnlockSurface(image);
        int red = edge >> 16, blue = edge & 0xFF;
        if (c.redder) { EXPECT_GT(red, blue + 60); }
        if (c.bluer) { EXPECT_GT(blue, red + 40); }
    }
}

TEST(StarImages, UnknownAndMissingClassesFallBack) {
    loadFrom(dataDir());
    // Matching is exact and case counts: an unknown name gets the black hole, while a null name
    // gets M.
    EXPECT_EQ(starImage("White Dwarf"), starImage("Black Hole"));
    EXPECT_EQ(starImage("g"), starImage("Black Hole"));
    EXPECT_EQ(starImageSmall("Red Giant"), starImageSmall("Black Hole"));
    EXPECT_EQ(starImage(nullptr), starImage("M"));
    EXPECT_EQ(starImageSmall(nullptr), starImageSmall("M"));
    EXPECT_NE(starImage("White Drawf"), starImage("Black Hole"));
}

TEST(StarImages, AMissingPictureLeavesItsClassUndrawn) {
    {
        ScratchDir dir;
        std::filesystem::create_directories("Stars");
        std::filesystem::copy_file(dataDir() + "/Stars/G.bmp", "Stars/G.bmp");
        // K is there but unreadable, M is not there at all; both must end as null.
        dir.write("Stars/K.bmp", "not a bitmap");
        loadStarImages();
        EXPECT_NE(starImage("G"), nullptr);
        EXPECT_NE(starImageSmall("G"), nullptr);
        EXPECT_EQ(starImage("K"), nullptr);
        EXPECT_EQ(starImage("M"), nullptr);
        EXPECT_EQ(starImageSmall("Black Hole"), nullptr);
        // The unknown name falls back to the black hole, which has no picture here either, so the
        // result is null.
        EXPECT_EQ(starImage("Dyson Sphere"), nullptr);
    }
    loadFrom(dataDir());  // leave the shipped pictures for later tests
}
