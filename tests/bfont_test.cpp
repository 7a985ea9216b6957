/*
 * Builds small 8-bit font images in memory and checks how ui/bfont cuts them into glyphs, measures
 * text and draws it, then probes GetPixel at four pixel sizes. The marker row decides where each
 * glyph starts and ends, so the expected positions follow from the marker string or from the block
 * widths 17, 10 and 1. The drawing tests paint their target red first, and whatever is no longer
 * red counts as ink. NewFont also makes its font the selected one, and that selection outlives a
 * test, so the tests that print through it choose a font themselves.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/test_support.h"
#include "ui/bfont.h"

namespace {

// These are palette indexes and must match the order of the colours array in makeMarkedImage,
// where index 0 is black.
constexpr Uint8 kInk = 1;        // white
constexpr Uint8 kSeparator = 2;  // magenta
constexpr Uint8 kOtherInk = 3;   // green
// kRed also goes to SDL_FillRect as a raw pixel value, so redSurface relies on makeSurface using
// the 0xRRGGBB layout.
constexpr uint32_t kRed = 0xFF0000, kWhite = 0xFFFFFF, kGreen = 0x00FF00;

// Writes one byte per pixel, so the image must be 8-bit and x, y inside it. The row offset uses
// pitch, not width, because SDL may pad rows: 5 pixels can take 8 bytes.
void setIndex(SDL_Surface* image, int x, int y, Uint8 index) {
    static_cast<Uint8*>(image->pixels)[y * image->pitch + x] = index;
}

// An 8-bit font image whose marker row is spelt by `markers`: '|' is a
// separator, anything else a glyph column. Everything below is black (index 0).
SDL_Surface* makeMarkedImage(const std::string& markers, int height) {
    // The masks are zero because an 8-bit surface takes its colours from a palette. SDL clears the
    // new pixels, which leaves the rows below the markers at index 0.
    SDL_Surface* image = SDL_CreateRGBSurface(SDL_SWSURFACE, static_cast<int>(markers.size()), height, 8, 0, 0, 0, 0);
    SDL_Color colours[4] = {{0, 0, 0, 0}, {255, 255, 255, 0}, {255, 0, 255, 0}, {0, 255, 0, 0}};
    SDL_SetColors(image, colours, 0, 4);
    for (size_t x = 0; x < markers.size(); x++)
        setIndex(image, static_cast<int>(x), 0, markers[x] == '|' ? kSeparator : kInk);
    return image;
}

// A font of solid blocks: '!' 17 wide in white with one transparent pixel at
// its top-left, '"' 10 wide in green, '#' 1 wide in white; 6 rows, so 5 drawn.
BFont* makeBlockFont() {
    const int widths[] = {17, 10, 1};
    const Uint8 inks[] = {kInk, kOtherInk, kInk};
    std::string markers = "|";
    for (int width : widths) markers += std::string(width, 'g') + "|";
    SDL_Surface* image = makeMarkedImage(markers, 6);
    // Column 0 is a separator, so glyphs start at 1. Each step skips the glyph and the separator
    // after it, giving starts at 1, 19 and 30.
    int x = 1;
    for (int g = 0; g < 3; g++) {
        for (int column = x; column < x + widths[g]; column++)
            for (int row = 1; row < 6; row++) setIndex(image, column, row, inks[g]);
        x += widths[g] + 1;
    }
    // Column 0 is never filled below the marker row, so the bottom-left pixel, which sets the
    // colour key, stays index 0. Writing 0 here therefore makes this one pixel transparent.
    setIndex(image, 1, 1, 0);
    return NewFont(image);
}

// Red is not in the font's palette, so a drawn pixel can't be mistaken for background. The caller
// frees the surface.
SDL_Surface* redSurface(int width, int height) {
    SDL_Surface* surface = makeSurface(width, height);
    SDL_FillRect(surface, nullptr, kRed);
    return surface;
}

bool allRed(SDL_Surface* surface) {
    for (int y = 0; y < surface->h; y++)
        for (int x = 0; x < surface->w; x++)
            if (rgbAt(surface, x, y) != kRed) return false;
    return true;
}

// First and last column of row y that is not red; -1, -1 when there is none.
std::pair<int, int> inkSpan(SDL_Surface* surface, int y) {
    // first is set once and last moves on with each inked pixel, so red gaps between the two go
    // unnoticed.
    int first = -1, last = -1;
    for (int x = 0; x < surface->w; x++) {
        if (rgbAt(surface, x, y) == kRed) continue;
        if (first < 0) first = x;
        last = x;
    }
    return {first, last};
}

}  // namespace

TEST(BFontScan, FindsOneGlyphPerRunBetweenSeparators) {
    struct Glyph { int x, w; };
    struct ScanCase {
        const char* name;
        const char* markers;
        // Palette index written to the lowest pixel of column 0 before the scan.
        Uint8 bottomLeft;
        std::vector<Glyph> glyphs;  // for '!', '"', '#' ...
    };
    // In the first case the doubled separator at columns 3 and 4 yields no empty glyph: 'bbb' at
    // column 5 still goes to '"'. In the third, 'b' sits in column 4 of a 5 wide image and gets no
    // glyph.
    const ScanCase cases[] = {
        {"separators at first and last column", "|aa||bbb|c|", 0, {{1, 2}, {5, 3}, {9, 1}}},
        {"last run reaches the edge", "|aa|bbb", 0, {{1, 2}, {4, 3}}},
        {"a run starting in the last column is not scanned", "|aa|b", 0, {{1, 2}}},
        {"bottom-left pixel gives the colour key", "|a|", 3, {{1, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SDL_Surface* image = makeMarkedImage(c.markers, 5);
        setIndex(image, 0, 4, c.bottomLeft);
        BFont* font = NewFont(image);
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(SelectedFont(), font);
        EXPECT_EQ(font->lineHeight, 5);
        for (size_t i = 0; i < c.glyphs.size(); i++) {
            // Glyphs are indexed by character code, and the first run belongs to '!', so run i is
            // found at '!' + i.
            const SDL_Rect& rect = font->glyphs['!' + i];
            EXPECT_EQ(rect.x, c.glyphs[i].x) << "glyph " << i;
            EXPECT_EQ(rect.w, c.glyphs[i].w) << "glyph " << i;
            EXPECT_EQ(rect.y, 1);
            EXPECT_EQ(rect.h, 5);
        }
        // The code after the last run has width 0, which is how a missing glyph shows.
        EXPECT_EQ(GlyphWidth(font, '!' + static_cast<int>(c.glyphs.size())), 0);
        const SDL_Rect& space = font->glyphs[' '];
        EXPECT_EQ(space.x, 0);
        EXPECT_EQ(space.y, 0);
        // Space has no run of its own; it borrows the width of '!', here the first run.
        EXPECT_EQ(space.w, c.glyphs[0].w);
        EXPECT_EQ(space.h, 5);
        EXPECT_TRUE(image->flags & SDL_SRCCOLORKEY);
        // On an 8-bit surface the colour key is a palette index, so it compares directly with the
        // index written above.
        EXPECT_EQ(image->format->colorkey, c.bottomLeft);
    }
}

TEST(BFontScan, NoImageGivesNoFontAndAFontWithoutImageEndsTheProcess) {
    // Gives the selection a known value, so that the check after the failed NewFont proves it was
    // left alone.
    BFont* before = makeBlockFont();
    EXPECT_EQ(NewFont(nullptr), nullptr);
    EXPECT_EQ(SelectedFont(), before);

    BFont empty{};
    // EXPECT_EXIT runs the call in a child process, so the exit doesn't end the test run, and
    // matches the message against stderr.
    EXPECT_EXIT(ScanGlyphs(&empty), testing::ExitedWithCode(1), "BFont: The font has not been loaded!");
}

TEST(BFontDraw, DrawsGlyphsBelowTheMarkerRowWithTheirTransparency) {
    BFont* font = makeBlockFont();
    SDL_Surface* target = redSurface(60, 20);
    // From x 3 the 17 wide '!' covers 3 to 19 and the 10 wide '"' covers 20 to 29. The five rows
    // under the markers land on y 2 to 6.
    DrawString(target, font, 3, 2, "!\"");
    EXPECT_EQ(rgbAt(target, 3, 2), kRed) << "transparent pixel";
    EXPECT_EQ(rgbAt(target, 4, 2), kWhite);
    EXPECT_EQ(rgbAt(target, 19, 6), kWhite);
    EXPECT_EQ(rgbAt(target, 20, 2), kGreen);
    EXPECT_EQ(rgbAt(target, 29, 6), kGreen);
    EXPECT_EQ(rgbAt(target, 30, 2), kRed);
    EXPECT_EQ(rgbAt(target, 4, 1), kRed) << "above the text";
    EXPECT_EQ(rgbAt(target, 4, 7), kRed) << "a glyph is one row shorter than the image";
    SDL_FreeSurface(target);
}

TEST(BFontDraw, SpaceAdvancesByExclamationAndMissingGlyphsByNothing) {
    BFont* font = makeBlockFont();
    struct AdvanceCase { const char* name; int code; int advance; };
    const AdvanceCase cases[] = {
        {"space", ' ', 17}, {"letter without glyph", 'A', 0}, {"line break", '\n', 0},
        {"high code", 200, 0}, {"tilde", '~', 0},
    };
    SDL_Surface* target = redSurface(40, 10);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // None of these codes draws anything, so one target serves all the cases without being
        // repainted.
        EXPECT_EQ(DrawGlyph(target, font, 5, 2, c.code), c.advance);
        EXPECT_TRUE(allRed(target));
    }
    EXPECT_EQ(MeasureTextWith(font, ""), 0);
    EXPECT_EQ(MeasureTextWith(font, "   "), 3 * 17);
    // The line break adds nothing: 17 + 0 + 10 + 1 = 28.
    EXPECT_EQ(MeasureTextWith(font, "!\n\"#"), 28);
    EXPECT_EQ(MeasureTextWith(font, "\xE9!\xFF"), 17) << "bytes above 127 are codes, not negative indexes";
    SelectFont(font);
    EXPECT_EQ(MeasureText("!!"), 34);
    SDL_FreeSurface(target);
}

TEST(BFontDraw, GlyphsAreClippedAndAdvanceByTheirVisibleWidth) {
    BFont* font = makeBlockFont();
    SDL_Surface* target = redSurface(40, 10);
    struct ClipCase { const char* name; int x; int advance; };
    // The target is 40 wide. At -5 the glyph loses 5 of its 17 columns and returns 12; at 30 only
    // 40 - 30 = 10 columns fit.
    const ClipCase cases[] = {
        {"inside", 5, 17}, {"cut by the left edge", -5, 12}, {"cut by the right edge", 30, 10},
        {"wholly left", -17, 0}, {"wholly right", 40, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DrawGlyph(target, font, c.x, 2, '!'), c.advance);
    }

    // After a glyph cut by the left edge the pen is at its visible width, not its full one.
    SDL_FillRect(target, nullptr, kRed);
    // The pen moves from -5 by the visible 12 to 7, so '"' covers 7 to 16 and paints over the last
    // five visible columns of '!', which reached 11.
    DrawString(target, font, -5, 2, "!\"");
    EXPECT_EQ(rgbAt(target, 6, 3), kWhite);
    EXPECT_EQ(rgbAt(target, 7, 3), kGreen);
    EXPECT_EQ(rgbAt(target, 16, 3), kGreen);
    EXPECT_EQ(rgbAt(target, 17, 3), kRed);
    SDL_FreeSurface(target);
}

TEST(BFontPrint, AlignsToTheTargetWidth) {
    SelectFont(makeBlockFont());
    struct AlignCase { const char* name; void (*print)(SDL_Surface*); int first, last; };
    // On the 280 wide target the centred text starts at 140 - 25 = 115. Right alignment leaves one
    // column free: 280 - 51 - 1 = 228, so the ink ends at 278 and column 279 stays red.
    const AlignCase cases[] = {  // "!!!" is 51 pixels wide
        {"centred", [](SDL_Surface* s) { PrintCentred(s, 2, "%s", "!!!"); }, 115, 165},
        {"right", [](SDL_Surface* s) { PrintRight(s, 2, "%s!", "!!"); }, 228, 278},
        {"left", [](SDL_Surface* s) { PrintLeft(s, 2, "%c%c%c", '!', '!', '!'); }, 0, 50},
        {"at", [](SDL_Surface* s) { PrintAt(s, 30, 2, "!!!"); }, 30, 80},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SDL_Surface* target = redSurface(280, 10);
        c.print(target);
        // Row 3 is measured because row 2, the first drawn one, holds the transparent pixel of
        // each '!' and would shift the first inked column by one.
        EXPECT_EQ(inkSpan(target, 3), std::make_pair(c.first, c.last));
        SDL_FreeSurface(target);
    }

    SDL_Surface* narrow = redSurface(40, 10);
    PrintCentred(narrow, 2, "!!!");  // starts at 20 - 25 = -5
    // The first '!' shows 12 columns and moves the pen to 7, the second moves it to 24, and the
    // third is cut at column 39, so the row is inked from edge to edge.
    EXPECT_EQ(inkSpan(narrow, 3), std::make_pair(0, 39));
    EXPECT_EQ(rgbAt(narrow, 0, 2), kWhite) << "the transparent pixel was clipped away";
    SDL_FreeSurface(narrow);
}

TEST(BFontPrint, CutsFormattedTextAt1023CharactersAndNeedsASelectedFont) {
    SelectFont(makeBlockFont());
    SDL_Surface* target = redSurface(1100, 8);
    // The target is wider than the text limit, so the ink ends at column 1022 because of the cut
    // and not because of clipping.
    PrintAt(target, 0, 1, "%s", std::string(1100, '#').c_str());  // '#' is one pixel wide
    EXPECT_EQ(inkSpan(target, 2), std::make_pair(0, 1022));

    // Without a selected font the print calls draw nothing and the measured width is 0.
    SelectFont(nullptr);
    SDL_FillRect(target, nullptr, kRed);
    PrintAt(target, 0, 1, "###");
    PrintCentred(target, 1, "###");
    EXPECT_EQ(MeasureText("###"), 0);
    EXPECT_TRUE(allRed(target));
    SDL_FreeSurface(target);
}

TEST(BFontGetPixel, ReadsEveryPixelSizeAndNothingOutsideTheSurface) {
    struct FormatCase { const char* name; int bits; Uint32 r, g, b; };
    // The 8-bit case has no masks, since its pixels are palette indexes.
    const FormatCase cases[] = {
        {"8-bit", 8, 0, 0, 0},
        {"16-bit", 16, 0xF800, 0x07E0, 0x001F},
        {"24-bit", 24, 0xFF0000, 0x00FF00, 0x0000FF},
        {"32-bit", 32, 0xFF0000, 0x00FF00, 0x0000FF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SDL_Surface* surface = SDL_CreateRGBSurface(SDL_SWSURFACE, 5, 3, c.bits, c.r, c.g, c.b, 0);
        ASSERT_NE(surface, nullptr);
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 255));
        // An 8-bit pixel is an index, so a raw 7 is used. The other sizes hold a packed colour: in
        // 16 bits 200, 100, 50 becomes 25, 25, 6, or 0xCB26.
        const Uint32 value = c.bits == 8 ? 7 : SDL_MapRGB(surface->format, 200, 100, 50);
        // The last pixel of the surface is the one that a wrong pixel size or row offset would
        // miss. A 24-bit row of 5 pixels needs 15 bytes and can be padded.
        SDL_Rect one = {4, 2, 1, 1};
        SDL_FillRect(surface, &one, value);
        EXPECT_EQ(GetPixel(surface, 4, 2), value);
        EXPECT_EQ(GetPixel(surface, 3, 2), SDL_MapRGB(surface->format, 0, 0, 255));

        struct OutsideCase { int x, y; const char* message; };
        // Valid x is 0 to 4 and valid y 0 to 2. A bad x prints a message and returns 0, while a
        // bad y returns 0 silently.
        const OutsideCase outside[] = {
            {-1, 0, "x too small in GetPixel!\n"}, {5, 2, "x too big in GetPixel!\n"},
            {100000, 2, "x too big in GetPixel!\n"}, {0, -1, ""}, {4, 3, ""}, {0, 100000, ""},
        };
        for (const auto& o : outside) {
            SCOPED_TRACE(testing::Message() << "x " << o.x << " y " << o.y);
            testing::internal::CaptureStdout();
            EXPECT_EQ(GetPixel(surface, o.x, o.y), 0u);
            EXPECT_EQ(testing::internal::GetCapturedStdout(), o.message);
        }
        SDL_FreeSurface(surface);
    }
}
