"""What the Wayland window tests share: the screen of the session's Xvfb, in
which the compositor runs nested, the window found on it by its painted
input panel, and the program's own Wayland protocol log (WAYLAND_DEBUG), in
which every request the program made and every state the compositor sent
can be seen before a test judges what came of it."""

import contextlib
import os
import re
import subprocess
import tempfile
import threading
import unittest

from PIL import Image, ImageGrab
from testing import layout, poll_until, stop, xdotool

WHITE = (255, 255, 255)
# The configure that gives the window or its box back the normal state: a
# size narrower than any screen's, or none, which leaves the size to it.
NORMAL = r"[1-3]?\d?\d, \d+, array\[\d+\]"
# Places of the client area, near its corners and edges, that a warning box
# over the window leaves free.
BESIDE_THE_BOX = [(250, 27), (300, 300), (10, 150), (316, 60), (160, 305)]
# Each title-bar or compositor action is done twice in a row: the second
# finds whatever the first left behind.
TWICE = ("first", "second")


def screen():
    shot = subprocess.run(["import", "-window", "root", "png:-"], check=True, capture_output=True).stdout
    with tempfile.SpooledTemporaryFile() as f:
        f.write(shot)
        f.seek(0)
        return Image.open(f).convert("RGB").copy()


def screen_at_once():
    """The screen read straight from the X server, quick enough to see most
    frames a nested compositor draws."""
    return ImageGrab.grab(xdisplay=os.environ["DISPLAY"]).convert("RGB")


def await_(what, check, seconds=30):
    """What check returns once it is true; fails with the screen saved."""
    return poll_until(what, check, seconds, saved_screen, interval=0.1)


def saved_screen():
    # In the build tree ctest runs the test in: a Debian 13 run's /tmp goes with it.
    saved = os.path.abspath(f"nupo-wayland-seen-{os.getpid()}.png")
    screen().save(saved)
    return f"the screen is in {saved}"


class Picture:
    """One row of a panel's picture, where no control lies, to find it by."""

    def __init__(self, assets, name, row):
        picture = Image.open(os.path.join(assets, name)).convert("RGB")
        self.row = row
        self.bytes = picture.crop((0, row, picture.width, row + 1)).tobytes()

    def find(self, image):
        """The top-left corner of the client area showing this picture, or None."""
        x, y = next(places_of_row(image, self.bytes), (None, None))
        return None if x is None else (x, y - self.row)


def places_of_row(image, row):
    """Every place, line by line, where these pixels lie in a row."""
    data = image.tobytes()
    stride = image.width * 3
    for y in range(image.height):
        start = y * stride
        while (x := data.find(row, start, (y + 1) * stride)) >= 0:
            if (x - y * stride) % 3 == 0:
                yield (x - y * stride) // 3, y
            start = x + 1


def find_patch(image, patch, skip=()):
    """Every top-left corner where the patch lies whole on the image, less the skipped ones."""
    rows = [patch.crop((0, y, patch.width, y + 1)).tobytes() for y in range(patch.height)]
    return [(x, y) for x, y in places_of_row(image, rows[0])
            if (x, y) not in skip and y + patch.height <= image.height
            and all(image.crop((x, y + i, x + patch.width, y + i + 1)).tobytes() == rows[i]
                    for i in range(1, patch.height))]


class Protocol:
    """The program's stderr as it comes: its protocol log and what else it says.
    libwayland 1.23 puts the event queue's name before each message and writes
    an object interface#id rather than interface@id; the log is read either way,
    objects as interface@id."""

    LINE = re.compile(r"^\[\s*\d+\.\d+\]\s+(?:\{[^}]*\}\s+)?(->)?\s*(\S+?)[@#](\d+)\.(\w+)\((.*)\)$")
    # An object in the arguments, outside any quoted string.
    OBJECT = re.compile(r'("(?:[^"\\]|\\.)*")|(\w)#(\d+)')

    def __init__(self, stream):
        self.lines = []
        self.changed = threading.Lock()
        self.reader = threading.Thread(target=self._read, args=(stream,), daemon=True)
        self.reader.start()

    def _read(self, stream):
        for line in stream:
            with self.changed:
                self.lines.append(line.rstrip("\n"))

    def close(self, stream):
        self.reader.join()
        stream.close()

    def mark(self):
        with self.changed:
            return len(self.lines)

    @classmethod
    def parse(cls, line):
        """(request?, interface, id, message, arguments) of a protocol line, else None."""
        m = cls.LINE.match(line)
        if not m:
            return None
        arguments = cls.OBJECT.sub(lambda o: o[1] or f"{o[2]}@{o[3]}", m[5])
        return bool(m[1]), m[2], int(m[3]), m[4], arguments

    def messages(self, since=0):
        """(request?, interface, id, message, arguments) of each protocol line."""
        with self.changed:
            lines = self.lines[since:]
        for line in lines:
            if message := self.parse(line):
                yield message

    def said(self):
        """What the program said that is not protocol, for a failure's message."""
        with self.changed:
            return "\n".join(line for line in self.lines if not self.LINE.match(line))[-3000:]

    def pointer(self, since):
        """The pointer's events since then, and what the program said, for a failure's message."""
        events = [f"{msg}({args})" for _, iface, _, msg, args in self.messages(since) if iface == "wl_pointer"]
        return f"the pointer's events meanwhile: {' '.join(events[-12:]) or 'none'}; the program said:\n{self.said()}"

    def find(self, since, request, interface, message, object_id=None, arguments=None):
        """The arguments of the first such message since then, and where the
        log goes on after it; None when there is none yet."""
        with self.changed:
            lines = self.lines[since:]
        for index, line in enumerate(lines):
            m = self.parse(line)
            if (m and m[0] == request and m[1] == interface and m[3] == message
                    and (object_id is None or m[2] == object_id)
                    and (arguments is None or re.fullmatch(arguments, m[4]))):
                return m[4], since + index + 1
        return None

    def await_message(self, what, since, request, interface, message, object_id=None, arguments=None, seconds=5):
        """The arguments of the first such message since then, and where the
        log goes on after it, once it has come."""
        return poll_until(f"the {'request' if request else 'event'} {interface}.{message}"
                          f"{'' if object_id is None else f' on @{object_id}'} in the protocol log",
                          lambda: self.find(since, request, interface, message, object_id, arguments), seconds,
                          lambda: f"{what}; {saved_screen()}; {self.pointer(since)}")

    def surface(self, xdg_surface):
        """The wl_surface under the latest xdg_surface of that id (ids are
        used again once their object is gone)."""
        found = None
        for is_request, iface, _, msg, args in self.messages():
            if is_request and iface == "xdg_wm_base" and msg == "get_xdg_surface" and f"xdg_surface@{xdg_surface}," in args:
                found = int(re.search(r"wl_surface@(\d+)", args)[1])
        if found is None:
            raise AssertionError(f"no wl_surface for xdg_surface@{xdg_surface} in the protocol log")
        return found

    def focus(self, device):
        """The surface the keyboard or the pointer is on, None if none."""
        entered = None
        for is_request, iface, _, msg, args in self.messages():
            if not is_request and iface == device and msg in ("enter", "leave"):
                entered = int(re.search(r"wl_surface@(\d+)", args)[1]) if msg == "enter" else None
        return entered

    def toplevels(self):
        """(xdg_surface, xdg_toplevel) of each window the program made, in order."""
        made = []
        for is_request, iface, oid, msg, args in self.messages():
            if is_request and iface == "xdg_surface" and msg == "get_toplevel":
                made.append((oid, int(re.search(r"xdg_toplevel@(\d+)", args)[1])))
        return made


def start_program(program, socket, extra_env=None):
    """The program natively on the compositor's socket, its protocol logged."""
    env = {**os.environ, "WAYLAND_DISPLAY": socket, "QT_QPA_PLATFORM": "wayland", "WAYLAND_DEBUG": "client",
           **(extra_env or {})}
    env.pop("DISPLAY", None)
    process = subprocess.Popen([program], env=env, stderr=subprocess.PIPE, text=True, errors="replace")
    return process, Protocol(process.stderr)


def click(at, dx, dy, button=1):
    xdotool("mousemove", at[0] + dx, at[1] + dy, "click", button)


def click_control(at, name):
    """Clicks the middle of the control in the window whose client area lies at at."""
    click(at, *layout.center(name))


def drag(start, end):
    xdotool("mousemove", start[0], start[1], "mousedown", 1, "mousemove", (start[0] + end[0]) // 2,
            (start[1] + end[1]) // 2, "mousemove", end[0], end[1], "mouseup", 1)


def type_text(text):
    xdotool("type", "--delay", 20, text)


def key(name):
    xdotool("key", name)


class WindowTestCase(unittest.TestCase):
    """What the tests do with the program on a compositor: start it, find its
    window settled at its size, make a judgement. Set up by use()."""

    @classmethod
    def use(cls, assets, program):
        cls.panel = Image.open(os.path.join(assets, "main.bmp")).convert("RGB")
        cls.input = Picture(assets, "main.bmp", 236)
        cls.result = Picture(assets, "kekka.bmp", 140)
        cls.program_file = program

    def start(self, socket):
        # On a session with an accessibility bus, what a screen reader hears
        # of the program, from before it starts.
        self.heard = None
        if os.environ.get("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"):
            import atspi

            self.heard = atspi.events_heard("window", "object:state-changed:showing", "object:state-changed:active",
                                            "focus")
        self.program, self.protocol = start_program(self.program_file, socket)
        self.addCleanup(self.protocol.close, self.program.stderr)
        self.addCleanup(stop, self.program)
        return self.settled("the window")

    @contextlib.contextmanager
    def living_through(self, what):
        """A step that fails once the program has ended fails as the program's end."""
        try:
            yield
        except AssertionError:
            if self.program.poll() is not None:
                raise AssertionError(self.ended(f"at {what}")) from None
            raise
        self.assert_running(f"at {what}")

    def ended(self, when):
        return f"the program ended {when} with status {self.program.returncode}; it said:\n{self.protocol.said()}"

    def assert_running(self, when="meanwhile"):
        if self.program.poll() is not None:
            raise AssertionError(self.ended(when))

    def settled(self, what):
        """Where the window shows, once its panels' white strips end where its
        client area does: settled at its size wherever the compositor put it."""
        width, height = layout.client

        def found():
            image = screen()
            at = self.input.find(image)
            if not at:
                return None
            x, y = at
            edges = (image.getpixel((x + width - 1, y + 100)) == WHITE and image.getpixel((x + width, y + 100)) != WHITE
                     and image.getpixel((x + 100, y + height - 1)) == WHITE
                     and image.getpixel((x + 100, y + height)) != WHITE)
            return edges and at

        return await_(f"{what} at {width} x {height}", found, seconds=10)

    def press(self, picture, dx, dy, what):
        """Clicks there in the window showing the picture, once the compositor
        has the pointer on the window's surface: a compositor can move a
        window a moment after it last drew it, so it is found again each try."""

        def over_the_window():
            at = await_(what, lambda: picture.find(screen()))
            since = self.protocol.mark()
            x, y = at[0] + dx, at[1] + dy
            xdotool("mousemove", x + 1, y, "mousemove", x, y)

            def entered():
                width, height = layout.client
                for _, iface, _, msg, args in self.protocol.messages(since):
                    if iface == "wl_pointer" and msg in ("enter", "motion"):
                        local = [float(v) for v in args.split(", ")[-2:]]
                        if local[0] < width + 10 and local[1] < height + 40:
                            return True
                return False

            try:
                poll_until("the pointer on the window's surface", entered, seconds=1)
            except AssertionError:
                return None
            return at

        at = await_(f"the pointer on {what}", over_the_window, seconds=15)
        xdotool("click", 1)
        return at

    def open_warning_box(self, at, main):
        """Clicks the mascot, with too few choices typed, and waits for the
        warning box to open as a dialog of the window; its toplevel, and the
        protocol mark from before the click."""
        since = self.protocol.mark()
        click_control(at, "imgJudge")
        args, _ = self.protocol.await_message("the warning box never opened", since, True, "xdg_surface", "get_toplevel")
        box = self.protocol.toplevels()[-1][1]
        self.assertNotEqual(box, main, args)
        self.protocol.await_message("the warning box never named the window as its parent", since, True,
                                    "xdg_toplevel", "set_parent", box, rf"xdg_toplevel@{main}")
        return box, since

    def modal_by_the_compositor(self, box):
        """Whether the program asked the compositor to hold the window behind
        the box: xdg_wm_dialog_v1, which Qt from 6.8 binds where the
        compositor offers it, or gtk-shell's modal hint, which the program
        sends itself where Qt has no protocol for it. The compositor then
        gives the window no pointer events while the box is open."""
        surface = self.protocol.surface(next(xdg for xdg, top in self.protocol.toplevels() if top == box))
        made = {("xdg_dialog_v1", int(re.search(r"xdg_dialog_v1@(\d+)", args)[1]))
                for request, iface, _, msg, args in self.protocol.messages()
                if request and iface == "xdg_wm_dialog_v1" and msg == "get_xdg_dialog"
                and re.search(rf"xdg_toplevel@{box}\b", args)}
        made |= {("gtk_surface1", int(re.search(r"gtk_surface1@(\d+)", args)[1]))
                 for request, iface, _, msg, args in self.protocol.messages()
                 if request and iface == "gtk_shell1" and msg == "get_gtk_surface"
                 and re.search(rf"wl_surface@{surface}\b", args)}
        return any(request and (iface, oid) in made and msg == "set_modal"
                   for request, iface, oid, msg, _ in self.protocol.messages())

    def click_the_window_beside_the_box(self, at, main_surface, modal=False):
        """Clicks a place of the window's client area that the warning box
        leaves free, seen to reach the window's surface; where the compositor
        holds the window behind the box, a place where the window shows."""
        if modal:
            for dx, dy in BESIDE_THE_BOX:
                if screen().getpixel((at[0] + dx, at[1] + dy)) == self.panel.getpixel((dx, dy)):
                    click(at, dx, dy)
                    return
            raise AssertionError(f"the warning box covers every place tried on the window; {saved_screen()}")
        for dx, dy in BESIDE_THE_BOX:
            mark = self.protocol.mark()
            subprocess.run(["xdotool", "mousemove", str(at[0] + dx + 1), str(at[1] + dy),
                            "mousemove", str(at[0] + dx), str(at[1] + dy)], check=True)
            try:
                await_("the pointer on the window", lambda: self.protocol.find(mark, False, "wl_pointer", "motion"),
                       seconds=2)
            except AssertionError:
                continue
            if self.protocol.focus("wl_pointer") == main_surface:
                mark = self.protocol.mark()
                subprocess.run(["xdotool", "click", "1"], check=True)
                self.protocol.await_message("the click never reached the window", mark, False, "wl_pointer", "button")
                return
        raise AssertionError(f"the warning box covers every place tried on the window; {saved_screen()}")

    def box_keeps_the_keyboard(self, since):
        """Waits until the keyboard is on the warning box, the last window the
        program opened; the box's toplevel."""
        def on_the_box():
            xdg_surface, toplevel = self.protocol.toplevels()[-1]
            opened = self.protocol.find(since, True, "xdg_surface", "get_toplevel", xdg_surface)
            return opened and self.protocol.focus("wl_keyboard") == self.protocol.surface(xdg_surface) and toplevel

        try:
            return await_("the keyboard on the warning box", on_the_box, seconds=5)
        except AssertionError as failure:
            raise AssertionError(f"after a click on the window the keyboard is on wl_surface@"
                                 f"{self.protocol.focus('wl_keyboard')}, not on the warning box; {failure}") from None

    def box_stays_over_the_window(self, at, seen_on_top, same_box=False):
        """Opens the warning box, clicks the window beside it, and sees the box
        keep the keyboard, and seen_on_top(at) hold, until Return closes it;
        the entries are kept. With same_box, where the compositor gives the
        box the keyboard back when it asks, the box must be the one window
        it was, not opened again."""
        main_xdg_surface, main = self.protocol.toplevels()[0]
        click_control(at, "Odai")
        type_text("lunch\tcurry")
        box, since = self.open_warning_box(at, main)
        opened = self.box_keeps_the_keyboard(since)
        modal = self.modal_by_the_compositor(box)
        heard_before = self.heard_after_the_box_opened()
        clicked = self.protocol.mark()
        self.click_the_window_beside_the_box(at, self.protocol.surface(main_xdg_surface), modal)
        if same_box and not modal:
            # The window takes the keyboard first, then the box asks for it.
            self.protocol.await_message("the compositor never gave the clicked window the keyboard", clicked, False,
                                        "wl_keyboard", "enter", None,
                                        rf"\d+, wl_surface@{self.protocol.surface(main_xdg_surface)}, .*")
        box = self.box_keeps_the_keyboard(since)
        if same_box:
            self.assertEqual(box, opened, "after a click on the window the warning box opened again as a new window")
        await_("the warning box on top of the window after a click on the window", lambda: seen_on_top(at),
               seconds=5)
        if self.heard is not None:
            again = self.heard_since(heard_before)
            self.assertFalse(again, f"after a click on the window a screen reader heard the window and the box anew: "
                                    f"{again}")
        mark = self.protocol.mark()
        key("Return")
        self.protocol.await_message("the warning box never closed on Return", mark, True, "xdg_toplevel", "destroy",
                                    box)
        self.judges_with_the_entries_kept()

    def heard_since(self, before):
        """The program's events heard since then, once every event it sent
        before this question has come: it answers after them."""
        import atspi

        atspi.program_window(self.program.pid)
        atspi.pump()
        return [(kind, role) for pid, kind, role in self.heard[before:] if pid == self.program.pid]

    def heard_after_the_box_opened(self):
        """Where the events heard stand once the box's opening was heard whole;
        None without an accessibility bus."""
        if self.heard is None:
            return None
        import atspi

        atspi.wait_for("a screen reader to hear the warning box open",
                       lambda: ((self.program.pid, "window:activate", "alert") in self.heard))
        self.heard_since(0)
        return len(self.heard)

    def box_refuses_the_close(self, at, close):
        """Opens the warning box, has close(main toplevel) ask for the window's
        close, and sees the program and the box go on: the box keeps the
        keyboard, Return closes it, and the kept entries make a judgement.
        Return comes after the close, so a close the program took would have
        ended it first."""
        main = self.protocol.toplevels()[0][1]
        click_control(at, "Odai")
        type_text("lunch\tcurry")
        _, since = self.open_warning_box(at, main)
        self.box_keeps_the_keyboard(since)
        with self.living_through("the window's close while the warning box was open"):
            close(main)
            box = self.box_keeps_the_keyboard(since)
            mark = self.protocol.mark()
            key("Return")
            self.protocol.await_message("the warning box never closed on Return after the window's close", mark, True,
                                        "xdg_toplevel", "destroy", box)
        self.judges_with_the_entries_kept()

    def judges_with_the_entries_kept(self):
        """After a warning for a missing second choice: the entries are kept,
        so one more choice makes a judgement, and the program runs on."""
        at = self.settled("the window after the warning")
        click_control(at, "txt2")
        type_text("noodles")
        self.judge()
        self.assert_running()

    def judge(self):
        """Makes a judgement from what the window holds; where the input screen
        shows again afterwards."""
        since = self.protocol.mark()
        self.press(self.input, *layout.center("imgJudge"), "the window")
        try:
            await_("the result screen", lambda: self.result.find(screen()))
        except AssertionError as failure:
            raise AssertionError(f"{failure}; {self.protocol.pointer(since)}") from None
        self.press(self.result, *layout.center("comBack"), "the result screen")
        return self.settled("the input screen again")
