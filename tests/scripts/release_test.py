"""The release: its number set once and agreeing with the changelog and the
manual page; `make dist` giving the same tarball twice of every file of the
commit; the Fedora, Arch and Flatpak recipes building that release and
naming every build dependency CMake asks for.

release_test.py SOURCE-DIR CMAKE [TEST...]
"""

import json
import re
import shutil
import subprocess
import tarfile
import tempfile
import unittest
from pathlib import Path

from testing import arguments, main

source, cmake = arguments("SOURCE-DIR", "CMAKE")
source = Path(source)

# What CMake asks for to build the program, and how each recipe names it;
# None where the recipe's builder always has it (Arch's base and
# base-devel), a name of the runtime where that holds it (Flatpak).
RECIPE_NAMES = {
    "cmake": {"fedora": "cmake", "arch": "cmake", "flatpak": "org.kde.Sdk"},
    "C++ compiler": {"fedora": "gcc-c++", "arch": None, "flatpak": "org.kde.Sdk"},
    "Qt6 Widgets": {"fedora": "cmake(Qt6Widgets)", "arch": "qt6-base", "flatpak": "org.kde.Sdk"},
    "Qt6 Svg": {"fedora": "cmake(Qt6Svg)", "arch": "qt6-svg", "flatpak": "org.kde.Sdk"},
    "awk": {"fedora": "gawk", "arch": None, "flatpak": "org.kde.Sdk"},
    "gzip": {"fedora": "gzip", "arch": None, "flatpak": "org.kde.Sdk"},
}
RECIPES = {"fedora": "packaging/nupo-fedora.rpmbuild", "arch": "packaging/PKGBUILD", "flatpak": "packaging/jp.nupo.handan.yml"}


def run(command, **settings):
    return subprocess.run([str(c) for c in command], capture_output=True, text=True, **settings)


def shown_version(root=source):
    script = Path(tempfile.mkdtemp()) / "version.cmake"
    script.write_text(f'include("{root}/packaging/version.cmake")\nmessage(NOTICE "${{NUPO_DISPLAY_VERSION}}")\n')
    done = run([cmake, "-P", script])
    shutil.rmtree(script.parent)
    assert done.returncode == 0, done.stderr
    return done.stderr.strip()


def asked_for():
    """What configuring the program alone asks for, from CMake's trace of the
    project's own files."""
    with tempfile.TemporaryDirectory() as scratch:
        trace = Path(scratch) / "trace.json"
        done = run([cmake, "-S", source, "-B", Path(scratch) / "tree", "-DBUILD_TESTING=OFF", "--trace-expand",
                    "--trace-format=json-v1", f"--trace-redirect={trace}"])  # fmt: skip
        assert done.returncode == 0, done.stdout + done.stderr
        calls = [json.loads(line) for line in trace.read_text().splitlines()[1:]]
    asked = set()
    for call in calls:
        if not Path(call.get("file", "/")).is_relative_to(source):
            continue
        # An expanded list is one argument.
        command, args = call["cmd"].lower(), [a for arg in call["args"] for a in arg.split(";")]
        if command == "cmake_minimum_required":
            asked.add("cmake")
        elif command == "project":
            asked |= {f"{language} compiler".replace("CXX", "C++") for language in args[args.index("LANGUAGES") + 1 :]}
        elif command == "find_package":
            components = args[args.index("COMPONENTS") + 1 :] if "COMPONENTS" in args else []
            asked |= {f"{args[0]} {c}" for c in components} if components else {args[0]}
        elif command == "find_program":
            asked.add(args[1])
        elif command == "pkg_check_modules":
            asked |= {a for a in args[1:] if a.isidentifier() and not a.isupper()}
    return asked


class Version(unittest.TestCase):
    def test_the_changelog_and_the_manual_page_must_name_the_version_and_the_day(self):
        for case, file, change, complaint in [
            ("all agreeing", None, None, None),
            ("a changelog a release ahead", "CHANGELOG.md", ("## 1.00.0001", "## 1.00.0002"), "CHANGELOG.md's first release"),
            ("a manual page of another day", "packaging/nupo.1", ("2026-12-22", "2026-12-23"), "The manual page's title line"),
        ]:
            with self.subTest(case=case), tempfile.TemporaryDirectory() as scratch:
                root = Path(scratch)
                for name in ["CHANGELOG.md", "packaging/nupo.1", "packaging/version.cmake"]:
                    (root / name).parent.mkdir(parents=True, exist_ok=True)
                    shutil.copy(source / name, root / name)
                if file:
                    text = (root / file).read_text(encoding="utf-8")
                    self.assertIn(change[0], text)
                    (root / file).write_text(text.replace(change[0], change[1], 1), encoding="utf-8")
                done = run([cmake, "-P", root / "packaging/version.cmake"])
                said = " ".join(done.stderr.split())
                if complaint:
                    self.assertNotEqual(done.returncode, 0, f"{case} went through")
                    self.assertIn(complaint, said)
                else:
                    self.assertEqual((done.returncode, said), (0, ""))


class Recipes(unittest.TestCase):
    def test_each_recipe_names_every_build_dependency_cmake_asks_for(self):
        asked = asked_for()
        self.assertIn("Qt6 Widgets", asked)
        unmapped = asked - set(RECIPE_NAMES)
        self.assertEqual(unmapped, set(), "CMake asks for these, which RECIPE_NAMES and the recipes do not name")
        for recipe, path in RECIPES.items():
            text = (source / path).read_text(encoding="utf-8")
            named = {
                "fedora": set(re.findall(r"^BuildRequires:\s*(\S+)", text, re.M)),
                "arch": set(" ".join(re.findall(r"^(?:make)?depends=\(([^)]*)\)", text, re.M)).replace("'", " ").split()),
                "flatpak": set(re.findall(r"^sdk:\s*(\S+)", text, re.M)),
            }[recipe]
            for wanted in sorted(asked):
                name = RECIPE_NAMES[wanted][recipe]
                with self.subTest(recipe=recipe, dependency=wanted):
                    self.assertTrue(name is None or name in named, f"{path} does not name {name}: it names {sorted(named)}")

    def test_each_recipe_builds_this_release_from_its_tarball_with_tests_off(self):
        version = shown_version()
        for recipe, (path, pattern) in {
            "fedora": ("packaging/nupo-fedora.rpmbuild", r"^Version:\s*(\S+)$"),
            "arch": ("packaging/PKGBUILD", r"^pkgver=(\S+)$"),
            "flatpak": ("packaging/jp.nupo.handan.yml", r"^\s*path: nupo-(\S+)\.tar\.gz$"),
        }.items():
            with self.subTest(recipe=recipe):
                text = (source / path).read_text(encoding="utf-8")
                self.assertEqual(re.findall(pattern, text, re.M), [version])
                self.assertIn("-DBUILD_TESTING=OFF", text)


class Dist(unittest.TestCase):
    def test_make_dist_gives_the_same_tarball_of_every_file_of_the_commit_twice(self):
        version = shown_version()
        with tempfile.TemporaryDirectory() as scratch:
            made = []
            for turn in ["first", "second"]:
                done = run(["make", "--no-print-directory", "-C", source, "dist", f"BUILD={scratch}/{turn}"])
                self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
                made.append(Path(scratch) / turn / f"nupo-{version}.tar.gz")
            self.assertEqual(made[0].read_bytes(), made[1].read_bytes(), "two tarballs of one commit differ")
            with tarfile.open(made[0]) as archive:
                files = sorted(m.name for m in archive.getmembers() if m.isfile() or m.issym())
        committed = run(["git", "-C", source, "ls-tree", "-r", "--name-only", "HEAD"]).stdout.split()
        self.assertEqual(files, sorted(f"nupo-{version}/{f}" for f in committed))


if __name__ == "__main__":
    main()
