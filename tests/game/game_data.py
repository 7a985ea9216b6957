"""Reads the game's data files as the game reads them, so that a test finds
its way through whatever galaxy and saved game the data folder holds."""
import math
import os
import re

GALAXY_SIZE = 500
LANE_COUNT = 10
MAX_LINE = 999

_INT = re.compile(rb"\s*([+-]?\d+)")
_FLOAT = re.compile(rb"\s*([+-]?(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?)")


def read_int(line):
    """Like strtol: the leading number of the line, else 0."""
    match = _INT.match(line)
    return int(match.group(1)) if match else 0


def read_float(line):
    match = _FLOAT.match(line)
    return float(match.group(1)) if match else 0.0


def data_lines(path):
    """The data lines of a text data file: comments skipped, line ends (a
    newline, a carriage return or both) removed, long lines cut to what the
    game's line buffer holds."""
    with open(path, "rb") as f:
        text = f.read()
    if text.startswith(b"\xef\xbb\xbf"):
        text = text[3:]
    text = re.sub(rb"(\r\n|\r|\n)\Z", b"", text)  # the last line's end ends no further line
    for raw in re.split(rb"\r\n|\r|\n", text) if text else []:
        line = raw[:MAX_LINE]
        if line.startswith(b"#"):
            continue
        yield line


def text(line):
    return line.decode("latin-1")


# The game's direction tables: whole degrees through the constant 3.14, and
# the first cosine entry just below one.
SIN = [math.sin(i / 180.0 * 3.14) for i in range(360)]
COS = [math.cos(i / 180.0 * 3.14) for i in range(360)]
COS[0] = 0.999999999


def trunc(value):
    return int(value)


class Planet:
    def __init__(self, lane):
        self.lane = lane
        self.gravity = 0.0
        self.mineral_density = 0
        self.hydrosphere = ""
        self.seed = 0

    @property
    def radius(self):
        """Its orbit's radius in system cells, drawn at one pixel a cell."""
        return 10 * self.lane + 20

    def cell(self, angle):
        """The system cell in which the ship enters orbit, at a given angle."""
        i = self.lane
        x = (10 * i * SIN[angle] + 140) + 20 * SIN[angle]
        y = (122 - 10 * i * COS[angle]) - 20 * COS[angle]
        return trunc(x), trunc(y)


class StarSystem:
    def __init__(self, x, y):
        self.x, self.y = x, y
        self.star_class = ""
        self.ecosphere = ""
        self.planet_count = 0
        self.planets = {}  # lane -> Planet

    def __repr__(self):
        return "StarSystem(%d, %d, %s, lanes %s)" % (self.x, self.y, self.star_class, sorted(self.planets))


def load_star_map(path):
    """Starmap.txt through the same 22 states as the game's reader, for a file
    the game plays: a record outside the galaxy, a planet count outside 0..10 or
    a lane outside 0..9 raises ValueError, as the game refuses the file for it.
    Returns {(x, y): StarSystem}."""
    systems = {}
    state = 0
    column = 0
    system = None
    planet = None
    planets_read = 0
    for line in data_lines(path):
        if state == 0:
            column = read_int(line)
            state = 1
        elif state == 1:
            row = read_int(line)
            system = StarSystem(column, row)
            if not (0 <= column < GALAXY_SIZE and 0 <= row < GALAXY_SIZE):
                raise ValueError("a system outside the galaxy: %d, %d" % (column, row))
            systems[(column, row)] = system
            state = 2
        elif state == 2:
            system.star_class = text(line)[:19]
            state = 3
        elif state == 3:
            system.ecosphere = text(line)[:11]
            planets_read = 0
            state = 4
        elif state == 4:
            system.planet_count = read_int(line)
            if not 0 <= system.planet_count <= LANE_COUNT:
                raise ValueError("a planet count outside 0..10: %d" % system.planet_count)
            state = 5 if system.planet_count > 0 else 0
        elif state == 5:
            lane = read_int(line)
            if not 0 <= lane < LANE_COUNT:
                raise ValueError("a lane outside 0..9: %d" % lane)
            planet = Planet(lane)
            system.planets[lane] = planet
            state = 6
        elif state == 8:
            planet.gravity = read_float(line)
            state = 9
        elif state == 12:
            planet.mineral_density = read_int(line)
            state = 13
        elif state == 16:
            planet.hydrosphere = text(line)[:19]
            state = 17
        elif state == 21:
            planet.seed = read_int(line)
            planets_read += 1
            state = 0 if planets_read == system.planet_count else 5
        else:
            state += 1
    return systems


class SavedGame:
    """The fields of NewGame.sav that say where the game starts."""

    FIELDS = ["ship_class", "ship_name", "cell_x", "cell_y", "system_x", "system_y", "lane", "flight_mode",
              "engine"]
    TEXTS = ("ship_class", "ship_name", "engine")

    def __init__(self, path):
        values = {}
        for name, line in zip(self.FIELDS, data_lines(path)):
            values[name] = text(line) if name in self.TEXTS else read_int(line)
        self.engine = values.get("engine", "")
        self.ship_class = values.get("ship_class", "")
        self.ship_name = values.get("ship_name", "")
        self.cell_x = values.get("cell_x", 0)
        self.cell_y = values.get("cell_y", 0)
        self.system_x = values.get("system_x", 0)
        self.system_y = values.get("system_y", 0)
        self.lane = values.get("lane", 0)
        self.flight_mode = values.get("flight_mode", 0)

    def engine_class(self, folder):
        """The class of the saved game's engine, from the first data line of its file."""
        try:
            return read_int(next(data_lines(os.path.join(folder, "Engines", self.engine + ".txt"))))
        except (OSError, StopIteration):
            return 0

    @property
    def galaxy_offset(self):
        """Galaxy position less its offset of 300: 50 units a cell."""
        return self.cell_x * 50, self.cell_y * 50


def nearest_system(systems, cell_x, cell_y):
    """The system nearest to a cell, other than one in the cell itself."""
    best, best_distance = None, None
    for (x, y), system in systems.items():
        distance = (x - cell_x) ** 2 + (y - cell_y) ** 2
        if distance > 0 and (best_distance is None or distance < best_distance):
            best, best_distance = system, distance
    return best


def read_bmp(path):
    """An uncompressed 24- or 32-bit BMP as (width, height, rows of RGB bytes,
    top row first), or None for any other kind."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:2] != b"BM" or len(data) < 54:
        return None
    offset = int.from_bytes(data[10:14], "little")
    width = int.from_bytes(data[18:22], "little", signed=True)
    height = int.from_bytes(data[22:26], "little", signed=True)
    bits = int.from_bytes(data[28:30], "little")
    compression = int.from_bytes(data[30:34], "little")
    if bits not in (24, 32) or compression != 0 or width <= 0 or height == 0:
        return None
    size = bits // 8
    stride = (width * size + 3) & ~3
    rows = []
    for r in range(abs(height)):
        start = offset + r * stride
        row = bytearray()
        for x in range(width):
            b, g, red = data[start + x * size : start + x * size + 3]
            row += bytes((red, g, b))
        rows.append(bytes(row))
    if height > 0:
        rows.reverse()
    return width, abs(height), rows


STAR_IMAGE_FILES = {
    "M": "M", "O": "O", "K": "K", "G": "G", "F": "F", "B": "B", "A": "A",
    "White Drawf": "WhiteDrawf", "Neutron Star": "NeutronStar",
}


def star_image_path(folder, star_class):
    """The picture the flight view draws for a star class; unknown classes get the black hole."""
    return os.path.join(folder, "Stars", STAR_IMAGE_FILES.get(star_class, "BlackHole") + ".bmp")
