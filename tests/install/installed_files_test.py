"""cmake --install into a scratch prefix, then the installed files checked
as desktops read them: the validators that desktops and software centres
use, the icon at every size against its drawing, and the entry, the
metainfo and the program agreeing on names.

installed_files_test.py CMAKE BUILD-DIR APP-ID ASSETS-DIR SCREENSHOTS-DIR SOURCE-DIR
"""

import itertools
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

from PIL import Image

import installed

cmake = build = app_id = assets = screenshots = source = None


class InstalledFilesTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.TemporaryDirectory()
        cls.prefix = Path(cls.scratch.name)
        installed.run([cmake, "--install", build, "--prefix", cls.prefix])
        cls.entry_path = cls.prefix / "share/applications" / f"{app_id}.desktop"
        cls.metainfo_path = cls.prefix / "share/metainfo" / f"{app_id}.metainfo.xml"

    @classmethod
    def tearDownClass(cls):
        cls.scratch.cleanup()

    def test_the_prefix_holds_exactly_the_program_and_its_desktop_files(self):
        self.assertEqual(installed.files_below(self.prefix), installed.expected_files(app_id))

    def test_the_validators_pass(self):
        for command in [
            ["desktop-file-validate", self.entry_path],
            ["appstreamcli", "validate", "--no-net", "--pedantic", self.metainfo_path],
            ["appstreamcli", "validate-tree", "--no-net", self.prefix],
        ]:
            with self.subTest(command=command[:2]):
                installed.run(command)

    def test_every_icon_size_is_a_drawing_as_drawn(self):
        for size, source in installed.ICON_DRAWINGS.items():
            with self.subTest(size=size, drawing=source):
                path = self.prefix / f"share/icons/hicolor/{size}x{size}/apps/{app_id}.png"
                with Image.open(path) as png:
                    self.assertEqual(png.format, "PNG")
                    self.assertEqual(png.size, (size, size))
                    self.assert_same_pixels(installed.rgba(png), installed.rgba(installed.drawing(Path(assets) / source, size)), size)

    def assert_same_pixels(self, actual, expected, width):
        """Compares first and names the first few pixels that differ: a
        diff of two lists of 65,536 pixels would take minutes."""
        if actual == expected:
            return
        differing = (i for i, (a, e) in enumerate(zip(actual, expected)) if a != e)
        shown = [f"({i % width}, {i // width}): {actual[i]} instead of {expected[i]}" for i in itertools.islice(differing, 5)]
        self.fail(f"{len(actual)} pixels against {len(expected)} expected; first differing: " + "; ".join(shown))

    def test_the_entry_launches_the_installed_program_with_its_icon(self):
        entry = installed.desktop_entry(self.entry_path)
        self.assertEqual(entry["Name"], "ヌポの判断")
        self.assertIn("Utility", entry["Categories"].split(";"))
        self.assertEqual(entry["Icon"], app_id)
        self.assertTrue((self.prefix / "bin" / entry["Exec"]).is_file())
        self.assertEqual(entry["TryExec"], entry["Exec"])

    def test_the_metainfo_names_the_entry_the_release_and_the_screenshots(self):
        root = installed.metainfo(self.metainfo_path)
        self.assertEqual(root.findtext("id"), app_id)
        self.assertEqual(root.findtext("launchable[@type='desktop-id']"), self.entry_path.name)
        self.assertEqual(root.findtext("provides/binary"), "nupo")
        names = {n.get(installed.XML_LANG): n.text for n in root.findall("name")}
        self.assertEqual(names, {None: "ヌポの判断", "en": "Nupo's Judgement"})
        self.assertEqual({s.get(installed.XML_LANG) for s in root.findall("summary")}, {None, "en"})
        self.assertEqual([r.get("version") for r in root.findall("releases/release")], [installed.SHOWN_VERSION])
        self.assertIsNotNone(root.find("content_rating[@type='oars-1.1']"))
        self.assertEqual((root.find("developer").get("id"), root.findtext("developer/name")), ("jp.nupo", "nupo maintainers"))
        self.assertIsNone(root.find("developer_name"))
        # The homepage in the application id's domain, the screenshots under it.
        self.assertEqual([(u.get("type"), u.text) for u in root.findall("url")], [("homepage", "https://nupo.jp")])
        self.assertEqual([i.text for i in root.findall("screenshots/screenshot/image")],
                         [f"https://nupo.jp/screenshots/{n}" for n in ["input.png", "result.png"]])  # fmt: skip
        # Each screenshot is one of the project's own, by its file name.
        for image in root.findall("screenshots/screenshot/image"):
            self.assertTrue((Path(screenshots) / Path(image.text).name).is_file(), image.text)

    def test_the_homepage_is_one_setting_for_the_address_and_the_screenshots(self):
        for homepage, url, images in [
            ("https://nupo.example.org/", [("homepage", "https://nupo.example.org")],
             [f"https://nupo.example.org/screenshots/{n}" for n in ["input.png", "result.png"]]),
            ("", [], []),
        ]:  # fmt: skip
            with self.subTest(homepage=homepage), tempfile.TemporaryDirectory() as scratch:
                done = subprocess.run([cmake, "-S", source, "-B", scratch, "-DBUILD_TESTING=OFF", f"-DNUPO_HOMEPAGE={homepage}"],
                                      capture_output=True, text=True)  # fmt: skip
                self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
                path = Path(scratch) / "packaging" / f"{app_id}.metainfo.xml"
                if url:
                    installed.run(["appstreamcli", "validate", "--no-net", "--pedantic", path])
                root = installed.metainfo(path)
                self.assertEqual([(u.get("type"), u.text) for u in root.findall("url")], url)
                self.assertEqual([i.text for i in root.findall("screenshots/screenshot/image")], images)


if __name__ == "__main__":
    cmake, build, app_id, assets, screenshots, source = sys.argv[1:7]
    unittest.main(argv=sys.argv[:1], verbosity=2)
