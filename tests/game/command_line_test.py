"""What the game answers before it plays: --help, --version and an unknown
option, each without a connection to the X display and without a data file;
and, started from a terminal with no display and no video driver named, one
line on standard error and status 1 at once, with nothing drawn as characters
in the terminal."""
import os
import pty
import select
import shutil
import subprocess
import tempfile
import time
import unittest

BINARY = os.environ["DEEPSURVEY_BINARY"]

HELP_LINES = ("Usage: deepsurvey [--help | --version]", "Escape", "Navigator > Maneuver", "man 6 deepsurvey")
UNKNOWN = "deepsurvey: unknown option '%s'; try 'deepsurvey --help'\n"


class AuditedDisplay:
    """An Xvfb of its own that logs every client that connects."""

    def __enter__(self):
        read_end, write_end = os.pipe()
        self.log = tempfile.TemporaryFile()
        self.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-audit", "4", "-screen", "0",
                                      "800x600x24", "-nolisten", "tcp", "-noreset"], pass_fds=(write_end,),
                                     stdout=subprocess.DEVNULL, stderr=self.log)
        os.close(write_end)
        said = b""
        deadline = time.time() + 20
        while time.time() < deadline and not said.endswith(b"\n"):
            if select.select([read_end], [], [], 0.2)[0]:
                chunk = os.read(read_end, 16)
                if not chunk:
                    break
                said += chunk
        os.close(read_end)
        if not said.strip().isdigit():
            self.__exit__()
            raise RuntimeError("Xvfb did not start")
        self.display = ":" + said.strip().decode()
        return self

    def clients(self):
        self.log.seek(0)
        return [line for line in self.log.read().decode(errors="replace").splitlines() if "connected" in line]

    def __exit__(self, *exc):
        self.xvfb.terminate()
        self.xvfb.wait()
        self.log.close()


class CommandLine(unittest.TestCase):
    def setUp(self):
        # A folder without the game's data: an answer that read a file would fail here.
        self.empty = tempfile.mkdtemp(prefix="deepsurvey-cli-")
        self.addCleanup(shutil.rmtree, self.empty, ignore_errors=True)

    def test_help_version_and_unknown_options_answer_without_opening_a_window(self):
        cases = [  # name, arguments, status, standard output (or lines in it), standard error
            ("help", ["--help"], 0, HELP_LINES, ""),
            ("short help", ["-h"], 0, HELP_LINES, ""),
            ("version", ["--version"], 0, "deepsurvey 1.0.0\n", ""),
            ("unknown option", ["--fullscreen"], 2, "", UNKNOWN % "--fullscreen"),
            ("an argument", ["NewGame.sav"], 2, "", UNKNOWN % "NewGame.sav"),
            ("unknown after a known one", ["--version", "-x"], 2, "", UNKNOWN % "-x"),
            ("both known", ["--version", "--help"], 0, HELP_LINES, ""),
        ]
        with AuditedDisplay() as display:
            env = dict(os.environ, DISPLAY=display.display)
            env.pop("SDL_VIDEODRIVER", None)
            for name, args, status, out, err in cases:
                with self.subTest(name):
                    result = subprocess.run([BINARY] + args, cwd=self.empty, env=env, capture_output=True,
                                            text=True, timeout=30)
                    self.assertEqual(result.returncode, status, result.stderr)
                    if isinstance(out, tuple):
                        for line in out:
                            self.assertIn(line, result.stdout)
                    else:
                        self.assertEqual(result.stdout, out)
                    self.assertEqual(result.stderr, err)
            self.assertEqual(display.clients(), [], "an answer connected to the X display")


class NoDisplay(unittest.TestCase):
    def test_without_a_display_it_says_so_and_exits_at_once_drawing_nothing_in_the_terminal(self):
        env = dict(os.environ, TERM="xterm-256color")
        for name in ("DISPLAY", "SDL_VIDEODRIVER", "WAYLAND_DISPLAY"):
            env.pop(name, None)
        folder = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))), "data")
        # The terminal is a pseudo-terminal, as an ssh session's: every byte the game
        # writes to it is read here, an escape sequence of a text-mode driver too.
        master, slave = pty.openpty()
        began = time.time()
        game = subprocess.Popen([BINARY], cwd=folder, env=env, stdin=slave, stdout=slave, stderr=slave,
                                start_new_session=True)
        os.close(slave)
        written = b""
        deadline = began + 5
        while time.time() < deadline:
            ready = select.select([master], [], [], 0.1)[0]
            if ready:
                try:
                    chunk = os.read(master, 4096)
                except OSError:  # the game has gone and the terminal is closed
                    break
                if not chunk:
                    break
                written += chunk
            elif game.poll() is not None:
                break
        try:
            status = game.wait(timeout=max(0.1, deadline - time.time()))
        except subprocess.TimeoutExpired:
            game.kill()
            game.wait()
            status = None
        os.close(master)
        self.assertEqual(status, 1, "still running after 5 s; the terminal got %r" % written[:300])
        self.assertEqual(written.decode(errors="replace").replace("\r\n", "\n"),
                         "Couldn't initialize SDL: No available video device (no display: DISPLAY is not set)\n")

    def test_a_video_driver_named_by_the_player_is_used_as_given(self):
        env = dict(os.environ, SDL_VIDEODRIVER="no-such-driver")
        env.pop("DISPLAY", None)
        result = subprocess.run([BINARY], cwd=tempfile.gettempdir(), env=env, capture_output=True, text=True,
                                timeout=30)
        self.assertEqual(result.returncode, 1)
        # Classic SDL 1.2's words, then SDL2's under sdl12-compat.
        self.assertIn(result.stderr, ("Couldn't initialize SDL: No available video device\n",
                                      "Couldn't initialize SDL: no-such-driver not available\n"))


if __name__ == "__main__":
    unittest.main(verbosity=2)
