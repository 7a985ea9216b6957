"""The page in headless Chromium against the desktop game in a real window under
Xvfb: the same first screen, the same ship configuration after 'E', the same
Science menu after a click on "Science", and after Escape the page's end message.
Two parts follow the clock and are left out of each comparison: the flight
view's inside, whose starfield is scattered from the clock at start-up, and the
frame rate figure. Both sides wait until the shield has run down, which takes
frames. page_test.js plays the page."""
import json
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "game"))
from harness import Game  # noqa: E402

BINARY = os.environ["DEEPSURVEY_BINARY"]
SITE = os.environ["DEEPSURVEY_WEB_SITE"]
OUTPUT = os.environ.get("DEEPSURVEY_TEST_OUTPUT")
FRAME = (164, 164, 255)
# Left, top, right, bottom, inclusive: the flight view's inside and the frame rate figure.
CLOCKED = [(5, 5, 504, 504), (755, 580, 796, 595)]
BUDGET = 4_000_000  # bytes a player downloads, 4 MB


def near(colour, want, tolerance=40):
    return all(abs(a - b) <= tolerance for a, b in zip(colour, want))


def differences(page_rgb, shot):
    """Pixels outside the clocked parts where the page's canvas and the desktop's screen differ."""
    found = []
    for y in range(600):
        row = y * 800 * 3
        a, b = page_rgb[row:row + 2400], shot.data[row:row + 2400]
        if a == b:
            continue
        for x in range(800):
            if any(x1 <= x <= x2 and y1 <= y <= y2 for x1, y1, x2, y2 in CLOCKED):
                continue
            if a[3 * x:3 * x + 3] != b[3 * x:3 * x + 3]:
                found.append((x, y))
    return found


def save_png(rgb, path):
    subprocess.run(["convert", "-size", "800x600", "-depth", "8", "rgb:-", path], input=rgb, check=True)


class PageAgainstDesktop(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.out = tempfile.mkdtemp(prefix="deepsurvey-page-")
        run = subprocess.run(["node", os.path.join(HERE, "page_test.js"), SITE, cls.out],
                             capture_output=True, text=True, timeout=300)
        with open(os.path.join(cls.out, "page.json")) as f:
            cls.page = json.load(f)
        cls.page_log = run.stdout + run.stderr
        # The desktop plays the same steps.
        cls.desktop = {}
        with Game(BINARY, output_dir=OUTPUT, name="web-desktop") as game:
            edges = [(0, 100), (300, 0), (799, 100), (600, 599), (510, 400)]
            game.wait_for(lambda shot: all(near(shot.rgb(x, y), FRAME) for x, y in edges), 60)
            game.wait(3.0)
            cls.desktop["first"] = game.screenshot("first")
            game.key("e")
            game.wait(0.5)
            cls.desktop["ship-configuration"] = game.screenshot("ship-configuration")
            game.key("e")
            game.wait(0.5)
            game.click(600, 300)
            game.wait(0.5)
            cls.desktop["science"] = game.screenshot("science")
            game.key("Escape")
            game.wait_exit(timeout=30)

    def page_screen(self, name):
        with open(os.path.join(self.out, name + ".rgb"), "rb") as f:
            return f.read()

    def test_the_page_played_through(self):
        self.assertNotIn("error", self.page, self.page_log)

    def test_each_screen_equals_the_desktops_outside_the_clocked_parts(self):
        for name in ("first", "ship-configuration", "science"):
            with self.subTest(screen=name):
                rgb = self.page_screen(name)
                found = differences(rgb, self.desktop[name])
                if found and OUTPUT:
                    os.makedirs(OUTPUT, exist_ok=True)
                    save_png(rgb, os.path.join(OUTPUT, "web-page-%s.png" % name))
                self.assertEqual(found[:10], [], "%d pixels differ from the desktop's screen; see %s/web-*%s.png"
                                 % (len(found), OUTPUT, name))

    def test_the_key_and_the_click_changed_the_screen(self):
        # Equal to the desktop is not enough if neither the key nor the click did anything.
        first = self.page_screen("first")
        for name in ("ship-configuration", "science"):
            with self.subTest(screen=name):
                self.assertNotEqual(self.page_screen(name), first)

    def test_no_software_cursor_and_the_games_cursor_is_the_pages(self):
        # SDL's dummy driver would draw its own cursor at the top left corner, on the frame.
        rgb = self.page_screen("first")
        corner = [tuple(rgb[(y * 800 + x) * 3:(y * 800 + x) * 3 + 3]) for y in range(4) for x in range(4)]
        self.assertEqual(corner, [self.desktop["first"].rgb(x, y) for y in range(4) for x in range(4)])
        self.assertTrue(self.page.get("cursorAtStart", "").startswith('url("data:image/png'), self.page)

    def test_escape_ends_the_game_and_the_page_says_so(self):
        self.assertEqual(self.page.get("exitStatus"), 0, self.page.get("output"))
        self.assertIn("Deep Survey has ended.", self.page.get("endMessage") or "")
        self.assertIn("Start again from the saved game", self.page.get("endMessage") or "")

    def test_ctrl_r_reaches_the_game_and_not_the_browser(self):
        self.assertTrue(self.page.get("stillRunningAfterCtrlR"), self.page)

    def test_the_screen_is_scaled_by_a_whole_number_and_has_the_focus(self):
        self.assertEqual(self.page.get("scale"), "1")  # a 1024 x 768 window holds one 800 x 600
        self.assertEqual(self.page.get("focused"), "screen")
        self.assertEqual(self.page.get("loadingHidden"), "none")

    def test_everything_comes_from_the_pages_folder_within_the_budget(self):
        origin = self.page.get("origin", "")
        foreign = [url for url in self.page.get("requests", []) if not url.startswith(origin + "/")
                   and not url.startswith("data:")]
        self.assertEqual(foreign, [])
        served = self.page.get("served", [])
        self.assertEqual([s["url"] for s in served if s["status"] != 200], [])
        self.assertLessEqual(sum(s["bytes"] for s in served), BUDGET)


if __name__ == "__main__":
    unittest.main()
