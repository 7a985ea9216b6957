#!/usr/bin/env python3
"""Makes the README's pictures in docs/ from the play-through's screenshots:

    tools/make_readme_pictures.py              plays the game first (builds build/deepsurvey,
                                               runs tests/game/playthrough_test.py under Xvfb)
    tools/make_readme_pictures.py SHOTS        takes the screenshots already in SHOTS
                                               (for example build-check/screenshots after ./check)

Every picture is a whole screen at the game's own 800 x 600, never scaled:
docs/deepsurvey.png in orbit after a scan, the others the screens a player meets,
and docs/trip.gif the trip from the helm to the cargo list, one stage every
second and a half, looping. Run it again whenever the look changes."""
import os
import re
import subprocess
import sys
import tempfile

SOURCE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DOCS = os.path.join(SOURCE, "docs")

# play-through screenshot label, picture in docs/
PICTURES = [
    ("scanned", "deepsurvey.png"),
    ("start", "flight.png"),
    ("in-system", "system.png"),
    ("near-planet", "near-planet.png"),
    ("site", "landing-site.png"),
    ("driven", "surface.png"),
    ("starmap", "starmap.png"),
    ("cargo", "cargo.png"),
    ("configuration", "ship-configuration.png"),
]
# The trip's stages in the order it meets them, for the animated picture.
TRIP = ["helm-on", "in-system", "near-planet", "orbit", "scanned", "site", "surface", "driven",
        "back-in-orbit", "cargo"]
TRIP_PICTURE = "trip.gif"
STAGE_TIME, LAST_STAGE_TIME = 150, 300  # hundredths of a second
MOST_BYTES = 2 * 1024 * 1024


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


def convert(source, target):
    # Without the text chunks ImageMagick stamps in, the same screen gives the same file.
    subprocess.run(["convert", source, "-strip", "-define", "png:exclude-chunks=date,time", target], check=True)
    print(os.path.relpath(target, SOURCE))


def animate(shots, target):
    # No dithering: each frame keeps the game's flat colours and sharp edges in
    # its 256; optimised layers store only what changed from the frame before.
    frames = [screenshot(shots, label) for label in TRIP]
    timed = []
    for frame in frames[:-1]:
        timed += ["-delay", str(STAGE_TIME), frame]
    timed += ["-delay", str(LAST_STAGE_TIME), frames[-1]]
    subprocess.run(["convert"] + timed + ["+dither", "-layers", "Optimize", "-loop", "0", target], check=True)
    size = os.path.getsize(target)
    if size > MOST_BYTES:
        raise SystemExit("%s weighs %d bytes, more than %d" % (target, size, MOST_BYTES))
    print(os.path.relpath(target, SOURCE))


def main():
    with tempfile.TemporaryDirectory(prefix="deepsurvey-shots-") as scratch:
        if len(sys.argv) > 1:
            shots = sys.argv[1]
        else:
            shots = scratch
            play_through(shots)
        os.makedirs(DOCS, exist_ok=True)
        for label, name in PICTURES:
            convert(screenshot(shots, label), os.path.join(DOCS, name))
        animate(shots, os.path.join(DOCS, TRIP_PICTURE))


if __name__ == "__main__":
    main()
