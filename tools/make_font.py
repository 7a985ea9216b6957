#!/usr/bin/python3
"""Makes data/ATX_A.ttf, the game's one font, and its licence file beside it.

The screens are laid out for a monospaced font whose 12-point characters are 7
pixels wide: captions leave runs of blanks for the values printed over them and
line labels up by their colons. The font is Liberation Mono from Debian's
fonts-liberation, renamed, since "Liberation" is its maker's trademark, with its
vertical metrics fitted to the screens:
- the ascent is raised to 1706 of 2048 units (Liberation Mono has 1705), so a
  12-point baseline lies 10 pixels below the top of the line: the status page's
  scale texts at y 235 then end inside the page, the overlays hold their 34 lines
  and the message strip six whole ones. No character of codes 33..126 reaches
  above it.
- the descent is cut to 470 units (from 615), leaving the deepest characters,
  the bar and the brackets, whole at every size the game uses.

It needs Debian's python3-fonttools: /usr/bin/python3 tools/make_font.py
"""
import os
import shutil
import sys

from fontTools.ttLib import TTFont

SOURCE = "/usr/share/fonts/truetype/liberation/LiberationMono-Regular.ttf"
LICENCE = "/usr/share/doc/fonts-liberation/copyright"
PACKAGE = "fonts-liberation"
ASCENT = 1706
DESCENT = 470
FAMILY = "ATX A"


def adjust(font):
    glyphs = font["glyf"]
    cmap = font.getBestCmap()
    drawn = [glyphs[cmap[code]] for code in range(33, 127) if glyphs[cmap[code]].numberOfContours]
    tallest = max(glyph.yMax for glyph in drawn)
    deepest = min(glyph.yMin for glyph in drawn)
    if tallest > ASCENT or -deepest > DESCENT:
        sys.exit(f"make_font: the characters reach from {deepest} to {tallest} units, "
                 f"outside -{DESCENT}..{ASCENT}")
    font["hhea"].ascent = ASCENT
    font["hhea"].descent = -DESCENT
    font["OS/2"].sTypoAscender = ASCENT
    font["OS/2"].sTypoDescender = -DESCENT
    font["OS/2"].usWinAscent = ASCENT
    font["OS/2"].usWinDescent = DESCENT

    # The renamed family keeps the game's font apart from the installed one it came from.
    for record in font["name"].names:
        if record.nameID in (1, 4, 16, 18):
            record.string = FAMILY
        elif record.nameID == 3:
            record.string = f"{FAMILY}: derived from Liberation Mono"
        elif record.nameID == 6:
            record.string = FAMILY.replace(" ", "")


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    # The source's own date is kept, so that the same source always gives the same file.
    font = TTFont(SOURCE, recalcTimestamp=False)
    adjust(font)
    font.save(os.path.join(root, "data", "ATX_A.ttf"))
    with open(os.path.join(root, "data", "ATX_A.ttf.LICENSE"), "w") as out:
        out.write(f"ATX_A.ttf is Liberation Mono ({SOURCE}, Debian package {PACKAGE}),\n"
                  f"renamed \"{FAMILY}\", with its ascent set to {ASCENT} and its descent to {DESCENT} units\n"
                  f"by tools/make_font.py. The font's licence follows.\n\n")
        with open(LICENCE) as licence:
            shutil.copyfileobj(licence, out)


if __name__ == "__main__":
    main()
