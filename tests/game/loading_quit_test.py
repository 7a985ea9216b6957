"""Escape, the window's close request and SIGTERM end the real game at once at
every step of its loading, from the moment SDL is set up, whatever came before:
- SIGTERM at moments from inside SDL_Init's return (before the event filter is
  installed, which empties SDL's queue) through the reading of a long star map;
- Escape, and SIGTERM, right after a burst of 1,000 clicks while the star map
  is read: SDL's queue holds 128 events and drops the rest.
Each quit must end the game with status 0 within a few times what the same
quit takes from the frame loop, one frame more, measured in the same run."""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import SOURCE_DIR, Game  # noqa: E402

BINARY = os.environ["DEEPSURVEY_BINARY"]
BUILD_DIR = os.environ.get("DEEPSURVEY_BUILD_DIR") or os.path.dirname(BINARY)
DATA = os.path.join(SOURCE_DIR, "data")
SHIM_SOURCE = os.path.join(SOURCE_DIR, "tests", "game", "quit_signal_shim.c")
QUIT_FACTOR = 3
FRAME_SECONDS = 1 / 30.0
QUIT_SECONDS = 60.0  # bound on a run whose quit is lost, even on a slow machine
# Moments after SDL_Init returned at which SIGTERM is sent; 0 is inside its return.
SIGTERM_DELAYS_MS = [0, 1, 3, 10, 30, 60, 100, 200, 350, 500, 750, 1000, 1500, 2000, 3000]
BURST_CLICKS = 1000  # 2,000 events: presses and releases
FRAME = (164, 164, 255)
CONSOLE_EDGE = (76, 300)  # the debug console's white frame, shown while loading
CRASH_SIGNS = ("AddressSanitizer", "UndefinedBehaviorSanitizer", "runtime error", "Fatal signal", "Parachute")


def near(colour, want, tolerance=40):
    return all(abs(a - b) <= tolerance for a, b in zip(colour, want))


def framed(shot):
    return all(near(shot.rgb(x, y), FRAME) for x, y in [(0, 100), (300, 0), (799, 100), (600, 599), (510, 400)])


def loading(shot):
    return near(shot.rgb(*CONSOLE_EDGE), (255, 255, 255)) and not framed(shot)


def long_star_map(path, systems=300000):
    """A valid galaxy of `systems` systems of three planets each: seconds of reading in a sanitizer build."""
    planets = "".join("%d\n5\n24\n1.00\n-30\n40\n80\n60\nNitrogen\nOxygen\nArgon\nWater\nIron\nSilicon\nCopper\n"
                      "Light Rain\n%d\n" % (lane, 777 + lane) for lane in range(3))
    with open(path, "w") as f:
        for i in range(systems):
            f.write("%d\n%d\nG\nLong\n3\n%s" % (i % 500, i // 500, planets))


class LoadingQuit(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="deepsurvey-quit-")
        cls.shipped = cls.data_folder("shipped")
        cls.long = cls.data_folder("long")
        os.unlink(os.path.join(cls.long, "Starmap.txt"))
        long_star_map(os.path.join(cls.long, "Starmap.txt"))
        cls.shim = os.path.join(BUILD_DIR, "quit_signal_shim.so")
        subprocess.run(["cc", "-O2", "-shared", "-fPIC", "-Wall", "-Wextra", "-Werror", "-o", cls.shim,
                        SHIM_SOURCE, "-ldl", "-lpthread"], check=True)
        cls.frame_loop = {how: cls.quit_from_frame_loop(how) for how in ("Escape", "SIGTERM")}

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work, ignore_errors=True)

    @classmethod
    def data_folder(cls, name):
        folder = os.path.join(cls.work, name)
        os.makedirs(folder)
        for entry in os.listdir(DATA):
            os.symlink(os.path.join(DATA, entry), os.path.join(folder, entry))
        return folder

    @staticmethod
    def quit(game, how):
        """The burst of clicks while the game is stopped, so that all of it reaches SDL in one reading,
        then Escape or SIGTERM; the seconds from the game's going on to its exit. (Clicks, not keys:
        SDL takes a key's release and press at the same moment for auto-repeat and drops them.)"""
        game.process.send_signal(signal.SIGSTOP)
        game.xdotool("click", "--repeat", BURST_CLICKS, "--delay", 0, 1)
        if how == "Escape":
            game.xdotool("key", "Escape")
        else:
            game.process.send_signal(signal.SIGTERM)
        began = time.monotonic()
        game.process.send_signal(signal.SIGCONT)
        status = game.wait_exit(timeout=QUIT_SECONDS)
        return status, time.monotonic() - began

    @classmethod
    def quit_from_frame_loop(cls, how):
        with Game(BINARY, data_dir=cls.shipped, name="frame-loop") as game:
            if not game.wait_for(framed, QUIT_SECONDS, interval=0.05):
                raise AssertionError("the game never showed its screen: " + game.output())
            status, seconds = cls.quit(game, how)
            if status != 0:
                raise AssertionError("%s from the frame loop: status %d\n%s" % (how, status, game.output()))
        return seconds

    def limit(self, how):
        return QUIT_FACTOR * (self.frame_loop[how] + FRAME_SECONDS)

    def test_escape_and_sigterm_after_a_burst_of_clicks_while_loading_quit_at_once(self):
        for how in ("Escape", "SIGTERM"):
            with self.subTest(how), Game(BINARY, data_dir=self.long, name="burst") as game:
                self.assertIsNotNone(game.wait_for(loading, QUIT_SECONDS, interval=0.02),
                                     "the loading console never showed")
                status, seconds = self.quit(game, how)
                self.assertEqual(status, 0, game.output())
                for sign in CRASH_SIGNS:
                    self.assertNotIn(sign, game.output())
                self.assertLessEqual(seconds, self.limit(how), "%s took %.3f s while loading, %.3f s from the "
                                     "frame loop" % (how, seconds, self.frame_loop[how]))
                print("%s after %d clicks while loading: %.3f s (frame loop %.3f s)" % (
                    how, BURST_CLICKS, seconds, self.frame_loop[how]), file=sys.stderr)

    def test_sigterm_at_every_step_of_loading_from_sdl_init_on_quits_at_once(self):
        slowest, answers = 0.0, []
        for delay in SIGTERM_DELAYS_MS:
            with self.subTest("SIGTERM %d ms after SDL_Init" % delay):
                sent = os.path.join(self.work, "sent")
                if os.path.exists(sent):
                    os.unlink(sent)
                env = dict(os.environ, SDL_VIDEODRIVER="dummy", LD_PRELOAD=self.shim,
                           DEEPSURVEY_SIGTERM_AFTER_MS=str(delay), DEEPSURVEY_SIGTERM_SENT=sent)
                # The shim comes first among the libraries, before a sanitizer build's runtime: it replaces no
                # function the runtime intercepts.
                env["ASAN_OPTIONS"] = env.get("ASAN_OPTIONS", "detect_leaks=0") + ":verify_asan_link_order=0"
                game = subprocess.Popen([BINARY], cwd=self.long, env=env, stdin=subprocess.DEVNULL,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
                try:
                    errors = game.communicate(timeout=QUIT_SECONDS)[1].decode(errors="replace")
                except subprocess.TimeoutExpired:
                    game.kill()
                    game.communicate()
                    self.fail("the SIGTERM was lost: the game ran on for %d s" % QUIT_SECONDS)
                ended = time.monotonic()
                self.assertEqual(game.returncode, 0, errors)
                with open(sent) as f:
                    seconds = ended - float(f.read())
                slowest = max(slowest, seconds)
                answers.append("%d ms: %.3f s" % (delay, seconds))
                self.assertLessEqual(seconds, self.limit("SIGTERM"), "took %.3f s, %.3f s from the frame loop" % (
                    seconds, self.frame_loop["SIGTERM"]))
        print("SIGTERM while loading, slowest answer: %.3f s (frame loop %.3f s); by delay after SDL_Init: %s" % (
            slowest, self.frame_loop["SIGTERM"], ", ".join(answers)), file=sys.stderr)


if __name__ == "__main__":
    unittest.main(verbosity=2)
