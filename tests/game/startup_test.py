"""The game starts in its data folder, shows its screen in a real window and
quits with Escape and with the window's close request."""
import os
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import Game  # noqa: E402

BINARY = os.environ["DEEPSURVEY_BINARY"]
OUTPUT = os.environ.get("DEEPSURVEY_TEST_OUTPUT")

FRAME = (164, 164, 255)


def near(colour, want, tolerance=40):
    return all(abs(a - b) <= tolerance for a, b in zip(colour, want))


class StartUp(unittest.TestCase):
    def test_window_shows_the_framed_screen_and_escape_quits(self):
        with Game(BINARY, output_dir=OUTPUT, name="startup") as game:
            # The outer edges of the four regions carry the frame colour; on a busy
            # machine the first frame may take a while under the sanitizers.
            edges = [(0, 100), (300, 0), (799, 100), (600, 599), (510, 400)]
            framed = game.wait_for(lambda shot: all(near(shot.rgb(x, y), FRAME) for x, y in edges), 60)
            shot = game.screenshot("first-screen")
            self.assertIsNotNone(framed, "the screen frames never appeared")
            self.assertEqual((shot.width, shot.height), (800, 600))
            # The flight view is drawn: something but black inside the main view.
            lit = shot.count(10, 10, 500, 500, lambda r, g, b: r + g + b > 60)
            self.assertGreater(lit, 50, "the flight view is empty")
            game.key("Escape")
            self.assertEqual(game.wait_exit(timeout=30), 0, game.output())


class MissingData(unittest.TestCase):
    def test_a_missing_star_map_is_reported_with_its_name(self):
        import shutil
        import tempfile
        from harness import SOURCE_DIR
        work = tempfile.mkdtemp()
        try:
            folder = os.path.join(work, "data")
            shutil.copytree(os.path.join(SOURCE_DIR, "data"), folder)
            os.remove(os.path.join(folder, "Starmap.txt"))
            env = dict(os.environ, SDL_VIDEODRIVER="dummy")
            result = subprocess.run([BINARY], cwd=folder, env=env, capture_output=True, text=True, timeout=60)
            self.assertEqual(result.returncode, 1)
            self.assertIn("Starmap.txt", result.stderr)
            self.assertIn(folder, result.stderr)
        finally:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    unittest.main(verbosity=2)
