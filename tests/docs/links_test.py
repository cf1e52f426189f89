"""The README and the pages under docs/: every relative link and picture
resolves, and every page under docs/ is linked from the README."""
import pathlib
import re
import unittest

from testing import arguments, main

source = pathlib.Path(*arguments("SOURCE"))
# [text](target) and ![alt](target); the target ends at a blank or ')'.
link = re.compile(r"!?\[[^\]]*\]\(([^)\s]+)\)")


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


if __name__ == "__main__":
    main()
