"""The window natively on Wayland, under weston, where Qt draws the title bar.

weston runs on its X11 backend inside the session's Xvfb, so that xdotool
clicks reach the title bar. The window is found on the screen by its
painted input panel; every step waits for what it needs to see.
Usage, inside scripts/desktop-session: wayland_window_test.py ASSETS PROGRAM
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

from PIL import Image

ASSETS, PROGRAM = sys.argv[1], sys.argv[2]
CLIENT = (327, 317)
# Qt's drawn title bar: 30 pixels high above the client area, its buttons
# centred 15 pixels above it, counted from the client area's right edge.
TITLE_BUTTONS = {"close": 14, "maximise": 37, "minimise": 60}
WHITE = (255, 255, 255)


def await_(what, check, seconds=60):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        seen = check()
        if seen:
            return seen
        time.sleep(0.1)
    seen = os.path.join(tempfile.gettempdir(), "nupo-wayland-seen.png")
    screen().save(seen)
    raise AssertionError(f"timed out waiting for {what}; the screen is in {seen}")


def screen():
    shot = subprocess.run(["import", "-window", "root", "png:-"], check=True, capture_output=True).stdout
    with tempfile.SpooledTemporaryFile() as f:
        f.write(shot)
        f.seek(0)
        return Image.open(f).convert("RGB").copy()


class Picture:
    """One row of a panel's picture, where no control lies, to find it by."""

    def __init__(self, name, row):
        picture = Image.open(os.path.join(ASSETS, name)).convert("RGB")
        self.row = row
        self.bytes = picture.crop((0, row, picture.width, row + 1)).tobytes()

    def find(self, image):
        """The top-left corner of the client area showing this picture, or None."""
        data = image.tobytes()
        stride = image.width * 3
        for y in range(image.height):
            x = data.find(self.bytes, y * stride, (y + 1) * stride)
            if x >= 0 and (x - y * stride) % 3 == 0:
                return ((x - y * stride) // 3, y - self.row)
        return None


INPUT = Picture("main.bmp", 236)
RESULT = Picture("kekka.bmp", 140)


class WaylandWindowTest(unittest.TestCase):
    def setUp(self):
        runtime = os.environ["XDG_RUNTIME_DIR"]
        self.socket = "nupo-test-wayland"
        # No animations, whose scaled frames hide the window's pixels, no
        # panel with launchers to click by mistake, and no on-screen keyboard
        # over the window.
        config = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, config)
        with open(os.path.join(config, "weston.ini"), "w") as ini:
            ini.write("[shell]\nanimation=none\nstartup-animation=none\nclose-animation=none\npanel-position=none\n[input-method]\npath=\n")
        self.weston = subprocess.Popen(
            ["weston", "--backend=x11-backend.so", "--width=1024", "--height=768", "--idle-time=0", "--use-pixman",
             f"--socket={self.socket}"],
            env={**os.environ, "XDG_CONFIG_HOME": config},
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(self.stop, self.weston)
        await_("weston", lambda: os.path.exists(os.path.join(runtime, self.socket)))

    @staticmethod
    def stop(process):
        if process.poll() is None:
            process.terminate()
            process.wait()
        if process.stderr:
            process.stderr.close()

    def start(self):
        env = {**os.environ, "WAYLAND_DISPLAY": self.socket, "QT_QPA_PLATFORM": "wayland"}
        env.pop("DISPLAY")
        program = subprocess.Popen([PROGRAM], env=env, stderr=subprocess.PIPE, text=True)
        self.addCleanup(self.stop, program)
        return program

    def shows(self, picture, what):
        return await_(what, lambda: picture.find(screen()))

    def click(self, at, dx, dy, button=1):
        subprocess.run(["xdotool", "mousemove", str(at[0] + dx), str(at[1] + dy), "click", str(button)], check=True)

    def title_button(self, at, name):
        self.click(at, CLIENT[0] - TITLE_BUTTONS[name], -15)

    def assert_client_size(self, at):
        """The panels' white strips end where the client area does, once the
        compositor has settled what it last asked of the window."""
        x, y = at
        width, height = CLIENT

        def edges(image):
            return {
                "right column": image.getpixel((x + width - 1, y + 100)) == WHITE,
                "beyond the right": image.getpixel((x + width, y + 100)) != WHITE,
                "bottom row": image.getpixel((x + 100, y + height - 1)) == WHITE,
                "below the bottom": image.getpixel((x + 100, y + height)) != WHITE,
            }

        await_("the client area at 327 x 317", lambda: all(edges(screen()).values()), seconds=10)

    def judge(self, at):
        self.click(at, 43, 283)
        at = self.shows(RESULT, "the result screen")
        self.click(at, 276, 293)
        return self.shows(INPUT, "the input screen again")

    def test_title_bar_cannot_end_it_and_close_ends_it_with_status_0(self):
        program = self.start()
        at = self.shows(INPUT, "the window")
        self.assert_client_size(at)

        self.click(at, 170, 27)
        subprocess.run(["xdotool", "type", "--delay", "20", "lunch\tcurry\tnoodles"], check=True)
        at = self.judge(at)

        # Maximise gives the window back at its size, and keeps the entries:
        # a second judgement needs the two choices still there.
        self.title_button(at, "maximise")
        at = self.shows(INPUT, "the window after maximise")
        self.assertIsNone(program.poll(), program.stderr.read() if program.poll() is not None else "")
        self.assert_client_size(at)
        at = self.judge(at)

        # Its edges do not resize it; its menu leaves it as it is.
        subprocess.run(["xdotool", "mousemove", str(at[0] + CLIENT[0] + 1), str(at[1] + 150),
                        "mousedown", "1", "mousemove", str(at[0] + CLIENT[0] + 80), str(at[1] + 200),
                        "mouseup", "1"], check=True)
        self.click(at, 100, -15, button=3)
        at = self.shows(INPUT, "the window after its edge was dragged")
        self.assert_client_size(at)
        self.assertIsNone(program.poll())

        self.title_button(at, "close")
        await_("the program to end when its window was closed", lambda: program.poll() is not None)
        self.assertEqual(program.returncode, 0, program.stderr.read())

    def test_minimise_leaves_it_running(self):
        program = self.start()
        at = self.shows(INPUT, "the window")
        self.title_button(at, "minimise")
        await_("the window to leave the screen", lambda: INPUT.find(screen()) is None)
        self.assertIsNone(program.poll(), "the program ended when minimised")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
