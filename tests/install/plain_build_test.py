"""The program as another distribution or a Flatpak SDK builds it: configured,
built and installed with CMake, a compiler and Qt alone, none of Debian's
packaging tools on PATH, with g++ and with clang++, every warning an error,
taking the flags the packager gives.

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
# binutils under it, Ninja as the generator, what packaging/ compresses with.
# Where find_program would find dpkg's tools when PATH does not.
SYSTEM_PROGRAMS = ["/usr/local/bin", "/usr/bin", "/bin", "/usr/local/sbin", "/usr/sbin", "/sbin"]
TOOLS = ["as", "ld", "ar", "ranlib", "ninja", "awk", "gzip", "strip"]


def sections(program):
    headers = installed.run(["readelf", "--section-headers", "--wide", program])
    return set(re.findall(r"^\s*\[\s*\d+\]\s+(\S+)", headers, re.M))


class PlainBuildTest(unittest.TestCase):
    def setUp(self):
        scratch = tempfile.TemporaryDirectory()
        self.addCleanup(scratch.cleanup)
        self.scratch = Path(scratch.name)
        # A PATH of the few tools a build needs, so that none of dpkg's is found.
        self.path = self.scratch / "path"
        self.path.mkdir()
        for tool in [cmake, *TOOLS]:
            os.symlink(shutil.which(tool), self.path / Path(tool).name)

    def run_hidden(self, command, **settings):
        environment = {"PATH": str(self.path), "HOME": os.environ["HOME"], **settings}
        done = subprocess.run([str(c) for c in command], env=environment, capture_output=True, text=True)
        if done.returncode != 0:
            self.fail(f"{' '.join(map(str, command))} exited {done.returncode}:\n{done.stdout}{done.stderr}")
        return done.stdout + done.stderr

    def test_builds_without_warnings_and_installs_with_each_compiler(self):
        for compiler in ["g++", "clang++"]:
            with self.subTest(compiler=compiler):
                found = shutil.which(compiler)
                self.assertIsNotNone(found, f"{compiler} is missing; scripts/packages/test lists it")
                os.symlink(found, self.path / compiler)
                self.assertIsNone(shutil.which("dpkg-buildflags", path=str(self.path)))
                tree = self.scratch / f"build-{compiler}"
                self.run_hidden(
                    ["cmake", "-S", source, "-B", tree, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release", "-DNUPO_BUILD_TESTS=OFF",
                     # CMake looks for programs in the system's folders too.
                     f"-DCMAKE_IGNORE_PATH={';'.join(SYSTEM_PROGRAMS)}",
                     # Should the program come to need GoogleTest or Google Benchmark, this fails.
                     "-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON", "-DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON"],
                    CXX=compiler, CXXFLAGS="-Werror", LDFLAGS="-Wl,--fatal-warnings",
                )  # fmt: skip
                self.run_hidden(["cmake", "--build", tree, "-j", BUILD_JOBS])
                # The packager's flags are taken as given.
                cache = (tree / "CMakeCache.txt").read_text()
                self.assertRegex(cache, r"(?m)^CMAKE_CXX_FLAGS:STRING=-Werror$")

                prefix = self.scratch / f"prefix-{compiler}"
                self.run_hidden(["cmake", "--install", tree, "--prefix", prefix])
                self.assertEqual(installed.files_below(prefix), installed.expected_files(app_id))
                # Stripped only when asked to.
                self.assertIn(".symtab", sections(prefix / "bin/nupo"))
                stripped = self.scratch / f"stripped-{compiler}"
                self.run_hidden(["cmake", "--install", tree, "--prefix", stripped, "--strip"])
                self.assertEqual(sections(stripped / "bin/nupo") & {".symtab", ".comment", ".note"}, set())


if __name__ == "__main__":
    cmake, source, app_id = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1], verbosity=2)
