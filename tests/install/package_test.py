"""The Debian package as a user's machine gets it: made by CPack from the
build tree, its control fields and files as a distribution reads them, and
the program run from a scratch root that dpkg -x filled, where its window
must open with the mascot icon.

Run in a desktop (see CMakeLists.txt): package_test.py CPACK BUILD-DIR APP-ID SOURCE-DIR
"""

import contextlib
import email.utils
import gzip
import re
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

from PIL import Image

import installed
from testing import poll_until

cpack = build = app_id = source = None
def package_names(relations):
    """The package names in a Depends field, without versions."""
    return {r.split("(")[0].strip() for r in relations.split(",")}


def library_package(library):
    """The package that holds this library as the built program loads it
    (libqt6core6 on Debian 12, libqt6core6t64 on Debian 13)."""
    loaded = re.search(rf"^\s*{re.escape(library)} => (\S+)", installed.run(["ldd", Path(build) / "bin/nupo"]), re.M)
    assert loaded, f"the program does not load {library}"
    owner = installed.run(["dpkg-query", "--search", Path(loaded[1]).resolve()])
    return owner.split(":")[0]


def gzip_header_is_bare(path):
    """True when the gzip header names no file and no time, as gzip -n writes it."""
    header = Path(path).read_bytes()[:10]
    has_name = header[3] & 0x08
    return not has_name and header[4:8] == bytes(4)


def paragraphs(text):
    """A DEP-5 file's paragraphs, each {field: value} with continuation lines kept."""
    result = []
    for block in text.strip().split("\n\n"):
        fields = {}
        for line in block.splitlines():
            if line.startswith(" "):
                fields[name] += "\n" + line[1:]
            else:
                name, value = line.split(":", 1)
                fields[name] = value.strip()
        result.append(fields)
    return result


def words(text):
    """Whitespace-separated words, so that line breaks and indentation do not count."""
    return text.split()


def opaque_colours(image):
    return {p[:3] for p in image.convert("RGBA").getdata() if p[3]}


def net_wm_icons(window):
    """The window's icons from _NET_WM_ICON as {(width, height): RGBA pixels}."""
    output = installed.run(["xprop", "-id", window, "-notype", "32c", "_NET_WM_ICON"])
    values = [int(v) for v in output.split("=", 1)[1].split(",")]
    icons = {}
    while values:
        width, height, values = values[0], values[1], values[2:]
        argb, values = values[: width * height], values[width * height :]
        icons[(width, height)] = [(v >> 16 & 255, v >> 8 & 255, v & 255, v >> 24) if v >> 24 else (0, 0, 0, 0) for v in argb]
    return icons


class PackageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.TemporaryDirectory()
        scratch = Path(cls.scratch.name)
        installed.run([cpack, "-G", "DEB", "--config", Path(build) / "CPackConfig.cmake", "-B", scratch / "out"])
        packages = list((scratch / "out").glob("*.deb"))
        assert len(packages) == 1, f"CPack made {packages}"
        cls.package = packages[0]
        cls.root = scratch / "root"
        installed.run(["dpkg", "-x", cls.package, cls.root])

    @classmethod
    def tearDownClass(cls):
        cls.scratch.cleanup()

    def field(self, name):
        return installed.run(["dpkg-deb", "--field", self.package, name]).strip()

    def doc(self, name):
        return self.root / "usr/share/doc/nupo" / name

    def test_control_names_the_version_and_the_run_time_packages(self):
        self.assertEqual(self.field("Package"), "nupo")
        self.assertEqual(self.field("Version"), installed.SHOWN_VERSION)
        self.assertEqual(self.field("Architecture"), installed.run(["dpkg", "--print-architecture"]).strip())
        self.assertLessEqual(
            {*map(library_package, ["libQt6Core.so.6", "libQt6Gui.so.6", "libQt6Widgets.so.6"]), "libstdc++6",
             "fonts-ipafont-gothic"},
            package_names(self.field("Depends")),
        )
        self.assertEqual(package_names(self.field("Recommends")), {"qt6-wayland"})

    def test_depends_on_the_private_abi_of_the_qt_it_was_built_with(self):
        # The toolkit's native interface is a private header: the package
        # must name the exact ABI the installed Qt core library provides.
        provides = installed.run(["dpkg-query", "--showformat=${Provides}", "--show",
                                  library_package("libQt6Core.so.6")]).strip()
        abi = [relation.strip() for relation in provides.split(",") if relation.split("(")[0].strip().endswith("-abi")]
        self.assertEqual(len(abi), 1, f"the Qt core package provides {provides!r}")
        alternatives = [choice.strip() for group in self.field("Depends").split(",") for choice in group.split("|")]
        self.assertIn(abi[0], alternatives)

    def test_the_licence_is_mit_in_the_source_the_copyright_file_and_the_metainfo(self):
        licence = (Path(source) / "LICENSE").read_text(encoding="utf-8")
        self.assertEqual(licence.splitlines()[0], "MIT License")
        header, files, text = paragraphs(self.doc("copyright").read_text(encoding="utf-8"))
        self.assertEqual(header["Format"], "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/")
        self.assertEqual(header["Upstream-Name"], "nupo")
        self.assertEqual((files["Files"], files["License"]), ("*", "MIT"))
        # The licence as DEP-5 writes it: its name, then the text with "." for blank lines.
        name, *body = text["License"].split("\n")
        self.assertEqual(name, "MIT")
        permission = licence[licence.index("Permission") :]
        self.assertEqual(words(" ".join(line for line in body if line != ".")), words(permission))
        metainfo = installed.metainfo(self.root / f"usr/share/metainfo/{app_id}.metainfo.xml")
        self.assertEqual(metainfo.findtext("project_license"), "MIT")
        self.assertEqual(metainfo.findtext("metadata_license"), "MIT")

    def test_the_changelog_is_a_debian_changelog_of_this_release(self):
        path = self.doc("changelog.gz")
        self.assertTrue(gzip_header_is_bare(path))
        plain = Path(self.scratch.name) / "changelog"
        plain.write_bytes(gzip.decompress(path.read_bytes()))
        parsed = {
            field: installed.run(["dpkg-parsechangelog", "-l", plain, "-S", field]).strip()
            for field in ["Source", "Version", "Date", "Changes"]
        }
        self.assertEqual(parsed["Source"], "nupo")
        self.assertEqual(parsed["Version"], installed.SHOWN_VERSION)
        self.assertIn("The first release.", parsed["Changes"])
        # The same release, on the same day, as CHANGELOG.md and the metainfo give it.
        heading = re.search(r"^## (\S+) — (\S+)$", (Path(source) / "CHANGELOG.md").read_text(encoding="utf-8"), re.M)
        self.assertEqual(heading[1], installed.SHOWN_VERSION)
        day = email.utils.parsedate_to_datetime(parsed["Date"]).date().isoformat()
        metainfo = installed.metainfo(self.root / f"usr/share/metainfo/{app_id}.metainfo.xml")
        release = metainfo.find("releases/release")
        self.assertEqual((day, release.get("date")), (heading[2], heading[2]))
        self.assertIsNotNone(release.find("description/p"))

    def test_the_manual_page_renders_without_warnings_and_shows_no_options(self):
        path = self.root / "usr/share/man/man1/nupo.1.gz"
        self.assertTrue(gzip_header_is_bare(path))
        shown = subprocess.run(
            ["man", "--warnings", "-E", "UTF-8", "-l", path],
            capture_output=True,
            text=True,
            env={"LC_ALL": "C.UTF-8", "MANWIDTH": "80", "PATH": "/usr/bin:/bin"},
        )
        self.assertEqual((shown.returncode, shown.stderr), (0, ""))
        sections = dict(re.findall(r"^([A-Z][A-Z ]+)\n((?:(?: .*)?\n)*)", shown.stdout, re.M))
        self.assertEqual(words(sections["SYNOPSIS"]), ["nupo"])
        self.assertEqual(words(sections["NAME"])[:3], ["nupo", "-", "ヌポの判断"])
        self.assertIn("THE WINDOW", sections)

    def test_the_menu_entry_is_named_and_found_in_both_languages(self):
        entry = installed.desktop_entry(self.root / "usr/share/applications" / f"{app_id}.desktop")
        for key, wanted in [
            ("Name[en]", {"Nupo's Judgement"}),
            ("GenericName", {"決断ツール"}),
            ("GenericName[en]", {"Decision Maker"}),
            ("Keywords", {"決める", "くじ", "ランダム"}),
            ("Keywords[en]", {"random", "decide", "choose"}),
        ]:
            with self.subTest(key=key):
                self.assertLessEqual(wanted, set(entry[key].rstrip(";").split(";")))
        self.assertIn("Nupo", entry["Comment[en]"])

    def test_every_icon_size_is_crisp_pixel_art_in_the_icons_colours(self):
        theme = self.root / "usr/share/icons/hicolor"

        def icon(size):
            return installed.window_icon(theme / f"{size}x{size}/apps/{app_id}.png")

        colours = opaque_colours(icon(32))
        for size in installed.ICON_SIZES:
            with self.subTest(size=size):
                image = icon(size)
                self.assertEqual(image.size, (size, size))
                # Smoothing would leave half-transparent pixels and blended colours.
                self.assertLessEqual({p[3] for p in image.getdata()}, {0, 255})
                self.assertLessEqual(opaque_colours(image), colours)
        # The panel size is the 16-pixel drawing with a margin.
        expected = Image.new("RGBA", (22, 22), (0, 0, 0, 0))
        expected.paste(icon(16), (3, 3))
        self.assertEqual(installed.rgba(icon(22)), installed.rgba(expected))

    def test_the_package_installs_exactly_the_installed_tree_under_usr(self):
        self.assertEqual(installed.files_below(self.root), {f"usr/{f}" for f in installed.expected_files(app_id, debian=True)})

    @contextlib.contextmanager
    def window_of(self, *arguments):
        """The program from the package, run with ARGUMENTS, and its window once
        it shows; when it ends, what it wrote must be nothing."""
        entry = installed.desktop_entry(self.root / "usr/share/applications" / f"{app_id}.desktop")
        program = subprocess.Popen(
            [self.root / "usr/bin" / entry["Exec"], *arguments], stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True
        )
        try:
            search = ["xdotool", "search", "--onlyvisible", "--pid", str(program.pid), "--name", "^ヌポの判断$"]
            yield poll_until(
                "the window", lambda: program.poll() is None and subprocess.run(search, capture_output=True, text=True).stdout.split()
            )[0]
        finally:
            program.terminate()
            output, errors = program.communicate()
        self.assertEqual((output, errors), ("", ""), "the program wrote something")

    def test_the_program_from_the_package_opens_its_window_with_the_mascot_icon(self):
        entry = installed.desktop_entry(self.root / "usr/share/applications" / f"{app_id}.desktop")
        with self.window_of() as window:
            # Desktops match the window to its entry by the class.
            wm_class = installed.run(["xprop", "-id", window, "-notype", "WM_CLASS"])
            self.assertEqual(wm_class.split("=", 1)[1].split(",")[1].strip(), f'"{entry["StartupWMClass"]}"')
            # The window offers its drawing for every scale; the sizes the theme
            # also has are the same pictures.
            icons = net_wm_icons(window)
            self.assertLessEqual({(32, 32), (48, 48), (64, 64), (96, 96)}, set(icons))
            for size in [32, 48, 64, 96]:
                with self.subTest(size=size):
                    icon = installed.window_icon(self.root / f"usr/share/icons/hicolor/{size}x{size}/apps/{entry['Icon']}.png")
                    self.assertEqual(icons[(size, size)], installed.rgba(icon))

    def test_the_program_takes_no_options_and_opens_its_window_whatever_it_is_given(self):
        for arguments in [["--help"], ["--version"], ["-h", "extra"]]:
            with self.subTest(arguments=arguments), self.window_of(*arguments):
                pass

if __name__ == "__main__":
    cpack, build, app_id, source = sys.argv[1:5]
    unittest.main(argv=sys.argv[:1], verbosity=2)
