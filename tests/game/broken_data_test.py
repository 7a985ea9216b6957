"""The real game, headless, on broken copies of its data folder: missing files,
values outside the model, lines lost, added or shifted, 5,000-character lines,
random bytes, unsafe names, short saves, endless and oversized files, huge
pictures, folders, FIFOs and devices in place of files, byte-order marks and
other encodings.
In every case the game either plays (it still runs after a few seconds of
frames and then quits cleanly on SIGTERM, which SDL turns into the window's
close request) or exits by itself with status 1 and one line on standard error
that names the problem: for a line that does not fit its format, the file, the
line's number, what was expected there and what was found, quoted safely.
Never a signal, a sanitizer report, a hang, a raw control byte on the terminal,
or a galaxy played cut short."""
import collections
import concurrent.futures
import os
import random
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import SOURCE_DIR, Game  # noqa: E402

BINARY = os.environ["DEEPSURVEY_BINARY"]
# Where the tests build and write what they make (never the source tree).
BUILD_DIR = os.environ.get("DEEPSURVEY_BUILD_DIR") or os.path.dirname(BINARY)
DATA = os.path.join(SOURCE_DIR, "data")
PLAY_SECONDS = 2.0     # frames the game must survive before it is asked to quit
QUIT_SECONDS = 60.0    # bound on start-up plus quitting, even on a slow machine
# What a case of the hostile table may take from start to exit, all told, as a
# multiple of the same run of the shipped data, which plays as long and runs beside it.
HOSTILE_FACTOR = 5
CRASH_SIGNS = ("AddressSanitizer", "LeakSanitizer", "UndefinedBehaviorSanitizer", "runtime error",
               "Fatal signal", "Parachute")
HUGE = "99999999999999999999999"
LONG_LINE = "z" * 5000
SEED = 9


def data_lines(text):
    return [line for line in text.splitlines() if not line.startswith("#")]


def read_data(relative):
    with open(os.path.join(DATA, relative), encoding="utf-8") as f:
        return f.read()


def line_number(relative, index):
    """The number, as an editor counts, of data line `index` (from 0) of a shipped file."""
    data = -1
    for number, line in enumerate(read_data(relative).splitlines(), 1):
        if not line.startswith("#"):
            data += 1
            if data == index:
                return number
    raise IndexError(index)


# Where the shipped game starts and what it flies, read from the data itself.
SAVE = data_lines(read_data("NewGame.sav"))
MAP_LINES = len(read_data("Starmap.txt").splitlines())  # a record added at the end starts on the line after
SHIP = SAVE[0]
START_CELL = (int(SAVE[2]), int(SAVE[3]))
HARD_POINTS = int(data_lines(read_data("Ships/%s.txt" % SHIP))[4])
COMPONENTS = ["Engines/%s.txt" % SAVE[8], "Shields/%s.txt" % SAVE[9], "PowerPlants/%s.txt" % SAVE[10]] + [
    "Weapons/%s.txt" % name for name in SAVE[11:11 + HARD_POINTS]]
SHIP_FILE = "Ships/%s.txt" % SHIP
TEXT_FILES = ["Starmap.txt", "PlanetColor.txt", "NewGame.sav", SHIP_FILE] + COMPONENTS
PICTURES = sorted(os.path.relpath(os.path.join(root, name), DATA)
                  for root, _, names in os.walk(DATA) for name in names if name.endswith(".bmp"))

Plays = collections.namedtuple("Plays", "")
Refuses = collections.namedtuple("Refuses", "words")  # status 1; standard error names each word
PLAYS = Plays()


def refuses(*words):
    return Refuses(words)


# `command`, when given, makes the command line from the binary (a limit put on it).
Case = collections.namedtuple("Case", "name change expect command", defaults=(None,))


class Folder:
    """A copy of data/ made of links, so a case only writes what it breaks."""

    def __init__(self, path):
        self.path = path
        for root, dirs, names in os.walk(DATA):
            target = os.path.join(path, os.path.relpath(root, DATA))
            os.makedirs(target, exist_ok=True)
            for name in names:
                os.symlink(os.path.join(root, name), os.path.join(target, name))

    def remove(self, relative):
        os.unlink(os.path.join(self.path, relative))

    def make_way(self, relative):
        path = os.path.join(self.path, relative)
        if os.path.lexists(path):
            os.unlink(path)
        return path

    def write(self, relative, content):
        path = os.path.join(self.path, relative)
        if os.path.lexists(path):
            os.unlink(path)
        with open(path, "wb") as f:
            f.write(content if isinstance(content, bytes) else content.encode())


# ---- changes ----

def remove(relative):
    return lambda folder: folder.remove(relative)


def replace(relative, content):
    return lambda folder: folder.write(relative, content)


def link_to(relative, target):
    """Puts a link to another file (a device such as /dev/zero) in place of a data file."""
    return lambda folder: os.symlink(target, folder.make_way(relative))


def fifo(relative):
    return lambda folder: os.mkfifo(folder.make_way(relative))


def folder_in_place(relative):
    return lambda folder: os.mkdir(folder.make_way(relative))


def sparse(relative, size, head=b""):
    """A file of `size` bytes that takes no disk: `head`, then a hole."""
    def change(folder):
        with open(folder.make_way(relative), "wb") as f:
            f.write(head)
            f.truncate(size)
    return change


def cut(relative, size):
    """The shipped file cut after `size` bytes."""
    def change(folder):
        with open(os.path.join(DATA, relative), "rb") as f:
            head = f.read(size)
        folder.write(relative, head)
    return change


def utf16(relative, order, mark):
    """The shipped text file saved as UTF-16 by an editor, with or without its byte-order mark."""
    encoding = "utf-16-le" if order == "little" else "utf-16-be"
    bom = {"little": b"\xff\xfe", "big": b"\xfe\xff"}[order] if mark else b""
    return lambda folder: folder.write(relative, bom + read_data(relative).encode(encoding))


def utf32(relative, order, mark):
    """The shipped text file saved as UTF-32, with or without its byte-order mark."""
    encoding = "utf-32-le" if order == "little" else "utf-32-be"
    bom = {"little": b"\xff\xfe\0\0", "big": b"\0\0\xfe\xff"}[order] if mark else b""
    return lambda folder: folder.write(relative, bom + read_data(relative).encode(encoding))


def with_mark(relative):
    """The shipped file behind a UTF-8 byte-order mark, as Windows editors write it."""
    return lambda folder: folder.write(relative, b"\xef\xbb\xbf" + read_data(relative).encode())


def bmp_header(width, height, bits=24):
    row = (width * bits // 8 + 3) & ~3
    return b"BM" + struct.pack("<IHHI", (54 + row * height) & 0xFFFFFFFF, 0, 0, 54) + struct.pack(
        "<IiiHHIIiiII", 40, width, height, 1, bits, 0, (row * height) & 0xFFFFFFFF, 2835, 2835, 0, 0)


def bmp_size(width, height, bits=24):
    return 54 + ((width * bits // 8 + 3) & ~3) * height


def picture(relative, width, height):
    """A picture of that size, its pixels a hole of zeros (black)."""
    return sparse(relative, bmp_size(width, height), bmp_header(width, height))


def duplicate_records(count):
    """The shipped star map followed by `count` records that each replace the
    last and are named with a debug line: duplicates of one cell."""
    records = []
    for i in range(count):
        records += [10, 10 + i % 2, "G", "Dup", 0]
    return lambda folder: folder.write("Starmap.txt", read_data("Starmap.txt") + lines(*records))


def edit_raw(relative, edit):
    """The shipped file's bytes changed by `edit`."""
    def change(folder):
        with open(os.path.join(DATA, relative), "rb") as f:
            folder.write(relative, edit(f.read()))
    return change


def map_line(offset):
    """The line number of line `offset` (from 1) of a record added at the end of the star map."""
    return MAP_LINES + offset


def cannot_start(text):
    """The one line of standard error that refuses the game."""
    return refuses("Deep Survey cannot start: " + text + "\n")


def random_bytes(relative, size=4096):
    return replace(relative, random.Random("%d %s" % (SEED, relative)).randbytes(size))


def lines(*items):
    return "\n".join(str(i) for i in items) + "\n"


def edit_lines(relative, index, value):
    """Sets data line `index` (comments not counted) of a shipped file."""
    def change(folder):
        kept = data_lines(read_data(relative))
        kept[index] = str(value)
        folder.write(relative, lines(*kept))
    return change


def save(**fields):
    """The shipped saved game with some of its fields changed."""
    order = ["ship", "name", "gx", "gy", "sx", "sy", "lane", "mode", "engine", "shield", "power"]
    values = dict(zip(order, SAVE))
    values.update(fields)
    weapons = fields.get("weapons", SAVE[11:11 + HARD_POINTS])
    holds = [fields.get("ship_hold", SAVE[11 + HARD_POINTS]), fields.get("rover_hold", SAVE[12 + HARD_POINTS])]
    return replace("NewGame.sav", lines(*[values[k] for k in order], *weapons, *holds))


def planet(lane, **values):
    fields = dict(lane=lane, mantissa=5, exponent=24, gravity="1.00", low=-30, high=40, bio=80, density=60,
                  gases=("Nitrogen", "Oxygen", "Argon"), hydrosphere="Water", minerals=("Iron", "Silicon", "Copper"),
                  weather="Light Rain", seed=1234567)
    fields.update(values)
    return [fields["lane"], fields["mantissa"], fields["exponent"], fields["gravity"], fields["low"], fields["high"],
            fields["bio"], fields["density"], *fields["gases"], fields["hydrosphere"], *fields["minerals"],
            fields["weather"], fields["seed"]]


def system_record(x, y, planets, count=None, star="G"):
    record = [x, y, star, "Test", len(planets) if count is None else count]
    for p in planets:
        record += p
    return record


def start_in(mode, lane=0, *records, **save_fields):
    """Systems added to the end of the star map (so they win over any earlier
    record of their cell), and the saved game starting in `mode` at the start cell."""
    def change(folder):
        folder.write("Starmap.txt", read_data("Starmap.txt") + lines(*[v for r in records for v in r]))
        save(mode=mode, lane=lane, **save_fields)(folder)
    return change


def at_start(planets, **kwargs):
    return system_record(START_CELL[0], START_CELL[1], planets, **kwargs)


def both(*changes):
    def change(folder):
        for c in changes:
            c(folder)
    return change


# ---- the tables ----

REQUIRED = {"Starmap.txt": refuses("Starmap.txt"), "NewGame.sav": refuses("NewGame.sav"),
            "ATX_A.ttf": refuses("ATX_A.ttf"), SHIP_FILE: refuses(os.path.basename(SHIP_FILE))}

MISSING_FILES = [Case("no " + f, remove(f), REQUIRED.get(f, PLAYS))
                 for f in ["Starmap.txt", "PlanetColor.txt", "NewGame.sav", "ATX_A.ttf", SHIP_FILE] + COMPONENTS
                 + PICTURES]

OUT_OF_RANGE = [
    Case("system in column 500", start_in(1, 0, system_record(500, START_CELL[1], [planet(0)])), cannot_start(
        'Starmap.txt line %d: expected the system\'s column (0-499), found "500"' % map_line(1))),
    Case("system in row -1", start_in(1, 0, system_record(START_CELL[0], -1, [])), cannot_start(
        'Starmap.txt line %d: expected the system\'s row (0-499), found "-1"' % map_line(2))),
    Case("system at huge cell", start_in(1, 0, system_record(HUGE, "-" + HUGE, [planet(1)])), cannot_start(
        'Starmap.txt line %d: expected the system\'s column (0-499), found "%s"' % (map_line(1), HUGE))),
    Case("planet on lane 12, orbiting it", start_in(2, 0, at_start([planet(12), planet(3)])), cannot_start(
        'Starmap.txt line %d: expected the planet\'s lane (0-9), found "12"' % map_line(6))),
    Case("planet on lane -1, on its surface", start_in(3, 3, at_start([planet(-1), planet(3)])), cannot_start(
        'Starmap.txt line %d: expected the planet\'s lane (0-9), found "-1"' % map_line(6))),
    Case("planet count 11", start_in(1, 0, at_start([planet(i % 10) for i in range(11)])), cannot_start(
        'Starmap.txt line %d: expected the system\'s planet count (0-10), found "11"' % map_line(5))),
    Case("planet count -3", start_in(2, 0, at_start([], count=-3), system_record(1, 1, [])), cannot_start(
        'Starmap.txt line %d: expected the system\'s planet count (0-10), found "-3"' % map_line(5))),
    Case("huge planet values, in orbit", start_in(2, 4, at_start([planet(
        4, mantissa=HUGE, exponent="-" + HUGE, gravity="1e39", low=HUGE, high="-" + HUGE, bio=HUGE, density=HUGE,
        seed="-" + HUGE)])), PLAYS),
    Case("huge planet values, on the surface", start_in(3, 4, at_start([planet(
        4, mantissa="-" + HUGE, exponent=HUGE, gravity="-1e39", low="-" + HUGE, density="-" + HUGE,
        seed=HUGE)])), PLAYS),
    Case("gravity nan in the system", start_in(1, 0, at_start(
        [planet(0, gravity="nan"), planet(1, gravity="inf"), planet(2, gravity="-inf")])), cannot_start(
        'Starmap.txt line %d: expected the planet\'s gravity (a number), found "nan"' % map_line(9))),
    Case("gravity 1e39 and -1e39 in the system", start_in(1, 0, at_start(
        [planet(0, gravity="1e39"), planet(1, gravity="-1e39")])), PLAYS),
    Case("mineral density 10000 in orbit", start_in(2, 5, at_start([planet(5, density=10000)])), PLAYS),
    Case("unknown class and hydrosphere in orbit", start_in(2, 0, at_start(
        [planet(0, hydrosphere="Plasma", minerals=("Unobtainium", "", "Iron"))], star="Red Giant")), PLAYS),
    Case("saved galaxy cell 500", save(gx=500), cannot_start(
        'NewGame.sav line 3: expected the ship\'s galaxy cell x (0-499), found "500"')),
    Case("saved galaxy cell -1", save(gy=-1), cannot_start(
        'NewGame.sav line 4: expected the ship\'s galaxy cell y (0-499), found "-1"')),
    Case("saved galaxy cell huge", save(gx=HUGE), cannot_start(
        'NewGame.sav line 3: expected the ship\'s galaxy cell x (0-499), found "%s"' % HUGE)),
    Case("saved system cell huge, in the system", start_in(1, 0, at_start([planet(0)]), sx=HUGE, sy="-" + HUGE),
         PLAYS),
    Case("saved lane 12 in orbit", start_in(2, 12, at_start([planet(0)])), cannot_start(
        'NewGame.sav line 7: expected the orbital lane (0-9), found "12"')),
    Case("saved lane 9 with no planet there, in orbit", start_in(2, 9, at_start([planet(0)])), PLAYS),
    Case("saved flight mode 7", save(mode=7), cannot_start('NewGame.sav line 8: expected the flight mode (0-3), found "7"')),
    Case("saved flight mode -1", save(mode=-1), cannot_start(
        'NewGame.sav line 8: expected the flight mode (0-3), found "-1"')),
    Case("saved flight mode huge", save(mode=HUGE), cannot_start(
        'NewGame.sav line 8: expected the flight mode (0-3), found "%s"' % HUGE)),
    Case("hold lines of 30 huge amounts and of empty ones",
         save(ship_hold=" ".join(["1e40"] * 30), rover_hold="-1e40 ,, 3"), PLAYS),
    Case("nan and inf in the rover's hold", save(rover_hold="nan, inf,-inf,-1e40 ,, 3"), cannot_start(
        'NewGame.sav line %d: expected the rover\'s hold (up to 22 amounts), found "nan, inf,-inf,-1e40 ,, 3"'
        % (13 + HARD_POINTS))),
    Case("hard points 50", edit_lines(SHIP_FILE, 4, 50), cannot_start(
        './Ships/%s.txt line 5: expected the number of hard points (0-10), found "50"' % SHIP)),
    Case("hard points -3", edit_lines(SHIP_FILE, 4, -3), cannot_start(
        './Ships/%s.txt line 5: expected the number of hard points (0-10), found "-3"' % SHIP)),
    # The saved game's first weapon line is then read as the ship's hold.
    Case("hard points 0", edit_lines(SHIP_FILE, 4, 0), cannot_start(
        'NewGame.sav line %d: expected the ship\'s hold (up to 22 amounts), found "%s"'
        % (line_number("NewGame.sav", 11), SAVE[11]))),
    Case("huge cargo holds", edit_lines(SHIP_FILE, 3, HUGE), PLAYS),
    Case("huge hull", edit_lines(SHIP_FILE, 2, "-" + HUGE), PLAYS),
    Case("huge, odd and empty point lists", both(edit_lines(SHIP_FILE, 5, "%s,-%s 7" % (HUGE, HUGE)),
                                                 edit_lines(SHIP_FILE, 6, "")), PLAYS),
] + [Case("huge %s class %s" % (os.path.dirname(f), sign), edit_lines(f, 0, sign + HUGE), PLAYS)
     for f in COMPONENTS[:3] for sign in ("", "-")] + [
    Case("huge %s energy %s" % (os.path.basename(f), sign), edit_lines(f, 1, sign + HUGE), PLAYS)
    for f in COMPONENTS[3:] for sign in ("", "-")]

LONG_LINES = [
    Case("long class and texts in the star map", start_in(2, 0, at_start(
        [planet(0, gases=(LONG_LINE,) * 3, hydrosphere=LONG_LINE, weather=LONG_LINE)], star=LONG_LINE)), PLAYS),
    Case("long number in the star map", start_in(1, 0, system_record(START_CELL[0], "7" * 5000, [])), cannot_start(
        'Starmap.txt line %d: expected the system\'s row (0-499), found "%s"...' % (map_line(2), "7" * 60))),
    Case("long colour line", replace("PlanetColor.txt", "0 0 0 0 " + "1 " * 2500 + "\n" + read_data(
        "PlanetColor.txt")), cannot_start('PlanetColor.txt line 1: expected a colour line (index, red, green, blue, '
                                          'each 0-255), found "0 0 0 0 %s"...' % ("1 " * 26))),
    Case("long ship name", save(name=LONG_LINE), PLAYS),
    Case("long ship file name", save(ship=LONG_LINE), refuses("Ships")),
    Case("long engine name", save(engine=LONG_LINE), PLAYS),
    Case("long hold line", save(ship_hold="1," * 2500), PLAYS),
    Case("long ship class", edit_lines(SHIP_FILE, 0, LONG_LINE), PLAYS),
    Case("long point list", edit_lines(SHIP_FILE, 5, ",".join(["3"] * 2500)), PLAYS),
    Case("long ship description", edit_lines(SHIP_FILE, 8 + HARD_POINTS, LONG_LINE), PLAYS),
] + [Case("long lines in " + f, replace(f, lines(LONG_LINE, LONG_LINE, LONG_LINE)), cannot_start(
    './%s line %d: expected the %s, found "%s"...' % (f, 1 if i < 3 else 2, (
        "engine's class (a number)", "shield's class (a number)", "power plant's class (a number)")[i]
        if i < 3 else "weapon's energy output (a number)", "z" * 60)))
    for i, f in enumerate(COMPONENTS[:4])] + [
    Case("long names and descriptions in " + f, replace(f, lines(LONG_LINE, 7, LONG_LINE)), PLAYS)
    for f in COMPONENTS[3:]]

# Random bytes: what the game makes of them follows from the fixed seed. A text
# file of them holds a line that fits no field (or a zero byte) and is refused at it.
RANDOM_BYTES = [Case("random " + f, random_bytes(f), refuses("Deep Survey cannot start: ", "%s line " % (
    f if f in ("Starmap.txt", "PlanetColor.txt", "NewGame.sav") else "./" + f))) for f in TEXT_FILES] + [
    Case("random " + f, random_bytes(f), PLAYS) for f in PICTURES] + [
    Case("random ATX_A.ttf", random_bytes("ATX_A.ttf"), refuses("ATX_A.ttf"))]

UNSAFE_NAMES = [
    Case("ship ../../etc/passwd", save(ship="../../etc/passwd"), cannot_start(
        'NewGame.sav line 1: expected the ship file name (a plain file name), found "../../etc/passwd"')),
    Case("ship /etc/passwd", save(ship="/etc/passwd"), cannot_start(
        'NewGame.sav line 1: expected the ship file name (a plain file name), found "/etc/passwd"')),
    Case("engine ../../etc/passwd", save(engine="../../etc/passwd"), cannot_start(
        'NewGame.sav line 9: expected the engine\'s name (a plain file name), found "../../etc/passwd"')),
    Case("weapon ../Engines/x", save(weapons=["../%s" % COMPONENTS[0][:-4]] + SAVE[12:11 + HARD_POINTS]),
         cannot_start('NewGame.sav line 12: expected the name of weapon 1 of %d (a plain file name), found "../%s"'
                      % (HARD_POINTS, COMPONENTS[0][:-4]))),
    Case("ship class ../x in the ship file", edit_lines(SHIP_FILE, 0, "../x"), cannot_start(
        './Ships/%s.txt line 1: expected the ship class (a plain file name), found "../x"' % SHIP)),
    # Names are quoted safely where a message shows them: no escape sequence reaches the terminal.
    Case("a saved game of escape sequences", replace("NewGame.sav", "x\033]0;owned\007\033[2J\n"),
         cannot_start("NewGame.sav ends after line 1: the ship's name is missing")),
    Case("an escape sequence for the ship", save(ship="x\033]0;owned\007\033[2J"), cannot_start(
        "the ship file ./Ships/x\\x1b]0;owned\\x07\\x1b[2J.txt cannot be opened: No such file or directory.")),
    Case("an escape sequence in the star map", edit_raw("Starmap.txt", lambda b: b.replace(b"\nG\n", b"\n\x1b[2J\n", 1)),
         PLAYS),
    Case("an escape sequence where a number stands", edit_raw("Starmap.txt", lambda b: b.replace(
        b"\n252\n", b"\n\x1b]0;owned\x07\n", 1)), cannot_start(
        'Starmap.txt line 6: expected the system\'s column (0-499), found "\\x1b]0;owned\\x07"')),
]

def save_cut(count):
    """The shipped saved game cut after `count` data lines."""
    return replace("NewGame.sav", lines(*SAVE[:count]))


SHIP_PICTURE = "Ships/%s.bmp" % SHIP
LARGE_PICTURE = "Ships/%s_large.bmp" % data_lines(read_data(SHIP_FILE))[0]
HOSTILE = [
    # Saves that end before the game knows where it is.
    Case("empty saved game", replace("NewGame.sav", ""), cannot_start("NewGame.sav is empty: the ship file name is missing")),
    Case("saved game of comments", replace("NewGame.sav", "# one\n# two\n"),
         cannot_start("NewGame.sav ends after line 2: the ship file name is missing")),
    Case("saved game of one line, 5", replace("NewGame.sav", "5\n"),
         cannot_start("NewGame.sav ends after line 1: the ship's name is missing")),
    Case("saved game ending at the galaxy row", save_cut(3),
         cannot_start("NewGame.sav ends after line 3: the ship's galaxy cell y is missing")),
    Case("saved game ending before the flight mode", save_cut(7),
         cannot_start("NewGame.sav ends after line 7: the flight mode is missing")),
    Case("saved game up to its flight mode", save_cut(8),
         cannot_start("NewGame.sav ends after line 8: the engine's name is missing")),
    Case("saved game before its rover's hold", save_cut(12 + HARD_POINTS),
         cannot_start("NewGame.sav ends after line %d: the rover's hold is missing" % (12 + HARD_POINTS))),
    Case("saved game with a line lost before its flight mode", replace("NewGame.sav", lines(*(SAVE[:5] + SAVE[6:]))),
         cannot_start('NewGame.sav line 8: expected the flight mode (0-3), found "%s"' % SAVE[8])),
    Case("saved game with carriage returns only", replace("NewGame.sav", "\r".join(SAVE) + "\r"), PLAYS),
    Case("saved game with carriage returns and newlines", replace("NewGame.sav", "\r\n".join(SAVE) + "\r\n"), PLAYS),
    Case("saved game as a folder", folder_in_place("NewGame.sav"), refuses("NewGame.sav", "not a regular file")),
    Case("saved game as a FIFO", fifo("NewGame.sav"), refuses("NewGame.sav", "not a regular file")),
    # A star map damaged by one line: never a galaxy played cut short.
    Case("star map without its first data line", edit_raw("Starmap.txt", lambda b: b"".join(
        l for i, l in enumerate(b.splitlines(True)) if i != 5)), cannot_start(
        'Starmap.txt line 7: expected the system\'s row (0-499), found "G"')),
    Case("star map with a line added after the first system", edit_raw("Starmap.txt", lambda b: b.replace(
        b"\n0\n", b"\n0\nextra\n", 1)), refuses("Deep Survey cannot start: Starmap.txt line ", "expected")),
    Case("star map after a zero byte", edit_raw("Starmap.txt", lambda b: b"\0" + b), refuses(
        'Deep Survey cannot start: Starmap.txt line 1: expected a line of text, found "\\x00# Deep Survey star map')),
    Case("star map whose first planet count is -5", edit_lines("Starmap.txt", 4, -5), cannot_start(
        'Starmap.txt line 5: expected the system\'s planet count (0-10), found "-5"')),
    Case("star map whose first planet count is 2e9", edit_lines("Starmap.txt", 4, 2000000000), cannot_start(
        'Starmap.txt line 5: expected the system\'s planet count (0-10), found "2000000000"')),
    Case("star map cut inside a planet", cut("Starmap.txt", len(read_data("Starmap.txt")) - 12), refuses(
        "Deep Survey cannot start: Starmap.txt ends after line %d: the planet's seed of the system at " % (MAP_LINES - 1))),
    Case("star map with carriage returns only", edit_raw("Starmap.txt", lambda b: b.replace(b"\n", b"\r")), PLAYS),
    Case("star map with carriage returns and newlines", edit_raw("Starmap.txt", lambda b: b.replace(b"\n", b"\r\n")),
         PLAYS),
    Case("star map with blank lines and blanks at the end", edit_raw("Starmap.txt", lambda b: b + b"\n \n\t\n\n"),
         PLAYS),
    Case("star map of one line of 10 MB", replace("Starmap.txt", "x" * (10 << 20)), cannot_start(
        'Starmap.txt line 1: expected the system\'s column (0-499), found "%s"...' % ("x" * 60))),
    Case("star map of only comments", replace("Starmap.txt", "# nothing\n# at all\n"), PLAYS),
    # Loads that never end or take for ever.
    Case("10,000 duplicate records in the star map", duplicate_records(10000), PLAYS),
    Case("star map from /dev/zero", link_to("Starmap.txt", "/dev/zero"), refuses("Starmap.txt", "not a regular file")),
    Case("star map from /dev/urandom", link_to("Starmap.txt", "/dev/urandom"),
         refuses("Starmap.txt", "not a regular file")),
    Case("planet colours from /dev/zero", link_to("PlanetColor.txt", "/dev/zero"), PLAYS),
    Case("planet colours from /dev/urandom", link_to("PlanetColor.txt", "/dev/urandom"), PLAYS),
    Case("star map over its bound", sparse("Starmap.txt", (1 << 30) + 1),
         refuses("Starmap.txt", "larger than 1073741824 bytes")),
    Case("planet colours over their bound", sparse("PlanetColor.txt", (1 << 20) + 1), PLAYS),
    Case("saved game over its bound", sparse("NewGame.sav", (1 << 20) + 1),
         refuses("NewGame.sav", "larger than 1048576 bytes")),
    Case("ship file over its bound", sparse(SHIP_FILE, (1 << 20) + 1), refuses(SHIP_FILE, "larger than")),
    Case("engine file over its bound", sparse(COMPONENTS[0], (1 << 20) + 1), PLAYS),
    # Pictures larger than any screen shows are not drawn.
    Case("ship picture of 4000 x 4000", picture(SHIP_PICTURE, 4000, 4000), PLAYS),
    Case("rover picture of 2000 x 2000", picture("Ships/Rover.bmp", 2000, 2000), PLAYS),
    Case("ship picture claiming 40000 x 40000 in its header", replace(SHIP_PICTURE, bmp_header(40000, 40000)),
         PLAYS),
    Case("ship and rover pictures of 511 x 511", both(picture(SHIP_PICTURE, 511, 511),
                                                      picture("Ships/Rover.bmp", 511, 511)), PLAYS),
    Case("ship and rover pictures of 510 x 510", both(picture(SHIP_PICTURE, 510, 510),
                                                      picture("Ships/Rover.bmp", 510, 510)), PLAYS),
    Case("large ship picture of 4000 x 4000", picture(LARGE_PICTURE, 4000, 4000), PLAYS),
    Case("star picture of 4000 x 4000", picture("Stars/G.bmp", 4000, 4000), PLAYS),
    Case("arrow picture claiming 40000 x 40000", replace("Buttons/Up_norm.bmp", bmp_header(40000, 40000, 8)),
         PLAYS),
    # Not files at all.
    Case("star map as a folder", folder_in_place("Starmap.txt"), refuses("Starmap.txt", "not a regular file")),
    Case("star map as a FIFO", fifo("Starmap.txt"), refuses("Starmap.txt", "not a regular file")),
    Case("ship file as a folder", folder_in_place(SHIP_FILE), refuses(SHIP_FILE, "not a regular file")),
    Case("ship file as a FIFO", fifo(SHIP_FILE), refuses(SHIP_FILE, "not a regular file")),
    Case("font as a folder", folder_in_place("ATX_A.ttf"), refuses("ATX_A.ttf", "not a regular file")),
    Case("planet colours as a FIFO", fifo("PlanetColor.txt"), PLAYS),
    Case("engine file as a folder", folder_in_place(COMPONENTS[0]), PLAYS),
    Case("weapon file as a FIFO", fifo(COMPONENTS[-1]), PLAYS),
    Case("ship picture as a FIFO", fifo(SHIP_PICTURE), PLAYS),
    Case("large ship picture from /dev/zero", link_to(LARGE_PICTURE, "/dev/zero"), PLAYS),
    Case("star picture as a folder", folder_in_place("Stars/G.bmp"), PLAYS),
    # Byte-order marks are skipped.
] + [Case("byte-order mark in " + f, with_mark(f), PLAYS) for f in TEXT_FILES]

# A file under /proc reports a size of 0 and never ends: each reader counts what
# it reads against its file's bound instead.
# Its words are binary: a text reader refuses it at its first line, for its zero bytes.
PROC_FILES = [Case("/proc/self/pagemap as " + f, link_to(f, "/proc/self/pagemap"), refuses(
    "Deep Survey cannot start: %s line 1: expected a line of text, found \"" % (f if "/" not in f else "./" + f)))
    for f in TEXT_FILES] + [
    Case("/proc/self/pagemap as ATX_A.ttf", link_to("ATX_A.ttf", "/proc/self/pagemap"), refuses("ATX_A.ttf", "larger than"))
] + [Case("/proc/self/pagemap as " + f, link_to(f, "/proc/self/pagemap"), PLAYS) for f in [SHIP_PICTURE, "Stars/G.bmp"]] + [
    Case("/proc/self/maps as the star map", link_to("Starmap.txt", "/proc/self/maps"),
         refuses("Deep Survey cannot start: Starmap.txt line ", "expected")),
]

UTF16 = "is UTF-16; save it as UTF-8 or ASCII"
UTF32 = "is UTF-32; save it as UTF-8 or ASCII"
CAUSES = [
    # The shipped font's glyph table ends at byte 99,566.
    Case("font cut inside its glyph table", cut("ATX_A.ttf", 99000), refuses("ATX_A.ttf", "render")),
    Case("saved game in UTF-16, little-endian with a mark", utf16("NewGame.sav", "little", True),
         refuses("NewGame.sav " + UTF16)),
    Case("saved game in UTF-16, big-endian with a mark", utf16("NewGame.sav", "big", True),
         refuses("NewGame.sav " + UTF16)),
    Case("saved game in UTF-16 without a mark", utf16("NewGame.sav", "little", False),
         refuses("NewGame.sav " + UTF16)),
    Case("star map in UTF-16 without a mark", utf16("Starmap.txt", "big", False), refuses("Starmap.txt", UTF16)),
    Case("planet colours in UTF-16", utf16("PlanetColor.txt", "little", True), PLAYS),
    Case("saved game in UTF-32, little-endian with a mark", utf32("NewGame.sav", "little", True),
         cannot_start("the saved game NewGame.sav " + UTF32 + ".")),
    Case("saved game in UTF-32, big-endian with a mark", utf32("NewGame.sav", "big", True),
         cannot_start("the saved game NewGame.sav " + UTF32 + ".")),
    Case("saved game in UTF-32 without a mark", utf32("NewGame.sav", "little", False),
         cannot_start("the saved game NewGame.sav " + UTF32 + ".")),
    Case("star map in UTF-32 without a mark", utf32("Starmap.txt", "big", False), refuses("Starmap.txt", UTF32)),
    Case("saved galaxy cell 2147483648", save(gx="2147483648"), cannot_start(
        'NewGame.sav line 3: expected the ship\'s galaxy cell x (0-499), found "2147483648"')),
    Case("saved galaxy cell -99999999999", save(gy="-99999999999"), cannot_start(
        'NewGame.sav line 4: expected the ship\'s galaxy cell y (0-499), found "-99999999999"')),
    # Four descriptors: which data file finds none left depends on how many the SDL
    # library keeps (classic SDL 1.2 leaves one for the saved game, so the ship file
    # fails; SDL2 under sdl12-compat none, so the font fails). The refusal names one.
    Case("four file descriptors", lambda folder: None,
         refuses("Deep Survey cannot start: ", " cannot be opened: Too many open files"),
         lambda binary: ["prlimit", "--nofile=4", binary]),
    # The address-space limit is for the Release build: a sanitizer reserves terabytes.
    Case("40 MB of address space", lambda folder: None, refuses("Deep Survey ran out of memory while "),
         lambda binary: ["prlimit", "--as=%d" % (40 << 20), release_binary()]),
]

TABLES = {"missing": MISSING_FILES, "out_of_range": OUT_OF_RANGE, "long_lines": LONG_LINES,
          "random_bytes": RANDOM_BYTES, "unsafe_names": UNSAFE_NAMES,
          "hostile": HOSTILE, "proc_files": PROC_FILES, "causes": CAUSES}
SHIPPED = Case("shipped data", lambda folder: None, PLAYS)  # the baseline of the timed tables


# ---- running ----

Outcome = collections.namedtuple("Outcome", "status ended_by_itself hung output errors seconds")


def environment():
    env = dict(os.environ, SDL_VIDEODRIVER="dummy")
    env.setdefault("ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1")
    env.setdefault("UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1")
    return env


def run(case, work):
    folder = Folder(tempfile.mkdtemp(dir=work))
    case.change(folder)
    with tempfile.TemporaryFile(dir=work) as out, tempfile.TemporaryFile(dir=work) as err:
        began = time.time()
        command = case.command(BINARY) if case.command else [BINARY]
        game = subprocess.Popen(command, cwd=folder.path, env=environment(), stdout=out, stderr=err,
                                stdin=subprocess.DEVNULL)
        ended_by_itself, hung = True, False
        # A game meant to refuse is left to do so: SIGTERM while it is still
        # loading would end it at once with status 0.
        refusing = isinstance(case.expect, Refuses)
        try:
            game.wait(timeout=QUIT_SECONDS if refusing else PLAY_SECONDS)
        except subprocess.TimeoutExpired:
            ended_by_itself = False
            game.send_signal(signal.SIGTERM)
            try:
                game.wait(timeout=QUIT_SECONDS)
            except subprocess.TimeoutExpired:
                hung = True
                game.kill()
                game.wait()
        seconds = time.time() - began
        out.seek(0)
        err.seek(0)
        output = out.read().decode(errors="replace")
        errors = err.read().decode(errors="replace")
    shutil.rmtree(folder.path, ignore_errors=True)
    return Outcome(game.returncode, ended_by_itself, hung, output, errors, seconds)


_outcomes = {}


def outcomes():
    """Runs every case of every table once, in parallel."""
    if not _outcomes:
        release_binary()  # built once, before the cases that run it start in parallel
        work = tempfile.mkdtemp(prefix="deepsurvey-broken-")
        try:
            cases = [c for table in TABLES.values() for c in table] + [SHIPPED]
            workers = max(4, min(16, 2 * (os.cpu_count() or 2)))
            with concurrent.futures.ThreadPoolExecutor(workers) as pool:
                for case, outcome in zip(cases, pool.map(lambda c: run(c, work), cases)):
                    _outcomes[case.name] = outcome
        finally:
            shutil.rmtree(work, ignore_errors=True)
    return _outcomes


class BrokenData(unittest.TestCase):
    def check_table(self, table, factor=None):
        shipped = outcomes()[SHIPPED.name].seconds
        for case in TABLES[table]:
            with self.subTest(case.name):
                o = outcomes()[case.name]
                said = "\n--- standard error:\n%s\n--- standard output:\n%s" % (o.errors[-3000:], o.output[-1000:])
                self.assertFalse(o.hung, "no exit %d s after SIGTERM" % QUIT_SECONDS + said)
                for sign in CRASH_SIGNS:
                    self.assertNotIn(sign, o.errors + o.output, said)
                self.assertNotIn("\x1b", o.errors + o.output, "a raw escape byte reached the terminal")
                self.assertGreaterEqual(o.status, 0, "ended by signal %d" % -o.status + said)
                if factor is not None:
                    self.assertLessEqual(o.seconds, factor * shipped,
                                         "took %.1f s, the shipped data %.1f s" % (o.seconds, shipped) + said)
                if isinstance(case.expect, Plays):
                    self.assertFalse(o.ended_by_itself, "ended by itself with status %d" % o.status + said)
                    self.assertEqual(o.status, 0, said)
                    self.assertNotIn("cannot start", o.errors, said)
                else:
                    self.assertEqual(o.status, 1, said)
                    for word in case.expect.words:
                        self.assertIn(word, o.errors, said)

    def test_missing_files(self):
        self.check_table("missing")

    def test_values_outside_the_model(self):
        self.check_table("out_of_range")

    def test_lines_of_5000_characters(self):
        self.check_table("long_lines")

    def test_random_bytes(self):
        self.check_table("random_bytes")

    def test_unsafe_names(self):
        self.check_table("unsafe_names")

    def test_short_saves_endless_files_huge_pictures_and_marks(self):
        self.check_table("hostile", HOSTILE_FACTOR)

    def test_proc_files_that_never_end(self):
        self.check_table("proc_files", HOSTILE_FACTOR)

    def test_refusals_name_the_real_cause(self):
        self.check_table("causes", HOSTILE_FACTOR)


# ---- loading, timed in a real window ----

FRAME = (164, 164, 255)
CONSOLE_EDGE = (76, 300)  # the outer line of the debug console's white frame, shown while loading
# Each limit below is a multiple of a baseline measured in the same run, on the same machine:
RELEASE_FACTOR = 3  # start-up with 10,000 duplicate records, against the shipped map's, in the Release build
# Escape or SIGTERM while loading, against the same quit from the frame loop and one
# frame more (loading reads the events every frame and a half).
QUIT_FACTOR = 5
FRAME_SECONDS = 1 / 30.0  # one frame of the game


def near(colour, want, tolerance=40):
    return all(abs(a - b) <= tolerance for a, b in zip(colour, want))


def framed(shot):
    return all(near(shot.rgb(x, y), FRAME) for x, y in [(0, 100), (300, 0), (799, 100), (600, 599), (510, 400)])


_release = []


def release_binary():
    """The Release build of the game: $DEEPSURVEY_RELEASE_BINARY, or built into release/ of the build folder."""
    if not _release:
        given = os.environ.get("DEEPSURVEY_RELEASE_BINARY")
        if given:
            _release.append(given)
        else:
            folder = os.path.join(BUILD_DIR, "release")
            subprocess.run(["cmake", "-S", SOURCE_DIR, "-B", folder, "-DCMAKE_BUILD_TYPE=Release"], check=True,
                           stdout=subprocess.DEVNULL)
            subprocess.run(["cmake", "--build", folder, "--target", "deepsurvey", "-j", "8"], check=True,
                           stdout=subprocess.DEVNULL)
            _release.append(os.path.join(folder, "deepsurvey"))
    return _release[0]


def seconds_since_start(pid):
    """How long the process has run, from the kernel's own start time."""
    with open("/proc/%d/stat" % pid) as f:
        started = int(f.read().rsplit(")", 1)[1].split()[19]) / os.sysconf("SC_CLK_TCK")
    with open("/proc/uptime") as f:
        return float(f.read().split()[0]) - started


def dense_star_map(folder, systems=100000, planets=5):
    """A valid star map of `systems` systems of `planets` planets each, far
    below the size bound but long to read in a sanitizer build. `folder` is a
    Folder; the link to the shipped map is replaced, never written through."""
    block = "".join("%d\n5\n24\n1.00\n-30\n40\n80\n60\nNitrogen\nOxygen\nArgon\nWater\nIron\nSilicon\n"
                    "Copper\nLight Rain\n%d\n" % (lane, 1000 + lane) for lane in range(planets))
    with open(folder.make_way("Starmap.txt"), "w") as f:
        for i in range(systems):
            f.write("%d\n%d\nG\nDense\n%d\n%s" % (i // 400, i % 400, planets, block))


class Loading(unittest.TestCase):
    def prepared(self, change):
        work = tempfile.mkdtemp(prefix="deepsurvey-loading-")
        self.addCleanup(shutil.rmtree, work, ignore_errors=True)
        folder = Folder(os.path.join(work, "data"))
        change(folder)
        return folder.path

    def start_up_seconds(self, binary, data):
        """Seconds from the process's start to its first framed screen."""
        with Game(binary, data_dir=data, name="timed") as game:
            shot = game.wait_for(framed, 30, interval=0.02)
            seconds = seconds_since_start(game.process.pid)
            self.assertIsNotNone(shot, "the game never showed its screen: " + game.output())
            game.key("Escape")
            self.assertEqual(game.wait_exit(timeout=10), 0, game.output())
        return seconds

    def test_10000_duplicate_records_load_about_as_fast_as_the_shipped_map_in_the_release_build(self):
        # The same start-up with the shipped map beside it, so that a busy
        # machine's slower fonts and window are not counted as loading.
        shipped = self.start_up_seconds(release_binary(), self.prepared(lambda folder: None))
        bad = self.start_up_seconds(release_binary(), self.prepared(duplicate_records(10000)))
        self.assertLessEqual(bad, RELEASE_FACTOR * shipped,
                             "start-up took %.2f s with the duplicate records, %.2f s without" % (bad, shipped))

    def quit_seconds(self, game, quit):
        """Seconds from `quit` to the game's exit, which must be with status 0."""
        began = time.time()
        quit(game)
        status = game.wait_exit(timeout=30)
        seconds = time.time() - began
        self.assertEqual(status, 0, game.output())
        for sign in CRASH_SIGNS:
            self.assertNotIn(sign, game.output())
        return seconds

    def check_quit_while_loading(self, quit):
        with Game(BINARY, data_dir=self.prepared(lambda folder: None), name="quit-after-loading") as game:
            self.assertIsNotNone(game.wait_for(framed, 30, interval=0.02), "the game never showed its screen")
            after_loading = self.quit_seconds(game, quit)
        data = self.prepared(dense_star_map)
        with Game(BINARY, data_dir=data, name="quit-while-loading") as game:
            loading = game.wait_for(lambda shot: near(shot.rgb(*CONSOLE_EDGE), (255, 255, 255)), 30, interval=0.02)
            self.assertIsNotNone(loading, "the loading console never showed")
            self.assertFalse(framed(game.look()), "loading was over before the test could quit it")
            seconds = self.quit_seconds(game, quit)
            self.assertLessEqual(seconds, QUIT_FACTOR * (after_loading + FRAME_SECONDS),
                                 "quitting took %.2f s while loading, %.2f s after" % (seconds, after_loading))

    def test_escape_while_loading_quits_at_once(self):
        self.check_quit_while_loading(lambda game: game.key("Escape"))

    def test_sigterm_while_loading_quits_at_once(self):
        self.check_quit_while_loading(lambda game: game.process.send_signal(signal.SIGTERM))


def densest_galaxy():
    """The format's densest galaxy, every cell a system of ten planets at the
    shipped line lengths (about 224 MB), made once in the build folder."""
    path = os.path.join(BUILD_DIR, "densest-galaxy", "Starmap.txt")
    planets = "".join("%d\n5\n24\n1.00\n-30\n40\n80\n60\nNitrogen\nOxygen\nArgon\nWater\nIron\nSilicon\n"
                      "Copper\nLight Rain\n%d\n" % (lane, 1234567 + lane) for lane in range(10))
    size = sum(len("%d\n%d\nG\nLanes 2-5\n10\n" % (x, y)) for x in range(500) for y in range(500)) + \
        250000 * len(planets)
    if not os.path.exists(path) or os.path.getsize(path) != size:
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path + ".part", "w") as f:
            for x in range(500):
                f.write("".join("%d\n%d\nG\nLanes 2-5\n10\n%s" % (x, y, planets) for y in range(500)))
        os.replace(path + ".part", path)
    return path


class DensestGalaxy(unittest.TestCase):
    def test_every_cell_holding_ten_planets_plays(self):
        galaxy = densest_galaxy()
        self.assertGreater(os.path.getsize(galaxy), 224 << 20)
        work = tempfile.mkdtemp(prefix="deepsurvey-densest-")
        self.addCleanup(shutil.rmtree, work, ignore_errors=True)
        folder = Folder(os.path.join(work, "data"))
        os.symlink(galaxy, folder.make_way("Starmap.txt"))
        # The Release build: a sanitizer's memory for 2.5 million planets is beyond a test's share.
        with Game(release_binary(), data_dir=folder.path, name="densest") as game:
            shot = game.wait_for(framed, 300, interval=0.2)
            self.assertIsNotNone(shot, "the game never showed its screen: " + game.output())
            game.key("Escape")
            self.assertEqual(game.wait_exit(timeout=30), 0, game.output())


# ---- memory running out ----

SHIM_SOURCE = os.path.join(SOURCE_DIR, "tests", "game", "malloc_failure_shim.c")


def malloc_failure_shim():
    shim = os.path.join(BUILD_DIR, "malloc_failure_shim.so")
    if not os.path.exists(shim) or os.path.getmtime(shim) < os.path.getmtime(SHIM_SOURCE):
        subprocess.run(["cc", "-O2", "-shared", "-fPIC", "-Wall", "-Wextra", "-Werror", "-o", shim, SHIM_SOURCE,
                        "-ldl"], check=True)
    return shim


# Start-up and a few seconds in each place whose frames allocate: interstellar
# flight, orbit (a globe every frame) and the surface (the rover view).
JOURNEYS = [("interstellar flight", lambda folder: None),
            ("in orbit", start_in(2, 0, at_start([planet(0)]))),
            ("on the surface", start_in(3, 0, at_start([planet(0)])))]
SWEEP_POINTS = 24  # evenly spread failure points a journey, besides the first few allocations


def sweep(total):
    """Where allocations start to fail: every one of the first few (SDL's window
    and the fonts), then powers of two, then evenly spread up to `total`."""
    points = set(range(1, 9)) | {1 << k for k in range(4, total.bit_length())}
    points |= {1 + i * total // SWEEP_POINTS for i in range(SWEEP_POINTS)}
    return sorted(p for p in points if p <= total)


class MemoryRunningOut(unittest.TestCase):
    def run_journey(self, folder, shim, **fail):
        env = dict(environment(), LD_PRELOAD=shim, **{k: str(v) for k, v in fail.items()})
        game = subprocess.Popen([release_binary()], cwd=folder, env=env, stdin=subprocess.DEVNULL,
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        ended_by_itself = True
        try:
            errors = game.communicate(timeout=PLAY_SECONDS)[1]
        except subprocess.TimeoutExpired:
            ended_by_itself = False
            game.send_signal(signal.SIGTERM)
            try:
                errors = game.communicate(timeout=QUIT_SECONDS)[1]
            except subprocess.TimeoutExpired:
                game.kill()
                errors = game.communicate()[1] + b"\n(no exit after SIGTERM)"
        return game.returncode, ended_by_itself, errors.decode(errors="replace")

    def test_allocations_failing_anywhere_end_in_play_or_a_message(self):
        shim = malloc_failure_shim()
        work = tempfile.mkdtemp(prefix="deepsurvey-memory-")
        self.addCleanup(shutil.rmtree, work, ignore_errors=True)
        runs = []
        for name, change in JOURNEYS:
            folder = Folder(tempfile.mkdtemp(dir=work))
            change(folder)
            count = os.path.join(work, "count")
            status, _, errors = self.run_journey(folder.path, shim, DEEPSURVEY_COUNT_ALLOCATIONS=count)
            self.assertEqual(status, 0, name + ": " + errors)
            with open(count) as f:
                total = int(f.read())
            # Every allocation from the point on fails, or only the one at the point.
            runs += [(name, folder.path, point, length) for point in sweep(total) for length in (0, 1)]
        workers = max(4, min(16, 2 * (os.cpu_count() or 2)))
        messages = collections.Counter()
        with concurrent.futures.ThreadPoolExecutor(workers) as pool:
            outcomes = pool.map(lambda run: self.run_journey(
                run[1], shim, DEEPSURVEY_FAIL_ALLOCATION=run[2], DEEPSURVEY_FAIL_COUNT=run[3]), runs)
            for (name, _, point, length), (status, ended_by_itself, errors) in zip(runs, outcomes):
                with self.subTest("%s, %s from allocation %d" % (name, "one failing" if length else "all failing",
                                                                  point)):
                    self.assertGreaterEqual(status, 0, "ended by signal %d\n%s" % (-status, errors))
                    self.assertNotIn("terminate called", errors)
                    messages[errors.strip() if ended_by_itself else "(played on, quit on SIGTERM)"] += 1
                    if ended_by_itself:
                        self.assertEqual(status, 1, errors)
                        # The data is whole: the one true cause of a stop is the memory.
                        self.assertRegex(errors, r"\ADeep Survey ran out of memory while [^\n]+\.\n\Z",
                                         "a stop that names another cause")
                    else:
                        self.assertEqual(status, 0, errors)
        print("\nmalloc-failure runs by message:", file=sys.stderr)
        for message, count in messages.most_common():
            print("%5d  %s" % (count, message), file=sys.stderr)

    def test_a_small_address_space_is_named_as_memory_running_out(self):
        # From too small for the libraries to load to enough to play: where the
        # game itself starts, any stop is memory running out, from the first
        # allocation on (the game's record is built after the handler is installed).
        folder = Folder(tempfile.mkdtemp(prefix="deepsurvey-address-space-"))
        self.addCleanup(shutil.rmtree, folder.path, ignore_errors=True)
        for megabytes in range(20, 72, 2):
            with self.subTest("%d MB of address space" % megabytes):
                game = subprocess.Popen(["prlimit", "--as=%d" % (megabytes << 20), release_binary()], cwd=folder.path,
                                        env=environment(), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.PIPE)
                try:
                    errors = game.communicate(timeout=PLAY_SECONDS)[1].decode(errors="replace")
                except subprocess.TimeoutExpired:
                    game.send_signal(signal.SIGTERM)
                    errors = game.communicate(timeout=QUIT_SECONDS)[1].decode(errors="replace")
                    self.assertEqual(game.returncode, 0, errors)
                    continue
                if game.returncode == 127 and "error while loading shared libraries" in errors:
                    continue  # the game never started
                if game.returncode == -signal.SIGABRT and errors.startswith("Failed loading SDL2 library"):
                    continue  # sdl12-compat stops before the game starts when it cannot load SDL2
                self.assertEqual(game.returncode, 1, errors)
                self.assertRegex(errors, r"\ADeep Survey ran out of memory while [^\n]+\.\n\Z")


if __name__ == "__main__":
    unittest.main(verbosity=2)
