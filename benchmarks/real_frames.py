"""The real game binary in a real X window under Xvfb (started with -noreset), put
into every mode and window as a player would (xdotool), and timed from /proc:
the CPU time of a frame of the game's process and of the X server beside it.
The game paces itself to 30 frames a second, so the frames of an interval are
its wall time times 30.

In the same run, the full-present floor: benchmarks/present_floor, a program that
only presents the whole 800 x 600 screen at 30 frames a second in its own window,
timed the same way. Every mode is stated as a multiple of it (game plus X server
over floor plus X server), and the goals are judged on game plus X.

With a data folder holding a 50,000-system galaxy (--galaxy), the same way
through every mode once more on it, a moment in each: the game's peak resident
memory (VmHWM), and its largest address space (VmPeak) beside it, which also
counts the libraries' pages that were mapped and never read.

    python3 benchmarks/real_frames.py GAME_BINARY OUTPUT.json
        [--seconds 10] [--floor PRESENT_FLOOR] [--galaxy DATA_FOLDER] [--shots FOLDER]

A goal missed is printed as missed and is not a failure: this is a benchmark,
not a test. Writes {"floor": {...}, "modes": [{"mode", "game_ms", "x_ms",
"frames", "over_floor", "VmHWM", ...}...], "idle_core_percent", "memory": {...},
"goals_missed"}, or {"skipped": why} when there is no Xvfb."""
import argparse
import glob
import json
import os
import shutil
import sys
import tempfile
import time

TESTS = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "tests", "game")
sys.path.insert(0, TESTS)

import harness  # noqa: E402
from harness import SOURCE_DIR, Game  # noqa: E402
from game_data import load_star_map, nearest_system, SavedGame  # noqa: E402

FRAMES_PER_SECOND = 30
SETTLE_SECONDS = 1.5   # after a mode or window opens, before the measuring starts
MEMORY_SECONDS = 0.5   # in each mode of the memory session

# The goals, as multiples of the full-present floor measured in the same run.
GOAL_EVERY_MODE = 0.7
GOAL_STILL = 0.3           # the modes below, while nothing moves
STILL_MODES = ("in_orbit", "starmap_window", "ship_config_window", "cargo_window")
GOAL_GAME_MS = 0.25        # the game's own CPU time a frame, every mode
GOAL_IDLE_PERCENT = 2.5    # idle interstellar flight, game plus X, % of one core
GOAL_PEAK_MB = 80.0        # a 50,000-system galaxy, the real game's peak resident memory

LABELS = [  # key, label; in the order of the table
    ("interstellar", "interstellar flight"), ("in_system", "in a system"), ("in_orbit", "in orbit"),
    ("on_surface", "on the surface"), ("starmap_window", "starmap window"),
    ("ship_config_window", "ship configuration window"), ("cargo_window", "cargo window, in orbit"),
    ("debug_console", "debug console"), ("message_log_overlay", "message log overlay"),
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


def timed(process_pid, x_pid, seconds):
    """CPU milliseconds a frame of the process and of the X server over `seconds`."""
    own_start, x_start, wall_start = cpu_ns(process_pid), cpu_ns(x_pid), time.monotonic()
    time.sleep(seconds)
    own_end, x_end, wall_end = cpu_ns(process_pid), cpu_ns(x_pid), time.monotonic()
    frames = (wall_end - wall_start) * FRAMES_PER_SECOND
    return {"game_ms": (own_end - own_start) / 1e6 / frames, "x_ms": (x_end - x_start) / 1e6 / frames,
            "frames": round(frames)}


class Runner:
    """Drives the game through the modes on a data folder, timing each for `seconds`."""

    def __init__(self, binary, seconds, shots, data_dir, timing=True):
        self.binary = binary
        self.timing = timing  # False: a moment in each mode, for the memory alone
        self.seconds = seconds
        self.shots = shots
        self.data_dir = data_dir
        self.modes = []

    def measure(self, game, mode):
        time.sleep(SETTLE_SECONDS)
        if self.shots:
            game.screenshot(mode)
        result = timed(game.process.pid, game.xvfb.pid, self.seconds)
        result["mode"] = mode
        # The game's peak resident memory so far, and what it holds now (MB).
        result.update({name: kb / 1024.0 for name, kb in status_kb(game.process.pid, *MEMORY_FIELDS).items()})
        self.modes.append(result)
        if self.timing:
            print("  %-20s game %.3f ms, X %.3f ms a frame; peak memory so far %.1f MB"
                  % (mode, result["game_ms"], result["x_ms"], result["VmHWM"]), flush=True)
        else:
            print("  %-20s peak memory so far %.1f MB" % (mode, result["VmHWM"]), flush=True)

    def game(self, data_dir=None):
        return Game(self.binary, data_dir=data_dir or self.data_dir, output_dir=self.shots, name="bench")


class FloorWindow(Game):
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


def measure_floor(binary, seconds):
    with FloorWindow(binary, name="floor") as floor:
        time.sleep(SETTLE_SECONDS)
        result = timed(floor.process.pid, floor.xvfb.pid, seconds)
    print("  %-20s own %.3f ms, X %.3f ms a frame" % ("full-present floor", result["game_ms"], result["x_ms"]),
          flush=True)
    return {"own_ms": result["game_ms"], "x_ms": result["x_ms"], "frames": result["frames"]}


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


def windows_in_space(run):
    """Interstellar flight with nothing moving, then the starmap and the ship
    configuration window opened from there."""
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


def start_in_a_system(folder):
    """Rewrites the saved game of a data folder to start inside the system with a
    mineral-bearing planet nearest the saved start, between the star and the
    innermost lane; returns that system."""
    path = os.path.join(folder, "NewGame.sav")
    saved = SavedGame(path)
    systems = load_star_map(os.path.join(folder, "Starmap.txt"))
    rich = {xy: s for xy, s in systems.items() if any(p.mineral_density > 0 for p in s.planets.values())}
    system = nearest_system(rich, saved.cell_x, saved.cell_y)
    with open(path) as f:
        lines = f.read().split("\n")
    data = [i for i, line in enumerate(lines) if not line.startswith("#")]
    # Galaxy cell, system cell (between the star and the innermost lane), lane, mode.
    for index, value in zip(data[2:8], [system.x, system.y, 140, 137, 0, 1]):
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
    and the surface after a descent."""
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


def drive(run):
    """Every mode and window, in two games: one from the saved start, one from a
    system near it (on to its orbit, cargo window and surface)."""
    windows_in_space(run)
    work = tempfile.mkdtemp(prefix="deepsurvey-bench-")
    try:
        in_a_system(run, work)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def memory_session(binary, folder):
    """The same way through every mode on another data folder, a moment in each:
    the game's peak resident memory (VmHWM, MB) as it stood in each mode."""
    print("Peak memory on %s:" % folder, flush=True)
    run = Runner(binary, MEMORY_SECONDS, None, folder, timing=False)
    drive(run)
    return {"peak_MB": max(m["VmHWM"] for m in run.modes), "address_space_MB": max(m["VmPeak"] for m in run.modes),
            "modes": run.modes}


def mark(met):
    return "met" if met else "MISSED"


def report(floor, modes, idle_percent, memory):
    """The table, each figure beside its goal; returns how many goals were missed."""
    floor_ms = floor["own_ms"] + floor["x_ms"]
    by_key = {m["mode"]: m for m in modes}
    missed = 0
    rows = [("Mode (CPU a frame)", "Game", "X server", "Game + X", "x floor", "Goals")]
    rows.append(("full-present floor", "%.3f ms" % floor["own_ms"], "%.3f ms" % floor["x_ms"],
                 "%.3f ms" % floor_ms, "1.00", "reference"))
    for key, label in LABELS:
        mode = by_key.get(key)
        if not mode:
            rows.append((label, "-", "-", "-", "-", "not measured"))
            continue
        total = mode["game_ms"] + mode["x_ms"]
        ratio = total / floor_ms
        limit = GOAL_STILL if key in STILL_MODES else GOAL_EVERY_MODE
        goals = ["<= %.1fx %s" % (limit, mark(ratio <= limit)),
                 "game <= %.2f ms %s" % (GOAL_GAME_MS, mark(mode["game_ms"] <= GOAL_GAME_MS))]
        missed += (ratio > limit) + (mode["game_ms"] > GOAL_GAME_MS)
        rows.append((label, "%.3f ms" % mode["game_ms"], "%.3f ms" % mode["x_ms"], "%.3f ms" % total,
                     "%.2f" % ratio, ", ".join(goals)))
    widths = [max(len(row[i]) for row in rows) for i in range(len(rows[0]))]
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
    parser.add_argument("--galaxy", help="a data folder with a 50,000-system galaxy, for the peak memory")
    parser.add_argument("--shots", default=os.environ.get("DEEPSURVEY_BENCH_SHOTS"),
                        help="a folder for a screenshot of each mode")
    args = parser.parse_args()
    binary = os.path.abspath(args.binary)
    floor_binary = os.path.abspath(args.floor or os.path.join(os.path.dirname(binary), "present_floor"))
    if not shutil.which("Xvfb") or not shutil.which("xdotool"):
        with open(args.output, "w") as f:
            json.dump({"skipped": "Xvfb or xdotool is not installed"}, f)
        print("real-game benchmark skipped: Xvfb or xdotool is not installed")
        return 0

    print("Real game under Xvfb, %g s a mode:" % args.seconds, flush=True)
    floor = measure_floor(floor_binary, args.seconds)
    run = Runner(binary, args.seconds, args.shots, os.path.join(SOURCE_DIR, "data"))
    drive(run)
    idle = next((m for m in run.modes if m["mode"] == "interstellar"), None)
    idle_percent = (idle["game_ms"] + idle["x_ms"]) * FRAMES_PER_SECOND / 10.0 if idle else None
    memory = memory_session(binary, os.path.abspath(args.galaxy)) if args.galaxy else None

    floor_ms = floor["own_ms"] + floor["x_ms"]
    for mode in run.modes:
        mode["over_floor"] = (mode["game_ms"] + mode["x_ms"]) / floor_ms
    missed = report(floor, run.modes, idle_percent, memory)
    with open(args.output, "w") as f:
        json.dump({"floor": floor, "modes": run.modes, "idle_core_percent": idle_percent, "memory": memory,
                   "goals_missed": missed}, f, indent=1)
    return 0


if __name__ == "__main__":
    sys.exit(main())
