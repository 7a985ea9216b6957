"""The Debian package, built as a packager builds it (a release build of its own
in Debian's games layout, then CPack): its name, its layout, its copyright file
and change log, its runtime dependencies, a valid desktop entry, a clean lintian
report, and a real install with apt that starts from /usr/games and is purged
without a trace. Also the icons, as the icon tool draws them from the ship picture."""
import contextlib
import fcntl
import gzip
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import unittest
import zlib

SOURCE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(SOURCE, "tests", "game"))
from harness import Game  # noqa: E402

BUILD = os.environ["DEEPSURVEY_BUILD_DIR"]
CMAKE = os.environ.get("DEEPSURVEY_CMAKE", "cmake")
CPACK = os.environ.get("DEEPSURVEY_CPACK", "cpack")
OUTPUT = os.environ.get("DEEPSURVEY_TEST_OUTPUT")
ICON_SIZES = (32, 48, 64, 128, 256)
FRAME = (164, 164, 255)
LAUNCHER, BINARY, DATA = "/usr/games/deepsurvey", "/usr/lib/games/deepsurvey/deepsurvey", "/usr/share/games/deepsurvey"
DOC = "/usr/share/doc/deepsurvey"


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", head[16:24])


def png_pixels(path):
    """(width, height, RGBA bytes) of an 8-bit RGBA PNG whose rows are unfiltered, as the icon tool writes."""
    with open(path, "rb") as f:
        data = f.read()
    pos, packed, size = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            size = struct.unpack(">II", body[:8])
            if body[8:10] != b"\x08\x06":
                raise ValueError("%s is not 8-bit RGBA" % path)
        elif kind == b"IDAT":
            packed += body
        pos += 12 + length
    raw = zlib.decompress(packed)
    stride = size[0] * 4 + 1
    if any(raw[row * stride] != 0 for row in range(size[1])):
        raise ValueError("%s has filtered rows" % path)
    return size[0], size[1], b"".join(raw[row * stride + 1:(row + 1) * stride] for row in range(size[1]))


def run(*command, **kwargs):
    return subprocess.run(list(command), capture_output=True, text=True, **kwargs)


def apt(*args):
    """apt-get as root, waiting while another run holds dpkg's lock."""
    for _ in range(60):
        done = run("apt-get", "-y", "-q", *args, env=dict(os.environ, DEBIAN_FRONTEND="noninteractive"))
        if done.returncode == 0 or "lock" not in done.stderr.lower():
            return done
        time.sleep(5)
    return done



@contextlib.contextmanager
def install_lock():
    """Holds the machine's lock on installing the package, and removes its file at the end.
    A run that waited on a file another run removed finds the path gone or new, and locks again."""
    path = os.path.join(tempfile.gettempdir(), "deepsurvey-package-install.lock")
    while True:
        lock = open(path, "a")
        fcntl.flock(lock, fcntl.LOCK_EX)
        try:
            if os.stat(path).st_ino == os.fstat(lock.fileno()).st_ino:
                break
        except FileNotFoundError:
            pass
        lock.close()
    try:
        yield
    finally:
        os.remove(path)
        lock.close()

class Icon(unittest.TestCase):
    def test_the_committed_icons_are_what_the_tool_draws_from_the_ship_picture(self):
        with tempfile.TemporaryDirectory() as drawn:
            made = run(os.path.join(BUILD, "draw_icon"), os.path.join(SOURCE, "data/Ships/Explorer_large.bmp"), drawn)
            self.assertEqual(made.returncode, 0, made.stderr)
            for size in ICON_SIZES:
                with self.subTest(size):
                    name = "deepsurvey-%d.png" % size
                    # Compared whole, not by assertEqual: its diff of two pictures' bytes takes minutes.
                    same = png_pixels(os.path.join(SOURCE, "packaging/icons", name)) == \
                        png_pixels(os.path.join(drawn, name))
                    self.assertTrue(same, "packaging/icons/%s is out of date: run build/draw_icon from the top "
                                    "of the tree" % name)
            # The window icon built into the game is the smallest of them.
            with open(os.path.join(SOURCE, "packaging/icons/window_icon.inc")) as committed, \
                    open(os.path.join(drawn, "window_icon.inc")) as redrawn:
                self.assertTrue(committed.read() == redrawn.read(), "packaging/icons/window_icon.inc is out of date")
            width, height, rgba = png_pixels(os.path.join(drawn, "deepsurvey-32.png"))
            with open(os.path.join(drawn, "window_icon.inc")) as f:
                words = [int(w, 16) for w in re.findall(r"0x([0-9A-F]{8})", f.read())]
            self.assertEqual(len(words), width * height)
            self.assertEqual(words[width * 16 + 16], (rgba[(width * 16 + 16) * 4 + 3] << 24) |
                             int.from_bytes(rgba[(width * 16 + 16) * 4:(width * 16 + 16) * 4 + 3], "big"))


class DebianPackage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="deepsurvey-deb-")
        try:
            build = os.path.join(cls.work, "build")
            steps = [
                [CMAKE, "-S", SOURCE, "-B", build, "-DCMAKE_BUILD_TYPE=RelWithDebInfo", "-DDEEPSURVEY_DEBIAN_PACKAGE=ON"],
                [CMAKE, "--build", build, "-j", "8"],
                [CPACK, "-G", "DEB", "--config", os.path.join(build, "CPackConfig.cmake"), "-B", cls.work],
            ]
            for step in steps:
                made = run(*step)
                if made.returncode != 0:
                    raise AssertionError("%s failed:\n%s%s" % (" ".join(step), made.stdout, made.stderr))
        except BaseException:
            shutil.rmtree(cls.work, ignore_errors=True)
            raise
        cls.debs = [name for name in os.listdir(cls.work) if name.endswith(".deb")]
        cls.deb = os.path.join(cls.work, cls.debs[0]) if cls.debs else None
        cls.tree = os.path.join(cls.work, "tree")
        subprocess.run(["dpkg-deb", "-x", cls.deb, cls.tree], check=True)
        cls.files = {}  # path -> mode
        for line in run("dpkg-deb", "-c", cls.deb, check=True).stdout.splitlines():
            mode, path = line.split()[0], line.split(None, 5)[5]
            cls.files[path[1:].rstrip("/") if path.startswith("./") else path] = mode

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work, ignore_errors=True)

    def field(self, name):
        return run("dpkg-deb", "-f", self.deb, name, check=True).stdout.strip()

    def read(self, path):
        with open(os.path.join(self.tree, path.lstrip("/")), encoding="utf-8") as f:
            return f.read()

    def test_named_by_package_version_and_architecture(self):
        arch = run("dpkg", "--print-architecture", check=True).stdout.strip()
        self.assertEqual(len(self.debs), 1, self.debs)
        self.assertEqual(self.debs[0], "deepsurvey_%s_%s.deb" % (self.field("Version"), arch))
        self.assertEqual(self.field("Architecture"), arch)
        self.assertEqual(self.field("Section"), "games")

    def test_lays_out_the_game_as_debian_lays_out_games(self):
        wanted = {
            "launcher": LAUNCHER,
            "game binary": BINARY,
            "desktop entry": "/usr/share/applications/deepsurvey.desktop",
            "manual page": "/usr/share/man/man6/deepsurvey.6.gz",
            "AppStream data": "/usr/share/metainfo/org.example.deepsurvey.metainfo.xml",
            "copyright": DOC + "/copyright",
            "change log": DOC + "/changelog.Debian.gz",
            "lintian overrides": "/usr/share/lintian/overrides/deepsurvey",
        }
        for size in ICON_SIZES:
            wanted["icon %d" % size] = "/usr/share/icons/hicolor/%dx%d/apps/deepsurvey.png" % (size, size)
        for name, path in wanted.items():
            with self.subTest(name):
                self.assertIn(path, self.files)
        for name in ("launcher", "game binary"):
            self.assertTrue(self.files[wanted[name]].startswith("-rwxr-xr-x"), name)
        # Nothing outside the games folders and /usr/share.
        self.assertFalse([p for p in self.files if p.startswith(("/usr/bin", "/usr/lib/deepsurvey", "/usr/local"))])
        # Every data file, the font's licence among them, is in the data folder.
        data = os.path.join(SOURCE, "data")
        for folder, _, names in os.walk(data):
            for name in names:
                path = DATA + "/" + os.path.relpath(os.path.join(folder, name), data)
                with self.subTest(path):
                    self.assertIn(path, self.files)
        self.assertIn(DATA + "/ATX_A.ttf.LICENSE", self.files)
        # The launcher is the one made for this layout.
        launcher = self.read(LAUNCHER)
        self.assertIn('"$prefix/lib/games/deepsurvey/deepsurvey"', launcher)
        self.assertIn('"$prefix/share/games/deepsurvey"', launcher)

    def test_copyright_is_machine_readable_with_the_game_and_the_font_apart(self):
        text = self.read(DOC + "/copyright")
        paragraphs = [dict(re.findall(r"^([A-Za-z-]+):[ \t]*(.*)$", p, re.M)) for p in text.split("\n\n")]
        self.assertEqual(paragraphs[0].get("Format"),
                         "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/")
        files = {p["Files"]: p for p in paragraphs if "Files" in p}
        self.assertEqual(files["*"]["License"], "Expat")
        self.assertIn("The Deep Survey developers", files["*"]["Copyright"])
        self.assertEqual(files["data/ATX_A.ttf"]["License"], "GPL-2 with Font exception")
        self.assertIn("Red Hat, Inc.", files["data/ATX_A.ttf"]["Copyright"])
        # Each short name is given its text in a paragraph of its own.
        self.assertIn("Expat", [p.get("License") for p in paragraphs if "Files" not in p])
        self.assertIn("Permission is hereby granted, free of charge", text)

    def test_change_log_names_this_version_and_the_maintainer_and_is_packed_as_debian_packs(self):
        path = os.path.join(self.tree, DOC.lstrip("/"), "changelog.Debian.gz")
        with open(path, "rb") as f:
            head = f.read(10)
        # gzip -9n: no name and no time in the header, the greatest compression.
        self.assertEqual((head[3] & 0x08, head[4:8], head[8]), (0, b"\0\0\0\0", 2))
        with gzip.open(path, "rt", encoding="utf-8") as f:
            lines = f.read().splitlines()
        self.assertEqual(lines[0], "deepsurvey (%s) unstable; urgency=medium" % self.field("Version"))
        trailer = [line for line in lines if line.startswith(" -- ")]
        self.assertEqual(len(trailer), 1)
        self.assertTrue(trailer[0].startswith(" -- %s  " % self.field("Maintainer")), trailer[0])

    def test_depends_on_the_sdl_libraries_with_the_compatibility_library_in_place_of_classic_sdl(self):
        clauses = [c.strip() for c in self.field("Depends").split(",")]
        names = [[re.sub(r"\s*\(.*\)", "", alt).strip() for alt in c.split("|")] for c in clauses]
        self.assertIn(["libsdl1.2debian", "libsdl1.2-compat"], names)
        for library in ("libsdl-image1.2", "libsdl-ttf2.0-0", "libsdl-gfx1.2-5"):
            with self.subTest(library):
                self.assertIn([library], names)
        # None of the development packages the build needs.
        self.assertFalse([n for alternatives in names for n in alternatives if n.endswith("-dev")], names)

    def test_desktop_entry_is_valid_and_icons_have_their_sizes(self):
        entry = os.path.join(self.tree, "usr/share/applications/deepsurvey.desktop")
        checked = run("desktop-file-validate", entry)
        self.assertEqual(checked.returncode, 0, checked.stdout + checked.stderr)
        self.assertEqual(checked.stdout.strip(), "", "warnings: " + checked.stdout)
        text = self.read("/usr/share/applications/deepsurvey.desktop")
        self.assertIn("\nExec=deepsurvey\n", text)
        self.assertIn("\nIcon=deepsurvey\n", text)
        for size in ICON_SIZES:
            with self.subTest(size):
                path = os.path.join(self.tree, "usr/share/icons/hicolor/%dx%d/apps/deepsurvey.png" % (size, size))
                self.assertEqual(png_size(path), (size, size))

    def test_lintian_finds_nothing_but_what_the_overrides_explain(self):
        # Pedantic and experimental tags too; an overridden tag is not listed.
        checked = run("lintian", "-EvIL", "+pedantic", "--no-tag-display-limit", self.deb)
        tags = [line for line in checked.stdout.splitlines() if re.match(r"^[EWIPX]: ", line)]
        self.assertEqual(tags, [], checked.stdout + checked.stderr)
        self.assertEqual(checked.returncode, 0, checked.stdout + checked.stderr)
        # Every override says why in a comment line above it.
        lines = self.read("/usr/share/lintian/overrides/deepsurvey").splitlines()
        for i, line in enumerate(lines):
            if line.startswith("deepsurvey:"):
                with self.subTest(line):
                    self.assertTrue(i > 0 and lines[i - 1].startswith(("# ", "deepsurvey:")), line)

    def test_the_binary_is_hardened(self):
        binary = os.path.join(self.tree, BINARY.lstrip("/"))
        dynamic = run("readelf", "-d", "-W", binary, check=True).stdout
        self.assertRegex(dynamic, r"\(FLAGS\)\s+BIND_NOW")
        self.assertIn("GNU_RELRO", run("readelf", "-l", "-W", binary, check=True).stdout)
        symbols = run("readelf", "--dyn-syms", "-W", binary, check=True).stdout
        self.assertIn("__stack_chk_fail", symbols)
        self.assertRegex(symbols, r"__\w+_chk\b(?<!__stack_chk)")

    def test_apt_installs_it_it_starts_from_usr_games_and_a_purge_leaves_nothing(self):
        if os.geteuid() != 0:
            self.skipTest("installing the package system-wide needs root")
        # One system-wide install at a time on this machine.
        with install_lock():
            try:
                installed = apt("install", "--no-install-recommends", self.deb)
                self.assertEqual(installed.returncode, 0, installed.stdout + installed.stderr)
                self.assertIn("install ok installed", run("dpkg-query", "-W", "-f=${Status}", "deepsurvey").stdout)
                version = run(LAUNCHER, "--version")
                self.assertEqual((version.returncode, version.stdout), (0, "deepsurvey 1.0.0\n"))
                elsewhere = tempfile.mkdtemp(dir=self.work)
                with Game(LAUNCHER, data_dir=elsewhere, output_dir=OUTPUT, name="deb") as game:
                    edges = [(0, 100), (300, 0), (799, 100), (600, 599), (510, 400)]
                    framed = game.wait_for(lambda shot: all(shot.rgb(x, y) == FRAME for x, y in edges), 60)
                    self.assertIsNotNone(framed, "the screen frames never appeared: " + game.output())
                    self.assertGreater(framed.count(10, 10, 500, 500, lambda r, g, b: r + g + b > 60), 50)
                    game.key("Escape")
                    self.assertEqual(game.wait_exit(timeout=30), 0, game.output())
            finally:
                purged = apt("purge", "deepsurvey")
            self.assertEqual(purged.returncode, 0, purged.stdout + purged.stderr)
            self.assertNotIn("install ok", run("dpkg-query", "-W", "-f=${Status}", "deepsurvey").stdout)
            left = [p for p in self.files if "deepsurvey" in p and os.path.lexists(p)]
            self.assertEqual(left, [])


if __name__ == "__main__":
    unittest.main(verbosity=2)
