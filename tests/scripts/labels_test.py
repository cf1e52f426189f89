"""Every test of the build tree carries exactly one label of what it needs
(offscreen, display, install), and slow beside it at most, so that
`ctest -L offscreen` is the tier a packager and `make check` run.

labels_test.py CTEST BUILD-DIR
"""

import json
import subprocess
import unittest

from testing import arguments, main

ctest, build = arguments("CTEST", "BUILD-DIR")
TIERS = {"offscreen", "display", "install"}


class Labels(unittest.TestCase):
    def test_every_test_has_one_tier(self):
        listing = subprocess.run([ctest, "--test-dir", build, "--show-only=json-v1"], capture_output=True, text=True, check=True)
        wrong = {}
        for test in json.loads(listing.stdout)["tests"]:
            labels = next((p["value"] for p in test.get("properties", []) if p["name"] == "LABELS"), [])
            if len(TIERS & set(labels)) != 1 or not set(labels) <= TIERS | {"slow"}:
                wrong[test["name"]] = labels
        self.assertEqual(wrong, {}, "tests without exactly one of offscreen, display, install (and slow at most)")


if __name__ == "__main__":
    main()
