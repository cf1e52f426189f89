"""The window and its warning box natively on Wayland, under a compositor
that leaves the title bars to Qt: weston or GNOME's mutter.

The compositor runs nested inside the session's Xvfb, so that xdotool
clicks reach the title bars. The window is found on the screen by its
painted input panel, the box by its title bar's close button. Each title-bar
action is seen to happen in the program's protocol log (its request, and
the state the compositor sent) before the test judges what came of it.
Usage, inside scripts/desktop-session:
wayland_window_test.py ASSETS PROGRAM weston|mutter
"""

import os
import shutil
import subprocess
import tempfile
import time

from testing import arguments, layout, main, poll_until, stop, xdotool
from wayland_desktop import (NORMAL, TWICE, WindowTestCase, await_, click, click_control, drag, find_patch, key, screen,
                             screen_at_once, start_program, type_text)

ASSETS, PROGRAM, COMPOSITOR = arguments("ASSETS", "PROGRAM", "weston|mutter")
# Qt's drawn title bar: 30 pixels high above the client area, its buttons
# centred 15 pixels above it, counted from the client area's right edge.
TITLE_BUTTONS = {"close": 14, "maximise": 37, "minimise": 60}


def weston(socket, config):
    # No animations, whose scaled frames hide the window's pixels, no panel
    # with launchers to click by mistake, and no on-screen keyboard over the
    # window.
    with open(os.path.join(config, "weston.ini"), "w") as ini:
        ini.write("[shell]\nanimation=none\nstartup-animation=none\nclose-animation=none\npanel-position=none\n"
                  "[input-method]\npath=\n")
    return ["weston", "--backend=x11-backend.so", "--width=1024", "--height=768", "--idle-time=0", "--use-pixman",
            f"--socket={socket}"]


def mutter(socket, config):
    return ["mutter", "--nested", "--wayland", "--no-x11", f"--wayland-display={socket}"]


# Each draws nothing of the window's own: Qt draws its title bar.
COMPOSITORS = {"weston": weston, "mutter": mutter}


class WaylandWindowTest(WindowTestCase):
    def setUp(self):
        runtime = os.environ["XDG_RUNTIME_DIR"]
        self.socket = "nupo-test-wayland"
        config = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, config)
        compositor = subprocess.Popen(COMPOSITORS[COMPOSITOR](self.socket, config),
                                      env={**os.environ, "XDG_CONFIG_HOME": config},
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(stop, compositor)
        await_(COMPOSITOR, lambda: os.path.exists(os.path.join(runtime, self.socket)))

    def start(self):
        return super().start(self.socket)

    def title_button(self, right_top, name, toplevel=None):
        """Clicks a button of the title bar Qt draws; of that toplevel's once
        the compositor has the pointer over it."""
        if toplevel is None:
            click(right_top, -TITLE_BUTTONS[name], -15)
            return
        self.pointer_over((right_top[0] - TITLE_BUTTONS[name], right_top[1] - 15), toplevel, f"the {name} button")
        xdotool("click", 1)

    def pointer_over(self, at, toplevel, what):
        """Moves the pointer there and waits for the compositor to have it on
        that toplevel's surface: on a loaded machine a nested compositor can
        take a click before it has seen the pointer come."""
        surface = self.protocol.surface(next(xdg for xdg, top in self.protocol.toplevels() if top == toplevel))
        since = self.protocol.mark()
        xdotool("mousemove", at[0] + 1, at[1], "mousemove", at[0], at[1])

        def over_it():
            moved = any(iface == "wl_pointer" and msg in ("enter", "motion")
                        for _, iface, _, msg, _ in self.protocol.messages(since))
            return moved and self.protocol.focus("wl_pointer") == surface

        poll_until(f"the pointer over {what} of wl_surface@{surface}", over_it, 15,
                   lambda: f"the pointer on wl_surface@{self.protocol.focus('wl_pointer')}; {self.protocol.pointer(since)}")

    def maximise(self, right_top, toplevel, what, nth):
        """Clicks maximise and sees the compositor maximise the window, and
        the window ask to be normal again and be given its size back."""
        since = self.protocol.mark()
        with self.living_through(f"the {nth} maximise of {what}"):
            self.title_button(right_top, "maximise", toplevel)
            self.protocol.await_message(f"the {nth} maximise never happened to {what}: the click did not reach its "
                                        f"button", since, True, "xdg_toplevel", "set_maximized", toplevel, seconds=15)
            self.protocol.await_message(f"the compositor never maximised {what} the {nth} time", since, False,
                                        "xdg_toplevel", "configure", toplevel, r"([6-9]\d\d|\d{4}), \d+, array\[\d+\]")
            _, asked = self.protocol.await_message(f"{what} never asked to be normal again after the {nth} maximise",
                                                   since, True, "xdg_toplevel", "unset_maximized", toplevel)
            self.protocol.await_message(f"the compositor never gave {what} its size back after the {nth} maximise",
                                        asked, False, "xdg_toplevel", "configure", toplevel, NORMAL)

    def drag_edge(self, right_top, toplevel, what, nth):
        since = self.protocol.mark()
        with self.living_through(f"the {nth} drag of an edge of {what}"):
            self.pointer_over((right_top[0] + 1, right_top[1] + 40), toplevel, "its right edge")
            drag((right_top[0] + 1, right_top[1] + 40), (right_top[0] + 80, right_top[1] + 90))
            self.protocol.await_message(f"the {nth} resize never happened to {what}: the drag did not start at its "
                                        f"edge", since, True, "xdg_toplevel", "resize", toplevel)

    def window_menu(self, right_top, toplevel, what, nth):
        since = self.protocol.mark()
        with self.living_through(f"the {nth} window menu of {what}"):
            self.pointer_over((right_top[0] - 100, right_top[1] - 15), toplevel, "its title bar")
            xdotool("click", 3)
            self.protocol.await_message(f"the window menu was never asked for on {what} the {nth} time", since, True,
                                        "xdg_toplevel", "show_window_menu", toplevel)

    def box_opens(self, at, main):
        """The warning box's toplevel, and its client area's top-right corner on
        the screen."""
        # The main window is active, as it was typed in.
        self.active_close_button(at)
        # A dialog of the window, which the compositor may place over it.
        box, since = self.open_warning_box(at, main)
        try:
            return box, await_("the warning box's close button", self.box_corner, seconds=10)
        except AssertionError as failure:
            raise AssertionError(f"{failure}; {self.activation(box, since)}") from None

    def active_close_button(self, at):
        """Keeps the window's close button as its title bar shows it while the
        window holds the keyboard, once it does: its cross drawn dark, where
        an inactive bar draws it grey."""
        x, y = at[0] + layout.client[0] - TITLE_BUTTONS["close"] - 5, at[1] - 15 - 5
        self.main_close_button = (x, y)

        def drawn_active():
            patch = screen().crop((x, y, x + 11, y + 11))
            return min(patch.convert("L").getdata()) < 100 and patch

        try:
            self.close_button = await_("the window's title bar drawn active", drawn_active, seconds=10)
        except AssertionError as failure:
            raise AssertionError(f"{failure}; the keyboard on wl_surface@{self.protocol.focus('wl_keyboard')}, "
                                 f"the window's is wl_surface@{self.protocol.surface(self.protocol.toplevels()[0][0])}"
                                 ) from None

    def activation(self, box, since):
        """For a failure's message: the states the compositor gave the box
        (an activated one makes the array 4 bytes longer) and where the
        keyboard went."""
        events = [f"{iface}.{msg}({args})" for request, iface, oid, msg, args in self.protocol.messages(since)
                  if not request and ((iface == "xdg_toplevel" and oid == box and msg == "configure")
                                      or (iface == "wl_keyboard" and msg in ("enter", "leave")))]
        return f"the box's configures and the keyboard's focus meanwhile: {' '.join(events) or 'none'}"

    def box_corner(self, image=None):
        """The box's client area's top-right corner, found by its close button,
        which looks as the active main window's did; None while it is not shown."""
        found = find_patch(image or screen(), self.close_button, skip=[self.main_close_button])
        self.assertLessEqual(len(found), 1, f"more than one warning box: {found}")
        return found and (found[0][0] + 5 + TITLE_BUTTONS["close"], found[0][1] + 5 + 15)

    def drag_aside(self, right_top, box, by=(-300, 200)):
        """Drags the box by its title bar; the box's corner where it was left.
        A title bar shows inactive during the move, where the box is not
        found by its close button."""
        x, y = right_top[0] - 100, right_top[1] - 15
        self.pointer_over((x, y), box, "the box's title bar")
        since = self.protocol.mark()
        xdotool("mousedown", 1)
        try:
            self.protocol.await_message("a press on the box's title bar never started its move", since, True,
                                        "xdg_toplevel", "move", box)
            steps = [(x + by[0] * i // 4, y + by[1] * i // 4) for i in range(1, 5)]
            xdotool(*[arg for step in steps for arg in ("mousemove", *step)])
        finally:
            xdotool("mouseup", 1)

        def left():
            corner = self.box_corner()
            return corner and abs(corner[0] - right_top[0]) > 100 and corner == self.box_corner() and corner

        return await_(f"the warning box dragged aside from {right_top}", left, seconds=10)

    def box_closes(self, box, right_top):
        since = self.protocol.mark()
        key("Return")
        self.protocol.await_message("the warning box never closed on Return", since, True, "xdg_toplevel",
                                    "destroy", box)
        self.assert_running()

    def test_title_bar_cannot_end_it_and_close_ends_it_with_status_0(self):
        at = self.start()
        main = self.protocol.toplevels()[0][1]
        right_top = (at[0] + layout.client[0], at[1])

        click_control(at, "Odai")
        type_text("lunch\tcurry\tnoodles")
        at = self.judge()

        # Maximise gives the window back at its size, and keeps the entries:
        # a judgement after each needs the two choices still there.
        for nth in TWICE:
            self.maximise(right_top, main, "the window", nth)
            at = self.settled(f"the window after the {nth} maximise")
            right_top = (at[0] + layout.client[0], at[1])
            at = self.judge()

        # Its edges do not resize it; its menu leaves it as it is.
        for nth in TWICE:
            self.drag_edge(right_top, main, "the window", nth)
        for nth in TWICE:
            self.window_menu(right_top, main, "the window", nth)
        at = self.settled("the window after its edge was dragged and its menu asked for")
        self.judge()
        self.assert_running()

        self.title_button(right_top, "close")
        await_("the program to end when its window was closed", lambda: self.program.poll() is not None)
        self.assertEqual(self.program.returncode, 0, self.protocol.said())

    def test_warning_box_survives_its_title_bar_and_the_entries_are_kept(self):
        at = self.start()
        main = self.protocol.toplevels()[0][1]
        click_control(at, "Odai")
        type_text("lunch\tcurry")

        box, right_top = self.box_opens(at, main)
        for nth in TWICE:
            self.maximise(right_top, box, "the warning box", nth)
            right_top = await_(f"the warning box after the {nth} maximise", self.box_corner)
        for nth in TWICE:
            self.drag_edge(right_top, box, "the warning box", nth)
        for nth in TWICE:
            self.window_menu(right_top, box, "the warning box", nth)
        self.box_closes(box, right_top)

        self.judges_with_the_entries_kept()

    def test_a_click_on_the_window_leaves_the_warning_box_on_top_with_the_keyboard(self):
        at = self.start()
        # The box's close button, as the active window's looks, shows whole.
        self.active_close_button(at)
        # mutter takes the box for modal from the program's own hint: the box
        # stays the one window it was.
        self.box_stays_over_the_window(at, lambda _: self.box_corner(), same_box=COMPOSITOR == "mutter")

    def test_a_box_dragged_aside_shows_where_it_was_left_on_every_screen_after_a_click_on_the_window(self):
        at = self.start()
        main_xdg_surface, main = self.protocol.toplevels()[0]
        click_control(at, "Odai")
        type_text("lunch\tcurry")
        box, right_top = self.box_opens(at, main)
        left_at = self.drag_aside(right_top, box)
        self.click_the_window_beside_the_box(at, self.protocol.surface(main_xdg_surface),
                                             self.modal_by_the_compositor(box))
        # The box keeps the keyboard, so it shows active throughout: a box
        # that lost it shows inactive, one opened again is missing between
        # its two windows and comes back where the compositor puts a new one.
        clicked, seen = time.monotonic(), 0
        while seen < 10 or time.monotonic() - clicked < 1:
            corner = self.box_corner(screen_at_once())
            seen += 1
            if corner != left_at:
                where = f"at {corner}" if corner else "nowhere on the screen as the active window"
                self.fail(f"{(time.monotonic() - clicked) * 1000:.0f} ms after the click on the window (screen {seen}) "
                          f"the box was {where}, not where it was left at {left_at}")
        self.box_closes(self.protocol.toplevels()[-1][1], left_at)
        self.assert_running()

    def test_the_window_cannot_be_closed_while_the_warning_box_is_open(self):
        # The window's own close button, drawn by Qt: a click there reaches
        # the program whether or not the compositor first hands the window
        # the keyboard.
        at = self.start()
        right_top = (at[0] + layout.client[0], at[1])
        self.box_refuses_the_close(at, lambda main: self.title_button(right_top, "close"))

    def test_warning_box_shows_its_title_whole(self):
        at = self.start()
        main = self.protocol.toplevels()[0][1]
        # The shortest warning makes the narrowest box.
        click_control(at, "Odai")
        type_text("a")
        click_control(at, "txt2")
        type_text("b")
        title = self.title(at)
        box, right_top = self.box_opens(at, main)
        # Qt's title bar centres the title and cuts it off where its buttons
        # begin: a box's title shows just as the window's, or it is cut.
        found = await_("the warning box's title as whole as the window's",
                       lambda: find_patch(screen(), title, skip=[self.main_title]), seconds=10)
        self.assertEqual(len(found), 1, found)
        self.assertLess(found[0][0], right_top[0], f"the title at {found}, the box ends at {right_top}")

    def title(self, at):
        """The window's title as the active window shows it: every column of
        its title bar from the icon to the buttons that holds ink."""
        image = screen()
        bar = (at[0] + 40, at[1] - 27, at[0] + layout.client[0] - 75, at[1] - 3)
        background = image.getpixel((bar[0], bar[1]))
        inked = [(x, y) for x in range(bar[0], bar[2]) for y in range(bar[1], bar[3])
                 if image.getpixel((x, y)) != background]
        self.assertTrue(inked, "no title on the window's title bar")
        left, top = min(x for x, _ in inked), min(y for _, y in inked)
        self.main_title = (left, top)
        return image.crop((left, top, max(x for x, _ in inked) + 1, max(y for _, y in inked) + 1))

    def test_the_title_bar_follows_the_keyboard(self):
        at = self.start()
        surface = self.protocol.surface(self.protocol.toplevels()[0][0])
        self.active_close_button(at)
        x, y = self.main_close_button

        def cross(dark):
            darkest = min(screen().crop((x, y, x + 11, y + 11)).convert("L").getdata())
            return darkest < 100 if dark else darkest > 150

        for nth in TWICE:
            # A window of another program opened over it takes the keyboard.
            since = self.protocol.mark()
            other, other_protocol = start_program(self.program_file, self.socket)
            self.protocol.await_message(f"the window never lost the keyboard the {nth} time", since, False,
                                        "wl_keyboard", "leave", None, rf"\d+, wl_surface@{surface}")
            await_(f"the window's title bar drawn inactive the {nth} time", lambda: cross(dark=False), seconds=5)
            since = self.protocol.mark()
            stop(other)
            other_protocol.close(other.stderr)
            self.protocol.await_message(f"the window never took the keyboard back the {nth} time", since, False,
                                        "wl_keyboard", "enter", None, rf"\d+, wl_surface@{surface}, .*")
            await_(f"the window's title bar drawn active again the {nth} time", lambda: cross(dark=True), seconds=5)

    def test_minimise_leaves_it_running(self):
        at = self.start()
        main = self.protocol.toplevels()[0][1]
        since = self.protocol.mark()
        self.title_button((at[0] + layout.client[0], at[1]), "minimise")
        self.protocol.await_message("minimise never happened: the click did not reach its button", since, True,
                                    "xdg_toplevel", "set_minimized", main)
        await_("the window to leave the screen", lambda: self.input.find(screen()) is None)
        self.assert_running()


if __name__ == "__main__":
    WindowTestCase.use(ASSETS, PROGRAM)
    main()
