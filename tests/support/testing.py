"""What the tests written in Python share: their command line, one way to
wait for a condition, one to end a process, xdotool, and the window's layout
as the program's own table gives it. CMake puts this folder on PYTHONPATH."""

import functools
import json
import os
import subprocess
import sys
import time
import unittest

_given = 0


def arguments(*names):
    """The command line's first arguments, one for each name; any after
    them pick tests by name, as unittest's own do."""
    global _given
    if len(sys.argv) <= len(names):
        raise SystemExit(f"usage: {os.path.basename(sys.argv[0])} {' '.join(names)} [TEST...]")
    _given = len(names)
    return sys.argv[1 : 1 + len(names)]


def main():
    """Runs the tests of the file run as the program, naming each."""
    unittest.main(module="__main__", argv=sys.argv[:1] + sys.argv[1 + _given :], verbosity=2)


def poll_until(what, probe, seconds=30, seen=None, interval=0.05):
    """What probe gives once it is true. Fails after the seconds, naming what
    never came and, if given, what seen() tells of the state found instead."""
    deadline = time.monotonic() + seconds
    while True:
        result = probe()
        if result:
            return result
        if time.monotonic() > deadline:
            found = f"; {seen()}" if seen else ""
            raise AssertionError(f"timed out after {seconds} s waiting for {what}{found}")
        time.sleep(interval)


def stop(process):
    """Ends the process if it still runs: asked first, killed if it has not
    ended within ten seconds."""
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def xdotool(*args):
    subprocess.run(["xdotool", *map(str, args)], check=True)


class Layout:
    """The window in pixels: its client area, where it lies on the screen,
    and each control's rectangle in the client area."""

    @functools.cached_property
    def table(self):
        # NUPO_LAYOUT names tests/support/layout_dump, which prints the table.
        dump = subprocess.run([os.environ["NUPO_LAYOUT"]], check=True, capture_output=True, text=True).stdout
        return json.loads(dump)

    @property
    def client(self):
        """(width, height) of the client area."""
        window = self.table["window"]
        return window["width"], window["height"]

    @property
    def place(self):
        """(x, y) of the client area's top-left corner on the screen."""
        window = self.table["window"]
        return window["left"], window["top"]

    def rect(self, name):
        """(left, top, width, height) of the control in the client area."""
        control = self.table["controls"][name]
        left, top = control["left"], control["top"]
        parent = control["parent"]
        while parent in self.table["controls"]:
            left += self.table["controls"][parent]["left"]
            top += self.table["controls"][parent]["top"]
            parent = self.table["controls"][parent]["parent"]
        return left, top, control["width"], control["height"]

    def center(self, name):
        """(x, y) of the control's middle pixel in the client area."""
        left, top, width, height = self.rect(name)
        return left + width // 2, top + height // 2


layout = Layout()


if __name__ == "__main__":
    # For the shell tests: python3 -m testing place | client | center NAME |
    # rect NAME prints those numbers, separated by blanks.
    what, *name = sys.argv[1:]
    print(*(getattr(layout, what)(*name) if name else getattr(layout, what)))
