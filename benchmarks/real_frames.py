"""The real game binary in a real X window under Xvfb (started with -noreset), put
into every mode and window as a player would (xdotool), and timed from /proc:
the CPU time of a frame of the game's process and of the X server beside it.
The frames of an interval are counted, not taken from its wall time: the
benchmark preloads benchmarks/frame_counter (--counter) into the game and the
floors, which counts every frame the paced loop ran and every present.
The moving modes are driven with the arrow keys held down (xdotool keydown)
through the whole measurement: flight with Up, with Left and with both held,
a system with Left and with Up and Left held (circling the star inside the
innermost lane), and the rover driving with Up held.

In the same run, the floors: benchmarks/present_floor, a program that only
presents at 30 frames a second in its own window, timed the same way: the
full-present floor (the whole 800 x 600 screen each frame), and the view floors
of the modes whose whole view changes every frame (the 500 x 500 flight view,
the rover's 280 x 190 view). Every mode is stated as a multiple of its floor
(game plus X server over floor plus X server), and the goals are judged on game
plus X.

With --sdl-lib DIR (or --sdl12-compat FOLDER, which fetches and unpacks Debian's
libsdl1.2-compat there as tests/game/sdl12_compat.py does), the floors and the
game run once more on that SDL 1.2 library (LD_LIBRARY_PATH=DIR, and each
--sdl-env NAME=VALUE), and the table gains its columns beside the first: that
library's figures, over its own floor and over the first library's full floor.

With a data folder holding a 50,000-system galaxy (--galaxy), the same way
through every mode once more on it, a moment in each: the game's peak resident
memory (VmHWM), and its largest address space (VmPeak) beside it, which also
counts the libraries' pages that were mapped and never read.

    python3 benchmarks/real_frames.py GAME_BINARY OUTPUT.json
        [--seconds 10] [--floor PRESENT_FLOOR] [--counter FRAME_COUNTER.so] [--galaxy DATA_FOLDER]
        [--shots FOLDER] [--sdl-lib DIR | --sdl12-compat FOLDER] [--sdl-env NAME=VALUE ...]

A goal missed is printed as missed and is not a failure: this is a benchmark,
not a test. Writes {"floors": {name: {...}}, "modes": [{"mode", "game_ms", "x_ms",
"frames", "presents", "floor", "over_floor", "VmHWM", ...}...], "idle_core_percent",
"memory": {...}, "other_library": {"path", "floors", "modes"} or null, "goals_missed"},
or {"skipped": why} when there is no Xvfb."""
import argparse
import glob
import json
import os
import shutil
import struct
import sys
import tempfile
import time

TESTS = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "tests", "game")
sys.path.insert(0, TESTS)

import harness  # noqa: E402
from harness import SOURCE_DIR, Game  # noqa: E402
from game_data import COS, SIN, load_star_map, nearest_system, SavedGame, trunc  # noqa: E402

FRAMES_PER_SECOND = 30
SETTLE_SECONDS = 1.5   # after a mode or window opens, before the measuring starts
MEMORY_SECONDS = 0.5   # in each mode of the memory session

# The floors: the rectangle present_floor presents each frame (None: the whole screen).
FLOORS = {"full": None, "flight view": (5, 5, 500, 500), "rover view": (10, 310, 280, 190)}

# The goals, as multiples of a floor measured in the same run.
GOAL_MOVING = 1.15      # the moving modes, over their view floor
GOAL_CHANGING = 0.5     # a small part changes every frame: over the full floor
GOAL_STILL = 0.3        # nothing moves: over the full floor
GOAL_OVERLAY = 0.7      # a console drawn over the views every frame: over the full floor
GOAL_GAME_MS = 0.25     # the game's own CPU time a frame, every mode
GOAL_IDLE_PERCENT = 2.5    # idle interstellar flight, game plus X, % of one core
GOAL_PEAK_MB = 80.0        # a 50,000-system galaxy, the real game's peak resident memory
GOAL_OTHER_LIBRARY = 2.0   # the other library's game + X over the first library's full floor

# Key, label, the floor it is measured against, its goal over that floor; in the order of the table.
MODES = [
    ("interstellar", "interstellar flight, still", "full", GOAL_STILL),
    ("flight_up", "flight, Up held", "flight view", GOAL_MOVING),
    ("flight_left", "flight, Left held (turning)", "flight view", GOAL_MOVING),
    ("flight_up_left", "flight, Up and Left held", "flight view", GOAL_MOVING),
    ("in_system", "in a system, still", "full", GOAL_STILL),
    ("system_left", "in a system, Left held (turning)", "flight view", GOAL_MOVING),
    ("system_up_left", "in a system, Up and Left held", "flight view", GOAL_MOVING),
    ("in_orbit", "in orbit", "full", GOAL_CHANGING),
    # The rover stands, but the status globe turns every frame, as the orbit's globes do.
    ("on_surface", "on the surface, rover still", "full", GOAL_CHANGING),
    ("rover_driving", "the rover driving, Up held", "rover view", GOAL_MOVING),
    ("starmap_window", "starmap window", "full", GOAL_CHANGING),
    ("ship_config_window", "ship configuration window", "full", GOAL_STILL),
    ("cargo_window", "cargo window, in orbit", "full", GOAL_STILL),
    ("debug_console", "debug console", "full", GOAL_OVERLAY),
    ("message_log_overlay", "message log overlay", "full", GOAL_OVERLAY),
]

CARGO_FRAME = (0, 255, 0)
STARMAP_FRAME = (255, 0, 0)
CONFIG_FRAME = (128, 128, 255)
SCREEN_FRAME = (164, 164, 255)
EDGES = [(0, 300), (400, 0), (799, 300), (400, 599)]  # on the frame of a full-screen window
BRIDGE_ITEMS, CAPTAIN_ITEMS, NAVIGATOR_ITEMS, LANDING_ITEMS = 6, 5, 4, 3


def cpu_ns(pid):
    """CPU time of every thread of a process so far, in nanoseconds."""
    total = 0
    for stat in glob.glob("/proc/%d/task/*/schedstat" % pid):
        try:
            with open(stat) as f:
                total += int(f.read().split()[0])
        except (OSError, ValueError, IndexError):
            pass
    return total


MEMORY_FIELDS = ("VmHWM", "VmPeak", "VmRSS", "RssAnon", "RssFile", "RssShmem")


def status_kb(pid, *fields):
    """Fields of /proc/PID/status, in kB: {field: kB}."""
    found = {}
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            name, _, value = line.partition(":")
            if name in fields:
                found[name] = int(value.split()[0])
    return found


class FrameCounts:
    """The counters benchmarks/frame_counter keeps for one program, in a file of its own."""

    def __init__(self, library):
        self.library = library
        handle, self.path = tempfile.mkstemp(prefix="deepsurvey-frames-")
        os.write(handle, bytes(4096))
        os.close(handle)

    def env(self):
        return {"LD_PRELOAD": self.library, "DEEPSURVEY_FRAME_COUNTS": self.path}

    def read(self):
        """(frames, presents) so far."""
        with open(self.path, "rb") as f:
            return struct.unpack("<QQ", f.read(16))

    def remove(self):
        os.remove(self.path)


def timed(process_pid, x_pid, counts, seconds):
    """CPU milliseconds a frame of the process and of the X server over `seconds`,
    over the frames the process counted in that time."""
    own_start, x_start, (frames_start, presents_start) = cpu_ns(process_pid), cpu_ns(x_pid), counts.read()
    time.sleep(seconds)
    own_end, x_end, (frames_end, presents_end) = cpu_ns(process_pid), cpu_ns(x_pid), counts.read()
    frames = frames_end - frames_start
    if frames <= 0:
        raise RuntimeError("no frame counted in %g s: is the frame counter preloaded?" % seconds)
    return {"game_ms": (own_end - own_start) / 1e6 / frames, "x_ms": (x_end - x_start) / 1e6 / frames,
            "frames": frames, "presents": presents_end - presents_start}


class Runner:
    """Drives the game through the modes on a data folder, timing each for `seconds`."""

    def __init__(self, binary, seconds, shots, data_dir, counter, env=None, timing=True):
        self.binary = binary
        self.timing = timing  # False: a moment in each mode, for the memory alone
        self.seconds = seconds
        self.shots = shots
        self.data_dir = data_dir
        self.counter = counter  # the frame counter library
        self.env = env or {}    # for the game alone: the SDL library to load
        self.modes = []

    def measure(self, game, mode):
        time.sleep(SETTLE_SECONDS)
        if self.shots:
            game.screenshot(mode)
        result = timed(game.process.pid, game.xvfb.pid, game.counts, self.seconds)
        result["mode"] = mode
        # The game's peak resident memory so far, and what it holds now (MB).
        result.update({name: kb / 1024.0 for name, kb in status_kb(game.process.pid, *MEMORY_FIELDS).items()})
        self.modes.append(result)
        if self.timing:
            print("  %-20s game %.3f ms, X %.3f ms a frame over %d frames, %d presents; peak memory so far %.1f MB"
                  % (mode, result["game_ms"], result["x_ms"], result["frames"], result["presents"],
                     result["VmHWM"]), flush=True)
        else:
            print("  %-20s peak memory so far %.1f MB" % (mode, result["VmHWM"]), flush=True)

    def game(self, data_dir=None):
        return CountedGame(self.binary, self.counter, data_dir=data_dir or self.data_dir, output_dir=self.shots,
                           name="bench", env=self.env)


class CountedGame(Game):
    """A program under Xvfb with the frame counter preloaded into it alone."""

    def __init__(self, binary, counter, env=None, **kwargs):
        self.counts = FrameCounts(counter)
        super().__init__(binary, env=dict(env or {}, **self.counts.env()), **kwargs)

    def __exit__(self, *exc):
        super().__exit__(*exc)
        self.counts.remove()


class FloorWindow(CountedGame):
    """benchmarks/present_floor in place of the game, on its own Xvfb."""

    def _wait_for_window(self, timeout=30):
        deadline = time.time() + timeout
        while time.time() < deadline:
            if self.process.poll() is not None:
                raise RuntimeError("the floor program ended: " + self.output())
            found = harness.subprocess.run(["xdotool", "search", "--name", "Present floor"], env=self.env,
                                           capture_output=True, text=True)
            if found.returncode == 0 and found.stdout.strip():
                return
            time.sleep(0.1)
        raise RuntimeError("the floor program's window never appeared")


def measure_floors(binary, counter, seconds, env=None):
    """Every floor of FLOORS: {name: {"own_ms", "x_ms", "frames", "rect"}}."""
    floors = {}
    for name, rect in FLOORS.items():
        args = [0] + list(rect) if rect else []
        with FloorWindow(binary, counter, env=env, name="floor", args=args) as floor:
            time.sleep(SETTLE_SECONDS)
            result = timed(floor.process.pid, floor.xvfb.pid, floor.counts, seconds)
        print("  %-20s own %.3f ms, X %.3f ms a frame over %d frames" % (name + " floor", result["game_ms"],
                                                                        result["x_ms"], result["frames"]), flush=True)
        floors[name] = {"own_ms": result["game_ms"], "x_ms": result["x_ms"], "frames": result["frames"],
                        "rect": rect or (0, 0, 800, 600)}
    return floors


def wait_or_fail(game, seen, what, timeout=5.0):
    shot = game.wait_for(seen, timeout)
    if shot is None:
        raise RuntimeError(what)
    return shot


def command(game, item, items=None):
    """Item `item` of the command window; waits for the menu of `items` items it leads to."""
    game.click(harness.MENU_X, harness.menu_y(item))
    if items is not None:
        wait_or_fail(game, lambda s: harness.menu_items(s) == items, "no menu of %d items after item %d"
                     % (items, item))


def ctrl_key(game, name):
    """Ctrl held across the key, each its own frame: the game reads the modifiers
    as they are when it handles the key."""
    game.xdotool("keydown", "ctrl")
    time.sleep(0.1)
    game.key(name)
    game.xdotool("keyup", "ctrl")
    time.sleep(0.15)


def framed(colour):
    return lambda s: all(s.rgb(x, y) == colour for x, y in EDGES)


class held:
    """Keys held down (xdotool keydown) through a block, released after it."""

    def __init__(self, game, *keys):
        self.game, self.keys = game, keys

    def __enter__(self):
        for key in self.keys:
            self.game.xdotool("keydown", key)

    def __exit__(self, *exc):
        for key in reversed(self.keys):
            self.game.xdotool("keyup", key)
        time.sleep(0.5)  # the ship slows to a stop


def flight_path(x, y, heading, frames, top_speed, step, turning, speed=0):
    """The ship's positions, frame by frame, as the game moves it with Up held
    (and Left, when `turning`): each frame moves it by the speed and heading the
    last frame's helm left, each axis truncated, x against the sine; then the
    helm adds `step` to the speed up to `top_speed`, and turns 5 degrees left."""
    path = []
    for _ in range(frames):
        x -= trunc(speed * SIN[heading])
        y += trunc(speed * COS[heading])
        path.append((x, y))
        speed = min(speed + step, top_speed)
        if turning:
            heading = (heading + 5) % 360
    return path


def clear_of_systems(path, systems, margin):
    """No system within `margin` cells of any cell the path crosses (50 units a cell)."""
    cells = {(x // 50, y // 50) for x, y in path}
    return not any((cx + dx, cy + dy) in systems for cx, cy in cells
                   for dx in range(-margin, margin + 1) for dy in range(-margin, margin + 1))


def clear_heading(folder, seconds):
    """A heading (a multiple of 5 degrees) on which the ship, from the saved
    start, can hold Up through a measurement and then circle with Up and Left
    through another, entering no system: the first found with a cell of margin,
    else without."""
    saved = SavedGame(os.path.join(folder, "NewGame.sav"))
    systems = load_star_map(os.path.join(folder, "Starmap.txt"))
    top_speed = max(2, 2 * saved.engine_class(folder))
    held_frames = int((SETTLE_SECONDS + seconds + 4) * FRAMES_PER_SECOND)  # with the keys' and shots' time
    x, y = saved.galaxy_offset
    for margin in (1, 0):
        for heading in range(0, 360, 5):
            line = flight_path(x, y, heading, held_frames, top_speed, 2, False)
            ends = line[max(0, held_frames - 6 * FRAMES_PER_SECOND)::10]  # where the straight run may stop
            if clear_of_systems(line, systems, margin) and all(
                    clear_of_systems(flight_path(ex, ey, heading, held_frames, top_speed, 2, True, top_speed),
                                     systems, margin) for ex, ey in ends):
                return heading
    print("  no heading keeps clear of the systems; the flight may enter one", flush=True)
    return 0


def flight_modes(run, game):
    """From the Navigator's menu in interstellar flight: the helm on, turned to a
    clear heading, Up held, then Up and Left (circling), then Left alone."""
    command(game, 0)  # Maneuver: the helm
    heading = clear_heading(game.folder, run.seconds)
    if heading:
        game.tap("Left", heading // 5)
    with held(game, "Up"):
        run.measure(game, "flight_up")
    with held(game, "Up", "Left"):
        run.measure(game, "flight_up_left")
    with held(game, "Left"):
        run.measure(game, "flight_left")


def windows_in_space(run):
    """Interstellar flight with nothing moving, then the starmap and the ship
    configuration window opened from there, then the flight with the keys held."""
    with run.game() as game:
        wait_or_fail(game, lambda s: harness.menu_items(s) == BRIDGE_ITEMS, "the bridge menu never showed", 30)
        run.measure(game, "interstellar")
        command(game, 2, NAVIGATOR_ITEMS)  # Navigator
        command(game, 1)                   # Starmap
        wait_or_fail(game, lambda s: s.rgb(85, 300) == STARMAP_FRAME, "the starmap did not open")
        game.move(300, 200)
        run.measure(game, "starmap_window")
        game.click(129, 30)                # its X
        wait_or_fail(game, lambda s: s.rgb(85, 300) != STARMAP_FRAME, "the starmap did not close")
        game.key("e")
        wait_or_fail(game, framed(CONFIG_FRAME), "the configuration window did not open")
        run.measure(game, "ship_config_window")
        game.key("e")
        wait_or_fail(game, lambda s: harness.menu_items(s) == NAVIGATOR_ITEMS and not framed(CONFIG_FRAME)(s),
                     "the configuration window did not close")
        flight_modes(run, game)


def start_in_a_system(folder, cell=(140, 137)):
    """Rewrites the saved game of a data folder to start inside the system with a
    mineral-bearing planet nearest the saved start, at a system cell between the
    star (140, 122) and the innermost lane (20 cells out); returns that system."""
    path = os.path.join(folder, "NewGame.sav")
    saved = SavedGame(path)
    systems = load_star_map(os.path.join(folder, "Starmap.txt"))
    rich = {xy: s for xy, s in systems.items() if any(p.mineral_density > 0 for p in s.planets.values())}
    system = nearest_system(rich, saved.cell_x, saved.cell_y)
    with open(path) as f:
        lines = f.read().split("\n")
    data = [i for i, line in enumerate(lines) if not line.startswith("#")]
    # Galaxy cell, system cell (between the star and the innermost lane), lane, mode.
    for index, value in zip(data[2:8], [system.x, system.y, cell[0], cell[1], 0, 1]):
        lines[index] = str(value)
    with open(path, "w") as f:
        f.write("\n".join(lines))
    return system


def into_orbit(game, system):
    """From the helm inside `system`, onto the nearest planet with minerals by its
    green square, as the play-through test flies it. False when the pilot gives up."""
    os.environ.setdefault("DEEPSURVEY_BINARY", game.binary)  # read when the play-through module loads
    import playthrough_test
    pilot = playthrough_test.Pilot(game, load_star_map(os.path.join(game.folder, "Starmap.txt")),
                                   SavedGame(os.path.join(game.folder, "NewGame.sav")))
    try:
        command(game, 2, NAVIGATOR_ITEMS)  # Navigator
        command(game, 0)                   # Maneuver: the helm
        _, planet_cell = pilot.choose_planet(system)
        offset = pilot.approach(planet_cell)
        if offset is not None:
            pilot.enter_orbit(offset)
    except playthrough_test.StageFailed as failure:
        print("  the pilot gave up (%s); orbit from a saved game instead" % failure, flush=True)
        return False
    return game.wait_for(harness.orbit_panel_shown, 3.0) is not None


def surface_close_view_filled(shot):
    left, top, width, height = harness.CLOSE_VIEW
    corners = [(left + 3, top + 3), (left + width - 4, top + 3), (left + 3, top + height - 4),
               (left + width - 4, top + height - 4)]
    return harness.menu_items(shot) == CAPTAIN_ITEMS and all(shot.rgb(x, y) != (0, 0, 0) for x, y in corners)


def cargo_and_surface(run, game):
    """In orbit (menu Navigator): the orbit, the cargo window opened from there,
    the surface after a descent, and the rover driving there."""
    run.measure(game, "in_orbit")
    command(game, 3, BRIDGE_ITEMS)   # Bridge
    command(game, 0, CAPTAIN_ITEMS)  # Captain
    command(game, 2)                 # Cargo
    wait_or_fail(game, framed(CARGO_FRAME), "the cargo window did not open")
    run.measure(game, "cargo_window")
    game.click(775, 20)              # its X
    wait_or_fail(game, lambda s: s.rgb(0, 300) == SCREEN_FRAME, "the cargo window did not close")
    command(game, 0, LANDING_ITEMS)  # Land
    command(game, 1)                 # Descent, to the site the orbit starts with
    wait_or_fail(game, surface_close_view_filled, "the lander never touched down", 10)
    run.measure(game, "on_surface")
    command(game, 4, BRIDGE_ITEMS)     # Bridge
    command(game, 2, NAVIGATOR_ITEMS)  # Navigator
    command(game, 0)                   # Maneuver: the rover's helm
    with held(game, "Up"):
        run.measure(game, "rover_driving")


def in_a_system(run, work):
    folder = os.path.join(work, "system")
    shutil.copytree(run.data_dir, folder)
    system = start_in_a_system(folder)
    with run.game(folder) as game:
        wait_or_fail(game, lambda s: harness.menu_items(s) == BRIDGE_ITEMS, "the bridge menu never showed", 30)
        run.measure(game, "in_system")
        ctrl_key(game, "d")
        run.measure(game, "debug_console")
        ctrl_key(game, "d")
        ctrl_key(game, "z")
        run.measure(game, "message_log_overlay")
        ctrl_key(game, "z")
        if into_orbit(game, system):
            cargo_and_surface(run, game)
            return
    folder = os.path.join(work, "orbit")
    shutil.copytree(run.data_dir, folder)
    harness.start_in_orbit(folder)
    with run.game(folder) as game:
        wait_or_fail(game, harness.orbit_panel_shown, "the orbit view never showed", 30)
        # A game loaded in orbit shows the bridge menu; the way on expects Navigator's.
        command(game, 2, NAVIGATOR_ITEMS)
        cargo_and_surface(run, game)


# Where the ship circles the star with Up and Left held, inside the innermost
# lane: its path stays 5.5 to 12.5 cells from the star, the lane's planets 20 away.
CIRCLING_CELL = (148, 122)


def system_flight(run, work):
    """A game started in a system: the helm on, Up and Left held (circling the
    star), then Left alone (turning on the spot)."""
    folder = os.path.join(work, "circling")
    shutil.copytree(run.data_dir, folder)
    start_in_a_system(folder, CIRCLING_CELL)
    with run.game(folder) as game:
        wait_or_fail(game, lambda s: harness.menu_items(s) == BRIDGE_ITEMS, "the bridge menu never showed", 30)
        command(game, 2, NAVIGATOR_ITEMS)  # Navigator
        command(game, 0)                   # Maneuver: the helm
        with held(game, "Up", "Left"):
            run.measure(game, "system_up_left")
        with held(game, "Left"):
            run.measure(game, "system_left")


def drive(run):
    """Every mode and window, in three games: one from the saved start, one from
    a system near it (on to its orbit, cargo window and surface), and one
    circling inside that system."""
    windows_in_space(run)
    work = tempfile.mkdtemp(prefix="deepsurvey-bench-")
    try:
        in_a_system(run, work)
        system_flight(run, work)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def memory_session(binary, counter, folder):
    """The same way through every mode on another data folder, a moment in each:
    the game's peak resident memory (VmHWM, MB) as it stood in each mode."""
    print("Peak memory on %s:" % folder, flush=True)
    run = Runner(binary, MEMORY_SECONDS, None, folder, counter, timing=False)
    drive(run)
    return {"peak_MB": max(m["VmHWM"] for m in run.modes), "address_space_MB": max(m["VmPeak"] for m in run.modes),
            "modes": run.modes}


def mark(met):
    return "met" if met else "MISSED"


def floor_ms(floor):
    return floor["own_ms"] + floor["x_ms"]


def rate(modes, floors):
    """Sets each mode's floor and its game + X over that floor."""
    kinds = {key: kind for key, _, kind, _ in MODES}
    for mode in modes:
        mode["floor"] = kinds.get(mode["mode"], "full")
        mode["over_floor"] = (mode["game_ms"] + mode["x_ms"]) / floor_ms(floors[mode["floor"]])


def report(floors, modes, idle_percent, memory, other=None):
    """The table, each figure beside its goal; returns how many goals were missed.
    `other`: the other library's {"path", "floors", "modes"}, in columns of its own."""
    full_ms = floor_ms(floors["full"])
    by_key = {m["mode"]: m for m in modes}
    other_by_key = {m["mode"]: m for m in other["modes"]} if other else {}
    missed = 0
    heading = ["Mode (CPU a frame)", "Game", "X server", "Game + X", "Floor", "x floor"]
    if other:
        heading += ["Other: game", "X server", "x its floor", "x first full"]
    rows = [tuple(heading + ["Goals"])]
    for name, floor in floors.items():
        row = [name + " floor", "%.3f ms" % floor["own_ms"], "%.3f ms" % floor["x_ms"], "%.3f ms" % floor_ms(floor),
               "%dx%d" % tuple(floor["rect"][2:]), "%.2f" % (floor_ms(floor) / full_ms)]
        if other:
            theirs = other["floors"][name]
            row += ["%.3f ms" % theirs["own_ms"], "%.3f ms" % theirs["x_ms"], "-", "%.2f" % (floor_ms(theirs) / full_ms)]
        rows.append(tuple(row + ["reference (x floor: over the full floor)"]))
    for key, label, kind, limit in MODES:
        mode = by_key.get(key)
        if not mode:
            rows.append(tuple([label] + ["-"] * (len(heading) - 1) + ["not measured"]))
            continue
        total = mode["game_ms"] + mode["x_ms"]
        ratio = total / floor_ms(floors[kind])
        goals = ["<= %.2fx %s" % (limit, mark(ratio <= limit)),
                 "game <= %.2f ms %s" % (GOAL_GAME_MS, mark(mode["game_ms"] <= GOAL_GAME_MS))]
        missed += (ratio > limit) + (mode["game_ms"] > GOAL_GAME_MS)
        row = [label, "%.3f ms" % mode["game_ms"], "%.3f ms" % mode["x_ms"], "%.3f ms" % total, kind,
               "%.2f" % ratio]
        if other:
            theirs = other_by_key.get(key)
            if theirs:
                their_total = theirs["game_ms"] + theirs["x_ms"]
                over_first = their_total / full_ms
                row += ["%.3f ms" % theirs["game_ms"], "%.3f ms" % theirs["x_ms"],
                        "%.2f" % (their_total / floor_ms(other["floors"][kind])), "%.2f" % over_first]
                goals.append("other <= %.0fx first full %s" % (GOAL_OTHER_LIBRARY, mark(over_first <= GOAL_OTHER_LIBRARY)))
                missed += over_first > GOAL_OTHER_LIBRARY
            else:
                row += ["-"] * 4
        rows.append(tuple(row + [", ".join(goals)]))
    widths = [max(len(row[i]) for row in rows) for i in range(len(rows[0]))]
    if other:
        print("Other library: %s" % " ".join("%s=%s" % item for item in sorted(other["env"].items())))
    for i, row in enumerate(rows):
        print("  ".join(cell.ljust(widths[c]) for c, cell in enumerate(row)).rstrip())
        if i == 0:
            print("  ".join("-" * w for w in widths))
    if idle_percent is not None:
        print("Idle interstellar flight, game + X: %.2f %% of a core (goal < %.1f %%: %s)"
              % (idle_percent, GOAL_IDLE_PERCENT, mark(idle_percent < GOAL_IDLE_PERCENT)))
        missed += idle_percent >= GOAL_IDLE_PERCENT
    if memory:
        peak = memory["peak_MB"]
        print("Peak memory, 50,000 systems, real game under Xvfb through every mode: %.1f MB (goal <= %.0f MB: %s)"
              % (peak, GOAL_PEAK_MB, mark(peak <= GOAL_PEAK_MB)))
        last = memory["modes"][-1]
        print("  held at the end %.1f MB: %.1f anonymous, %.1f of files, %.1f shared with X; largest address space"
              " %.1f MB (VmPeak, not memory held)" % (last["VmRSS"], last["RssAnon"], last["RssFile"],
                                                     last["RssShmem"], memory["address_space_MB"]))
        print("  peak so far, by mode (interstellar to configuration in a first game, the rest in a second): "
              + ", ".join("%s %.1f" % (m["mode"], m["VmHWM"]) for m in memory["modes"]))
        missed += peak > GOAL_PEAK_MB
    print("Goals missed: %d (reported, not a failure)" % missed)
    return missed


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("binary")
    parser.add_argument("output")
    parser.add_argument("--seconds", type=float, default=10.0, help="measuring time of each mode (default 10)")
    parser.add_argument("--floor", help="the present_floor binary (default: beside the game binary)")
    parser.add_argument("--counter", help="the frame_counter library (default: libframe_counter.so beside the game)")
    parser.add_argument("--galaxy", help="a data folder with a 50,000-system galaxy, for the peak memory")
    parser.add_argument("--shots", default=os.environ.get("DEEPSURVEY_BENCH_SHOTS"),
                        help="a folder for a screenshot of each mode")
    other = parser.add_mutually_exclusive_group()
    other.add_argument("--sdl-lib", help="LD_LIBRARY_PATH of another SDL 1.2 library: its columns beside the first")
    other.add_argument("--sdl12-compat", metavar="FOLDER",
                       help="fetch and unpack Debian's libsdl1.2-compat into FOLDER, and use it as --sdl-lib")
    parser.add_argument("--sdl-env", action="append", default=[], metavar="NAME=VALUE",
                        help="an environment variable for the other library's runs alone (a hint, say); repeatable")
    args = parser.parse_args()
    binary = os.path.abspath(args.binary)
    floor_binary = os.path.abspath(args.floor or os.path.join(os.path.dirname(binary), "present_floor"))
    counter = os.path.abspath(args.counter or os.path.join(os.path.dirname(binary), "libframe_counter.so"))
    if not shutil.which("Xvfb") or not shutil.which("xdotool"):
        with open(args.output, "w") as f:
            json.dump({"skipped": "Xvfb or xdotool is not installed"}, f)
        print("real-game benchmark skipped: Xvfb or xdotool is not installed")
        return 0
    other_path = args.sdl_lib
    if args.sdl12_compat:
        import sdl12_compat
        other_path = ":".join(sdl12_compat.unpack(os.path.abspath(args.sdl12_compat)))

    print("Real game under Xvfb, %g s a mode:" % args.seconds, flush=True)
    floors = measure_floors(floor_binary, counter, args.seconds)
    run = Runner(binary, args.seconds, args.shots, os.path.join(SOURCE_DIR, "data"), counter)
    drive(run)
    rate(run.modes, floors)
    other = None
    if other_path:
        print("The same on the SDL 1.2 library of %s:" % other_path, flush=True)
        env = dict([setting.split("=", 1) for setting in args.sdl_env], LD_LIBRARY_PATH=other_path)
        other_floors = measure_floors(floor_binary, counter, args.seconds, env)
        other_run = Runner(binary, args.seconds, None, os.path.join(SOURCE_DIR, "data"), counter, env)
        drive(other_run)
        rate(other_run.modes, other_floors)
        other = {"path": other_path, "env": env, "floors": other_floors, "modes": other_run.modes}
    idle = next((m for m in run.modes if m["mode"] == "interstellar"), None)
    idle_percent = (idle["game_ms"] + idle["x_ms"]) * FRAMES_PER_SECOND / 10.0 if idle else None
    memory = memory_session(binary, counter, os.path.abspath(args.galaxy)) if args.galaxy else None

    missed = report(floors, run.modes, idle_percent, memory, other)
    with open(args.output, "w") as f:
        json.dump({"floors": floors, "modes": run.modes, "idle_core_percent": idle_percent, "memory": memory,
                   "other_library": other, "goals_missed": missed}, f, indent=1)
    return 0


if __name__ == "__main__":
    sys.exit(main())
