"""The warning box under openbox on X11, clicked past as a user does: a click
on the window while the box is open leaves the keyboard with the box and the
box on top, and the window's close is refused; Return closes the box and the
entries are kept.

openbox answers a click with a focus change of its own, and the program asks
for its window's activation as it takes the click: each step is waited for
as openbox and the program report it (the window's user time, openbox's
active window and stacking), never by timing.
Usage, inside scripts/desktop-session: openbox_warning_box_test.py ASSETS PROGRAM
"""

import ctypes
import ctypes.util
import os
import re
import subprocess
import unittest

from PIL import Image

from testing import arguments, main, stop, xdotool
from wayland_desktop import BESIDE_THE_BOX, Picture, await_, click_control, key, screen, type_text

ASSETS, PROGRAM = arguments("ASSETS", "PROGRAM")
TITLE = "ヌポの判断"


def windows():
    """The program's mapped windows, by their title."""
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{TITLE}$"], capture_output=True,
                           text=True).stdout
    return [int(w) for w in found.split()]


def root_windows(name):
    """The windows a root property of openbox's names, bottom to top for the stacking list."""
    shown = subprocess.run(["xprop", "-root", name], capture_output=True, text=True, check=True).stdout
    return [int(w, 16) for w in re.findall(r"0x[0-9a-f]+", shown)]


def window_property(window, name):
    """The number or the window a property of the window holds, None without it."""
    shown = subprocess.run(["xprop", "-id", str(window), name], capture_output=True, text=True).stdout
    value = re.search(r"(?:= |# )(0x[0-9a-f]+|\d+)$", shown.strip())
    return value and int(value[1], 0)


def focused():
    return int(subprocess.run(["xdotool", "getwindowfocus"], capture_output=True, text=True, check=True).stdout)


def place(window):
    """(x, y, width, height) of the window's client area on the screen."""
    shown = subprocess.run(["xwininfo", "-id", str(window)], capture_output=True, text=True, check=True).stdout
    field = lambda name: int(re.search(rf"{name}:\s+(-?\d+)", shown)[1])
    return field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"), field("Height")


class _ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class _Event(ctypes.Union):
    _fields_ = [("xclient", _ClientMessage), ("pad", ctypes.c_long * 24)]


def ask_to_close(window):
    """Sends the window the WM_DELETE_WINDOW message that openbox sends from
    its close button, and waits for the X server to have queued it: whatever
    input comes after reaches the program after it."""
    x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
    x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(None)
    event = _Event()
    event.xclient.type = 33  # ClientMessage
    event.xclient.window = window
    event.xclient.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", False)
    event.xclient.format = 32
    event.xclient.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", False)
    x11.XSendEvent(display, window, False, 0, ctypes.byref(event))
    x11.XSync(display, False)
    x11.XCloseDisplay(display)


class OpenboxWarningBoxTest(unittest.TestCase):
    def setUp(self):
        self.input = Picture(ASSETS, "main.bmp", 236)
        self.result = Picture(ASSETS, "kekka.bmp", 140)
        self.panel = Image.open(os.path.join(ASSETS, "main.bmp")).convert("RGB")
        self.program = subprocess.Popen([PROGRAM], env={**os.environ, "QT_QPA_PLATFORM": "xcb"},
                                        stderr=subprocess.PIPE, text=True, errors="replace")
        self.addCleanup(self.program.stderr.close)
        self.addCleanup(stop, self.program)

    def state(self):
        """What openbox and the display show, for a failure's message."""
        names = {w: ("the window" if w == self.window else "the box") for w in windows()}
        name = lambda w: names.get(w, hex(w))
        return (f"active {[name(w) for w in root_windows('_NET_ACTIVE_WINDOW')]}, keyboard on {name(focused())}, "
                f"stacked {[name(w) for w in root_windows('_NET_CLIENT_LIST_STACKING')]}")

    def await_state(self, what, check, seconds=5):
        try:
            return await_(what, check, seconds)
        except AssertionError as failure:
            raise AssertionError(f"{failure}; {self.state()}") from None

    def box_holds_the_window(self, box):
        """The box is openbox's active window, has the keyboard, and lies
        above the window in openbox's stacking."""
        stacking = root_windows("_NET_CLIENT_LIST_STACKING")
        return (root_windows("_NET_ACTIVE_WINDOW") == [box] and focused() == box and box in stacking
                and self.window in stacking and stacking.index(box) > stacking.index(self.window))

    def user_time(self):
        """When the program last took a click or a key on its window, as it
        tells the window manager."""
        holder = window_property(self.window, "_NET_WM_USER_TIME_WINDOW")
        return window_property(holder or self.window, "_NET_WM_USER_TIME")

    def open_box(self):
        """Starts with two choices typed and opens the warning box; where the
        window lies and the box."""
        self.window = await_("the window", lambda: windows() and windows()[0])
        xdotool("windowactivate", "--sync", self.window)
        at = place(self.window)[:2]
        await_("the window's input screen", lambda: self.input.find(screen()) == at)
        click_control(at, "Odai")
        type_text("lunch\tcurry")
        click_control(at, "imgJudge")
        box = await_("the warning box", lambda: next((w for w in windows() if w != self.window), None))
        self.await_state("the box active over the window", lambda: self.box_holds_the_window(box))
        return at, box

    def entries_make_a_judgement(self, at):
        click_control(at, "txt2")
        type_text("noodles")
        click_control(at, "imgJudge")
        self.await_state("the result screen from the kept entries", lambda: self.result.find(screen()) == at)
        self.assertIsNone(self.program.poll(), "the program ended")

    def test_the_window_cannot_be_closed_while_the_box_is_open(self):
        at, box = self.open_box()
        ask_to_close(self.window)
        key("Return")
        self.await_state("the box to close on Return after the window's close",
                         lambda: self.program.poll() is not None or windows() == [self.window])
        self.assertIsNone(self.program.poll(), "the program ended at the window's close while the box was open")
        self.entries_make_a_judgement(at)

    def test_a_click_on_the_window_leaves_the_box_on_top_with_the_keyboard(self):
        at, box = self.open_box()

        # A place of the client area beside the box and its frame.
        x, y, width, height = place(box)
        dx, dy = next((dx, dy) for dx, dy in BESIDE_THE_BOX
                      if not (x - 10 <= at[0] + dx < x + width + 10 and y - 40 <= at[1] + dy < y + height + 10))
        clicked = self.user_time()
        xdotool("mousemove", at[0] + dx, at[1] + dy, "click", 1)
        self.await_state("the click on the window to reach the program", lambda: self.user_time() != clicked)
        # The box may have opened again, as the same window or a new one.
        box = self.await_state("the box active over the window after the click", lambda: next(
            (w for w in windows() if w != self.window and self.box_holds_the_window(w)), None))

        # The box's middle row, right of the choice boxes, where the window
        # shows only its painted panel.
        x, y, width, height = place(box)
        row, left, right = y + height // 2 - at[1], 170, 300
        painted = self.panel.crop((left, row, right, row + 1)).tobytes()
        self.await_state("the box seen on top of the window", lambda: screen().crop(
            (at[0] + left, at[1] + row, at[0] + right, at[1] + row + 1)).tobytes() != painted)

        key("Return")
        self.await_state("the box to close on Return", lambda: windows() == [self.window])
        self.entries_make_a_judgement(at)


if __name__ == "__main__":
    main()
