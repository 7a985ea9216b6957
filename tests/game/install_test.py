"""The game installed into a prefix, at the default places of its install
folders: it starts through its launcher from any folder, in a real window, and
quits with Escape; without its data folder the launcher says so and fails, but
still passes the questions --help and --version on to the game."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import Game  # noqa: E402

BUILD = os.environ["DEEPSURVEY_BUILD_DIR"]
OUTPUT = os.environ.get("DEEPSURVEY_TEST_OUTPUT")
CMAKE = os.environ.get("DEEPSURVEY_CMAKE", "cmake")

FRAME = (164, 164, 255)


class Installed(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.mkdtemp(prefix="deepsurvey-install-")
        self.addCleanup(shutil.rmtree, self.work, ignore_errors=True)
        # A blank in the prefix, as in a home folder of many words.
        self.prefix = os.path.join(self.work, "game prefix")
        installed = subprocess.run([CMAKE, "--install", BUILD, "--prefix", self.prefix],
                                   capture_output=True, text=True)
        self.assertEqual(installed.returncode, 0, installed.stdout + installed.stderr)
        self.launcher = os.path.join(self.prefix, "bin", "deepsurvey")

    def test_the_launcher_starts_the_game_from_another_folder_and_escape_quits(self):
        elsewhere = os.path.join(self.work, "elsewhere")
        os.mkdir(elsewhere)
        # A link on the PATH, as a distribution puts it into /usr/games, must work as well.
        linked = os.path.join(self.work, "games", "deepsurvey")
        os.makedirs(os.path.dirname(linked))
        os.symlink(self.launcher, linked)
        for name, launcher in (("launcher", self.launcher), ("link to it", linked)):
            with self.subTest(name), Game(launcher, data_dir=elsewhere, output_dir=OUTPUT, name="installed") as game:
                edges = [(0, 100), (300, 0), (799, 100), (600, 599), (510, 400)]

                # The frames can be shown a frame before the flight view is first drawn.
                def playing(shot):
                    return (all(shot.rgb(x, y) == FRAME for x, y in edges)
                            and shot.count(10, 10, 500, 500, lambda r, g, b: r + g + b > 60) > 50)

                framed = game.wait_for(playing, 60)
                # The flight view shows the installed galaxy inside the screen's frames.
                self.assertIsNotNone(framed, "the frames and the flight view never appeared: " + game.output())
                game.move(400, 300)
                game.key("Escape")
                self.assertEqual(game.wait_exit(timeout=30), 0, game.output())

    def test_everything_lies_at_the_default_install_folders(self):
        wanted = {
            "launcher": "bin/deepsurvey",
            "game binary": "lib/deepsurvey/deepsurvey",
            "saved game in the data folder": "share/deepsurvey/NewGame.sav",
            "font licence beside the font": "share/deepsurvey/ATX_A.ttf.LICENSE",
            "desktop entry": "share/applications/deepsurvey.desktop",
            "icon": "share/icons/hicolor/48x48/apps/deepsurvey.png",
            "manual page": "share/man/man6/deepsurvey.6.gz",
            "AppStream data": "share/metainfo/org.example.deepsurvey.metainfo.xml",
            "licence": "share/doc/deepsurvey/LICENSE",
        }
        for name, path in wanted.items():
            with self.subTest(name):
                self.assertTrue(os.path.isfile(os.path.join(self.prefix, path)), path)
        # The Debian package's own files belong to the package alone.
        self.assertFalse(os.path.exists(os.path.join(self.prefix, "share/doc/deepsurvey/changelog.Debian.gz")))
        self.assertFalse(os.path.exists(os.path.join(self.prefix, "share/lintian")))

    def test_without_its_data_folder_the_launcher_says_so_and_fails(self):
        data = os.path.join(self.prefix, "share", "deepsurvey")
        shutil.rmtree(data)
        result = subprocess.run([self.launcher], cwd=self.work, capture_output=True, text=True, timeout=30,
                                env=dict(os.environ, SDL_VIDEODRIVER="dummy"))
        self.assertEqual(result.returncode, 1)
        self.assertIn("no data folder at " + data, result.stderr)
        # The game answers these before it looks for its data.
        version = subprocess.run([self.launcher, "--version"], cwd=self.work, capture_output=True, text=True,
                                 timeout=30)
        self.assertEqual((version.returncode, version.stdout), (0, "deepsurvey 1.0.0\n"))
        unknown = subprocess.run([self.launcher, "--demo"], cwd=self.work, capture_output=True, text=True, timeout=30)
        self.assertEqual((unknown.returncode, unknown.stderr),
                         (2, "deepsurvey: unknown option '--demo'; try 'deepsurvey --help'\n"))


if __name__ == "__main__":
    unittest.main(verbosity=2)
