/*
 * Decides whether a block of bytes is a usable TrueType font, answering null or one sentence with
 * the cause. fontFileFault first recognises other kinds by their opening bytes, then has the table
 * directory read into Tables, then checks the contents of the tables. The order matters, because
 * later reads rely on bounds that earlier checks have proved, and the first fault ends the run.
 * Causes are written to one static buffer, so a returned text lasts only until the next fault is
 * found.
 */
#include "ui/font_file.h"

#include <cstdio>
#include <cstring>
#include <iterator>

namespace {

char cause[160];  // the text fontFileFault returns

// Font files are big-endian. Reading byte by byte works at any alignment and on any host; the
// caller must already know that the bytes exist.
uint16_t be16(const uint8_t* at) { return static_cast<uint16_t>(at[0] << 8 | at[1]); }
uint32_t be32(const uint8_t* at) {
    // The casts come before the shifts: a byte promoted to a signed int could overflow when
    // shifted by 24.
    return static_cast<uint32_t>(at[0]) << 24 | static_cast<uint32_t>(at[1]) << 16 | static_cast<uint32_t>(at[2]) << 8 |
           at[3];
}

// Takes a format with at most one %s, and cuts the result to 159 characters.
const char* say(const char* format, const char* tag = "") {
    snprintf(cause, sizeof cause, format, tag);
    return cause;
}

// What a file of another kind starts with: magic bytes, length, the cause.
struct OtherKind {
    const char* magic;
    size_t length;
    const char* cause;
};
constexpr const char* kType1 = "it is a PostScript Type 1 font; the game needs a TrueType (.ttf) font";
// The OTTO entry is also picked by its index, 3, in fontFileFault, so it must keep its place.
const OtherKind kOtherKinds[] = {
    {"wOFF", 4, "it is a WOFF web font; the game needs a plain TrueType (.ttf) file"},
    {"wOF2", 4, "it is a WOFF2 web font; the game needs a plain TrueType (.ttf) file"},
    {"ttcf", 4, "it is a font collection; the game needs a single TrueType (.ttf) font"},
    {"OTTO", 4, "it has CFF (PostScript) outlines, which the game cannot render safely; it needs TrueType outlines"},
    {"\1fcp", 4, "it is a PCF bitmap font, which is not scalable: the game renders its text at five sizes"},
    {"STARTFONT", 9, "it is a BDF bitmap font, which is not scalable: the game renders its text at five sizes"},
    {"\x80\x01", 2, kType1},
    {"%!", 2, kType1},
    {"typ1", 4, kType1},
};

// A view into the caller's bytes; it owns nothing.
struct Table {
    const uint8_t* data;  // null: the file has no such table
    uint32_t length;
};

// A four-letter table tag as it can be printed.
void printableTag(const uint8_t* tag, char* out, size_t size) {
    bool plain = true;
    // The quote counts as unprintable because the message puts the tag between quotes. The hex
    // form takes 16 characters and a terminator, which the caller's 20 bytes hold.
    for (int i = 0; i < 4; i++) plain = plain && tag[i] >= 0x20 && tag[i] < 0x7F && tag[i] != '\'';
    if (plain)
        snprintf(out, size, "%c%c%c%c", tag[0], tag[1], tag[2], tag[3]);
    else
        snprintf(out, size, "\\x%02x\\x%02x\\x%02x\\x%02x", tag[0], tag[1], tag[2], tag[3]);
}

// Compares exactly four bytes, so a shorter tag is padded with a space, as in "CFF ".
bool isTag(const uint8_t* at, const char* tag) { return memcmp(at, tag, 4) == 0; }

// The tables the rest of the checks read, found in the table directory.
struct Tables {
    Table head, hhea, hmtx, maxp, cmap, loca, glyf;
    // These two only choose the wording of the fault when there is no 'glyf' table.
    bool cff, bitmaps;
};

// Needs at least 12 bytes, the size of the header before the 16-byte records. Ten tables, for
// example, need 12 + 160 = 172 bytes.
const char* readDirectory(const uint8_t* bytes, size_t size, Tables* tables) {
    const uint32_t count = be16(bytes + 4);
    if (count == 0) return say("its table directory is empty");
    if (12 + 16 * static_cast<uint64_t>(count) > size) return say("its table directory runs past the end of the file");
    struct Wanted { const char* tag; Table* table; };
    const Wanted wanted[] = {{"head", &tables->head}, {"hhea", &tables->hhea}, {"hmtx", &tables->hmtx},
                             {"maxp", &tables->maxp}, {"cmap", &tables->cmap}, {"loca", &tables->loca},
                             {"glyf", &tables->glyf}};
    for (uint32_t i = 0; i < count; i++) {
        const uint8_t* record = bytes + 12 + 16 * i;
        // The sum needs 64 bits: offset 0xFFFFFFF0 with length 0x20 would wrap to 0x10 in 32 bits
        // and pass.
        const uint64_t offset = be32(record + 8), length = be32(record + 12);
        if (offset + length > size) {
            char tag[20];
            printableTag(record, tag, sizeof tag);
            return say("its '%s' table runs past the end of the file", tag);
        }
        // If a tag is repeated, the last record wins. Tables not wanted here have still had their
        // bounds checked.
        for (const Wanted& w : wanted)
            if (isTag(record, w.tag)) *w.table = Table{bytes + offset, static_cast<uint32_t>(length)};
        tables->cff = tables->cff || isTag(record, "CFF ") || isTag(record, "CFF2");
        for (const char* bitmap : {"EBDT", "EBLC", "CBDT", "CBLC", "bdat", "bloc", "sbix"})
            tables->bitmaps = tables->bitmaps || isTag(record, bitmap);
    }
    return nullptr;
}

// Whether the character map holds a Unicode subtable (platform 0, or Windows'
// BMP and full repertoire), every subtable lying inside the table.
const char* checkCharacterMap(const Table& cmap) {
    if (cmap.length < 4) return say("its character map ('cmap') is damaged");
    const uint32_t count = be16(cmap.data + 2);
    if (4 + 8 * static_cast<uint64_t>(count) > cmap.length) return say("its character map ('cmap') is damaged");
    bool unicode = false;
    for (uint32_t i = 0; i < count; i++) {
        const uint8_t* record = cmap.data + 4 + 8 * i;
        const uint16_t platform = be16(record), encoding = be16(record + 2);
        const uint64_t offset = be32(record + 4);
        // Eight bytes cover all the subtable fields read below.
        if (offset + 8 > cmap.length) return say("its character map ('cmap') is damaged");
        const uint16_t format = be16(cmap.data + offset);
        const uint64_t length = format >= 8 ? be32(cmap.data + offset + 4) : be16(cmap.data + offset + 2);
        if (offset + length > cmap.length) return say("its character map ('cmap') is damaged");
        unicode = unicode || platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10));
    }
    // Windows symbol maps are platform 3, encoding 0, so a font with only such a map ends here.
    if (!unicode)
        return say("it has no Unicode character map: it is a symbol font, or maps its pictures to the letters "
                   "in a way the game cannot read");
    return nullptr;
}

// The glyph index ('loca') of numGlyphs + 1 offsets, rising, inside 'glyf'.
const char* checkGlyphIndex(const Tables& t, uint32_t glyphs, bool longOffsets) {
    // The extra entry marks the end of the last glyph, as glyph i runs from entry i to entry i +
    // 1. With 100 glyphs that is 101 entries: 202 bytes in the short form, 404 in the long one.
    const uint64_t entries = glyphs + 1ull;
    if (t.loca.length < entries * (longOffsets ? 4 : 2))
        return say("its glyph index ('loca') is shorter than its glyph count");
    uint64_t previous = 0;
    for (uint64_t i = 0; i < entries; i++) {
        // The short form stores half the offset: a stored 50 means byte 100.
        const uint64_t offset = longOffsets ? be32(t.loca.data + 4 * i) : 2ull * be16(t.loca.data + 2 * i);
        // Equal neighbours are allowed, since a glyph without an outline, such as a space, takes
        // no bytes. An offset equal to the table's length is its end.
        if (offset < previous || offset > t.glyf.length)
            return say("its glyph index ('loca') points outside its glyph table");
        previous = offset;
    }
    return nullptr;
}

}  // namespace

const char* fontFileFault(const uint8_t* bytes, size_t size) {
    // Runs before the minimum size test, so even a tiny file of a known kind gets its own cause;
    // the length test keeps memcmp inside the bytes.
    for (const OtherKind& kind : kOtherKinds)
        if (size >= kind.length && memcmp(bytes, kind.magic, kind.length) == 0) return say("%s", kind.cause);
    if (size < 12) return say("it is too short to be a font");
    if (be32(bytes) != 0x00010000 && !isTag(bytes, "true")) return say("it is not a TrueType font");

    // Zeroed, so that a table the directory does not list keeps null data, which the tests below
    // look for.
    Tables t{};
    if (const char* fault = readDirectory(bytes, size, &t)) return fault;
    // Tested ahead of the other tables so that the cause tells what kind of font it is rather than
    // naming a missing table.
    if (!t.glyf.data) {
        if (t.cff) return say("%s", kOtherKinds[3].cause);
        if (t.bitmaps) return say("it holds only bitmaps, no outlines, so it is not scalable: the game renders its "
                                  "text at five sizes");
        return say("it has no TrueType outlines ('glyf' table)");
    }
    struct Required { const char* tag; const Table& table; };
    const Required required[] = {{"head", t.head}, {"hhea", t.hhea}, {"hmtx", t.hmtx},
                                 {"maxp", t.maxp}, {"cmap", t.cmap}, {"loca", t.loca}};
    for (const Required& r : required)
        if (!r.table.data) return say("it has no '%s' table", r.tag);

    // The length test comes first and covers the reads at 12, 18 and 50. The constant is the magic
    // number of every TrueType 'head' table.
    if (t.head.length < 54 || be32(t.head.data + 12) != 0x5F0F3CF5) return say("its 'head' table is damaged");
    const uint16_t unitsPerEm = be16(t.head.data + 18), locaFormat = be16(t.head.data + 50);
    if (unitsPerEm < 16 || unitsPerEm > 16384) return say("its 'head' table gives a size outside 16..16384 units");
    if (locaFormat > 1) return say("its 'head' table is damaged");
    if (t.maxp.length < 6 || be16(t.maxp.data + 4) == 0) return say("its 'maxp' table counts no glyphs");
    const uint32_t glyphs = be16(t.maxp.data + 4);
    if (t.hhea.length < 36) return say("its 'hhea' table is damaged");
    const uint32_t metrics = be16(t.hhea.data + 34);
    // The first glyphs take 4 bytes each and the rest 2: 100 glyphs with 40 full metrics need 160
    // + 120 = 280 bytes. The metrics > glyphs test must stand before the subtraction, which is
    // unsigned and would wrap.
    if (metrics == 0 || metrics > glyphs || t.hmtx.length < 4ull * metrics + 2ull * (glyphs - metrics))
        return say("its glyph widths ('hmtx') do not match its glyph count");
    if (const char* fault = checkGlyphIndex(t, glyphs, locaFormat == 1)) return fault;
    return checkCharacterMap(t.cmap);
}
