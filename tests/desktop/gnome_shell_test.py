"""The warning box under GNOME Shell, run nested inside the session's Xvfb
as a Wayland compositor: the overview's close button of the window, clicked
by the pointer while the box is open, leaves the program and the window.

The shell wants a system bus (for logind, which it does without); it gets
one of its own. It runs in unsafe mode, so that the test can ask it over
its Eval call where the overview shows the window and its close button.
Usage, inside scripts/desktop-session: gnome_shell_test.py ASSETS PROGRAM
"""

import json
import os
import re
import shutil
import subprocess
import tempfile

from gi.repository import Gio, GLib

from testing import arguments, main, stop, xdotool
from wayland_desktop import WindowTestCase, await_, click_control, key, type_text

ASSETS, PROGRAM = arguments("ASSETS", "PROGRAM")
SYSTEM_BUS = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig><type>system</type><listen>unix:path={socket}</listen><auth>EXTERNAL</auth>
<policy context="default"><allow send_destination="*" eavesdrop="true"/><allow eavesdrop="true"/><allow own="*"/>
<allow user="*"/></policy></busconfig>
"""
# The overview's preview of the program's window (the box, a modal dialog,
# is shown attached to it), and its close button, in the shell's own
# coordinates; null while the overview shows none.
PREVIEW = """(() => {{
    const found = [];
    // By what it holds: GNOME Shell 48 gives Eval no way to its modules.
    const walk = actor => {{
        if (actor.metaWindow && actor._closeButton)
            found.push(actor);
        actor.get_children().forEach(walk);
    }};
    walk(global.stage);
    const preview = found.find(p => p.metaWindow.get_pid() === {pid} && !p.metaWindow.get_transient_for());
    if (!preview)
        return null;
    const button = preview._closeButton;
    const [x, y] = button.get_transformed_position();
    const [width, height] = button.get_transformed_size();
    const [px, py] = preview.get_transformed_position();
    const [pw, ph] = preview.get_transformed_size();
    return {{ button: [x + width / 2, y + height / 2], shown: button.opacity === 255 && button.visible,
              middle: [px + pw / 2, py + ph / 2] }};
}})()"""


def shell_eval(script):
    """What the shell's JavaScript gives, as JSON; fails if it refused."""
    shell = Gio.DBusProxy.new_for_bus_sync(Gio.BusType.SESSION, Gio.DBusProxyFlags.NONE, None, "org.gnome.Shell",
                                           "/org/gnome/Shell", "org.gnome.Shell", None)
    done, value = shell.call_sync("Eval", GLib.Variant("(s)", (script,)), Gio.DBusCallFlags.NONE, 10000, None)
    if not done:
        raise AssertionError(f"the shell refused {script!r}: {value}")
    return json.loads(value) if value else None


def shell_answers():
    try:
        return shell_eval("global.context.unsafe_mode") is True
    except GLib.Error:
        return False


def shell_origin():
    """Where the nested shell's window shows its stage on the session's screen."""
    shown = subprocess.run(["xwininfo", "-name", "gnome-shell"], capture_output=True, text=True).stdout
    field = lambda name: int(re.search(rf"{name}:\s+(-?\d+)", shown)[1])
    return field("Absolute upper-left X"), field("Absolute upper-left Y")


class GnomeShellTest(WindowTestCase):
    def setUp(self):
        folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, folder)
        socket = os.path.join(folder, "system_bus")
        with open(os.path.join(folder, "system.conf"), "w") as config:
            config.write(SYSTEM_BUS.format(socket=socket))
        bus = subprocess.Popen(["dbus-daemon", "--nofork", f"--config-file={folder}/system.conf"],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(stop, bus)
        await_("the shell's system bus", lambda: os.path.exists(socket))
        self.socket = "nupo-test-gnome-shell"
        shell = subprocess.Popen(["gnome-shell", "--unsafe-mode", "--nested", "--wayland", "--no-x11",
                                  f"--wayland-display={self.socket}"],
                                 env={**os.environ, "DBUS_SYSTEM_BUS_ADDRESS": f"unix:path={socket}",
                                      "XDG_CONFIG_HOME": folder},
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(stop, shell)
        await_("GNOME Shell on the session bus", shell_answers)
        # It ends its start in its overview, which it may not leave before.
        await_("GNOME Shell started in its overview",
               lambda: shell_eval("Main.overview.visible && !Main.overview.animationInProgress && "
                                  "!Main.layoutManager._startingUp"))
        self.overview(False)

    def overview(self, shown):
        await_(f"the overview {'shown' if shown else 'hidden'}",
               lambda: shell_eval(f"Main.overview.{'show' if shown else 'hide'}(); "
                                  f"Main.overview.visible === {json.dumps(shown)} && "
                                  "!Main.overview.animationInProgress && !Main.layoutManager._startingUp"))

    def test_the_overviews_close_of_the_window_leaves_the_program_and_the_window(self):
        at = self.start(self.socket)
        main = self.protocol.toplevels()[0][1]
        click_control(at, "Odai")
        type_text("lunch\tcurry")
        _, since = self.open_warning_box(at, main)
        self.box_keeps_the_keyboard(since)

        self.overview(True)
        origin = shell_origin()
        on_screen = lambda point: (origin[0] + round(point[0]), origin[1] + round(point[1]))
        preview = await_("the window in the overview", lambda: shell_eval(PREVIEW.format(pid=self.program.pid)))
        # The close button shows while the pointer is over the preview.
        xdotool("mousemove", *on_screen(preview["middle"]))
        preview = await_("the close button on the window's preview",
                         lambda: (seen := shell_eval(PREVIEW.format(pid=self.program.pid))) and seen["shown"] and seen)
        closing = self.protocol.mark()
        with self.living_through("the overview's close of the window"):
            xdotool("mousemove", *on_screen(preview["button"]), "click", 1)
            self.protocol.await_message("the overview's close never reached the window", closing, False,
                                        "xdg_toplevel", "close", main)
            self.overview(False)
            # The box is left as it was, with the keyboard: Return closes it.
            box = self.box_keeps_the_keyboard(since)
            key("Return")
            self.protocol.await_message("the warning box never closed on Return after the overview's close", closing,
                                        True, "xdg_toplevel", "destroy", box)
            self.assertIsNone(self.protocol.find(closing, True, "xdg_toplevel", "destroy", main),
                              "the window went away with the box")
        self.judges_with_the_entries_kept()


if __name__ == "__main__":
    WindowTestCase.use(ASSETS, PROGRAM)
    main()
