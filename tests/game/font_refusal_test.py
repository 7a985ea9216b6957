"""The real game with fonts it cannot use in place of ATX_A.ttf: other kinds
(CFF outlines, Type 1, PCF and embedded bitmaps, a collection, a web font),
characters that map to no glyph or all to one picture, glyphs that cannot be
read, lines of 1 px or of thousands. Each is refused before a library call it
could crash: exit status 1 and one line on standard error that names the file
and the cause, about as soon as a missing font is refused. The fonts are made
by tools/make_test_fonts.py, from the shipped font or Debian's font packages.
Two fonts it can use play on."""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import SOURCE_DIR  # noqa: E402

BINARY = os.environ["DEEPSURVEY_BINARY"]
DATA = os.path.join(SOURCE_DIR, "data")
PLAY_SECONDS = 2.0   # frames a usable font must survive before it is asked to quit
QUIT_SECONDS = 60.0  # bound on any run, even on a slow machine
# A refusal may take this many times as long as the refusal of a missing font,
# which comes at the same step of start-up, measured in the same run.
REFUSAL_FACTOR = 5
CRASH_SIGNS = ("AddressSanitizer", "UndefinedBehaviorSanitizer", "runtime error", "Fatal signal", "Parachute")
PLAYS = None

NOT_SCALABLE = "which is not scalable: the game renders its text at five sizes"
CFF = "it has CFF (PostScript) outlines, which the game cannot render safely; it needs TrueType outlines"
TYPE1 = "it is a PostScript Type 1 font; the game needs a TrueType (.ttf) font"

# case, font file of make_test_fonts.py, the cause after "... from ATX_A.ttf: " (PLAYS: it plays)
CASES = [
    ("PCF bitmap font (xfonts-base 10x20)", "bitmap.pcf", "it is a PCF bitmap font, " + NOT_SCALABLE),
    ("embedded bitmaps, no outlines", "bitmap_only.ttf",
     "it holds only bitmaps, no outlines, so it is not scalable: the game renders its text at five sizes"),
    ("CFF outlines (URW Nimbus Mono PS)", "cff.otf", CFF),
    ("Type 1 (URW Nimbus Mono PS)", "type1.pfb", TYPE1),
    ("Type 1 symbol font (URW Dingbats)", "dingbats.pfb", TYPE1),
    ("collection", "collection.ttc", "it is a font collection; the game needs a single TrueType (.ttf) font"),
    ("WOFF web font", "web.woff", "it is a WOFF web font; the game needs a plain TrueType (.ttf) file"),
    ("broken character map", "broken_cmap.ttf", "its character map ('cmap') is damaged"),
    ("symbol character map only", "symbol.ttf",
     "it has no Unicode character map: it is a symbol font, or maps its pictures to the letters in a way the "
     "game cannot read"),
    ("every character mapped to .notdef", "notdef.ttf",
     "94 of the game's 94 characters map to no glyph (.notdef), the first '!'"),
    ("no lower case", "no_lower_case.ttf", "26 of the game's 94 characters map to no glyph (.notdef), the first 'a'"),
    ("every character one picture", "same_picture.ttf", "94 of its 10 pt characters draw the same picture as '!'"),
    ("a letter drawn blank", "blank_letter.ttf", "its 10 pt 'A' draws nothing"),
    ("a glyph FreeType cannot read", "unreadable_glyph.ttf", "the glyph of 'A' cannot be read"),
    ("lines of 1 px (every vertical metric 0)", "flat.ttf", "its 10 pt lines are 1 px high, far from that size"),
    ("glyphs of thousands of pixels (16 units an em)", "huge.ttf",
     "its 10 pt lines are 1361 px high, far from that size"),
    ("the shipped font cut down to the charset", "truetype.ttf", PLAYS),
    ("DejaVu Sans Mono cut down to the charset", "dejavu.ttf", PLAYS),
]


def environment():
    env = dict(os.environ, SDL_VIDEODRIVER="dummy")
    env.setdefault("ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1")
    env.setdefault("UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1")
    return env


class FontRefusal(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="deepsurvey-fonts-")
        cls.fonts = os.path.join(cls.work, "fonts")
        subprocess.run(["/usr/bin/python3", os.path.join(SOURCE_DIR, "tools", "make_test_fonts.py"), cls.fonts],
                       check=True, stdout=subprocess.DEVNULL)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work, ignore_errors=True)

    def run_with_font(self, font):
        """(status, standard error, seconds to the exit, whether it played) of the game with `font` as
        its ATX_A.ttf (None: no font at all)."""
        folder = tempfile.mkdtemp(dir=self.work)
        for name in os.listdir(DATA):
            if name != "ATX_A.ttf":
                os.symlink(os.path.join(DATA, name), os.path.join(folder, name))
        if font:
            shutil.copyfile(font, os.path.join(folder, "ATX_A.ttf"))
        began = time.time()
        game = subprocess.Popen([BINARY], cwd=folder, env=environment(), stdin=subprocess.DEVNULL,
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        played = False
        try:
            errors = game.communicate(timeout=PLAY_SECONDS)[1]
        except subprocess.TimeoutExpired:
            played = True
            game.send_signal(signal.SIGTERM)
            try:
                errors = game.communicate(timeout=QUIT_SECONDS)[1]
            except subprocess.TimeoutExpired:
                game.kill()
                errors = game.communicate()[1] + b"\n(no exit after SIGTERM)"
        return game.returncode, errors.decode(errors="replace"), time.time() - began, played

    def test_fonts_the_game_cannot_use_are_refused_by_their_cause_and_usable_ones_play(self):
        status, errors, missing_seconds, _ = self.run_with_font(None)
        self.assertEqual(status, 1, errors)
        for name, file, cause in CASES:
            with self.subTest(name):
                path = os.path.join(self.fonts, file)
                if not os.path.exists(path):
                    self.skipTest("the Debian font package of %s is not installed" % file)
                status, errors, seconds, played = self.run_with_font(path)
                for sign in CRASH_SIGNS:
                    self.assertNotIn(sign, errors)
                if cause is PLAYS:
                    self.assertTrue(played, "stopped with status %d: %s" % (status, errors))
                    self.assertEqual((status, errors), (0, ""))
                    continue
                self.assertFalse(played, "played on with the font")
                self.assertEqual((status, errors), (1, "Error: couldn't render the charset from ATX_A.ttf: %s\n" % cause))
                self.assertLessEqual(seconds, REFUSAL_FACTOR * missing_seconds,
                                     "refused after %.2f s, a missing font after %.2f s" % (seconds, missing_seconds))


if __name__ == "__main__":
    unittest.main(verbosity=2)
