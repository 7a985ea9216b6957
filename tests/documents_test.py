"""The manual page and the AppStream data, as the build makes them: groff finds
nothing to warn about in the page, which covers what a player needs, and
appstreamcli passes the metainfo, whose screenshots are the README's pictures."""
import os
import re
import subprocess
import unittest
import xml.etree.ElementTree as ElementTree

BUILD = os.environ["DEEPSURVEY_BUILD_DIR"]
SOURCE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PAGE = os.path.join(BUILD, "packaging", "deepsurvey.6")
METAINFO = os.path.join(BUILD, "packaging", "deepsurvey.metainfo.xml")


class ManualPage(unittest.TestCase):
    def test_groff_gives_no_warning(self):
        checked = subprocess.run(["groff", "-ww", "-z", "-man", PAGE], capture_output=True, text=True)
        self.assertEqual((checked.returncode, checked.stdout + checked.stderr), (0, ""))

    def test_it_has_the_sections_of_a_game_page_and_this_version(self):
        with open(PAGE, encoding="utf-8") as f:
            page = f.read()
        self.assertRegex(page, r'^\.TH DEEPSURVEY 6 "[^"]+" "Deep Survey 1\.0\.0"')
        sections = re.findall(r"^\.SH (.+)$", page, re.M)
        self.assertEqual(sections, ["NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "KEYS", "A TYPICAL TRIP",
                                    "FILES", "ENVIRONMENT", "EXIT STATUS", "LICENCE"])
        self.assertIn("/usr/games/deepsurvey", page)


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
        with open(os.path.join(SOURCE, "README.md"), encoding="utf-8") as f:
            readme = f.read()
        for url in images:
            with self.subTest(url):
                name = url.rsplit("/", 1)[1]
                self.assertTrue(os.path.exists(os.path.join(SOURCE, "docs", name)), name)
                self.assertIn("docs/" + name, readme)


if __name__ == "__main__":
    unittest.main(verbosity=2)
