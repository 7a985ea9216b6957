"""The real game binary in a real X window under Xvfb (started with -noreset), put
into each mode and window as a player would (xdotool), and timed from /proc: the
mean CPU time of a frame of the game's process, and of the X server beside it,
over a few seconds of each mode. The game paces itself to 30 frames a second, so
the frames of an interval are its wall time times 30. With DEEPSURVEY_BENCH_SHOTS
naming a folder, a screenshot of each mode goes there.

    python3 benchmarks/real_frames.py GAME_BINARY OUTPUT.json

Writes {"modes": [{"mode", "game_ms", "x_ms", "frames"}...]}, or {"skipped": why}
when there is no Xvfb."""
import glob
import json
import os
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "tests", "game"))

from harness import SOURCE_DIR, Game  # noqa: E402
from game_data import load_star_map, nearest_system, SavedGame  # noqa: E402

FRAMES_PER_SECOND = 30
SETTLE_SECONDS = 1.5   # after a window opens, before the measuring starts
MEASURE_SECONDS = 4.0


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


def measure(game, mode, results):
    time.sleep(SETTLE_SECONDS)
    if game.output_dir:
        game.screenshot(mode)
    game_start, x_start, wall_start = cpu_ns(game.process.pid), cpu_ns(game.xvfb.pid), time.monotonic()
    time.sleep(MEASURE_SECONDS)
    game_end, x_end, wall_end = cpu_ns(game.process.pid), cpu_ns(game.xvfb.pid), time.monotonic()
    frames = (wall_end - wall_start) * FRAMES_PER_SECOND
    results.append({"mode": mode, "game_ms": (game_end - game_start) / 1e6 / frames,
                    "x_ms": (x_end - x_start) / 1e6 / frames, "frames": round(frames)})


def command(game, item):
    """Item `item` of the command window."""
    game.click(600, 270 + 30 * item)


def ctrl_key(game, name):
    """Ctrl held across the key, each its own frame: the game reads the modifiers
    as they are when it handles the key."""
    game.xdotool("keydown", "ctrl")
    time.sleep(0.1)
    game.key(name)
    game.xdotool("keyup", "ctrl")
    time.sleep(0.15)


def data_in_a_system(folder):
    """A copy of data/ whose saved game starts inside the system nearest the saved start."""
    saved = SavedGame(os.path.join(folder, "NewGame.sav"))
    system = nearest_system(load_star_map(os.path.join(folder, "Starmap.txt")), saved.cell_x, saved.cell_y)
    path = os.path.join(folder, "NewGame.sav")
    with open(path) as f:
        lines = f.read().split("\n")
    data = [i for i, line in enumerate(lines) if not line.startswith("#")]
    # Galaxy cell, system cell (between the star and the innermost lane), lane, mode.
    for index, value in zip(data[2:8], [system.x, system.y, 140, 137, 0, 1]):
        lines[index] = str(value)
    with open(path, "w") as f:
        f.write("\n".join(lines))


def main():
    binary, output = os.path.abspath(sys.argv[1]), sys.argv[2]
    if not shutil.which("Xvfb") or not shutil.which("xdotool"):
        with open(output, "w") as f:
            json.dump({"skipped": "Xvfb or xdotool is not installed"}, f)
        print("real-game benchmark skipped: Xvfb or xdotool is not installed")
        return 0
    shots = os.environ.get("DEEPSURVEY_BENCH_SHOTS")
    results = []
    with Game(binary, output_dir=shots, name="bench") as game:
        measure(game, "interstellar", results)
        command(game, 2)  # Navigator
        command(game, 1)  # Starmap
        game.move(300, 200)
        measure(game, "starmap_window", results)
        game.click(129, 30)
        game.key("e")
        measure(game, "ship_config_window", results)
        game.key("e")

    work = tempfile.mkdtemp(prefix="deepsurvey-bench-")
    try:
        folder = os.path.join(work, "data")
        shutil.copytree(os.path.join(SOURCE_DIR, "data"), folder)
        data_in_a_system(folder)
        with Game(binary, data_dir=folder, output_dir=shots, name="bench") as game:
            measure(game, "in_system", results)
            ctrl_key(game, "d")
            measure(game, "debug_console", results)
            ctrl_key(game, "d")
            ctrl_key(game, "z")
            measure(game, "message_log_overlay", results)
            ctrl_key(game, "z")
    finally:
        shutil.rmtree(work, ignore_errors=True)

    with open(output, "w") as f:
        json.dump({"modes": results}, f, indent=1)
    return 0


if __name__ == "__main__":
    sys.exit(main())
