"""The release package as a distribution checks it: lintian, the program's
hardening, and a second build of the commit, from a tree that holds the
program alone, giving the same bytes. Also that `make install` and
`make package` ask for the build's packages only.

release_package_test.py CPACK CMAKE BUILD-DIR SOURCE-DIR
"""

import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

import installed

cpack = cmake = build = source = None
# Cores the second build takes; CMakeLists.txt reserves as many for this test.
BUILD_JOBS = 4
PROGRAM_SOURCES = ["core", "platform", "ui", "app"]


def copy_of_sources(to):
    """The source tree elsewhere, without its build trees and history, every
    file with a new time."""

    def left_out(folder, names):
        if Path(folder) != Path(source):
            return []
        return [n for n in names if n == ".git" or (Path(folder) / n / "CMakeCache.txt").exists()]

    shutil.copytree(source, to, ignore=left_out, copy_function=shutil.copyfile)
    return to


def package_from(tree, out, epoch):
    """The tree's Debian package, made by CPack into OUT at the given SOURCE_DATE_EPOCH."""
    environment = dict(os.environ, SOURCE_DATE_EPOCH=epoch)
    subprocess.run(
        [cpack, "-G", "DEB", "--config", Path(tree) / "CPackConfig.cmake", "-B", out],
        env=environment,
        capture_output=True,
        check=True,
    )
    packages = list(Path(out).glob("*.deb"))
    assert len(packages) == 1, f"CPack made {packages}"
    return packages[0]


class ReleasePackageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.TemporaryDirectory()
        cls.epoch = installed.run(["git", "-C", source, "log", "-1", "--format=%ct"]).strip()
        cls.package = package_from(build, Path(cls.scratch.name) / "out", cls.epoch)
        cls.root = Path(cls.scratch.name) / "root"
        installed.run(["dpkg", "-x", cls.package, cls.root])

    @classmethod
    def tearDownClass(cls):
        cls.scratch.cleanup()

    def test_lintian_reports_nothing(self):
        # Every tag counts, down to the pedantic, informational and
        # experimental ones, and those an override would silence.
        done = subprocess.run(
            ["lintian", "--info", "--display-info", "--pedantic", "--display-experimental", "--show-overrides",
             "--tag-display-limit", "0", self.package],
            capture_output=True,
            text=True,
        )
        # Every line but the explanations under a tag ("N: ") names a tag.
        tags = [line for line in done.stdout.splitlines() if re.match(r"[A-Z]: ", line) and not line.startswith("N: ")]
        self.assertEqual(tags, [], done.stdout)
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)

    def test_the_program_is_hardened_stripped_and_has_no_runpath(self):
        program = self.root / "usr/bin/nupo"
        # Fortification shows in a binary only where the compiler knew a buffer's
        # size, so whether it was asked for is read from the compile commands
        # below; Debian 12's flags ask for no control-flow protection.
        installed.run(["hardening-check", "--nofortify", "--nocfprotection", program])
        dynamic = installed.run(["readelf", "--dynamic", "--wide", program])
        self.assertNotRegex(dynamic, r"\((RUNPATH|RPATH)\)")
        self.assertRegex(dynamic, r"\(FLAGS_1\).*\bNOW\b.*\bPIE\b")
        sections = re.findall(r"^\s*\[\s*\d+\]\s+(\S+)", installed.run(["readelf", "--section-headers", "--wide", program]), re.M)
        self.assertEqual([s for s in sections if s in {".symtab", ".comment"} or s.startswith(".debug")], [])

        commands = json.loads((Path(build) / "compile_commands.json").read_text())
        program_files = [c for c in commands if Path(c["file"]).relative_to(source).parts[0] in PROGRAM_SOURCES]
        self.assertTrue(program_files)
        for command in program_files:
            with self.subTest(file=command["file"]):
                flags = command["command"].split()
                self.assertIn("-D_FORTIFY_SOURCE=2", flags)
                self.assertIn("-fstack-protector-strong", flags)

    def test_a_second_build_elsewhere_without_the_tests_gives_the_same_package(self):
        copy = copy_of_sources(Path(self.scratch.name) / "sources")
        tree = Path(self.scratch.name) / "program-only"
        # Should the program come to need GoogleTest or Google Benchmark, this
        # configure fails, and `make install` on a machine without them with it.
        installed.run([
            cmake, "-S", copy, "-B", tree, "-G", "Ninja", "--no-warn-unused-cli",
            "-DCMAKE_BUILD_TYPE=RelWithDebInfo", "-DNUPO_BUILD_TESTS=OFF",
            "-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON", "-DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON",
        ])  # fmt: skip
        installed.run([cmake, "--build", tree, "-j", BUILD_JOBS])
        self.assertFalse((tree / "CTestTestfile.cmake").exists(), "the program-only tree has tests")
        second = package_from(tree, tree / "out", self.epoch)
        if second.read_bytes() != self.package.read_bytes():
            sums = [installed.run(["dpkg-deb", "--info", p, "md5sums"]) for p in (self.package, second)]
            self.fail(f"the packages differ; their files' sums:\n{sums[0]}\n{sums[1]}")

    def test_install_and_package_ask_for_the_build_packages_only(self):
        for target in ["install", "package"]:
            with self.subTest(target=target):
                dry_run = installed.run(["make", "--no-print-directory", "-n", "-C", source, target, "BUILD=/nonexistent"])
                asks = [line for line in dry_run.splitlines() if "install-deps" in line]
                self.assertEqual(asks, ["scripts/install-deps build"])


if __name__ == "__main__":
    cpack, cmake, build, source = sys.argv[1:5]
    unittest.main(argv=sys.argv[:1], verbosity=2)
