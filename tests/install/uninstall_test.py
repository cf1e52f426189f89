"""`make install` then `make uninstall` leave a prefix as they found it: the
installed files gone, the folders the install made gone unless something
else was put in them, what was there before kept, empty folders too. The
folders it makes are rwxr-xr-x under any umask. `make install` strips unless
DEB_BUILD_OPTIONS holds nostrip.

uninstall_test.py SOURCE-DIR BUILD-DIR APP-ID
"""

import os
import re
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

import installed

source = build = app_id = None


def tree(root):
    """Every path below ROOT, folders included, and ROOT itself if it exists."""
    return {p.relative_to(root.parent) for p in [root, *root.rglob("*")] if p.exists() or p.is_symlink()}


def put(prefix, paths):
    """Files, and folders where the path ends in /, that are not the program's."""
    for path in paths:
        (prefix / path).parent.mkdir(parents=True, exist_ok=True)
        if path.endswith("/"):
            (prefix / path).mkdir(exist_ok=True)
        else:
            (prefix / path).write_text("not the program's\n")


def make(target, **settings):
    # The tree is built already: -o program skips building and installing packages.
    command = ["make", "--no-print-directory", "-C", source, "-o", "program", target, f"BUILD={build}"]
    return installed.run(command + [f"{name}={value}" for name, value in settings.items()])


class UninstallTest(unittest.TestCase):
    def setUp(self):
        scratch = tempfile.TemporaryDirectory()
        self.addCleanup(scratch.cleanup)
        self.scratch = Path(scratch.name)

    def test_uninstall_leaves_the_prefix_as_the_install_found_it(self):
        for case, before, installs, added in [
            ("a prefix the install makes", [], 1, []),
            ("a prefix with files and empty folders of its own", ["bin/other", "share/applications/", "share/doc/"], 1, []),
            ("installed twice", ["share/"], 2, []),
            ("a file put among the installed ones", [], 1, ["share/icons/hicolor/index.theme"]),
        ]:
            with self.subTest(case=case):
                prefix = self.scratch / re.sub(r"\W", "-", case) / "prefix"
                put(prefix, before)
                found = tree(prefix)
                for _ in range(installs):
                    make("install", PREFIX=prefix)
                self.assertTrue((prefix / "bin/nupo").is_file())
                put(prefix, added)
                make("uninstall", PREFIX=prefix)
                expected = found | {p.relative_to(prefix.parent) for a in added for p in [prefix / a, *(prefix / a).parents]
                                    if prefix in [p, *p.parents]}  # fmt: skip
                self.assertEqual(sorted(map(str, tree(prefix))), sorted(map(str, expected)))

    def test_uninstall_takes_away_the_prefix_it_is_given_of_several(self):
        first, second, staged = self.scratch / "first", self.scratch / "second", self.scratch / "staged"
        for prefix in [first, second]:
            make("install", PREFIX=prefix)
        make("install", PREFIX="/usr", DESTDIR=staged)
        make("uninstall", PREFIX=first)
        self.assertFalse(first.exists(), f"make uninstall PREFIX={first} left {sorted(installed.files_below(first))}")
        self.assertEqual(installed.files_below(second), installed.expected_files(app_id))
        # Told nothing was installed there, it names where something was.
        done = subprocess.run(["make", "--no-print-directory", "-C", source, "uninstall", f"BUILD={build}", f"PREFIX={first}"],
                              capture_output=True, text=True)  # fmt: skip
        self.assertNotEqual(done.returncode, 0)
        said = " ".join((done.stdout + done.stderr).split())
        self.assertRegex(said, rf"installed nothing into {first} from this tree; it has into .*{second}")
        make("uninstall", PREFIX="/usr", DESTDIR=staged)
        make("uninstall", PREFIX=second)
        self.assertEqual((second.exists(), (staged / "usr").exists()), (False, False))

    def test_installed_folders_are_open_to_all_under_a_group_writable_umask(self):
        prefix = self.scratch / "umask"
        command = ["make", "--no-print-directory", "-C", source, "-o", "program", "install", f"BUILD={build}", f"PREFIX={prefix}"]
        done = subprocess.run(command, umask=0o002, capture_output=True, text=True)
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        modes = {str(p.relative_to(prefix)): oct(p.stat().st_mode & 0o777) for p in prefix.rglob("*") if p.is_dir()}
        self.assertEqual({p: m for p, m in modes.items() if m != "0o755"}, {})
        make("uninstall", PREFIX=prefix)

    def test_install_strips_unless_told_not_to(self):
        for options, symbols in [("", False), ("nostrip", True), ("parallel=2 nostrip", True)]:
            with self.subTest(DEB_BUILD_OPTIONS=options):
                prefix = self.scratch / f"strip-{options.replace(' ', '-')}"
                environment = dict(os.environ, DEB_BUILD_OPTIONS=options)
                command = ["make", "--no-print-directory", "-C", source, "-o", "program", "install", f"BUILD={build}",
                           f"PREFIX={prefix}"]  # fmt: skip
                done = subprocess.run(command, env=environment, capture_output=True, text=True)
                self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
                sections = installed.run(["readelf", "--section-headers", "--wide", prefix / "bin/nupo"])
                self.assertEqual(".symtab" in sections, symbols)
                make("uninstall", PREFIX=prefix)


if __name__ == "__main__":
    source, build, app_id = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1], verbosity=2)
