"""The program as another distribution or a Flatpak SDK builds it, with
CMake, a compiler and Qt alone, none of Debian's packaging tools on PATH,
every warning an error, taking the flags the packager gives:

- the README's own line, run as it is written, in a copy of the sources on
  a machine without GoogleTest, with clang++; the offscreen tests then pass
  in that tree;
- with g++, -DBUILD_TESTING=OFF on a machine without Qt Test and
  GoogleTest, the folders absolute as a distribution gives them, the
  packager's own map of the sources in the debug information.

plain_build_test.py CMAKE SOURCE-DIR APP-ID
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

import installed

cmake = source = app_id = None
BUILD_JOBS = 4
# What the build runs by name besides CMake and the compiler: the assembler
# binutils under it, make and Ninja as the generators, what packaging/
# compresses with.
TOOLS = ["as", "ld", "ar", "ranlib", "make", "ninja", "awk", "gzip", "strip", "objcopy"]
# Where find_program would find dpkg's tools when PATH does not.
SYSTEM_PROGRAMS = ["/usr/local/bin", "/usr/bin", "/bin", "/usr/local/sbin", "/usr/sbin", "/sbin"]
# The packager's map of the sources, as Fedora's and Arch's builds give one.
PACKAGERS_SOURCES = "/usr/src/debug/nupo"


def sections(program):
    headers = installed.run(["readelf", "--section-headers", "--wide", program])
    return set(re.findall(r"^\s*\[\s*\d+\]\s+(\S+)", headers, re.M))


def readme_line():
    """The one plain CMake line the README gives."""
    found = re.findall(r"^(cmake -B build && .*)$", (Path(source) / "README.md").read_text(encoding="utf-8"), re.M)
    assert len(found) == 1, f"the README gives {len(found)} plain CMake lines: {found}"
    return found[0]


class PlainBuildTest(unittest.TestCase):
    def setUp(self):
        scratch = tempfile.TemporaryDirectory()
        self.addCleanup(scratch.cleanup)
        self.scratch = Path(scratch.name)
        # A PATH of the few tools a build needs, so that none of dpkg's is found.
        self.path = self.scratch / "path"
        self.path.mkdir()
        for tool in TOOLS:
            os.symlink(shutil.which(tool), self.path / tool)
        self.sources = self.scratch / "sources"
        shutil.copytree(source, self.sources, ignore=lambda folder, names: [
            n for n in names if Path(folder) == Path(source) and (n == ".git" or (Path(folder) / n / "CMakeCache.txt").exists())
        ])  # fmt: skip

    def machine_without(self, *packages):
        """CMake on PATH as on a machine where the CMake packages named are not installed."""
        hidden = " ".join(f"-DCMAKE_DISABLE_FIND_PACKAGE_{p}=ON" for p in packages)
        wrapper = self.path / "cmake"
        wrapper.write_text(f'#!/bin/sh\ncase "$1" in -B|-S) exec "{cmake}" "$@" {hidden} ;; esac\nexec "{cmake}" "$@"\n')
        wrapper.chmod(0o755)

    def compiler(self, name):
        found = shutil.which(name)
        self.assertIsNotNone(found, f"{name} is missing; scripts/packages/test lists it")
        os.symlink(found, self.path / name)
        self.assertIsNone(shutil.which("dpkg-buildflags", path=str(self.path)))

    def run_hidden(self, command, **settings):
        environment = {"PATH": str(self.path), "HOME": os.environ["HOME"], "CMAKE_BUILD_PARALLEL_LEVEL": str(BUILD_JOBS),
                       **settings}  # fmt: skip
        done = subprocess.run(command, env=environment, cwd=self.sources, capture_output=True, text=True,
                              shell=isinstance(command, str))  # fmt: skip
        if done.returncode != 0:
            self.fail(f"{command} exited {done.returncode}:\n{done.stdout}{done.stderr}")
        return done.stdout + done.stderr

    def test_the_readmes_line_builds_installs_and_tests_without_googletest(self):
        self.compiler("clang++")
        self.machine_without("GTest")
        root = self.scratch / "root"
        self.run_hidden(readme_line(), CXX="clang++", CXXFLAGS="-Werror", LDFLAGS="-Wl,--fatal-warnings", DESTDIR=str(root))
        tree = self.sources / "build"
        # The packager's flags are taken as given.
        self.assertRegex((tree / "CMakeCache.txt").read_text(), r"(?m)^CMAKE_CXX_FLAGS:STRING=-Werror$")
        self.assertEqual(installed.files_below(root / "usr/local"), installed.expected_files(app_id))
        # Stripped only when asked to.
        self.assertIn(".symtab", sections(root / "usr/local/bin/nupo"))
        # The offscreen tests find what they need in this tree, none of it in build/.
        done = subprocess.run(["ctest", "--test-dir", tree, "-L", "offscreen", "--no-tests=error", "-j", str(BUILD_JOBS),
                               "--output-on-failure"], capture_output=True, text=True)  # fmt: skip
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)

    def test_without_tests_qt_test_and_googletest_with_absolute_folders_and_the_packagers_map(self):
        self.compiler("g++")
        self.machine_without("GTest", "Qt6Test")
        tree = self.scratch / "tree"
        self.run_hidden(
            ["cmake", "-S", ".", "-B", tree, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release", "-DBUILD_TESTING=OFF",
             "-DCMAKE_INSTALL_PREFIX=/usr", "-DCMAKE_INSTALL_BINDIR=/usr/bin", "-DCMAKE_INSTALL_DATADIR=/usr/share",
             # CMake looks for programs in the system's folders too.
             f"-DCMAKE_IGNORE_PATH={';'.join(SYSTEM_PROGRAMS)}"],
            CXX="g++", CXXFLAGS=f"-Werror -g -ffile-prefix-map={self.sources}={PACKAGERS_SOURCES}",
            LDFLAGS="-Wl,--fatal-warnings",
        )  # fmt: skip
        self.run_hidden(["cmake", "--build", tree])
        self.assertFalse((tree / "CTestTestfile.cmake").exists(), "the tree has tests")

        # The packager's map is the one the line tables hold, where debugedit
        # finds the sources. With g++ the last map given wins, with clang++ the first.
        paths = installed.run(["readelf", "--string-dump=.debug_line_str", tree / "bin/nupo"]).split()
        self.assertIn(f"{PACKAGERS_SOURCES}/core/judge.cpp", paths)
        self.assertEqual([p for p in paths if p.startswith(str(self.sources))], [])

        for strip, symbols in [([], True), (["--strip"], False)]:
            with self.subTest(strip=strip):
                root = self.scratch / f"root{''.join(strip)}"
                self.run_hidden(["cmake", "--install", tree, *strip], DESTDIR=str(root))
                self.assertEqual(installed.files_below(root / "usr"), installed.expected_files(app_id))
                found = sections(root / "usr/bin/nupo") & {".symtab", ".comment", ".note"}
                self.assertEqual(found, {".symtab", ".comment"} if symbols else set())


if __name__ == "__main__":
    cmake, source, app_id = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1], verbosity=2)
