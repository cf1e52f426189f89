"""The program's end on a Wayland compositor, many times in a row: once its
window is closed (the title bar's close button Qt draws on weston and mutter,
the compositor's own close on sway and KWin), the program ends with status 0
within a second of taking the close down, and says nothing more to the
compositor: Qt's teardown of its Wayland connection after the event loop can
hang on a reader of its event thread, so the program ends without it.

wayland_end_test.py ASSETS PROGRAM weston|mutter|sway|kwin
"""

import os
import shutil
import subprocess
import tempfile
import time

from testing import arguments, layout, main, poll_until, stop

ASSETS, PROGRAM, COMPOSITOR = arguments("ASSETS", "PROGRAM", "weston|mutter|sway|kwin")

from commanded_window_test import KWin, Sway  # noqa: E402
from wayland_desktop import WindowTestCase, await_, click  # noqa: E402
from wayland_window_test import TITLE_BUTTONS, mutter, weston  # noqa: E402

ROUNDS = 10
# From the window taken down to the program's end; Qt's own teardown takes
# longer only where it hangs, so this is room, not a measure.
END_WITHIN = 1.0


class QtTitleBar:
    """weston or mutter, which leave the title bar to Qt: closed by its button."""

    def __init__(self, test):
        self.socket = "nupo-test-wayland-end"
        config = tempfile.mkdtemp()
        test.addCleanup(shutil.rmtree, config)
        command = {"weston": weston, "mutter": mutter}[COMPOSITOR](self.socket, config)
        process = subprocess.Popen(command, env={**os.environ, "XDG_CONFIG_HOME": config},
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        test.addCleanup(stop, process)
        await_(COMPOSITOR, lambda: os.path.exists(os.path.join(os.environ["XDG_RUNTIME_DIR"], self.socket)))

    def close(self, at):
        click((at[0] + layout.client[0], at[1]), -TITLE_BUTTONS["close"], -15)


class Commanded:
    """sway or KWin, closed by their own command."""

    def __init__(self, test):
        self.compositor = {"sway": Sway, "kwin": KWin}[COMPOSITOR](test)
        self.socket = self.compositor.socket

    def close(self, at):
        self.compositor.run(self.compositor.CLOSE)


class WaylandEndTest(WindowTestCase):
    def setUp(self):
        self.desktop = (QtTitleBar if COMPOSITOR in ("weston", "mutter") else Commanded)(self)

    def test_closing_the_window_ends_the_program_within_a_second_every_time(self):
        for round_ in range(1, ROUNDS + 1):
            at = self.start(self.desktop.socket)
            xdg_surface, toplevel = self.protocol.toplevels()[0]
            if COMPOSITOR in ("sway", "kwin"):
                # The compositor's close goes to its active window: this one
                # once the keyboard is on it (KWin tells no other way).
                await_("the compositor to focus the window", self.desktop.compositor.focuses_the_window, seconds=10)
                surface = self.protocol.surface(xdg_surface)
                await_(f"round {round_}: the keyboard on the window, wl_surface@{surface}",
                       lambda: self.protocol.focus("wl_keyboard") == surface, seconds=15)
            since = self.protocol.mark()
            self.desktop.close(at)
            # The program takes its window down as the close reaches it.
            _, gone = self.protocol.await_message(f"round {round_}: the window was never taken down after the close",
                                                  since, True, "xdg_toplevel", "destroy", toplevel, seconds=15)
            taken_down = time.monotonic()
            try:
                poll_until(f"round {round_}: the program to end", lambda: self.program.poll() is not None,
                           END_WITHIN + 30)
            except AssertionError:
                raise AssertionError(f"round {round_}: the program still ran 30 s after its window was closed; "
                                     f"it said:\n{self.protocol.said()}") from None
            took = time.monotonic() - taken_down
            # All the program said is in once its end closed the pipe.
            self.protocol.reader.join(10)
            # Qt's teardown gives up the connection's globals: the shell,
            # the seat's devices, the outputs. The window's own surfaces go
            # with the window, before the end.
            teardown = [f"{iface}@{oid}.{msg}" for request, iface, oid, msg, _ in self.protocol.messages(gone)
                        if request and (msg == "release" or iface in ("xdg_wm_base", "zxdg_output_v1", "wl_registry"))]
            self.assertEqual(self.program.returncode, 0, f"round {round_}: {self.protocol.said()}")
            self.assertFalse(teardown, f"round {round_}: after its window was taken down the program went on "
                                       f"through Qt's teardown of its connection: {' '.join(teardown[:12])}")
            self.assertLess(took, END_WITHIN, f"round {round_}: the program ended {took:.2f} s after its window was "
                                              f"taken down")


if __name__ == "__main__":
    WindowTestCase.use(ASSETS, PROGRAM)
    main()
