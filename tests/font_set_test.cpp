/*
 * Checks how a TrueType file becomes the game's bitmap fonts, and how unusable files are turned
 * away. renderCharsetImage lays the characters 33 to 126 side by side in an 8-bit image, with
 * palette index 2 in row 0 marking the columns between them; NewFont reads glyphs from such an
 * image, and makeFontSet builds the whole set from a file's bytes. Some tests render the same
 * characters directly with SDL_ttf and compare pixel by pixel. The refusal tests cut or alter a
 * copy of the shipped font in memory and compare the exact error text.
 */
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

// Works only for surfaces with one byte a pixel and reads the palette index, not a colour. Rows
// are stepped by pitch because SDL may pad them beyond the width. The position is not checked.
Uint8 indexAt(SDL_Surface* image, int x, int y) {
    return static_cast<const Uint8*>(image->pixels)[y * image->pitch + x];
}

// Takes character codes. Row 0 is left out because it holds the separator marks rather than glyph
// pixels alone.
bool sameGlyphPixels(BFont* font, int a, int b) {
    const SDL_Rect& ra = font->glyphs[a];
    const SDL_Rect& rb = font->glyphs[b];
    if (ra.w != rb.w) return false;
    for (int y = 1; y < font->surface->h; y++)
        for (int x = 0; x < ra.w; x++)
            if (indexAt(font->surface, ra.x + x, y) != indexAt(font->surface, rb.x + x, y)) return false;
    return true;
}

// Adds up palette indices, so a brighter pixel counts for more than a faint edge pixel. It is a
// measure for comparing fonts, not a count of pixels. Row 0 is skipped, or the separator marks
// would count as ink.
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
        // Index 0 is the black background and index 2 the magenta of the separators; the checks
        // below rely on these two indices.
        EXPECT_EQ(palette[0].r + palette[0].g + palette[0].b, 0);
        EXPECT_EQ(palette[2].r, 255);
        EXPECT_EQ(palette[2].g, 0);
        EXPECT_EQ(palette[2].b, 255);

        // Row 0 is searched for separators, noting how many there are and where the first and last
        // stand.
        int markers = 0, first = -1, last = -1;
        for (int x = 0; x < image->w; x++) {
            if (indexAt(image, x, 0) != 2) continue;
            markers++;
            if (first < 0) first = x;
            last = x;
        }
        // There are 94 characters from 33 to 126, with a mark before each and one after the last:
        // 94 + 1 = 95. The outer marks must be the image's first and last columns.
        EXPECT_EQ(markers, 95);
        EXPECT_EQ(first, 0);
        EXPECT_EQ(last, image->w - 1);
        // A glyph pixel mapped to index 2 would show as a magenta dot in the text, so that index
        // may appear in row 0 only.
        int separatorsBelow = 0, litInFirstColumn = 0;
        for (int y = 1; y < image->h; y++) {
            for (int x = 0; x < image->w; x++) separatorsBelow += indexAt(image, x, y) == 2;
            litInFirstColumn += indexAt(image, 0, y) != 0;
        }
        EXPECT_EQ(separatorsBelow, 0);
        EXPECT_EQ(litInFirstColumn, 0) << "column 0 is the transparent background";

        BFont* font = NewFont(image);
        for (int code = 33; code <= 126; code++) EXPECT_GT(GlyphWidth(font, code), 0) << "code " << code;
        // Code 127 lies just past the last character of the image and so has no glyph.
        EXPECT_EQ(GlyphWidth(font, 127), 0);
        // The transparent index must be the background's; otherwise text would be drawn with a
        // black box around it.
        EXPECT_EQ(image->format->colorkey, 0u);
    }
}

// Builds the expected pixels on its own: each character is rendered by SDL_ttf and blitted to an
// 8-bit surface that has the image's palette, so that SDL picks the matching index for each
// colour.
TEST(FontSetCharset, GlyphsHoldWhatSdlsBlitMakesOfTheRenderedCharacters) {
    const std::string fontFile = dataDir() + "/ATX_A.ttf";
    SDL_Surface* image = renderCharsetImage(fontFile.c_str(), TTF_STYLE_BOLD, 14, 128, 128, 255);
    ASSERT_NE(image, nullptr);
    // The test opens the font itself, so it needs its own TTF_Init, paired with the TTF_Quit at
    // the end.
    ASSERT_EQ(TTF_Init(), 0);
    TTF_Font* font = TTF_OpenFont(fontFile.c_str(), 14);
    ASSERT_NE(font, nullptr);
    TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    // Every glyph, between its separators, against SDL's own palette-mapping blit.
    int x = 1;
    for (int code = 33; code <= 126; code++) {
        SCOPED_TRACE(code);
        // The image holds an apostrophe in the place of the grave, so the comparison has to render
        // one there too.
        const char text[2] = {static_cast<char>(code == '`' ? '\'' : code), 0};
        SDL_Surface* glyph = TTF_RenderText_Shaded(font, text, SDL_Color{128, 128, 255, 0}, SDL_Color{0, 0, 0, 0});
        ASSERT_NE(glyph, nullptr);
        SDL_Surface* expected = SDL_CreateRGBSurface(SDL_SWSURFACE, glyph->w, glyph->h, 8, 0, 0, 0, 0);
        // The palette has to be set before the blit, because SDL maps the glyph's colours to the
        // entries the target has at that moment.
        SDL_SetColors(expected, image->format->palette->colors, 0, image->format->palette->ncolors);
        SDL_BlitSurface(glyph, nullptr, expected, nullptr);
        int differing = 0;
        // Row 0 can be compared as well, since the marks stand between the glyphs and not inside
        // their columns.
        for (int y = 0; y < glyph->h; y++)
            for (int column = 0; column < glyph->w; column++)
                differing += indexAt(image, x + column, y) != indexAt(expected, column, y);
        EXPECT_EQ(differing, 0);
        // Steps over the glyph and the one separator column behind it.
        x += glyph->w + 1;
        SDL_FreeSurface(expected);
        SDL_FreeSurface(glyph);
    }
    // After the last glyph and its closing separator, x must be exactly the image's width; a
    // larger value would mean missing columns, a smaller one columns left over.
    EXPECT_EQ(x, image->w);
    TTF_CloseFont(font);
    TTF_Quit();
    SDL_FreeSurface(image);
}

TEST(FontSetCharset, MissingFontFileIsReportedAndGivesNoImage) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(renderCharsetImage("no-such-font.ttf", TTF_STYLE_NORMAL, 12, 255, 255, 255), nullptr);
    const std::string message = testing::internal::GetCapturedStderr();
    // rfind with position 0 matches only at the start of the text. The rest of the message is the
    // library's own reason, which is not fixed here.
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
        // A counter-check: if the comparison called any two glyphs equal, the line above would
        // prove nothing.
        EXPECT_FALSE(sameGlyphPixels(font, '~', '\''));
        // The charset begins at 33 and has no glyph for a space, so each space advances by the
        // width of '!', the first character.
        EXPECT_EQ(MeasureTextWith(font, "    "), 4 * GlyphWidth(font, '!'));
        EXPECT_EQ(MeasureTextWith(font, ""), 0);
    }
}

TEST(FontSet, EntriesTakeTheirSizeStyleAndColour) {
    FontSet* set = testFonts();
    const int bySize[] = {Font10White, Font12White, Font14White, Font16White, Font20White};
    // Neighbouring sizes must differ strictly in height, so two entries rendered at the same size
    // by mistake would fail.
    for (int i = 1; i < 5; i++) EXPECT_LT(set->heights[bySize[i - 1]], set->heights[bySize[i]]) << i;

    struct StyleCase { const char* name; int normal, bold; };
    const StyleCase styles[] = {
        {"12 pt", Font12White, Font12BoldWhite}, {"14 pt", Font14White, Font14BoldWhite},
        {"16 pt", Font16White, Font16BoldWhite}, {"20 pt", Font20White, Font20BoldItalicGreen},
    };
    // Bold keeps the line height but has more ink. As inkOf adds palette indices and not colours,
    // the white font at 20 pt can be compared with the green one.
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

// A slanted glyph may come with blank columns on its right. The charset trims them to one, so the
// widths here are read from the image's separators and not taken from SDL_ttf.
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
        // Stays -1 for a glyph without ink, for which the width rule below gives a single column.
        int lastLit = -1;
        long lit = 0;
        for (int y = 0; y < glyph->h; y++)
            for (int column = 0; column < glyph->w; column++)
                if (indexAt(glyph, column, y) != 0) {
                    lit++;
                    lastLit = std::max(lastLit, column);
                }
        // Runs to the next mark in row 0; the distance is the width that the glyph was given in
        // the image.
        int end = x;
        while (end < image->w && indexAt(image, end, 0) != 2) end++;
        const int width = end - x;
        // Columns 0 to lastLit hold the ink and one blank column follows, hence lastLit + 2. With
        // the last ink in column 9 that is 11 columns, but a glyph only 10 wide stays at 10, as
        // blank room is never added.
        EXPECT_EQ(width, std::min(lastLit + 2, glyph->w));
        long litInImage = 0;
        for (int y = 1; y < image->h; y++)
            for (int column = 0; column < width; column++) litInImage += indexAt(image, x + column, y) != 0;
        // Row 0 carries the markers; the glyph's own row 0 is blank at this size.
        EXPECT_EQ(litInImage, lit) << "no lit pixel is cut off";
        // Adds 1 for each glyph that was trimmed, so that the final check can show that trimming
        // takes place at all.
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
    // Each case passes only the first so many bytes of the shipped font. Twelve bytes are just the
    // header that comes before the table directory, so the count of tables can be read but none of
    // their records.
    const Case cases[] = {
        // The shipped font's glyph table ends at byte 99,566; of the tables the cut
        // leaves short, the first in the directory is named.
        {"cut inside its glyph table", 99000,
         "Error: couldn't render the charset from cut.ttf: its 'FFTM' table runs past the end of the file\n"},
        {"only its header", 12,
         "Error: couldn't render the charset from cut.ttf: its table directory runs past the end of the file\n"},
        {"no bytes", 0, "Error: couldn't render the charset from cut.ttf: it is too short to be a font\n"},
    };
    // The selected font is global and shared with other tests, so it is saved here and put back at
    // the end, whatever the calls in between do to it.
    BFont* selected = SelectedFont();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::internal::CaptureStderr();
        EXPECT_EQ(makeFontSet(font.data(), c.bytes, "cut.ttf"), nullptr);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message);
    }
    // The same bytes uncut must be accepted, which shows that the refusals above come from the
    // cuts.
    FontSet* whole = makeFontSet(font.data(), font.size(), "whole.ttf");
    EXPECT_NE(whole, nullptr);
    freeFontSet(whole);
    SelectFont(selected);
}

namespace {

// TrueType files store numbers with the highest byte first. Each byte is widened before the shift
// so that a top byte of 0x80 or more does not overflow a signed int. The four bytes from `at` must
// exist.
uint32_t bigEndian32(const std::vector<uint8_t>& bytes, size_t at) {
    return uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 | uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
}

// Writes the lowest `width` bytes of the value, highest first: 8 with width 2 becomes 00 08.
// Higher bytes of the value are dropped without notice.
void putBigEndian(std::vector<uint8_t>& bytes, size_t at, uint32_t value, int width) {
    for (int i = 0; i < width; i++) bytes[at + i] = static_cast<uint8_t>(value >> (8 * (width - 1 - i)));
}

// Where the table directory's record of `tag` starts (tag, checksum, offset, length).
size_t tableRecord(const std::vector<uint8_t>& bytes, const char* tag) {
    // The header gives the number of tables in bytes 4 and 5; the records of 16 bytes each start
    // at byte 12.
    const int count = bytes[4] << 8 | bytes[5];
    for (int i = 0; i < count; i++)
        if (memcmp(&bytes[12 + 16 * i], tag, 4) == 0) return 12 + 16 * i;
    // A missing tag fails the test, and the first record's position is returned so that callers
    // still have an index to work with.
    ADD_FAILURE() << "no table " << tag;
    return 12;
}

size_t tableStart(const std::vector<uint8_t>& bytes, const char* tag) {
    // The table's offset from the start of the file stands 8 bytes into its record, after tag and
    // checksum.
    return bigEndian32(bytes, tableRecord(bytes, tag) + 8);
}

void renameTable(std::vector<uint8_t>& bytes, const char* from, const char* to) {
    // Only the name in the directory changes, while the table's data stays where it is. The new
    // tag needs four characters, which is why "CFF " ends in a space.
    memcpy(&bytes[tableRecord(bytes, from)], to, 4);
}

}  // namespace

// The file's own headers are read before FreeType or SDL_ttf sees it: a font of
// another kind, or one whose tables do not hold together, is refused by its
// cause, and no library call is made with it.
TEST(FontSet, AFontOfAnotherKindOrWithBrokenTablesIsRefusedByItsCause) {
    std::vector<uint8_t> shipped;
    ASSERT_TRUE(readDataFileBytes((dataDir() + "/ATX_A.ttf").c_str(), kMaxFontBytes, &shipped));
    using Change = void (*)(std::vector<uint8_t>&);
    // The changes capture nothing, so the lambdas convert to plain function pointers.
    struct Case { const char* name; Change change; const char* cause; };
    // The first rows overwrite the file's opening bytes and leave the rest a TrueType font, so the
    // signature alone must decide. The rows that rename a table keep the signature and must be
    // told apart by the directory. The later rows break one number each: in a record, byte 12 is
    // the table's length; in 'head', byte 12 begins the magic number and byte 18 the units per em;
    // in 'maxp', byte 4 begins the glyph count.
    const Case cases[] = {
        {"WOFF", [](auto& b) { memcpy(&b[0], "wOFF", 4); },
         "it is a WOFF web font; the game needs a plain TrueType (.ttf) file"},
        {"WOFF2", [](auto& b) { memcpy(&b[0], "wOF2", 4); },
         "it is a WOFF2 web font; the game needs a plain TrueType (.ttf) file"},
        {"collection", [](auto& b) { memcpy(&b[0], "ttcf", 4); },
         "it is a font collection; the game needs a single TrueType (.ttf) font"},
        {"CFF outlines", [](auto& b) { memcpy(&b[0], "OTTO", 4); },
         "it has CFF (PostScript) outlines, which the game cannot render safely; it needs TrueType outlines"},
        {"CFF table in place of glyf", [](auto& b) { renameTable(b, "glyf", "CFF "); },
         "it has CFF (PostScript) outlines, which the game cannot render safely; it needs TrueType outlines"},
        {"PCF", [](auto& b) { memcpy(&b[0], "\1fcp", 4); },
         "it is a PCF bitmap font, which is not scalable: the game renders its text at five sizes"},
        {"BDF", [](auto& b) { memcpy(&b[0], "STARTFONT", 9); },
         "it is a BDF bitmap font, which is not scalable: the game renders its text at five sizes"},
        {"bitmaps only", [](auto& b) { renameTable(b, "glyf", "EBDT"); },
         "it holds only bitmaps, no outlines, so it is not scalable: the game renders its text at five sizes"},
        {"Type 1", [](auto& b) { memcpy(&b[0], "%!PS-AdobeFont", 14); },
         "it is a PostScript Type 1 font; the game needs a TrueType (.ttf) font"},
        {"no font", [](auto& b) { memcpy(&b[0], "GIF8", 4); }, "it is not a TrueType font"},
        {"no outlines", [](auto& b) { renameTable(b, "glyf", "zzzz"); },
         "it has no TrueType outlines ('glyf' table)"},
        {"no character map", [](auto& b) { renameTable(b, "cmap", "zzzz"); }, "it has no 'cmap' table"},
        {"no tables", [](auto& b) { b[4] = b[5] = 0; }, "its table directory is empty"},
        {"a table past the end", [](auto& b) { putBigEndian(b, tableRecord(b, "name") + 12, 1u << 30, 4); },
         "its 'name' table runs past the end of the file"},
        {"a table of unprintable tag past the end",
         [](auto& b) {
             // The record's place is looked up before its tag is overwritten, as a search for
             // "name" would fail afterwards.
             const size_t at = tableRecord(b, "name");
             // The tag begins with an escape character. The expected message spells its four bytes
             // in hexadecimal, so no control character from the file reaches the terminal.
             memcpy(&b[at], "\x1b[2J", 4);
             putBigEndian(b, at + 12, 1u << 30, 4);
         },
         "its '\\x1b\\x5b\\x32\\x4a' table runs past the end of the file"},
        {"head without its magic", [](auto& b) { b[tableStart(b, "head") + 12] ^= 1; }, "its 'head' table is damaged"},
        {"8 units an em", [](auto& b) { putBigEndian(b, tableStart(b, "head") + 18, 8, 2); },
         "its 'head' table gives a size outside 16..16384 units"},
        {"no glyphs", [](auto& b) { putBigEndian(b, tableStart(b, "maxp") + 4, 0, 2); },
         "its 'maxp' table counts no glyphs"},
        {"no glyph widths", [](auto& b) { putBigEndian(b, tableStart(b, "hhea") + 34, 0, 2); },
         "its glyph widths ('hmtx') do not match its glyph count"},
        {"a glyph outside the glyph table",
         [](auto& b) { putBigEndian(b, tableStart(b, "loca") + 8, 0x7FFFFFFF, 4); },
         "its glyph index ('loca') points outside its glyph table"},
        {"a subtable outside the character map",
         [](auto& b) { putBigEndian(b, tableStart(b, "cmap") + 8, 1u << 20, 4); },
         "its character map ('cmap') is damaged"},
    };
    BFont* selected = SelectedFont();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an untouched copy, so one change cannot hide or cause the refusal
        // of the next.
        std::vector<uint8_t> font = shipped;
        c.change(font);
        testing::internal::CaptureStderr();
        EXPECT_EQ(makeFontSet(font.data(), font.size(), "odd.ttf"), nullptr);
        // The whole of stderr is compared, so a second message, or a cause other than the expected
        // one, fails the case.
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  std::string("Error: couldn't render the charset from odd.ttf: ") + c.cause + "\n");
    }
    SelectFont(selected);
}
