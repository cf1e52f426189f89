"""The release package as `make package` makes it and a distribution checks
it: lintian, the program's hardening and its debug symbols, and two builds of
the commit giving the same bytes, the package and its debug symbols' alike,
one from the checkout under umask 002, one from a copy without .git, as a
release tarball holds it, under umask 022, each file dated by the changelog;
a third under DEB_BUILD_OPTIONS=noopt nostrip. Also that `make package` asks
for the build's packages only, and `make install` for the run's besides, so
that what it installs starts.

release_package_test.py SOURCE-DIR
"""

import datetime
import io
import json
import os
import re
import shutil
import subprocess
import sys
import tarfile
import tempfile
import unittest
from pathlib import Path

import installed

source = None
# Cores each of the two builds takes; CMakeLists.txt reserves both for this test.
BUILD_JOBS = 2
PROGRAM_SOURCES = ["core", "platform", "ui", "app"]


def copy_of_sources(to):
    """The source tree elsewhere, without its build trees and history, every
    file with a new time."""

    def left_out(folder, names):
        if Path(folder) != Path(source):
            return []
        return [n for n in names if n == ".git" or (Path(folder) / n / "CMakeCache.txt").exists()]

    shutil.copytree(source, to, ignore=left_out, copy_function=shutil.copy)
    return to


def make_package(sources, tree, umask, options=""):
    """Starts `make package` of SOURCES into TREE, a new tree, under UMASK and
    DEB_BUILD_OPTIONS; no SOURCE_DATE_EPOCH, so that the package takes the
    changelog's date."""
    environment = {k: v for k, v in os.environ.items() if k not in {"SOURCE_DATE_EPOCH", "MAKEFLAGS", "MFLAGS"}}
    environment["DEB_BUILD_OPTIONS"] = options
    command = ["make", "--no-print-directory", "-C", sources, "package", f"BUILD={tree}", f"JOBS={BUILD_JOBS}"]
    return subprocess.Popen(command, env=environment, umask=umask, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)


def symbols_of(package):
    return package.with_name(package.name.replace("nupo_", "nupo-dbgsym_").replace(".deb", ".ddeb"))


def made(tree, process):
    output = process.communicate()[0]
    assert process.returncode == 0, f"make package into {tree} exited {process.returncode}:\n{output}"
    packages = sorted(Path(tree).glob("*.deb"))
    assert len(packages) == 1, f"make package made {packages}"
    return packages[0]


class ReleasePackageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.TemporaryDirectory()
        scratch = Path(cls.scratch.name)
        cls.copy = copy_of_sources(scratch / "sources")
        cls.tree = scratch / "from-tarball"
        builds = [(cls.tree, make_package(cls.copy, cls.tree, 0o022))]
        builds.append((scratch / "from-checkout", make_package(source, scratch / "from-checkout", 0o002)))
        cls.plain_tree = scratch / "plain"
        builds.append((cls.plain_tree, make_package(source, cls.plain_tree, 0o022, "noopt nostrip")))
        cls.package, cls.checkout_package, cls.plain_package = [made(tree, process) for tree, process in builds]
        cls.symbols = symbols_of(cls.package)
        cls.root = scratch / "root"
        installed.run(["dpkg", "-x", cls.package, cls.root])

    @classmethod
    def tearDownClass(cls):
        cls.scratch.cleanup()

    def test_lintian_reports_nothing(self):
        # Every tag counts, down to the pedantic, informational and
        # experimental ones, and those an override would silence. Of the
        # symbols' link to the package's documents lintian can tell only
        # with a source package, which there is none of.
        done = subprocess.run(
            ["lintian", "--info", "--display-info", "--pedantic", "--display-experimental", "--show-overrides",
             "--tag-display-limit", "0", self.package, self.symbols],
            capture_output=True,
            text=True,
        )
        # Every line but the explanations under a tag ("N: ") names a tag.
        tags = [line for line in done.stdout.splitlines() if re.match(r"[A-Z]: ", line) and not line.startswith("N: ")]
        self.assertEqual(tags, ["I: nupo-dbgsym: cannot-check-whether-usr-share-doc-symlink-points-to-foreign-package"],
                         done.stdout)  # fmt: skip
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)

    def test_the_program_is_hardened_stripped_and_has_no_runpath(self):
        program = self.root / "usr/bin/nupo"
        # Some calls are fortified (memcpy and memset at level 3); Debian 12's
        # flags ask for no control-flow protection. A hardening-check that
        # knows branch protection (arm64's) asks for it on any architecture
        # unless told not to; an older one refuses the option.
        usage = subprocess.run(["hardening-check", "--help"], capture_output=True, text=True)
        branch = ["--nobranchprotection"] if "--nobranchprotection" in usage.stdout + usage.stderr else []
        installed.run(["hardening-check", "--nocfprotection", *branch, program])
        dynamic = installed.run(["readelf", "--dynamic", "--wide", program])
        self.assertNotRegex(dynamic, r"\((RUNPATH|RPATH)\)")
        self.assertRegex(dynamic, r"\(FLAGS_1\).*\bNOW\b.*\bPIE\b")
        sections = re.findall(r"^\s*\[\s*\d+\]\s+(\S+)", installed.run(["readelf", "--section-headers", "--wide", program]), re.M)
        self.assertEqual([s for s in sections if s == ".symtab" or s.startswith(".debug")], [])

        commands = json.loads((self.tree / "compile_commands.json").read_text())
        files = [(c, Path(c["file"])) for c in commands]
        program_files = [c for c, f in files if f.is_relative_to(self.copy) and f.relative_to(self.copy).parts[0] in PROGRAM_SOURCES]
        self.assertTrue(program_files)
        for command in program_files:
            with self.subTest(file=command["file"]):
                flags = command["command"].split()
                self.assertIn("-D_FORTIFY_SOURCE=3", flags)
                self.assertIn("-fstack-protector-strong", flags)

    def test_the_debug_symbols_lie_beside_the_package_under_the_programs_build_id(self):
        symbols = self.symbols
        self.assertTrue(symbols.is_file(), f"no {symbols.name} beside the package")
        notes = installed.run(["readelf", "--notes", self.root / "usr/bin/nupo"])
        build_id = re.search(r"Build ID: ([0-9a-f]+)", notes)[1]
        debug_root = Path(self.scratch.name) / "debug"
        installed.run(["dpkg", "-x", symbols, debug_root])
        debug_file = debug_root / f"usr/lib/debug/.build-id/{build_id[:2]}/{build_id[2:]}.debug"
        self.assertTrue(debug_file.is_file(), f"no {debug_file.name} in {symbols.name}")
        sections = installed.run(["readelf", "--section-headers", "--wide", debug_file])
        self.assertIn(".debug_info", sections)
        self.assertEqual(self.field(symbols, "Depends"), f"nupo (= {installed.SHOWN_VERSION})")
        sums = installed.run(["dpkg-deb", "--info", symbols, "md5sums"])
        self.assertEqual(sums.split()[1::2], [str(debug_file.relative_to(debug_root))])

    def field(self, package, name):
        return installed.run(["dpkg-deb", "--field", package, name]).strip()

    def test_every_file_carries_the_changelogs_date(self):
        heading = re.search(r"^## \S+ — (\S+)$", (Path(source) / "CHANGELOG.md").read_text(encoding="utf-8"), re.M)
        day = datetime.datetime.fromisoformat(heading[1]).replace(tzinfo=datetime.timezone.utc)
        contents = subprocess.run(["dpkg-deb", "--fsys-tarfile", self.package], capture_output=True, check=True).stdout
        with tarfile.open(fileobj=io.BytesIO(contents)) as archive:
            times = {datetime.datetime.fromtimestamp(m.mtime, datetime.timezone.utc) for m in archive.getmembers()}
        self.assertEqual(times, {day})

    def test_the_checkout_under_another_umask_gives_the_same_packages_as_the_tarball(self):
        self.assertFalse((self.tree / "CTestTestfile.cmake").exists(), "the package's tree has tests")
        for ours, theirs in [(self.package, self.checkout_package), (self.symbols, symbols_of(self.checkout_package))]:
            with self.subTest(package=ours.name):
                if theirs.read_bytes() != ours.read_bytes():
                    listings = [installed.run(["dpkg-deb", "--contents", p]) for p in (ours, theirs)]
                    sums = [installed.run(["dpkg-deb", "--info", p, "md5sums"]) for p in (ours, theirs)]
                    self.fail(f"the packages differ; their files:\n{listings[0]}\n{listings[1]}\nsums:\n{sums[0]}\n{sums[1]}")

    def test_noopt_and_nostrip_build_unoptimised_and_keep_the_symbols_in_the_package(self):
        commands = json.loads((self.plain_tree / "compile_commands.json").read_text())
        program_files = [c for c in commands if Path(c["file"]).is_relative_to(source)
                         and Path(c["file"]).relative_to(source).parts[0] in PROGRAM_SOURCES]  # fmt: skip
        self.assertTrue(program_files)
        for command in program_files:
            with self.subTest(file=command["file"]):
                levels = [f for f in command["command"].split() if re.fullmatch(r"-O.*", f)]
                self.assertEqual(levels[-1:], ["-O0"], command["command"])
        root = Path(self.scratch.name) / "plain-root"
        installed.run(["dpkg", "-x", self.plain_package, root])
        sections = installed.run(["readelf", "--section-headers", "--wide", root / "usr/bin/nupo"])
        self.assertTrue({".symtab", ".debug_info", ".comment"} <= set(re.findall(r"\]\s+(\S+)", sections)), sections)
        self.assertFalse(symbols_of(self.plain_package).exists(), "nostrip split the symbols off")

    def test_install_and_package_ask_for_what_they_need_only(self):
        for target, lists in [("install", ["build", "run"]), ("package", ["build"])]:
            with self.subTest(target=target):
                dry_run = installed.run(["make", "--no-print-directory", "-n", "-C", source, target, "BUILD=/nonexistent"])
                asks = [line for line in dry_run.splitlines() if "install-deps" in line]
                self.assertEqual(asks, [f"scripts/install-deps {name}" for name in lists])


if __name__ == "__main__":
    source = sys.argv[1]
    unittest.main(argv=sys.argv[:1], verbosity=2)
