"""The manual page, the AppStream data and the README, as the build makes them:
groff finds nothing to warn about in the page, which covers what a player needs,
and appstreamcli passes the metainfo, whose screenshots are the README's pictures.
The README's pictures are whole screens shown large, its animated trip loops and
stays small, the commands and files it names exist, and every text its trip
quotes is one the game really shows."""
import gzip
import os
import re
import struct
import subprocess
import unittest
import xml.etree.ElementTree as ElementTree

BUILD = os.environ["DEEPSURVEY_BUILD_DIR"]
BINARY = os.environ["DEEPSURVEY_BINARY"]
SOURCE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PAGE = os.path.join(BUILD, "packaging", "deepsurvey.6")
METAINFO = os.path.join(BUILD, "packaging", "deepsurvey.metainfo.xml")
README = os.path.join(SOURCE, "README.md")
SCREEN = (800, 600)
GAME_SOURCES = ("core", "galaxy", "planet", "ship", "space", "ui")


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        raise ValueError("%s is not a PNG" % path)
    return struct.unpack(">II", head[16:24])


def gif_blocks(data):
    """The screen size, the loop count of the NETSCAPE2.0 block (None without
    one), and each frame's (left, top, width, height, delay in 1/100 s)."""
    if data[:6] not in (b"GIF87a", b"GIF89a"):
        raise ValueError("not a GIF")
    width, height, packed = struct.unpack("<HHB", data[6:11])
    pos = 13 + (3 << ((packed & 7) + 1) if packed & 0x80 else 0)
    loops, delay, frames = None, 0, []

    def sub_blocks(pos):
        chunks = []
        while data[pos]:
            chunks.append(data[pos + 1:pos + 1 + data[pos]])
            pos += 1 + data[pos]
        return chunks, pos + 1

    while data[pos] != 0x3B:
        if data[pos] == 0x21:
            label = data[pos + 1]
            chunks, pos = sub_blocks(pos + 2)
            if label == 0xF9:
                delay = struct.unpack("<H", chunks[0][1:3])[0]
            elif label == 0xFF and chunks[0] == b"NETSCAPE2.0":
                loops = struct.unpack("<H", chunks[1][1:3])[0]
        elif data[pos] == 0x2C:
            left, top, w, h, packed = struct.unpack("<HHHHB", data[pos + 1:pos + 10])
            pos += 10 + (3 << ((packed & 7) + 1) if packed & 0x80 else 0)
            _, pos = sub_blocks(pos + 1)  # after the LZW code size
            frames.append((left, top, w, h, delay))
        else:
            raise ValueError("unknown GIF block 0x%02x" % data[pos])
    return (width, height), loops, frames


def shown_texts():
    """Every string literal of the game's sources, as a pattern that matches
    what it prints: printf fields stand for any value, a trailing colon goes."""
    patterns = set()
    for folder in GAME_SOURCES:
        for root, _, names in os.walk(os.path.join(SOURCE, folder)):
            for name in names:
                if name.endswith((".cpp", ".h")):
                    for literal in re.findall(r'"((?:[^"\\\n]|\\.)*)"', read(os.path.join(root, name))):
                        literal = literal.strip().rstrip(":").strip()
                        if literal:
                            parts = re.split(r"(%%|%[-+ 0#]*\d*(?:\.\d+)?[a-z])", literal)
                            if not "".join(parts[0::2]).strip():
                                continue  # a bare "%s" would pass any text
                            pattern = "".join(
                                "%" if part == "%%" else
                                "-?[0-9.]+" if re.fullmatch(r"%.*[dfgu]", part) else
                                "." if re.fullmatch(r"%.*c", part) else
                                ".+" if part.startswith("%") else re.escape(part)
                                for part in parts)
                            patterns.add(pattern)
    return [re.compile(p) for p in patterns]


def not_shown(quotes):
    texts = shown_texts()
    quotes = {" ".join(q.split()).rstrip(":") for q in quotes}
    return sorted(q for q in quotes if not any(t.fullmatch(q) for t in texts))


class ManualPage(unittest.TestCase):
    def test_groff_gives_no_warning(self):
        checked = subprocess.run(["groff", "-ww", "-z", "-man", PAGE], capture_output=True, text=True)
        self.assertEqual((checked.returncode, checked.stdout + checked.stderr), (0, ""))

    def test_it_has_the_sections_of_a_game_page_and_this_version(self):
        page = read(PAGE)
        self.assertRegex(page, r'^\.TH DEEPSURVEY 6 "[^"]+" "Deep Survey 1\.0\.0"')
        sections = re.findall(r"^\.SH (.+)$", page, re.M)
        self.assertEqual(sections, ["NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "KEYS", "A TYPICAL TRIP",
                                    "FILES", "ENVIRONMENT", "EXIT STATUS", "LICENCE"])
        self.assertIn("/usr/games/deepsurvey", page)

    def test_its_trip_quotes_only_what_the_game_shows(self):
        page = read(PAGE)
        trip = page[page.index(".SH A TYPICAL TRIP"):page.index(".SH FILES")]
        quotes = re.findall(r"\\\(lq(.+?)\\\(rq", trip, re.S)
        self.assertGreater(len(quotes), 10)
        self.assertEqual(not_shown(q.replace("\\(aq", "'") for q in quotes), [])


class AppStream(unittest.TestCase):
    def test_appstreamcli_passes_it(self):
        checked = subprocess.run(["appstreamcli", "validate", "--no-net", "--pedantic", METAINFO],
                                 capture_output=True, text=True)
        self.assertEqual(checked.returncode, 0, checked.stdout + checked.stderr)
        said = re.findall(r"^[EWIP]: .*", checked.stdout, re.M)
        # AppStream 1.0 (Debian 13) wants the developer entry, which 0.16 (Debian 12) does not know yet.
        version = subprocess.run(["appstreamcli", "--version"], capture_output=True, text=True).stdout
        if re.search(r"AppStream version: 0\.", version):
            said = [line for line in said if not re.match(r"I: \S+:\d+: unknown-tag developer$", line)]
        self.assertFalse(said, checked.stdout)

    def test_it_launches_the_desktop_entry_and_shows_the_readme_pictures(self):
        root = ElementTree.parse(METAINFO).getroot()
        self.assertEqual(root.findtext("launchable[@type='desktop-id']"), "deepsurvey.desktop")
        self.assertTrue(os.path.exists(os.path.join(SOURCE, "packaging", "deepsurvey.desktop")))
        self.assertEqual(root.findtext("metadata_license"), "MIT")
        self.assertEqual(root.find("releases/release").get("version"), "1.0.0")
        images = [image.text for image in root.iter("image")]
        self.assertTrue(images)
        readme = read(README)
        for url in images:
            with self.subTest(url):
                name = url.rsplit("/", 1)[1]
                self.assertTrue(os.path.exists(os.path.join(SOURCE, "docs", name)), name)
                self.assertIn("docs/" + name, readme)


class Readme(unittest.TestCase):
    def setUp(self):
        self.readme = read(README)

    def test_its_pictures_are_whole_screens_shown_large_and_linked_to_themselves(self):
        shown = re.findall(r"\[!\[[^\]]*\]\((docs/[^)]+)\)\]\((docs/[^)]+)\)", self.readme)
        tags = re.findall(r'<a href="(docs/[^"]+)"><img src="(docs/[^"]+)" width="(\d+)" height="(\d+)"', self.readme)
        self.assertEqual(len(re.findall(r"docs/[\w.-]+\.(?:png|gif)", self.readme)), 2 * (len(shown) + len(tags)),
                         "every picture is linked to its full size")
        self.assertIn(("docs/deepsurvey.png", "docs/deepsurvey.png"), shown)
        self.assertIn(("docs/trip.gif", "docs/trip.gif"), shown)
        for link, image, width, height in tags:
            with self.subTest(image):
                self.assertEqual(link, image)
                self.assertGreaterEqual((int(width), int(height)), (400, 300))
                self.assertEqual(png_size(os.path.join(SOURCE, image)), SCREEN)
        self.assertEqual(png_size(os.path.join(SOURCE, "docs", "deepsurvey.png")), SCREEN)

    def test_the_trip_picture_is_unscaled_loops_and_weighs_at_most_2_mb(self):
        path = os.path.join(SOURCE, "docs", "trip.gif")
        self.assertLessEqual(os.path.getsize(path), 2 * 1024 * 1024)
        with open(path, "rb") as f:
            screen, loops, frames = gif_blocks(f.read())
        self.assertEqual(screen, SCREEN)
        self.assertEqual(loops, 0, "loops for ever")
        self.assertGreaterEqual(len(frames), 8)
        for left, top, width, height, delay in frames:
            self.assertLessEqual((left + width, top + height), SCREEN)
            self.assertGreaterEqual(delay, 100, "each stage stays a second at least")

    def test_the_commands_and_files_it_names_exist(self):
        names = set(name for name in re.findall(r"(?<![\w/$.-])((?:\./|(?:tools|tests|benchmarks|fuzzing|packaging|data|docs)/)"
                               r"[\w./-]*[\w/])", self.readme) if not name.startswith("./build"))
        self.assertTrue({"./play", "./check", "./bench", "./fuzz", "tools/make_readme_pictures.py"} <= names)
        for name in sorted(names):
            with self.subTest(name):
                path = os.path.join(SOURCE, name)
                # A program is named by what it builds from: benchmarks/present_floor.cpp.
                self.assertTrue(os.path.exists(path) or os.path.exists(path + ".cpp"), name)
                if name.startswith("./") or name == "tools/make_readme_pictures.py":
                    self.assertTrue(os.access(path, os.X_OK), name + " is not executable")

    def test_the_help_and_manual_it_names_work_after_a_build(self):
        self.assertIn("build/deepsurvey --help", self.readme)
        self.assertIn("man -l build/packaging/deepsurvey.6.gz", self.readme)
        helped = subprocess.run([BINARY, "--help"], capture_output=True, text=True, timeout=30)
        self.assertEqual(helped.returncode, 0)
        self.assertTrue(helped.stdout.startswith("Usage: deepsurvey"), helped.stdout)
        with gzip.open(os.path.join(BUILD, "packaging", "deepsurvey.6.gz"), "rt", encoding="utf-8") as f:
            self.assertEqual(f.read(), read(PAGE))

    def test_its_trip_quotes_only_what_the_game_shows(self):
        trip = self.readme[self.readme.index("## A first trip"):self.readme.index("## Pictures")]
        quotes = re.findall(r'"([^"]+)"', trip)
        self.assertGreater(len(quotes), 20)
        self.assertEqual(not_shown(quotes), [])


if __name__ == "__main__":
    unittest.main(verbosity=2)
