"""The Debian package as a user's machine gets it: made by CPack from the
build tree, its control fields and files, and the program run from a scratch
root that dpkg -x filled, where its window must open with the mascot icon.

Run in a desktop (see CMakeLists.txt): package_test.py CPACK BUILD-DIR APP-ID
"""

import subprocess
import sys
import tempfile
import time
import unittest
from pathlib import Path

import installed

cpack = build = app_id = None
WAIT_SECONDS = 30


def wait_for(what, probe):
    deadline = time.monotonic() + WAIT_SECONDS
    while not (result := probe()):
        if time.monotonic() > deadline:
            raise AssertionError(f"timed out after {WAIT_SECONDS} s waiting for {what}")
        time.sleep(0.1)
    return result


def package_names(relations):
    """The package names in a Depends field, without versions."""
    return {r.split("(")[0].strip() for r in relations.split(",")}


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

    def test_control_names_the_version_and_the_run_time_packages(self):
        self.assertEqual(self.field("Package"), "nupo")
        self.assertEqual(self.field("Version"), installed.SHOWN_VERSION)
        self.assertEqual(self.field("Architecture"), installed.run(["dpkg", "--print-architecture"]).strip())
        self.assertLessEqual(
            {"libqt6core6", "libqt6gui6", "libqt6widgets6", "libstdc++6", "fonts-ipafont-gothic"},
            package_names(self.field("Depends")),
        )

    def test_the_package_installs_exactly_the_installed_tree_under_usr(self):
        self.assertEqual(installed.files_below(self.root), {f"usr/{f}" for f in installed.expected_files(app_id)})

    def test_the_program_from_the_package_opens_its_window_with_the_mascot_icon(self):
        entry = installed.desktop_entry(self.root / "usr/share/applications" / f"{app_id}.desktop")
        program = subprocess.Popen([self.root / "usr/bin" / entry["Exec"]], stderr=subprocess.PIPE, text=True)
        try:
            search = ["xdotool", "search", "--onlyvisible", "--pid", str(program.pid), "--name", "^ヌポの判断$"]
            window = wait_for(
                "the window", lambda: subprocess.run(search, capture_output=True, text=True).stdout.split()
            )[0]
            # Desktops match the window to its entry by the class.
            wm_class = installed.run(["xprop", "-id", window, "-notype", "WM_CLASS"])
            self.assertEqual(wm_class.split("=", 1)[1].split(",")[1].strip(), f'"{entry["StartupWMClass"]}"')
            icon = installed.window_icon(self.root / f"usr/share/icons/hicolor/32x32/apps/{entry['Icon']}.png")
            icons = net_wm_icons(window)
            self.assertIn((32, 32), icons)
            self.assertEqual(icons[(32, 32)], installed.rgba(icon))
        finally:
            program.terminate()
            _, errors = program.communicate()
        self.assertEqual(errors, "", "the program complained")


if __name__ == "__main__":
    cpack, build, app_id = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1], verbosity=2)
