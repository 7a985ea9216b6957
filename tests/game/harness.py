"""Drives the real game binary in a real X window under Xvfb: real key and
mouse events through xdotool, screenshots through xwd, pixels read from PPM."""
import math
import os
import random
import select
import shutil
import subprocess
import tempfile
import time

from game_data import read_bmp

SOURCE_DIR = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


class Screenshot:
    """An RGB picture of the whole X screen."""

    def __init__(self, ppm_bytes):
        fields, pos = [], 0
        while len(fields) < 4:
            while ppm_bytes[pos:pos + 1].isspace():
                pos += 1
            if ppm_bytes[pos:pos + 1] == b"#":
                pos = ppm_bytes.index(b"\n", pos) + 1
                continue
            end = pos
            while not ppm_bytes[end:end + 1].isspace():
                end += 1
            fields.append(ppm_bytes[pos:end])
            pos = end
        if fields[0] != b"P6" or int(fields[3]) != 255:
            raise ValueError("not an 8-bit binary PPM")
        self.width, self.height = int(fields[1]), int(fields[2])
        self.data = ppm_bytes[pos + 1:pos + 1 + self.width * self.height * 3]

    def rgb(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.data[i : i + 3])

    def count(self, x1, y1, x2, y2, predicate):
        """How many pixels of the box (inclusive) satisfy predicate(r, g, b)."""
        n = 0
        for y in range(y1, y2 + 1):
            row = (y * self.width) * 3
            for x in range(x1, x2 + 1):
                i = row + x * 3
                if predicate(self.data[i], self.data[i + 1], self.data[i + 2]):
                    n += 1
        return n

    def distinct_colours(self, x1, y1, x2, y2):
        colours = set()
        for y in range(y1, y2 + 1):
            for x in range(x1, x2 + 1):
                colours.add(self.rgb(x, y))
        return colours

    def find(self, pattern, x1, y1, x2, y2):
        """Every place inside the box (inclusive) where a run of pixels, given as
        RGB bytes, starts and lies wholly inside the box: [(x, y)]."""
        found = []
        for y in range(y1, y2 + 1):
            row = y * self.width * 3
            start, end = row + x1 * 3, row + (x2 + 1) * 3
            pos = self.data.find(pattern, start, end)
            while pos >= 0:
                if (pos - start) % 3 == 0:
                    found.append(((pos - row) // 3, y))
                pos = self.data.find(pattern, pos + 1, end)
        return found

    def pixels_of(self, colour, x1, y1, x2, y2):
        """The pixels of exactly this colour inside the box (inclusive)."""
        return self.find(bytes(colour), x1, y1, x2, y2)

    def changed(self, other, x1, y1, x2, y2):
        """The pixels of the box (inclusive) that differ from another screenshot."""
        found = []
        for y in range(y1, y2 + 1):
            row = y * self.width * 3
            start, end = row + x1 * 3, row + (x2 + 1) * 3
            if self.data[start:end] == other.data[start:end]:
                continue
            for x in range(x1, x2 + 1):
                i = row + x * 3
                if self.data[i:i + 3] != other.data[i:i + 3]:
                    found.append((x, y))
        return found


class Game:
    """The game running in a copy of a data folder on its own X display."""

    def __init__(self, binary, data_dir=None, output_dir=None, name="game", args=(), env=None):
        self.binary = binary
        self.args = [str(a) for a in args]  # the program's own arguments
        self.extra_env = env or {}          # set for the program alone, not for xdotool or xwd
        self.data_dir = data_dir or os.path.join(SOURCE_DIR, "data")
        self.output_dir = output_dir
        self.name = name
        self.shots = 0
        self.pointer = None
        self.xvfb = None
        self.process = None
        self.log = None
        self.work = tempfile.mkdtemp(prefix="deepsurvey-game-")
        self.folder = os.path.join(self.work, "data")
        shutil.copytree(self.data_dir, self.folder)

    def __enter__(self):
        try:
            self.display = self._start_xvfb()
            self.env = dict(os.environ, DISPLAY=self.display)
            self.env.pop("SDL_VIDEODRIVER", None)
            # What start-up builds lives until the process ends and is never freed:
            # a sanitizer build must not count it as leaked at exit.
            self.env.setdefault("ASAN_OPTIONS", "detect_leaks=0")
            self.log = open(os.path.join(self.work, "game.log"), "w+")
            self.process = subprocess.Popen([self.binary] + self.args, cwd=self.folder,
                                            env=dict(self.env, **self.extra_env),
                                            stdout=self.log, stderr=subprocess.STDOUT)
            self._wait_for_window()
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def __exit__(self, *exc):
        if self.process and self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        if self.xvfb:
            self.xvfb.terminate()
            self.xvfb.wait()
        if self.log:
            self.log.close()
        shutil.rmtree(self.work, ignore_errors=True)

    def _start_xvfb(self):
        # A display number far from the usual ones, claimed by Xvfb's own lock
        # file; Xvfb names it on the pipe once it accepts connections. A number
        # taken elsewhere (even in another container sharing the abstract socket
        # names) is found by asking the display for its size, and another is tried.
        # No reset when that last client leaves: a reset would refuse the game.
        for _ in range(30):
            number = random.randint(200, 2000)
            read_end, write_end = os.pipe()
            self.xvfb = subprocess.Popen(["Xvfb", ":%d" % number, "-displayfd", str(write_end), "-screen", "0",
                                          "800x600x24", "-nolisten", "tcp", "-noreset"], pass_fds=(write_end,),
                                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            os.close(write_end)
            said = b""
            deadline = time.time() + 20
            try:
                while time.time() < deadline and not said.endswith(b"\n"):
                    ready, _, _ = select.select([read_end], [], [], 0.2)
                    if ready:
                        chunk = os.read(read_end, 16)
                        if not chunk:
                            break
                        said += chunk
            finally:
                os.close(read_end)
            display = ":%d" % number
            if said.strip() == str(number).encode():
                size = subprocess.run(["xdotool", "getdisplaygeometry"], env=dict(os.environ, DISPLAY=display),
                                      capture_output=True, text=True)
                if size.returncode == 0 and size.stdout.split() == ["800", "600"]:
                    return display
            self.xvfb.terminate()
            self.xvfb.wait()
            self.xvfb = None
        raise RuntimeError("no free X display for Xvfb")

    def _wait_for_window(self, timeout=30):
        deadline = time.time() + timeout
        while time.time() < deadline:
            if self.process.poll() is not None:
                raise RuntimeError("the game ended during start-up: " + self.output())
            found = subprocess.run(["xdotool", "search", "--name", "Deep Survey"], env=self.env,
                                   capture_output=True, text=True)
            if found.returncode == 0 and found.stdout.strip():
                self.window = found.stdout.split()[0]
                return
            time.sleep(0.1)
        raise RuntimeError("the game window never appeared")

    def output(self):
        self.log.flush()
        self.log.seek(0)
        return self.log.read()

    def xdotool(self, *args):
        subprocess.run(["xdotool"] + [str(a) for a in args], env=self.env, check=True)

    def key(self, name, hold=0.0):
        """Presses and releases a key; held for `hold` seconds."""
        if hold:
            self.xdotool("keydown", name)
            time.sleep(hold)
            self.xdotool("keyup", name)
        else:
            self.xdotool("key", name)
        time.sleep(0.15)

    def tap(self, name, count=1):
        """Presses and releases a key `count` times in quick succession. The game
        handles one event a frame, so each queued press is held for exactly one
        frame. Sent in small batches, so that SDL's event queue never overflows;
        returns once the game has had time to handle them all."""
        while count > 0:
            batch = min(count, 16)
            # 12 ms apart: far enough for SDL not to take a release and the next
            # press for a key repeat, close enough to queue ahead of the frames.
            self.xdotool("key", "--delay", 12, *([name] * batch))
            count -= batch
            time.sleep(2 * batch / 25.0 + 0.05)

    def hold(self, name, seconds):
        """Holds a key down for about `seconds` (the frames it covers vary by one or two)."""
        self.xdotool("keydown", name)
        time.sleep(seconds)
        self.xdotool("keyup", name)

    def move(self, x, y):
        self.xdotool("mousemove", x, y)
        self.pointer = (x, y)
        time.sleep(0.15)

    def click(self, x, y):
        """Moves there, lets the game see the motion, then clicks. A pointer that
        is already there is nudged first: X reports no motion without a move,
        and the command window follows the pointer only on motion."""
        if self.pointer == (x, y):
            self.move(x + 1, y)
        self.move(x, y)
        self.xdotool("mousedown", 1)
        time.sleep(0.15)
        self.xdotool("mouseup", 1)
        time.sleep(0.2)

    def wait(self, seconds):
        time.sleep(seconds)

    def look(self):
        """The screen as it is now, kept nowhere."""
        xwd = subprocess.run(["xwd", "-root", "-silent"], env=self.env, capture_output=True, check=True).stdout
        ppm = subprocess.run(["convert", "xwd:-", "ppm:-"], input=xwd, capture_output=True, check=True).stdout
        return Screenshot(ppm)

    def screenshot(self, label):
        """Takes the whole screen; keeps it as PNG in the output folder."""
        xwd = subprocess.run(["xwd", "-root", "-silent"], env=self.env, capture_output=True, check=True).stdout
        ppm = subprocess.run(["convert", "xwd:-", "ppm:-"], input=xwd, capture_output=True, check=True).stdout
        if self.output_dir:
            os.makedirs(self.output_dir, exist_ok=True)
            self.shots += 1
            path = os.path.join(self.output_dir, "%s-%02d-%s.png" % (self.name, self.shots, label))
            subprocess.run(["convert", "ppm:-", path], input=ppm, check=True)
        return Screenshot(ppm)

    def wait_for(self, seen, timeout, interval=0.1):
        """Looks at the screen until seen(screenshot) holds; that screenshot, or None at the timeout."""
        deadline = time.time() + timeout
        while True:
            shot = self.look()
            if seen(shot):
                return shot
            if time.time() > deadline:
                return None
            time.sleep(interval)

    def wait_exit(self, timeout=10):
        return self.process.wait(timeout=timeout)


# What the game shows, read back from the screen. Positions are screen pixels
# unless named otherwise; the layout is the game's fixed 800 x 600 screen.

VIEW_LEFT, VIEW_TOP, VIEW_SIZE = 5, 5, 500       # the flight view
SHIP_CENTRE = 250                                # the ship's place in the flight view
PANEL_LEFT, PANEL_TOP = 515, 5                   # the solar system view, 280 x 245
SYSTEM_STAR = (PANEL_LEFT + 140, PANEL_TOP + 122)  # the centre of the lane circles
PLANET_FRAME = (0, 255, 128)                     # the square around each planet in flight
WHITE = (255, 255, 255)
ORBIT_FRAME = (128, 255, 128)                    # the surface map panel's glow
MAP_LEFT, MAP_TOP, MAP_WIDTH, MAP_HEIGHT = 25, 20, 360, 180
GLOBE_LEFT, GLOBE_TOP, GLOBE_SIZE = 50, 315, 180
CLOSE_VIEW = (10, 310, 280, 190)                 # the rover's close view: left, top, width, height


class StarPictures:
    """Recognises the star pictures of the flight view by an exact run of their
    pixels: the pictures are blitted unscaled, so each keeps its bytes on screen."""

    def __init__(self, data_folder, image_path):
        self.data_folder = data_folder
        self.image_path = image_path
        self.cache = {}

    def marker(self, star_class):
        """(RGB bytes, column, row) of a run found once in the class's picture, or None."""
        path = self.image_path(self.data_folder, star_class)
        if path not in self.cache:
            self.cache[path] = self._pick(path)
        return self.cache[path]

    @staticmethod
    def _pick(path):
        try:
            image = read_bmp(path)
        except OSError:
            return None
        if not image:
            return None
        width, height, rows = image
        order = sorted(range(height), key=lambda r: abs(r - height // 2))
        for r in order:
            row = rows[r]
            x = 0
            while x < width:
                # Black is the colour key: the starfield shows through it.
                if row[x * 3:x * 3 + 3] == b"\0\0\0":
                    x += 1
                    continue
                end = x
                while end < width and row[end * 3:end * 3 + 3] != b"\0\0\0":
                    end += 1
                if end - x >= 12:
                    length = min(end - x, 24)
                    column = x + (end - x - length) // 2
                    pattern = row[column * 3:(column + length) * 3]
                    places = sum(1 for other in rows for p in range(0, (width - length) * 3 + 1, 3)
                                 if other[p:p + len(pattern)] == pattern)
                    if places == 1:
                        return pattern, column, r
                x = end
        return None

    def places(self, shot, star_class):
        """Top-left corners, in flight-view pixels, of every picture of this class in the flight view."""
        marker = self.marker(star_class)
        if not marker:
            return []
        pattern, column, row = marker
        return [(x - VIEW_LEFT - column, y - VIEW_TOP - row)
                for x, y in shot.find(pattern, VIEW_LEFT, VIEW_TOP, VIEW_LEFT + VIEW_SIZE - 1,
                                      VIEW_TOP + VIEW_SIZE - 1)]


def planet_frames(shot):
    """The green squares around the planets of the in-system flight view, each
    as its centre (x, y) in flight-view pixels and whether all four edges were
    seen whole. The ship's picture may hide part of an edge near the middle, but
    never both edges of a pair."""
    pixels = shot.pixels_of(PLANET_FRAME, VIEW_LEFT, VIEW_TOP, VIEW_LEFT + VIEW_SIZE - 1,
                            VIEW_TOP + VIEW_SIZE - 1)
    groups = []
    for x, y in pixels:
        for group in groups:
            if abs(x - group[0][0]) <= 60 and abs(y - group[0][1]) <= 60:
                group.append((x, y))
                break
        else:
            groups.append([(x, y)])
    frames = []
    for group in groups:
        xs = [x for x, _ in group]
        ys = [y for _, y in group]
        left, right, top, bottom = min(xs), max(xs), min(ys), max(ys)
        whole = right - left == 50 and bottom - top == 50
        frames.append(((left + right) / 2.0 - VIEW_LEFT, (top + bottom) / 2.0 - VIEW_TOP, whole))
    return frames


def circle_points(centre, radius, steps=120):
    cx, cy = centre
    for k in range(steps):
        t = 2 * math.pi * k / steps
        yield int(round(cx + radius * math.sin(t))), int(round(cy + radius * math.cos(t)))


def lane_drawn(shot, lane):
    """The share of a lane's circle in the solar system view that is drawn white."""
    radius = 10 * lane + 20
    hits = total = 0
    for x, y in circle_points(SYSTEM_STAR, radius):
        total += 1
        if any(shot.rgb(x + dx, y + dy) == WHITE for dx in (-1, 0, 1) for dy in (-1, 0, 1)):
            hits += 1
    return hits / float(total)


def planet_icon(shot, lane, avoid=None):
    """The centre of the planet's small globe on its lane in the solar system
    view, found as the densest cluster of coloured pixels on the lane's ring."""
    radius = 10 * lane + 20
    cx, cy = SYSTEM_STAR[0], SYSTEM_STAR[1] + 1
    ring = []
    for y in range(cy - radius - 5, cy + radius + 6):
        for x in range(cx - radius - 5, cx + radius + 6):
            distance = math.hypot(x - cx, y - cy)
            if abs(distance - radius) > 4.5 or distance < 16:
                continue
            if avoid and math.hypot(x - avoid[0], y - avoid[1]) < 5:
                continue
            colour = shot.rgb(x, y)
            if colour != (0, 0, 0) and colour != WHITE:
                ring.append((x, y, math.degrees(math.atan2(x - cx, y - cy)) % 360))
    if not ring:
        return None
    half = max(3, int(math.degrees(math.asin(min(1.0, 6.0 / radius)))) + 1)
    per_degree = [0] * 360
    for _, _, t in ring:
        per_degree[int(t) % 360] += 1
    best = max(range(360), key=lambda a: sum(per_degree[(a + d) % 360] for d in range(-half, half + 1)))
    chosen = [(x, y) for x, y, t in ring if abs((t - best + 180) % 360 - 180) <= half + 1]
    return (sum(x for x, _ in chosen) / float(len(chosen)), sum(y for _, y in chosen) / float(len(chosen)))


def pulsing_dot(shots):
    """The centre of the ship's dot in the solar system view: the only thing there
    that changes from frame to frame while the ship stands still (it pulses)."""
    changed = set()
    for a, b in zip(shots, shots[1:]):
        changed.update(a.changed(b, PANEL_LEFT, PANEL_TOP, PANEL_LEFT + 279, PANEL_TOP + 244))
    if not changed or len(changed) > 40:
        return None
    xs = [x for x, _ in changed]
    ys = [y for _, y in changed]
    if max(xs) - min(xs) > 6 or max(ys) - min(ys) > 6:
        return None
    return (min(xs) + max(xs)) / 2.0, (min(ys) + max(ys)) / 2.0


def in_system_view(shot, system):
    """The solar system view shows this system: a white circle on every lane
    that holds a planet and none on the others."""
    for lane in range(10):
        drawn = lane_drawn(shot, lane)
        if (lane in system.planets) != (drawn > 0.6):
            if lane in system.planets or drawn > 0.3:
                return False
    return True


def orbit_panel_shown(shot):
    """The surface map panel's green glow frame around (10, 10)-(500, 300)."""
    points = [(100, 10), (250, 10), (400, 10), (10, 100), (10, 250), (500, 100), (500, 250), (250, 300)]
    return all(shot.rgb(x, y) == ORBIT_FRAME for x, y in points)


# The command window and the hand that works it.

MENU_X = 600                                      # a column inside every item band
MENU_ITEM_COLOURS = ((128, 128, 128), (255, 255, 255))  # an item's indicator, grey or highlighted


def menu_y(item):
    """The middle row of a command window item's band (rows 261 + 30i .. 279 + 30i)."""
    return 270 + 30 * item


def menu_items(shot):
    """How many items the command window lists, by their indicator squares at x 520."""
    return sum(1 for item in range(6) if shot.rgb(520, 272 + 30 * item) in MENU_ITEM_COLOURS)


def menu_item_lit(shot, item):
    """The lit dot inside an item's indicator: the item is engaged."""
    return shot.rgb(525, 272 + 30 * item) == (255, 255, 255)


def sweep(game, moves, start=(60, 60), end=(450, 450)):
    """Sends `moves` small pointer moves at once, as a hand sweeping the mouse
    back and forth across the main view, in one burst of X events."""
    (x1, y1), (x2, y2) = start, end
    args = []
    for k in range(moves):
        t = (k % 200) / 199.0
        if (k // 200) % 2:
            t = 1.0 - t
        args += ["mousemove", int(x1 + (x2 - x1) * t), int(y1 + (y2 - y1) * t + 20 * math.sin(k / 9.0))]
    if args:
        game.xdotool(*args)
    game.pointer = None


def start_in_orbit(folder):
    """Rewrites a data folder's saved game so that the game starts in orbit of
    the first planet of the system nearest the saved cell; returns (system, lane)."""
    from game_data import SavedGame, load_star_map, nearest_system
    saved = SavedGame(os.path.join(folder, "NewGame.sav"))
    systems = load_star_map(os.path.join(folder, "Starmap.txt"))
    system = nearest_system({xy: s for xy, s in systems.items() if s.planets}, saved.cell_x, saved.cell_y)
    lane = min(system.planets)
    path = os.path.join(folder, "NewGame.sav")
    with open(path, "rb") as f:
        lines = f.read().split(b"\n")
    data = [i for i, line in enumerate(lines) if not line.startswith(b"#")]
    # Data lines 3 and 4 are the galaxy cell, 7 the lane and 8 the flight mode.
    for index, value in ((2, system.x), (3, system.y), (6, lane), (7, 2)):
        lines[data[index]] = str(value).encode()
    with open(path, "wb") as f:
        f.write(b"\n".join(lines))
    return system, lane


def watch(game, seconds):
    """Screens taken back to back for about `seconds`, each with the time its capture
    began: [(time, Screenshot)]. Only the raw captures are taken while watching,
    so that the screens lie a few hundredths of a second apart."""
    raw = []
    end = time.time() + seconds
    while time.time() < end:
        began = time.time()
        xwd = subprocess.run(["xwd", "-root", "-silent"], env=game.env, capture_output=True, check=True).stdout
        raw.append((began, xwd))
    shots = []
    for began, xwd in raw:
        ppm = subprocess.run(["convert", "xwd:-", "ppm:-"], input=xwd, capture_output=True, check=True).stdout
        shots.append((began, Screenshot(ppm)))
    return shots
