"""The game's window carries its own icon for the window manager, set before the
window is mapped: classic SDL 1.2 gives it as the icon pixmap and mask of the
window's WM_HINTS, the SDL2-backed SDL 1.2 as _NET_WM_ICON."""
import os
import re
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import Game  # noqa: E402

BINARY = os.environ["DEEPSURVEY_BINARY"]
OUTPUT = os.environ.get("DEEPSURVEY_TEST_OUTPUT")


def icon_of(game, window):
    """What xprop reports of a window's icon: 'pixmap' with a mask, '32x32' for _NET_WM_ICON, or None.
    Debian 12's xprop gives _NET_WM_ICON as numbers ("= 32, 32, ..."), Debian 13's
    draws it, headed "Icon (32 x 32):"."""
    props = subprocess.run(["xprop", "-id", window, "WM_HINTS", "_NET_WM_ICON"], env=game.env,
                           capture_output=True, text=True).stdout
    if "bitmap id # to use for icon" in props and "bitmap id # of mask for icon" in props:
        return "pixmap"
    sizes = (re.search(r"_NET_WM_ICON\(CARDINAL\) = (\d+), (\d+)", props)
             or re.search(r"_NET_WM_ICON\(CARDINAL\) =\s*Icon \((\d+) x (\d+)\):", props))
    return "%sx%s" % sizes.groups() if sizes else None


class WindowIcon(unittest.TestCase):
    def test_the_window_manager_gets_the_games_icon(self):
        with Game(BINARY, output_dir=OUTPUT, name="icon") as game:
            windows = subprocess.run(["xdotool", "search", "--name", "Deep Survey"], env=game.env,
                                     capture_output=True, text=True).stdout.split()
            icons = [icon_of(game, window) for window in windows]
            self.assertTrue(set(icons) & {"pixmap", "32x32"}, "no window has an icon: %r" % icons)
            game.key("Escape")
            self.assertEqual(game.wait_exit(timeout=30), 0, game.output())


if __name__ == "__main__":
    unittest.main(verbosity=2)
