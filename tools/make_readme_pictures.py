#!/usr/bin/env python3
"""Makes the README's pictures in docs/ from the play-through's screenshots:

    tools/make_readme_pictures.py              plays the game first (builds build/deepsurvey,
                                               runs tests/game/playthrough_test.py under Xvfb)
    tools/make_readme_pictures.py SHOTS        takes the screenshots already in SHOTS
                                               (for example build-check/screenshots after ./check)

docs/deepsurvey.png is the whole screen in orbit after a scan; the others are small
pictures of the screens a player meets. Run it again whenever the look changes."""
import os
import re
import subprocess
import sys
import tempfile

SOURCE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DOCS = os.path.join(SOURCE, "docs")

TOP = ("scanned", "deepsurvey.png")
SMALL_SIZE = "200x150"
# play-through screenshot label, picture in docs/
SMALL = [
    ("start", "flight.png"),
    ("in-system", "system.png"),
    ("scanned", "orbit.png"),
    ("driven", "surface.png"),
    ("starmap", "starmap.png"),
    ("cargo", "cargo.png"),
    ("configuration", "ship-configuration.png"),
]


def play_through(shots):
    subprocess.run([os.path.join(SOURCE, "tools", "setup.sh"), "--tests", "--target", "deepsurvey", "build",
                    "-DCMAKE_BUILD_TYPE=RelWithDebInfo"], cwd=SOURCE, check=True)
    env = dict(os.environ, DEEPSURVEY_BINARY=os.path.join(SOURCE, "build", "deepsurvey"),
               DEEPSURVEY_TEST_OUTPUT=shots)
    subprocess.run([sys.executable, os.path.join(SOURCE, "tests", "game", "playthrough_test.py")],
                   env=env, check=True)


def screenshot(shots, label):
    found = sorted(name for name in os.listdir(shots) if re.fullmatch(r"playthrough-\d+-%s\.png" % label, name))
    if not found:
        raise SystemExit("no play-through screenshot '%s' in %s" % (label, shots))
    return os.path.join(shots, found[-1])


def convert(source, target, size=None):
    # Without the text chunks ImageMagick stamps in, the same screen gives the same file.
    resize = ["-filter", "Lanczos", "-resize", size] if size else []
    subprocess.run(["convert", source] + resize + ["-strip", "-define", "png:exclude-chunks=date,time",
                                                   target], check=True)
    print(os.path.relpath(target, SOURCE))


def main():
    with tempfile.TemporaryDirectory(prefix="deepsurvey-shots-") as scratch:
        if len(sys.argv) > 1:
            shots = sys.argv[1]
        else:
            shots = scratch
            play_through(shots)
        os.makedirs(DOCS, exist_ok=True)
        convert(screenshot(shots, TOP[0]), os.path.join(DOCS, TOP[1]))
        for label, name in SMALL:
            convert(screenshot(shots, label), os.path.join(DOCS, name), SMALL_SIZE)


if __name__ == "__main__":
    main()
