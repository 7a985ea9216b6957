"""The Debian package, made by CPack from the install rules: its name, its
contents, its runtime dependencies and a valid desktop entry; and the icon it
installs, as the icon tool draws it from today's ship picture."""
import os
import re
import shutil
import struct
import subprocess
import tempfile
import unittest
import zlib

BUILD = os.environ["DEEPSURVEY_BUILD_DIR"]
SOURCE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CPACK = os.environ.get("DEEPSURVEY_CPACK", "cpack")
ICON_SIZES = (32, 48, 64, 128, 256)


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


class Icon(unittest.TestCase):
    def test_the_committed_icons_are_what_the_tool_draws_from_the_ship_picture(self):
        with tempfile.TemporaryDirectory() as drawn:
            made = subprocess.run([os.path.join(BUILD, "draw_icon"), os.path.join(SOURCE, "data/Ships/Explorer_large.bmp"),
                                   drawn], capture_output=True, text=True)
            self.assertEqual(made.returncode, 0, made.stderr)
            for size in ICON_SIZES:
                with self.subTest(size):
                    name = "deepsurvey-%d.png" % size
                    # Compared whole, not by assertEqual: its diff of two pictures' bytes takes minutes.
                    same = png_pixels(os.path.join(SOURCE, "packaging/icons", name)) == \
                        png_pixels(os.path.join(drawn, name))
                    self.assertTrue(same, "packaging/icons/%s is out of date: run build/draw_icon from the top "
                                    "of the tree" % name)


class DebianPackage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="deepsurvey-deb-")
        made = subprocess.run([CPACK, "-G", "DEB", "--config", os.path.join(BUILD, "CPackConfig.cmake"),
                               "-B", cls.work], capture_output=True, text=True)
        if made.returncode != 0:
            shutil.rmtree(cls.work, ignore_errors=True)
            raise AssertionError("cpack failed:\n" + made.stdout + made.stderr)
        cls.debs = [name for name in os.listdir(cls.work) if name.endswith(".deb")]
        cls.deb = os.path.join(cls.work, cls.debs[0]) if cls.debs else None

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work, ignore_errors=True)

    def field(self, name):
        return subprocess.run(["dpkg-deb", "-f", self.deb, name], capture_output=True, text=True,
                              check=True).stdout.strip()

    def test_named_by_package_version_and_architecture(self):
        arch = subprocess.run(["dpkg", "--print-architecture"], capture_output=True, text=True,
                              check=True).stdout.strip()
        self.assertEqual(len(self.debs), 1, self.debs)
        self.assertEqual(self.debs[0], "deepsurvey_%s_%s.deb" % (self.field("Version"), arch))
        self.assertEqual(self.field("Architecture"), arch)

    def test_holds_launcher_binary_data_desktop_entry_and_icons(self):
        listing = subprocess.run(["dpkg-deb", "-c", self.deb], capture_output=True, text=True,
                                 check=True).stdout.splitlines()
        files = {}  # path -> mode
        for line in listing:
            mode, path = line.split()[0], line.split(None, 5)[5]
            files[path[1:] if path.startswith("./") else path] = mode
        wanted = {
            "launcher": "/usr/bin/deepsurvey",
            "game binary": "/usr/lib/deepsurvey/deepsurvey",
            "desktop entry": "/usr/share/applications/deepsurvey.desktop",
        }
        for size in ICON_SIZES:
            wanted["icon %d" % size] = "/usr/share/icons/hicolor/%dx%d/apps/deepsurvey.png" % (size, size)
        for name, path in wanted.items():
            with self.subTest(name):
                self.assertIn(path, files)
        for name in ("launcher", "game binary"):
            self.assertTrue(files[wanted[name]].startswith("-rwxr-xr-x"), name)
        # Every data file, the font's licence among them, is in the data folder.
        data = os.path.join(SOURCE, "data")
        for folder, _, names in os.walk(data):
            for name in names:
                path = "/usr/share/deepsurvey/" + os.path.relpath(os.path.join(folder, name), data)
                with self.subTest(path):
                    self.assertIn(path, files)
        self.assertIn("/usr/share/deepsurvey/ATX_A.ttf.LICENSE", files)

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
        tree = os.path.join(self.work, "tree")
        subprocess.run(["dpkg-deb", "-x", self.deb, tree], check=True)
        entry = os.path.join(tree, "usr/share/applications/deepsurvey.desktop")
        checked = subprocess.run(["desktop-file-validate", entry], capture_output=True, text=True)
        self.assertEqual(checked.returncode, 0, checked.stdout + checked.stderr)
        self.assertEqual(checked.stdout.strip(), "", "warnings: " + checked.stdout)
        with open(entry) as f:
            text = f.read()
        self.assertIn("\nExec=deepsurvey\n", text)
        self.assertIn("\nIcon=deepsurvey\n", text)
        for size in ICON_SIZES:
            with self.subTest(size):
                path = os.path.join(tree, "usr/share/icons/hicolor/%dx%d/apps/deepsurvey.png" % (size, size))
                self.assertEqual(png_size(path), (size, size))


if __name__ == "__main__":
    unittest.main(verbosity=2)
