#!/usr/bin/env python3
"""Writes the seed corpus of the fuzz targets into fuzzing/corpus/<target>/: a few
small valid files cut from data/ and hand-made edge cases. Deterministic; run it
again after changing a case."""
import os
import shutil
import struct

SOURCE_DIR = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DATA = os.path.join(SOURCE_DIR, "data")
CORPUS = os.path.join(SOURCE_DIR, "fuzzing", "corpus")

HUGE = "99999999999999999999999"
LONG_TEXT = "x" * 5000


def data_lines(relative):
    with open(os.path.join(DATA, relative), encoding="utf-8") as f:
        return f.read().splitlines()


def lines(*items):
    return ("\n".join(str(i) for i in items) + "\n").encode()


def planet(lane, gravity="1.00", seed=42, density=60, hydro="Water"):
    return [lane, 5, 24, gravity, -30, 40, 80, density, "Nitrogen", "Oxygen", "Argon", hydro,
            "Iron", "Silicon", "Copper", "Light Rain", seed]


def system(x, y, star="G", eco="Lanes 2-5", planets=()):
    out = [x, y, star, eco, len(planets)]
    for p in planets:
        out += p
    return out


def starmap_cases():
    body = [l for l in data_lines("Starmap.txt") if not l.startswith("#")]
    # The first systems of the shipped galaxy, cut at a record boundary.
    first, pos = [], 0
    for _ in range(3):
        count = int(body[pos + 4])
        size = 5 + 17 * count
        first += body[pos:pos + size]
        pos += size
    yield "shipped_first_systems", lines(*first)
    yield "no_planets_and_empty_count", lines(*system(120, 340, planets=()), 5, 6, "M", "", "")
    commented = system(10, 20, planets=[planet(7), planet(3)])
    commented.insert(9, "# a comment inside a planet block")
    commented.insert(0, "")
    yield "comments_empty_lines_lanes_out_of_order", lines("# only a comment", *commented[1:])
    yield "duplicate_cell", lines(*system(5, 5, "K"), *system(5, 5, "Red Giant", planets=[planet(0)]))
    yield "cell_outside", lines(*system(500, 3, planets=[planet(1)]), *system(-1, 499), *system(2, 2))
    yield "lane_outside", lines(*system(7, 8, planets=[planet(12), planet(-1), planet(9)]))
    yield "planet_count_11", lines(*system(9, 9, planets=[planet(i % 10) for i in range(11)]), *system(1, 1))
    yield "planet_count_negative", lines(9, 9, "G", "eco", -3, *system(4, 4))
    yield "huge_numbers", lines(*system(HUGE, "-" + HUGE), *system(3, 3, planets=[
        [HUGE, HUGE, "-" + HUGE, "1e39", HUGE, "-" + HUGE, HUGE, HUGE, "a", "b", "c", "Lava", "d", "e", "f", "g",
         "-" + HUGE]]))
    yield "odd_fractions", lines(*system(6, 6, planets=[planet(0, gravity="nan"), planet(1, gravity="-inf"),
                                                        planet(2, gravity="0x1p9")]))
    yield "long_lines", lines(*system(11, 12, LONG_TEXT, LONG_TEXT, planets=[planet(4, hydro=LONG_TEXT)]))
    yield "cut_short", lines(*system(13, 14, planets=[planet(2)])[:12])
    yield "crlf", lines(*system(15, 16, planets=[planet(5)])).replace(b"\n", b"\r\n")


def starmap_records_cases():
    """Whole files for the record mutator: the reader's own cases, and files
    whose every record fits or that fail at one line or at their end."""
    yield from starmap_cases()
    record = system(120, 340, planets=[planet(3), planet(7)])
    yield "two_systems_blank_lines_at_the_end", lines(*record, *system(5, 6, "K")) + b"\n \n\t\n"
    yield "carriage_returns_only", lines(*record, *system(5, 6, "K")).replace(b"\n", b"\r")
    yield "ecosphere_lost", lines(*[v for i, v in enumerate(record) if i != 3], *system(5, 6, "K"))
    yield "a_line_added", lines(*record[:9], "extra", *record[9:], *system(5, 6, "K"))
    yield "ten_planets", lines(*system(499, 0, "Black Hole", planets=[planet(lane) for lane in range(10)]))


def planet_colour_cases():
    shipped = data_lines("PlanetColor.txt")
    first_bank = shipped[:shipped.index("# Helium")]
    yield "shipped_first_bank", lines(*first_bank)
    grey = ["0, 0, 0, 0", ". + + +", "255, 1, 1, 1"]
    yield "grey_ramp", lines(*grey)
    yield "mixed_and_letter_signs", lines("0, 200, 0, 0", ". - + +", "9, 10, 0, 0", "10 5 5 5", ".,a,b,c", "20 1 1 1")
    yield "bank_change_mid_ramp", lines("0 0 0 0", ". + + +", "200 1 1 1", "0 9 9 9", ". + + +", "255 0 0 0")
    yield "more_than_eight_banks", lines(*(grey * 9))
    yield "outside_the_banks", lines("300, 1, 2, 3", "-1 1 2 3", "0 1 2", ". + +", "5 1 1 1", ". + + +",
                                     "999 1 1 1", "", "3 4 5 6 7", ". + + +", "0 1 1 1")
    yield "huge_numbers", lines("0 %s -%s %s" % (HUGE, HUGE, HUGE), ". + - +", "255 %s %s %s" % (HUGE, HUGE, HUGE))
    yield "long_line", lines("0 0 0 0 " + "7 " * 2500, ". " + "+" * 5000)


# The ships the saved-game target writes: Probe 3 hard points, Bare 0, Full 10, Greedy 50 (used as 10).
def save(ship="Probe", weapons=("Laser", "Laser", "Laser"), name="Wayfarer", gx=250, gy=250, sx=0, sy=0, lane=0, mode=0,
         engine="Drive", shield="Screen", power="Core", ship_hold="2.5 0 1.25", rover_hold="0 0.5"):
    return [ship, name, gx, gy, sx, sy, lane, mode, engine, shield, power, *weapons, ship_hold, rover_hold]


def saved_game_cases():
    shipped = data_lines("NewGame.sav")
    yield "shipped_as_probe", lines(*["Probe" if l == "Explorer" else l for l in shipped])
    yield "no_hard_points", lines(*save("Bare", weapons=()))
    yield "ten_hard_points", lines(*save("Full", weapons=["Laser"] * 10))
    yield "fifty_hard_points", lines(*save("Greedy", weapons=["Laser"] * 12))
    commented = save()
    for i in range(len(commented), 0, -1):
        commented.insert(i, "# field %d" % i)
    yield "comments_between_fields", lines(*commented)
    yield "empty_fields", lines("Probe", *[""] * 16)
    yield "unsafe_ship", lines(*save("../../etc/passwd"))
    yield "unsafe_engine", lines(*save(engine="../Weapons/Laser"))
    yield "unsafe_weapon", lines(*save(weapons=("Laser", "/etc/passwd", "C:x")))
    yield "cell_outside", lines(*save(gx=500, gy=-1))
    yield "huge_numbers", lines(*save(gx=HUGE, gy=HUGE, sx=HUGE, sy="-" + HUGE, lane=HUGE, mode="-" + HUGE))
    yield "lane_12_mode_7", lines(*save(lane=12, mode=7))
    yield "holds_overfull", lines(*save(ship_hold=" ".join(["1e40"] * 30), rover_hold="nan, inf,-inf ,,, 3"))
    yield "long_lines", lines(*save(name=LONG_TEXT, ship_hold="1," * 2500, rover_hold=LONG_TEXT))
    yield "cut_short", lines(*save()[:5])
    yield "empty", b""
    yield "comments_only", lines("# one", "# two")
    yield "ship_line_only", lines("Probe")
    yield "up_to_the_mode", lines(*save()[:8])
    yield "carriage_returns_only", "\r".join(str(v) for v in save()).encode() + b"\r"
    yield "byte_order_mark", b"\xef\xbb\xbf" + lines(*save())


# The systems the start-up target places: the corners, (250, 250) and (251, 250),
# with planets on lanes 0, 4 and 9.
def start_up_save_cases():
    yield from saved_game_cases()
    for name, cell, lane, mode in [("corner_orbit", (0, 0), 9, 2), ("far_corner_surface", (499, 499), 4, 3),
                                   ("middle_system", (250, 250), 0, 1), ("empty_lane", (251, 250), 5, 2),
                                   ("no_system_orbit", (3, 3), 0, 2), ("lane_minus_one", (0, 499), -1, 3)]:
        yield name, lines(*save(gx=cell[0], gy=cell[1], lane=lane, mode=mode))


def ship_file(hard_points=3, holds=4, points=None, description="A probe."):
    mounts = points if points is not None else ["%d,%d" % (i, i) for i in range(max(0, min(hard_points, 10)))]
    return ["Probe", "Scout", 100, holds, hard_points, "210,430 290,430", "250,168", "250,300", *mounts, description]


def ship_file_cases():
    yield "shipped_explorer", lines(*data_lines("Ships/Explorer.txt"))
    yield "no_hard_points", lines(*ship_file(0))
    yield "ten_hard_points", lines(*ship_file(10))
    yield "fifty_hard_points", lines(*ship_file(50))
    yield "negative_hard_points", lines(*ship_file(-3))
    yield "odd_and_empty_point_lists", lines(*ship_file(2, points=["1,2,3", ""]))
    yield "huge_numbers", lines(*ship_file(HUGE, HUGE, points=["%s,-%s" % (HUGE, HUGE)] * 10))
    yield "cargo_holds_20", lines(*ship_file(holds=20))
    yield "long_lines", lines(*ship_file(1, points=[",".join(["1"] * 2500)], description=LONG_TEXT))
    yield "unsafe_class", lines("../x", *ship_file()[1:])
    yield "cut_short", lines(*ship_file()[:6])


def component_cases():
    for folder, name in [("Engines", "Helix Drive"), ("Shields", "Aurora Screen"), ("PowerPlants", "Ember Core"),
                         ("Weapons", "Mining Laser")]:
        yield "shipped_" + folder.lower(), lines(*data_lines("%s/%s.txt" % (folder, name)))
    yield "empty", b""
    yield "comments_only", lines("# one", "# two")
    yield "huge_numbers", lines(HUGE, "-" + HUGE, HUGE)
    yield "long_lines", lines(LONG_TEXT, LONG_TEXT, LONG_TEXT)
    yield "no_final_newline", b"7\nNo line end"


def bmp(width, height, bits=24, pixels=None, info=40, compression=0, palette=b""):
    """A BMP file: headers, palette, then the pixels (zeros unless given)."""
    row = (width * bits + 31) // 32 * 4
    data = pixels if pixels is not None else bytes(row * abs(height))
    offset = 14 + info + len(palette)
    if info == 12:
        header = struct.pack("<IHHHH", 12, width, height & 0xFFFF, 1, bits)
    else:
        header = struct.pack("<IiiHHIIiiII", info, width, height, 1, bits, compression, len(data), 2835, 2835,
                             len(palette) // 4, 0) + bytes(info - 40)
    return b"BM" + struct.pack("<IHHI", offset + len(data), 0, 0, offset) + header + palette + data


def picture_cases():
    grey = bytes(b for i in range(256) for b in (i, i, i, 0))
    yield "rgb_4x3", bmp(4, 3, pixels=bytes(range(48)))
    yield "top_down", bmp(5, -2)
    yield "palette_8_bit", bmp(6, 6, bits=8, palette=grey, pixels=bytes(range(36)))
    yield "one_bit", bmp(9, 2, bits=1, palette=b"\0\0\0\0\xff\xff\xff\0")
    yield "rgb_32_bit", bmp(3, 3, bits=32, pixels=bytes(range(36)))
    yield "core_header", bmp(4, 4, info=12)
    yield "rle8", bmp(8, 2, bits=8, compression=1, palette=grey, pixels=bytes([8, 7, 0, 0, 4, 3, 0, 0, 0, 1]))
    yield "at_the_bound", bmp(48, 48)
    yield "over_the_bound", bmp(49, 1)
    yield "header_claims_40000", bmp(40000, 40000, pixels=b"")
    yield "cut_short", bmp(4, 4)[:30]


def image(width, height, rows):
    return struct.pack("<HB", width - 1, height - 1) + bytes(rows)


def scan_glyphs_cases():
    # Separator 1 at x = 0 and between glyphs of widths 2, 3 and 1; transparent 0 below.
    row0 = [1, 5, 5, 1, 6, 6, 6, 1, 7, 1]
    yield "three_glyphs", image(10, 4, row0 + [0] * 30)
    yield "more_runs_than_codes", image(600, 2, [1, 2] * 300 + [0] * 600)
    yield "only_separators", image(16, 3, [9] * 48)
    yield "one_pixel", image(1, 1, [4])
    yield "glyph_to_the_last_column", image(8, 2, [3, 3, 4, 4, 4, 4, 4, 4] + [0] * 8)


def font_cases():
    with open(os.path.join(DATA, "ATX_A.ttf"), "rb") as f:
        font = f.read()
    yield "shipped", font
    yield "cut_inside_the_glyph_table", font[:99000]  # the glyph table ends at byte 99,566
    yield "table_directory_only", font[:12 + 16 * int.from_bytes(font[4:6], "big")]
    yield "header_only", font[:12]
    yield "empty", b""


TARGETS = {
    "starmap_fuzz": starmap_cases,
    "starmap_records_fuzz": starmap_records_cases,
    "planet_colour_fuzz": planet_colour_cases,
    "saved_game_fuzz": saved_game_cases,
    "ship_file_fuzz": ship_file_cases,
    "component_fuzz": component_cases,
    "scan_glyphs_fuzz": scan_glyphs_cases,
    "start_up_save_fuzz": start_up_save_cases,
    "picture_fuzz": picture_cases,
    "font_fuzz": font_cases,
}


def main():
    for target, cases in TARGETS.items():
        folder = os.path.join(CORPUS, target)
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        for name, content in cases():
            with open(os.path.join(folder, name), "wb") as f:
                f.write(content)


if __name__ == "__main__":
    main()
