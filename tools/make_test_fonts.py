#!/usr/bin/python3
"""Writes fonts of every kind the game must refuse, and two it must accept,
into a folder, for the font tests and as seeds of the font fuzzer:
    /usr/bin/python3 tools/make_test_fonts.py FOLDER
Most are made from the game's own data/ATX_A.ttf, cut down to the characters
33..126 so that they stay small; the kinds no tool of ours makes (CFF outlines,
Type 1, PCF) are taken from Debian's font packages (fonts-urw-base35,
xfonts-base), as are a second TrueType face (fonts-dejavu-core). A font whose
package is missing is left out, with a line saying so.
Each file's name is its case: the tests look them up by it.
It needs Debian's python3-fonttools."""
import gzip
import io
import os
import shutil
import struct
import sys

import logging

from fontTools import subset
from fontTools.ttLib import TTCollection, TTFont, newTable
from fontTools.ttLib.tables._c_m_a_p import CmapSubtable

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SHIPPED = os.path.join(ROOT, "data", "ATX_A.ttf")
CHARSET = range(33, 127)
DEBIAN = {
    "cff.otf": "/usr/share/fonts/opentype/urw-base35/NimbusMonoPS-Regular.otf",
    "type1.pfb": "/usr/share/fonts/X11/Type1/NimbusMonoPS-Regular.pfb",
    "dingbats.pfb": "/usr/share/fonts/X11/Type1/D050000L.pfb",
    "bitmap.pcf": "/usr/share/fonts/X11/misc/10x20-ISO8859-1.pcf.gz",
    "dejavu.ttf": "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf",
}


def cut_down(path):
    """The font at `path` with only the space and the characters 33..126."""
    font = TTFont(path, recalcTimestamp=False)
    options = subset.Options()
    options.notdef_outline = True
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=[32] + list(CHARSET))
    subsetter.subset(font)
    return font


def saved(font):
    out = io.BytesIO()
    font.save(out)
    return out.getvalue()


def remap(font, mapping):
    """Every Unicode subtable of the font maps the characters by `mapping` (code -> glyph name or None)."""
    for table in font["cmap"].tables:
        if table.isUnicode():
            table.cmap = {code: name for code, name in ((c, mapping(c, g)) for c, g in table.cmap.items()) if name}


def with_font(change):
    font = cut_down(SHIPPED)
    change(font)
    return saved(font)


def symbol_map(font):
    names = font.getBestCmap()
    table = CmapSubtable.newSubtable(4)
    table.platformID, table.platEncID, table.language = 3, 0, 0
    table.cmap = {0xF000 + code: names[code] for code in CHARSET}
    font["cmap"].tables = [table]


def flatten(font):
    # No line height at all: every vertical metric 0.
    font["hhea"].ascent = font["hhea"].descent = font["hhea"].lineGap = 0
    os2 = font["OS/2"]
    os2.sTypoAscender = os2.sTypoDescender = os2.sTypoLineGap = 0
    os2.usWinAscent = os2.usWinDescent = 0


def unreadable_glyph(data):
    """The bytes of `data` with the glyph of "A" made an outline FreeType cannot read:
    one contour whose end point lies far past the points it has."""
    font = TTFont(io.BytesIO(data))
    order = font.getGlyphOrder()
    index = order.index(font.getBestCmap()[ord("A")])
    glyf_at, glyf_length = table_place(data, b"glyf")
    loca_at, _ = table_place(data, b"loca")
    long_offsets = font["head"].indexToLocFormat == 1
    if long_offsets:
        start = struct.unpack(">I", data[loca_at + 4 * index:loca_at + 4 * index + 4])[0]
    else:
        start = 2 * struct.unpack(">H", data[loca_at + 2 * index:loca_at + 2 * index + 2])[0]
    at = glyf_at + start
    # numberOfContours 1, the bounding box kept, endPtsOfContours 65000
    return data[:at + 10] + struct.pack(">H", 65000) + data[at + 12:]


def table_place(data, tag):
    count = struct.unpack(">H", data[4:6])[0]
    for i in range(count):
        record = data[12 + 16 * i:28 + 16 * i]
        if record[:4] == tag:
            return struct.unpack(">II", record[8:16])
    raise KeyError(tag)


def sfnt(tables):
    """A TrueType file of the given tables (tag -> bytes), checksums left 0."""
    tags = sorted(tables)
    out = struct.pack(">IHHHH", 0x00010000, len(tags), 0, 0, 0)
    offset = 12 + 16 * len(tags)
    body = b""
    for tag in tags:
        data = tables[tag] + b"\0" * (-len(tables[tag]) % 4)
        out += tag + struct.pack(">III", 0, offset + len(body), len(tables[tag]))
        body += data
    return out + body


def bitmap_only():
    """The shipped font's tables, with embedded bitmap tables in place of its outlines."""
    data = saved(cut_down(SHIPPED))
    tables = {}
    for tag in (b"head", b"hhea", b"hmtx", b"maxp", b"cmap", b"name", b"OS/2", b"post"):
        at, length = table_place(data, tag)
        tables[tag] = data[at:at + length]
    tables[b"EBLC"] = struct.pack(">II", 0x00020000, 0)
    tables[b"EBDT"] = struct.pack(">I", 0x00020000)
    return sfnt(tables)


def broken_cmap(data):
    """The bytes with the first character subtable placed past the end of its table."""
    at, length = table_place(data, b"cmap")
    return data[:at + 8] + struct.pack(">I", length + 64) + data[at + 12:]


def collection():
    out = io.BytesIO()
    fonts = TTCollection()
    fonts.fonts = [cut_down(SHIPPED), cut_down(SHIPPED)]
    fonts.save(out)
    return out.getvalue()


def web_font():
    font = cut_down(SHIPPED)
    font.flavor = "woff"
    return saved(font)


def made_fonts():
    """Our own cases: name -> bytes."""
    truetype = saved(cut_down(SHIPPED))
    first_glyph = lambda font: font.getBestCmap()[ord("X")]  # noqa: E731
    fonts = {
        "truetype.ttf": truetype,
        "collection.ttc": collection(),
        "web.woff": web_font(),
        "bitmap_only.ttf": bitmap_only(),
        "notdef.ttf": with_font(lambda font: remap(font, lambda code, name: ".notdef" if code in CHARSET else name)),
        "no_lower_case.ttf": with_font(lambda font: remap(font, lambda code, name: None if chr(code).islower()
                                                              else name)),
        "symbol.ttf": with_font(symbol_map),
        "same_picture.ttf": with_font(lambda font: remap(font, lambda code, name, x=first_glyph(font): x)),
        "blank_letter.ttf": with_font(lambda font: remap(font, lambda code, name, space=font.getBestCmap()[32]:
                                                         space if code == ord("A") else name)),
        "unreadable_glyph.ttf": unreadable_glyph(truetype),
        "huge.ttf": with_font(lambda font: setattr(font["head"], "unitsPerEm", 16)),
        "flat.ttf": with_font(flatten),
        "broken_cmap.ttf": broken_cmap(truetype),
        "cut.ttf": truetype[:len(truetype) * 3 // 4],
    }
    return fonts


def main():
    logging.getLogger("fontTools.subset").setLevel(logging.ERROR)  # tables it drops, such as FontForge's
    if len(sys.argv) != 2:
        sys.exit("usage: make_test_fonts.py FOLDER")
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    for name, data in made_fonts().items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)
    for name, source in DEBIAN.items():
        if not os.path.exists(source):
            print("make_test_fonts: %s is not installed; %s left out" % (source, name))
            continue
        target = os.path.join(folder, name)
        if source.endswith(".gz"):
            with gzip.open(source) as f, open(target, "wb") as out:
                shutil.copyfileobj(f, out)
        elif name.endswith(".ttf") or name.endswith(".otf"):
            with open(target, "wb") as out:
                out.write(saved(cut_down(source)))
        else:
            shutil.copyfile(source, target)


if __name__ == "__main__":
    main()
