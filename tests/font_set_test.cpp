#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/data_file.h"
#include "tests/test_support.h"
#include "ui/font_set.h"

namespace {

Uint8 indexAt(SDL_Surface* image, int x, int y) {
    return static_cast<const Uint8*>(image->pixels)[y * image->pitch + x];
}

bool sameGlyphPixels(BFont* font, int a, int b) {
    const SDL_Rect& ra = font->glyphs[a];
    const SDL_Rect& rb = font->glyphs[b];
    if (ra.w != rb.w) return false;
    for (int y = 1; y < font->surface->h; y++)
        for (int x = 0; x < ra.w; x++)
            if (indexAt(font->surface, ra.x + x, y) != indexAt(font->surface, rb.x + x, y)) return false;
    return true;
}

long inkOf(BFont* font) {
    long ink = 0;
    for (int y = 1; y < font->surface->h; y++)
        for (int x = 0; x < font->surface->w; x++) ink += indexAt(font->surface, x, y);
    return ink;
}

}  // namespace

TEST(FontSetCharset, MarksEveryGlyphAndKeepsTheSeparatorOutOfThePictures) {
    struct CharsetCase { const char* name; int style, pointSize, red, green, blue; };
    const CharsetCase cases[] = {
        {"10 pt normal white", TTF_STYLE_NORMAL, 10, 255, 255, 255},
        {"16 pt bold red", TTF_STYLE_BOLD, 16, 255, 0, 0},
        {"20 pt bold italic blue", TTF_STYLE_BOLD | TTF_STYLE_ITALIC, 20, 196, 196, 255},
    };
    const std::string fontFile = dataDir() + "/ATX_A.ttf";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SDL_Surface* image = renderCharsetImage(fontFile.c_str(), c.style, c.pointSize, c.red, c.green, c.blue);
        ASSERT_NE(image, nullptr);
        ASSERT_EQ(image->format->BytesPerPixel, 1);
        const SDL_Color* palette = image->format->palette->colors;
        EXPECT_EQ(palette[0].r + palette[0].g + palette[0].b, 0);
        EXPECT_EQ(palette[2].r, 255);
        EXPECT_EQ(palette[2].g, 0);
        EXPECT_EQ(palette[2].b, 255);

        int markers = 0, first = -1, last = -1;
        for (int x = 0; x < image->w; x++) {
            if (indexAt(image, x, 0) != 2) continue;
            markers++;
            if (first < 0) first = x;
            last = x;
        }
        EXPECT_EQ(markers, 95);
        EXPECT_EQ(first, 0);
        EXPECT_EQ(last, image->w - 1);
        int separatorsBelow = 0, litInFirstColumn = 0;
        for (int y = 1; y < image->h; y++) {
            for (int x = 0; x < image->w; x++) separatorsBelow += indexAt(image, x, y) == 2;
            litInFirstColumn += indexAt(image, 0, y) != 0;
        }
        EXPECT_EQ(separatorsBelow, 0);
        EXPECT_EQ(litInFirstColumn, 0) << "column 0 is the transparent background";

        BFont* font = NewFont(image);
        for (int code = 33; code <= 126; code++) EXPECT_GT(GlyphWidth(font, code), 0) << "code " << code;
        EXPECT_EQ(GlyphWidth(font, 127), 0);
        EXPECT_EQ(image->format->colorkey, 0u);
    }
}

TEST(FontSetCharset, GlyphsHoldWhatSdlsBlitMakesOfTheRenderedCharacters) {
    const std::string fontFile = dataDir() + "/ATX_A.ttf";
    SDL_Surface* image = renderCharsetImage(fontFile.c_str(), TTF_STYLE_BOLD, 14, 128, 128, 255);
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(TTF_Init(), 0);
    TTF_Font* font = TTF_OpenFont(fontFile.c_str(), 14);
    ASSERT_NE(font, nullptr);
    TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    // Every glyph, between its separators, against SDL's own palette-mapping blit.
    int x = 1;
    for (int code = 33; code <= 126; code++) {
        SCOPED_TRACE(code);
        const char text[2] = {static_cast<char>(code == '`' ? '\'' : code), 0};
        SDL_Surface* glyph = TTF_RenderText_Shaded(font, text, SDL_Color{128, 128, 255, 0}, SDL_Color{0, 0, 0, 0});
        ASSERT_NE(glyph, nullptr);
        SDL_Surface* expected = SDL_CreateRGBSurface(SDL_SWSURFACE, glyph->w, glyph->h, 8, 0, 0, 0, 0);
        SDL_SetColors(expected, image->format->palette->colors, 0, image->format->palette->ncolors);
        SDL_BlitSurface(glyph, nullptr, expected, nullptr);
        int differing = 0;
        for (int y = 0; y < glyph->h; y++)
            for (int column = 0; column < glyph->w; column++)
                differing += indexAt(image, x + column, y) != indexAt(expected, column, y);
        EXPECT_EQ(differing, 0);
        x += glyph->w + 1;
        SDL_FreeSurface(expected);
        SDL_FreeSurface(glyph);
    }
    EXPECT_EQ(x, image->w);
    TTF_CloseFont(font);
    TTF_Quit();
    SDL_FreeSurface(image);
}

TEST(FontSetCharset, MissingFontFileIsReportedAndGivesNoImage) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(renderCharsetImage("no-such-font.ttf", TTF_STYLE_NORMAL, 12, 255, 255, 255), nullptr);
    const std::string message = testing::internal::GetCapturedStderr();
    EXPECT_EQ(message.rfind("Error: couldn't load 12 pt font from no-such-font.ttf: ", 0), 0u) << message;
    EXPECT_EQ(message.back(), '\n');
}

TEST(FontSet, EveryFontDrawsTheGraveAsAnApostropheAndSpacesAsExclamations) {
    FontSet* set = testFonts();
    ASSERT_NE(set, nullptr);
    for (int i = 0; i < FontCount; i++) {
        SCOPED_TRACE(testing::Message() << "font " << i);
        BFont* font = set->fonts[i];
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(set->heights[i], LineHeight(font));
        EXPECT_GT(GlyphWidth(font, '\''), 0);
        EXPECT_EQ(GlyphWidth(font, '`'), GlyphWidth(font, '\''));
        EXPECT_TRUE(sameGlyphPixels(font, '`', '\''));
        EXPECT_FALSE(sameGlyphPixels(font, '~', '\''));
        EXPECT_EQ(MeasureTextWith(font, "    "), 4 * GlyphWidth(font, '!'));
        EXPECT_EQ(MeasureTextWith(font, ""), 0);
    }
}

TEST(FontSet, EntriesTakeTheirSizeStyleAndColour) {
    FontSet* set = testFonts();
    const int bySize[] = {Font10White, Font12White, Font14White, Font16White, Font20White};
    for (int i = 1; i < 5; i++) EXPECT_LT(set->heights[bySize[i - 1]], set->heights[bySize[i]]) << i;

    struct StyleCase { const char* name; int normal, bold; };
    const StyleCase styles[] = {
        {"12 pt", Font12White, Font12BoldWhite}, {"14 pt", Font14White, Font14BoldWhite},
        {"16 pt", Font16White, Font16BoldWhite}, {"20 pt", Font20White, Font20BoldItalicGreen},
    };
    for (const auto& c : styles) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(set->heights[c.normal], set->heights[c.bold]);
        EXPECT_GT(inkOf(set->fonts[c.bold]), inkOf(set->fonts[c.normal]));
    }

    // The brightest entry of a rendered palette is the font's colour.
    struct ColourCase { int index; Uint8 red, green, blue; };
    const ColourCase colours[] = {
        {Font10White, 255, 255, 255}, {Font10Green, 0, 255, 0}, {Font12Red, 255, 0, 0},
        {Font12Blue, 128, 128, 255}, {Font16BoldRed, 255, 0, 0}, {Font20Grey, 128, 128, 128},
        {Font20BoldItalicBlue, 196, 196, 255},
    };
    for (const auto& c : colours) {
        SCOPED_TRACE(testing::Message() << "font " << c.index);
        const SDL_Palette* palette = set->fonts[c.index]->surface->format->palette;
        const SDL_Color& brightest = palette->colors[palette->ncolors - 1];
        EXPECT_EQ(brightest.r, c.red);
        EXPECT_EQ(brightest.g, c.green);
        EXPECT_EQ(brightest.b, c.blue);
    }
}

TEST(FontSetCharset, SlantedGlyphsKeepTheirInkAndOneBlankColumn) {
    const std::string fontFile = dataDir() + "/ATX_A.ttf";
    constexpr int kBoldItalic = TTF_STYLE_BOLD | TTF_STYLE_ITALIC;
    SDL_Surface* image = renderCharsetImage(fontFile.c_str(), kBoldItalic, 20, 0, 255, 0);
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(TTF_Init(), 0);
    TTF_Font* font = TTF_OpenFont(fontFile.c_str(), 20);
    ASSERT_NE(font, nullptr);
    TTF_SetFontStyle(font, kBoldItalic);
    int x = 1, narrower = 0;
    for (int code = 33; code <= 126; code++) {
        SCOPED_TRACE(code);
        const char text[2] = {static_cast<char>(code == '`' ? '\'' : code), 0};
        SDL_Surface* glyph = TTF_RenderText_Shaded(font, text, SDL_Color{0, 255, 0, 0}, SDL_Color{0, 0, 0, 0});
        ASSERT_NE(glyph, nullptr);
        int lastLit = -1;
        long lit = 0;
        for (int y = 0; y < glyph->h; y++)
            for (int column = 0; column < glyph->w; column++)
                if (indexAt(glyph, column, y) != 0) {
                    lit++;
                    lastLit = std::max(lastLit, column);
                }
        int end = x;
        while (end < image->w && indexAt(image, end, 0) != 2) end++;
        const int width = end - x;
        EXPECT_EQ(width, std::min(lastLit + 2, glyph->w));
        long litInImage = 0;
        for (int y = 1; y < image->h; y++)
            for (int column = 0; column < width; column++) litInImage += indexAt(image, x + column, y) != 0;
        // Row 0 carries the markers; the glyph's own row 0 is blank at this size.
        EXPECT_EQ(litInImage, lit) << "no lit pixel is cut off";
        narrower += width < glyph->w;
        x = end + 1;
        SDL_FreeSurface(glyph);
    }
    EXPECT_GT(narrower, 80) << "the slant's blank room is taken off nearly every glyph";
    TTF_CloseFont(font);
    TTF_Quit();
    SDL_FreeSurface(image);
}

TEST(FontSet, AFontThatCannotBeFullyReadIsRefusedNamingItsFile) {
    std::vector<uint8_t> font;
    ASSERT_TRUE(readDataFileBytes((dataDir() + "/ATX_A.ttf").c_str(), kMaxFontBytes, &font));
    struct Case { const char* name; size_t bytes; const char* message; };
    const Case cases[] = {
        // The shipped font's glyph table ends at byte 99,566: what lies past the cut draws nothing.
        {"cut inside its glyph table", 99000, "Error: couldn't render the charset from cut.ttf: "},
        {"only its header", 12, "Error: couldn't load 10 pt font from cut.ttf: "},
        {"no bytes", 0, "Error: couldn't load 10 pt font from cut.ttf: "},
    };
    BFont* selected = SelectedFont();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::internal::CaptureStderr();
        EXPECT_EQ(makeFontSet(font.data(), c.bytes, "cut.ttf"), nullptr);
        const std::string message = testing::internal::GetCapturedStderr();
        EXPECT_EQ(message.rfind(c.message, 0), 0u) << message;
    }
    FontSet* whole = makeFontSet(font.data(), font.size(), "whole.ttf");
    EXPECT_NE(whole, nullptr);
    freeFontSet(whole);
    SelectFont(selected);
}
