"""The README and the pages under docs/: every relative link and picture
resolves, every page under docs/ is linked from the README, and every file or
folder the map of the code names is there."""
import pathlib
import re
import unittest

from testing import arguments, main

source = pathlib.Path(*arguments("SOURCE"))
# [text](target) and ![alt](target); the target ends at a blank or ')'.
link = re.compile(r"!?\[[^\]]*\]\(([^)\s]+)\)")
# `platform/controls/`, `ui/layout.h`: a path is written with a folder, from the root.
named_path = re.compile(r"`([A-Za-z0-9_.-]+/[A-Za-z0-9_./@-]*)`")


def relative_targets(page):
    for target in link.findall(page.read_text(encoding="utf-8")):
        if not re.match(r"[a-z]+:", target) and not target.startswith("#"):
            yield target.split("#", 1)[0]


def pages():
    return [source / "README.md", source / "CHANGELOG.md", source / "tools/bake/README.md",
            *sorted((source / "docs").glob("*.md"))]


class Links(unittest.TestCase):
    def test_every_relative_link_resolves(self):
        broken = [f"{page.relative_to(source)}: {target}"
                  for page in pages() for target in relative_targets(page)
                  if not (page.parent / target).exists()]
        self.assertEqual(broken, [], "links to nothing")

    def test_every_page_under_docs_is_linked_from_the_readme(self):
        readme = source / "README.md"
        linked = {(readme.parent / target).resolve() for target in relative_targets(readme)}
        unlinked = [str(page.relative_to(source)) for page in sorted((source / "docs").glob("*.md"))
                    if page.resolve() not in linked]
        self.assertEqual(unlinked, [], "pages the README does not link")

    def test_every_path_the_map_of_the_code_names_exists(self):
        code = source / "docs" / "code.md"
        # What it names in build/ is made by building, wherever the tree lies.
        missing = [path for path in named_path.findall(code.read_text(encoding="utf-8"))
                   if not path.startswith("build/") and not (source / path).exists()]
        self.assertEqual(missing, [], "paths docs/code.md names that are not in the tree")


if __name__ == "__main__":
    main()
