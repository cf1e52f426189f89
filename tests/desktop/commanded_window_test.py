"""The window and its warning box natively on Wayland under a compositor that
draws the title bar itself and is driven by its own commands: sway (a title
bar without buttons; full screen, tiling and resize from swaymsg) and KDE's
kwin_wayland (full screen and close from its scripting).

Each runs nested inside the session's Xvfb. Each command is seen to reach
the program in its protocol log (the state the compositor sent, and the
program's answer) before the test judges what came of it.
Usage, inside scripts/desktop-session:
commanded_window_test.py ASSETS PROGRAM sway|kwin
"""

import glob
import json
import os
import shutil
import subprocess
import tempfile

import atspi
from PIL import Image

from screen_reader import Orca
from testing import arguments, layout, main, poll_until, stop
from wayland_desktop import NORMAL, TWICE, WindowTestCase, await_, click_control, key, saved_screen, screen, type_text

ASSETS, PROGRAM, COMPOSITOR = arguments("ASSETS", "PROGRAM", "sway|kwin")
NOBODY = 65534
# The warning's first words, as Orca speaks them.
WARNING = "2個ないと"
# A size the compositor sends that is not the window's own.
LARGER = r"(?!{}, {})([4-9]\d\d|\d{{4}}), \d+".format(*layout.client)
ANY_SIZE = r"\d+, \d+"


class Sway:
    """sway on wlroots' X11 backend. It refuses to run as root, so as root it
    runs as the unprivileged user nobody, in a runtime folder of its own."""

    # Actions, each done twice in a row: the commands that make one and leave
    # the window as it found it, each (command, what the window answers,
    # the size sway sends with it).
    # A floating window that kept its fixed size through one full screen is
    # sent that size with the next: its asking back shows the state arrived.
    FULL_SCREEN = [("fullscreen enable", "unset_fullscreen", ANY_SIZE)]
    # A second resize to the size the window already has would be no change.
    RESIZE = [("resize set 700 600", None, LARGER), ("resize set 600 500", None, LARGER)]
    WINDOW_ACTIONS = [FULL_SCREEN, [("floating disable", None, LARGER), ("floating enable", None, ANY_SIZE)], RESIZE]
    BOX_ACTIONS = [FULL_SCREEN, RESIZE]
    CLOSE = "kill"
    # sway only marks a window urgent that asks for the keyboard.
    GRANTS_ACTIVATION = False
    FULL_SCREEN_COMMAND = FULL_SCREEN[0][0]
    TILE_COMMAND = "floating disable"

    def __init__(self, test):
        self.runtime = tempfile.mkdtemp()
        test.addCleanup(shutil.rmtree, self.runtime)
        config = os.path.join(self.runtime, "config")
        with open(config, "w") as f:
            f.write("xwayland disable\ndefault_border normal\n")
        command = ["sway", "-c", config]
        if os.geteuid() == 0:
            os.chown(self.runtime, NOBODY, NOBODY)
            os.chown(config, NOBODY, NOBODY)
            command = ["setpriv", f"--reuid={NOBODY}", f"--regid={NOBODY}", "--clear-groups"] + command
        env = {**os.environ, "XDG_RUNTIME_DIR": self.runtime, "HOME": self.runtime, "WLR_BACKENDS": "x11",
               "WLR_RENDERER": "pixman", "WLR_LIBINPUT_NO_DEVICES": "1"}
        env.pop("WAYLAND_DISPLAY", None)
        self.process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        test.addCleanup(stop, self.process)
        await_("sway", self.sockets)

    def sockets(self):
        if self.process.poll() is not None:
            raise AssertionError(f"sway ended with status {self.process.returncode}")
        wayland = [s for s in glob.glob(os.path.join(self.runtime, "wayland-*")) if not s.endswith(".lock")]
        ipc = glob.glob(os.path.join(self.runtime, "sway-ipc.*.sock"))
        if wayland and ipc:
            self.socket, self.ipc = wayland[0], ipc[0]
            return True
        return False

    def run(self, command):
        done = subprocess.run(["swaymsg", "-s", self.ipc, command], capture_output=True, text=True)
        if done.returncode != 0:
            raise AssertionError(f"swaymsg {command}: {done.stdout}{done.stderr}")

    def close_the_window(self):
        """Asks for the main window's close, wherever the focus is."""
        window = next(node["id"] for node in self.windows()
                      if (node["geometry"]["width"], node["geometry"]["height"]) == tuple(layout.client))
        self.run(f"[con_id={window}] {self.CLOSE}")

    def windows(self):
        tree = json.loads(subprocess.run(["swaymsg", "-s", self.ipc, "-t", "get_tree"], capture_output=True,
                                         text=True, check=True).stdout)
        nodes, found = [tree], []
        while nodes:
            node = nodes.pop()
            if node.get("app_id") == "jp.nupo.handan":
                found.append(node)
            nodes += node.get("nodes", []) + node.get("floating_nodes", [])
        return found

    def focuses_the_window(self):
        tree = json.loads(subprocess.run(["swaymsg", "-s", self.ipc, "-t", "get_tree"], capture_output=True,
                                         text=True, check=True).stdout)
        nodes = [tree]
        while nodes:
            node = nodes.pop()
            if node.get("focused"):
                return node.get("app_id") == "jp.nupo.handan"
            nodes += node.get("nodes", []) + node.get("floating_nodes", [])
        return False


class KWin:
    """kwin_wayland in a window of the session's X display. The installed
    binary carries file capabilities that some containers refuse to execute;
    a copy without them runs the same."""

    # KWin offers no maximise to a window of a fixed size.
    # KWin 6 names the active window activeWindow, KWin 5 activeClient.
    ACTIVE = "(workspace.activeWindow || workspace.activeClient)"
    WINDOW_ACTIONS = [[(f"{ACTIVE}.fullScreen = true;", "unset_fullscreen", LARGER)]]
    BOX_ACTIONS = WINDOW_ACTIONS
    CLOSE = f"{ACTIVE}.closeWindow();"
    GRANTS_ACTIVATION = True
    FULL_SCREEN_COMMAND = WINDOW_ACTIONS[0][0][0]
    TILE_COMMAND = None

    def __init__(self, test):
        self.folder = tempfile.mkdtemp()
        test.addCleanup(shutil.rmtree, self.folder)
        binary = os.path.join(self.folder, "kwin_wayland")
        shutil.copyfile(shutil.which("kwin_wayland"), binary)
        os.chmod(binary, 0o755)
        self.socket = "nupo-test-kwin"
        self.scripts = 0
        self.process = subprocess.Popen(
            [binary, "--x11-display", os.environ["DISPLAY"], "--socket", self.socket, "--width", "1024", "--height",
             "740", "--no-lockscreen", "--no-kactivities", "--no-global-shortcuts"],
            env={**os.environ, "XDG_CONFIG_HOME": self.folder}, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        test.addCleanup(stop, self.process)
        await_("kwin_wayland", self.listens)

    def listens(self):
        if self.process.poll() is not None:
            raise AssertionError(f"kwin_wayland ended with status {self.process.returncode}")
        return (os.path.exists(os.path.join(os.environ["XDG_RUNTIME_DIR"], self.socket))
                and subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.kde.KWin", "/Scripting",
                                    "org.freedesktop.DBus.Peer.Ping"], capture_output=True).returncode == 0)

    def run(self, command):
        self.scripts += 1
        script = os.path.join(self.folder, f"command{self.scripts}.js")
        with open(script, "w") as f:
            f.write(command + "\n")
        for call in (["org.kde.kwin.Scripting.loadScript", f"string:{script}", f"string:nupo{self.scripts}"],
                     ["org.kde.kwin.Scripting.start"]):
            done = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.kde.KWin", "/Scripting"]
                                  + call, capture_output=True, text=True)
            if done.returncode != 0:
                raise AssertionError(f"kwin's scripting refused {command}: {done.stderr}")

    def close_the_window(self):
        """Asks for the main window's close, wherever the focus is: the one
        normal window, not the box, a dialog of it."""
        self.run("(workspace.windowList ? workspace.windowList() : workspace.clientList()).forEach("
                 "w => { if (w.normalWindow && !w.transient) w.closeWindow(); });")

    def focuses_the_window(self):
        # KWin activates a new window itself, and its scripting has no reply
        # to ask by; the commands act on the active window, and one that
        # missed it would send the program no configure, which fails.
        return True


COMPOSITORS = {"sway": Sway, "kwin": KWin}


class CommandedWindowTest(WindowTestCase):
    def setUp(self):
        self.compositor = COMPOSITORS[COMPOSITOR](self)

    def start(self):
        at = super().start(self.compositor.socket)
        await_("the compositor to focus the window", self.compositor.focuses_the_window, seconds=10)
        return at

    def command_reaches(self, command, answer, size, toplevel, what, nth="first", back=NORMAL):
        """Runs a command on the active window and sees the compositor send
        it the size, and the window give its answer and be sent the size back;
        where the log goes on after the last configure awaited."""
        since = self.protocol.mark()
        with self.living_through(f"the {nth} {command} on {what}"):
            self.compositor.run(command)
            _, configured = self.protocol.await_message(f"the {nth} {command} never reached {what}", since, False,
                                                        "xdg_toplevel", "configure", toplevel, size + r", array\[\d+\]")
            if answer:
                _, asked = self.protocol.await_message(f"{what} never asked to be normal again after the {nth} "
                                                       f"{command}", since, True, "xdg_toplevel", answer, toplevel)
                _, configured = self.protocol.await_message(f"the compositor never gave {what} its size back after "
                                                            f"the {nth} {command}", asked, False, "xdg_toplevel",
                                                            "configure", toplevel, back)
        return configured

    def keeps_its_size(self, configured, what):
        """Sees the window take the configure before that point and stand at
        its own size: a window that took the compositor's size with it (Qt
        from 6.7 does) must give it back."""
        xdg_surface = self.protocol.toplevels()[0][0]
        self.protocol.await_message(f"{what} never took its configure", configured, True, "xdg_surface",
                                    "ack_configure", xdg_surface)
        own = "0, 0, {}, {}".format(*layout.client)

        def last_size():
            return ([args for request, iface, oid, msg, args in self.protocol.messages(configured)
                     if request and iface == "xdg_surface" and oid == xdg_surface and msg == "set_window_geometry"]
                    or [own])[-1]

        try:
            await_(f"{what} at its own size", lambda: last_size() == own, seconds=5)
        except AssertionError:
            self.assertEqual(last_size(), own, f"the size {what} took")

    def test_commands_cannot_end_it_and_close_ends_it_with_status_0(self):
        at = self.start()
        main = self.protocol.toplevels()[0][1]
        click_control(at, "Odai")
        type_text("lunch\tcurry\tnoodles")
        self.judge()

        # The window comes back at its size, or keeps it where the compositor
        # offers more room, and the entries make another judgement.
        for action in self.compositor.WINDOW_ACTIONS:
            for nth in TWICE:
                for command, answer, size in action:
                    self.command_reaches(command, answer, size, main, "the window", nth)
                    self.settled(f"the window after the {nth} {command}")
                    self.judge()

        since = self.protocol.mark()
        self.compositor.run(self.compositor.CLOSE)
        self.protocol.await_message("the compositor's close never reached the window", since, False, "xdg_toplevel",
                                    "close", main)
        await_("the program to end when its window was closed", lambda: self.program.poll() is not None)
        self.assertEqual(self.program.returncode, 0, self.protocol.said())

    def test_full_screen_leaves_the_window_and_its_title_bar_as_they_were(self):
        # The compositor draws the title bar: the rows above the client area,
        # the window's frame and what lies beside it.
        width, _ = layout.client

        def title_bar():
            image = screen()
            at = self.input.find(image)
            return at and image.crop((at[0] - 2, at[1] - 40, at[0] + width + 2, at[1]))

        self.start()
        main = self.protocol.toplevels()[0][1]
        before = await_("the window's title bar", title_bar)
        self.assertGreater(len(set(before.getdata())), 2,
                           f"the compositor drew no title bar over the window; {saved_screen()}")
        self.command_reaches(self.compositor.FULL_SCREEN_COMMAND, "unset_fullscreen", LARGER, main, "the window")
        at = self.settled("the window after full screen")
        await_("the title bar as it was before full screen",
               lambda: (shown := title_bar()) and shown.tobytes() == before.tobytes(), seconds=5)
        if self.compositor.TILE_COMMAND:
            # Tiled, the window is sent the tile's size back.
            self.command_reaches(self.compositor.TILE_COMMAND, None, LARGER, main, "the window")
            self.settled("the tiled window")
            back = self.command_reaches(self.compositor.FULL_SCREEN_COMMAND, "unset_fullscreen", LARGER, main,
                                        "the tiled window", back=LARGER + r", array\[\d+\]")
            self.keeps_its_size(back, "the tiled window after full screen")
            at = self.settled("the tiled window after full screen")
        click_control(at, "Odai")
        type_text("lunch\tcurry\tnoodles")
        self.judge()

    def test_a_click_on_the_window_leaves_the_warning_box_on_top_with_the_keyboard(self):
        # Both compositors centre the box over the window: its middle row,
        # right of the choice boxes, where only the painted panel lies.
        panel = Image.open(os.path.join(ASSETS, "main.bmp")).convert("RGB")
        row, left, right = 160, 170, 300
        painted = panel.crop((left, row, right, row + 1)).tobytes()

        def covered(at):
            shown = screen().crop((at[0] + left, at[1] + row, at[0] + right, at[1] + row + 1)).tobytes()
            return shown != painted

        self.box_stays_over_the_window(self.start(), covered, same_box=self.compositor.GRANTS_ACTIVATION)

    def test_orca_reads_the_warning_box_once_however_often_the_window_is_clicked(self):
        at = self.start()
        main_xdg_surface, main = self.protocol.toplevels()[0]
        # Typed first: with a screen reader, Qt hands each key to it and
        # takes the key back after, behind a click that came later.
        click_control(at, "Odai")
        type_text("lunch\tcurry")
        orca = Orca(self.addCleanup)
        # Orca reads the focused box as it starts, and may listen to the
        # program's events only after that: a line spoken tells nothing, the
        # focus event heard does.
        boxes = iter([3, 4] * 20)

        def hears_a_focus_change():
            n = next(boxes)
            focused = ("object:state-changed:focused", f"選択肢{n}", 1)
            before = orca.heard().count(focused)
            click_control(at, f"txt{n}")
            try:
                poll_until("", lambda: orca.heard().count(focused) > before, 3)
            except AssertionError:
                return False
            return True

        await_("Orca to hear a focus change in the window", hears_a_focus_change, seconds=60)
        opening = len(orca.spoken())
        box, since = self.open_warning_box(at, main)
        self.box_keeps_the_keyboard(since)
        orca.await_line("Orca to read the warning as the box opens", opening, lambda line: WARNING in line)
        # A screen reader that registers for events once the box is open (as
        # Orca 48 does just after it reads the focus, as it starts) makes the
        # bridge install its event filter again; heard_since() waits until the
        # program has taken that in.
        atspi.events_heard("focus")
        self.heard_since(0)
        for nth in TWICE:
            clicked, heard = len(orca.spoken()), len(orca.heard())
            self.click_the_window_beside_the_box(at, self.protocol.surface(main_xdg_surface))
            self.box_keeps_the_keyboard(since)
            # Orca's "where am I" reads the focused button and the warning.
            # What the click made the program send comes before the key that
            # asks it, and Orca may speak of that after its answer: what it
            # heard counts too.
            key("KP_Enter")
            said = orca.await_line(f"Orca to tell where the focus is after the {nth} click on the window", clicked,
                                   lambda line: WARNING in line or "alert" in line or "frame" in line)
            self.assertFalse([line for line in said if "alert" in line or "frame" in line],
                             f"after the {nth} click on the window Orca said {said}")
            self.assertFalse(orca.heard()[heard:],
                             f"after the {nth} click on the window Orca heard the program send these")
        mark = self.protocol.mark()
        key("Return")
        self.protocol.await_message("the warning box never closed on Return", mark, True, "xdg_toplevel", "destroy",
                                    self.protocol.toplevels()[-1][1])
        self.assert_running()

    def test_the_window_cannot_be_closed_while_the_warning_box_is_open(self):
        def close(main):
            since = self.protocol.mark()
            self.compositor.close_the_window()
            self.protocol.await_message("the compositor's close never reached the window", since, False,
                                        "xdg_toplevel", "close", main)

        self.box_refuses_the_close(self.start(), close)

    def test_warning_box_survives_the_commands_and_the_entries_are_kept(self):
        at = self.start()
        main = self.protocol.toplevels()[0][1]
        click_control(at, "Odai")
        type_text("lunch\tcurry")
        box, since = self.open_warning_box(at, main)
        self.protocol.await_message("the compositor never configured the warning box", since, False, "xdg_toplevel",
                                    "configure", box)

        for action in self.compositor.BOX_ACTIONS:
            for nth in TWICE:
                for command, answer, size in action:
                    self.command_reaches(command, answer, size, box, "the warning box", nth)
        since = self.protocol.mark()
        key("Return")
        self.protocol.await_message("the warning box never closed on Return", since, True, "xdg_toplevel",
                                    "destroy", box)

        self.judges_with_the_entries_kept()


if __name__ == "__main__":
    WindowTestCase.use(ASSETS, PROGRAM)
    main()
