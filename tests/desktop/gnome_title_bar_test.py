"""The window's title bar natively on GNOME's mutter with XDG_CURRENT_DESKTOP
set to GNOME, as a GNOME user starts the program: with the button layout a
desktop portal gives, and with no portal at all. The toolkit is asked which
title bar it draws: Qt from 6.8 draws GNOME's own, with the buttons of the
portal's layout and none without one; before, its own, with its three
buttons whatever the desktop. On the screen, the title shows whole in the
middle of the bar; a close button, where one is drawn, ends the program;
where none is, the compositor's close (Alt+F4) does, as for a user.

mutter runs nested in a bare X server: no window manager there takes Alt+F4
for the nested compositor's own window.
Usage, inside scripts/desktop-session --bare:
gnome_title_bar_test.py ASSETS PROGRAM
"""

import os
import re
import subprocess
import unittest.mock

import testing
from testing import arguments, layout, main, poll_until, stop, xdotool
from wayland_desktop import WindowTestCase, await_, key, saved_screen, screen

ASSETS, PROGRAM = arguments("ASSETS", "PROGRAM")
PORTAL = os.path.join(os.path.dirname(testing.__file__), "portal_settings.py")
# The height of each title bar above the client area, and where its close
# button lies when it has a fixed place (from the client area's top-right
# corner); GNOME's bar places its buttons by the layout.
BARS = {"adwaita": {"height": 38, "close": None}, "bradient": {"height": 30, "close": (-14, -15)}}
# GNOME's own buttons: a disc of this grey under a dark symbol while the
# window is active.
GNOME_BUTTON = (0xEB, 0xEB, 0xEB)
# The portal's layout for each case, None for no portal; GNOME's default is
# "appmenu:close".
LAYOUTS = {"the portal's layout": "appmenu:close", "the portal's layout, buttons on the left": "close,minimize:",
           "no portal": None}


def draws_close(decoration, portal_layout):
    """Whether the toolkit's title bar draws a close button."""
    if decoration == "adwaita":
        return portal_layout is not None and "close" in portal_layout
    return True


class GnomeTitleBarTest(WindowTestCase):
    def setUp(self):
        self.socket = "nupo-test-gnome"
        # As a GNOME session starts it; the toolkit tells which plugins it loads.
        started_as = unittest.mock.patch.dict(os.environ, {"XDG_CURRENT_DESKTOP": "GNOME", "QT_DEBUG_PLUGINS": "1"})
        started_as.start()
        self.addCleanup(started_as.stop)
        compositor = subprocess.Popen(["mutter", "--nested", "--wayland", "--no-x11",
                                       f"--wayland-display={self.socket}"],
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(stop, compositor)
        await_("mutter", lambda: os.path.exists(os.path.join(os.environ["XDG_RUNTIME_DIR"], self.socket)))

    def portal(self, portal_layout):
        portal = subprocess.Popen(["/usr/bin/python3", PORTAL, portal_layout], stdout=subprocess.PIPE, text=True)
        self.addCleanup(stop, portal)
        self.assertEqual(portal.stdout.readline().strip(), "ready", "the portal never took its name on the bus")

    def decoration(self):
        """The title bar plugin the toolkit loaded, as it says itself."""
        loaded = re.compile(r'wayland-decoration-client/lib(\w+)\.so"? loaded library')

        def said():
            with self.protocol.changed:
                lines = list(self.protocol.lines)
            return next((m[1] for line in lines if (m := loaded.search(line))), None)

        return poll_until("the toolkit to load a title bar", said, 10, self.said)

    def said(self):
        """What the program said, but for the toolkit's words on its plugins."""
        with self.protocol.changed:
            lines = list(self.protocol.lines)
        return "\n".join(line for line in lines if not self.protocol.LINE.match(line)
                         and not line.startswith(("qt.core.", " ", "\t", "{", "}")))[-3000:]

    def title(self, at, bar):
        """The ink of the title in the bar's middle half: (left, right) on the
        screen, once it shows."""
        width = layout.client[0]
        box = (at[0] + width // 4, at[1] - bar + 4, at[0] + 3 * width // 4, at[1] - 4)

        def inked():
            image = screen().crop(box)
            grey = image.convert("L")
            columns = [x for x in range(image.width) if any(grey.getpixel((x, y)) < 128 for y in range(image.height))]
            return columns and (box[0] + columns[0], box[0] + columns[-1])

        return await_("the title on the window's title bar", inked, seconds=10)

    def gnome_buttons(self, at, bar):
        """The middle of each of GNOME's buttons on the screen, left to right,
        found by their discs on the bar."""
        image = screen()
        width = layout.client[0]
        columns = {}
        for y in range(at[1] - bar, at[1]):
            for x in range(at[0] - 5, at[0] + width + 5):
                if image.getpixel((x, y)) == GNOME_BUTTON:
                    columns.setdefault(x, []).append(y)
        discs, disc = [], []
        for x in sorted(columns):
            if disc and x > disc[-1][0] + 2:
                discs.append(disc)
                disc = []
            disc += [(x, y) for y in columns[x]]
        discs.append(disc)
        # A disc is hundreds of pixels; the title's edges hold a few of its grey.
        return [(sum(x for x, _ in d) // len(d), sum(y for _, y in d) // len(d)) for d in discs if len(d) >= 100]

    def ends_with_status_0(self, what):
        await_(f"the program to end after {what}", lambda: self.program.poll() is not None, seconds=10)
        self.assertEqual(self.program.returncode, 0, self.said())

    def check_title_bar(self, portal_layout):
        if portal_layout is not None:
            self.portal(portal_layout)
        at = self.start(self.socket)
        decoration = self.decoration()
        self.assertIn(decoration, BARS, self.said())
        bar = BARS[decoration]["height"]

        # Qt centres the title on the bar (GNOME's on its whole surface, a few
        # pixels right of the window's middle) and cuts it off at the buttons.
        left, right = self.title(at, bar)
        width = layout.client[0]
        middle = at[0] + width // 2
        self.assertTrue(at[0] + width // 4 < left and right < at[0] + 3 * width // 4 - 1 and right - left >= 40,
                        f"the title's ink from {left} to {right}, not whole in the bar's middle half; {saved_screen()}")

        if decoration == "adwaita":
            # The portal's answer may come after the first frame.
            buttons = (await_("GNOME's buttons on the title bar", lambda: self.gnome_buttons(at, bar))
                       if draws_close(decoration, portal_layout) else self.gnome_buttons(at, bar))
            # The close button is the outermost on its side.
            on_the_left = portal_layout is not None and "close" in portal_layout.split(":")[0]
            found = buttons and buttons[0 if on_the_left else -1]
        else:
            dx, dy = BARS[decoration]["close"]
            found = (at[0] + layout.client[0] + dx, at[1] + dy)
        if not draws_close(decoration, portal_layout):
            self.assertFalse(found, f"a button on the title bar at {found}; {saved_screen()}")
            # What a user has left: the compositor's own close.
            since = self.protocol.mark()
            xdotool("mousemove", middle, at[1] + 100)
            key("alt+F4")
            self.protocol.await_message("mutter never asked the window to close on Alt+F4", since, False,
                                        "xdg_toplevel", "close")
            self.ends_with_status_0("Alt+F4")
            return
        since = self.protocol.mark()
        xdotool("mousemove", found[0] + 1, found[1], "mousemove", *found)
        await_("the pointer on the title bar", lambda: self.protocol.find(since, False, "wl_pointer", "motion")
               or self.protocol.find(since, False, "wl_pointer", "enter"), seconds=10)
        xdotool("click", 1)
        self.ends_with_status_0(f"a click on the close button at {found}")


for case, portal_layout in LAYOUTS.items():
    setattr(GnomeTitleBarTest, "test_title_and_close_with_" + re.sub(r"\W+", "_", case),
            lambda self, portal_layout=portal_layout: self.check_title_bar(portal_layout))

if __name__ == "__main__":
    WindowTestCase.use(ASSETS, PROGRAM)
    main()
