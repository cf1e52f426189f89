"""The window and its warning box natively on Wayland under sway, which
draws a title bar without buttons and offers full screen, tiling and resize
from its own commands instead.

sway runs on wlroots' X11 backend inside the session's Xvfb; it refuses to
run as root, so as root it runs as the unprivileged user nobody. Each command
is seen to reach the program in its protocol log (the state sway sent, and
the program's answer) before the test judges what came of it.
Usage, inside scripts/desktop-session: sway_window_test.py ASSETS PROGRAM
"""

import glob
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

from wayland_desktop import BACK, CLIENT, MASCOT, WHITE, Picture, await_, click, key, screen, start_program, stop, type_text

ASSETS, PROGRAM = sys.argv[1], sys.argv[2]
INPUT = Picture(ASSETS, "main.bmp", 236)
RESULT = Picture(ASSETS, "kekka.bmp", 140)
TOPIC = (170, 27)
SECOND_CHOICE = (90, 97)
NOBODY = 65534


class SwayWindowTest(unittest.TestCase):
    def setUp(self):
        # sway's own runtime folder, which must belong to the user it runs as.
        self.runtime = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.runtime)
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
        sway = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(stop, sway)
        await_("sway", lambda: self.sockets(sway))

    def sockets(self, sway):
        if sway.poll() is not None:
            raise AssertionError(f"sway ended with status {sway.returncode}")
        wayland = [s for s in glob.glob(os.path.join(self.runtime, "wayland-*")) if not s.endswith(".lock")]
        ipc = glob.glob(os.path.join(self.runtime, "sway-ipc.*.sock"))
        if wayland and ipc:
            self.socket, self.ipc = wayland[0], ipc[0]
            return True
        return False

    def sway(self, command):
        done = subprocess.run(["swaymsg", "-s", self.ipc, command], capture_output=True, text=True)
        self.assertEqual(done.returncode, 0, f"swaymsg {command}: {done.stdout}{done.stderr}")

    def focused_app(self):
        tree = json.loads(subprocess.run(["swaymsg", "-s", self.ipc, "-t", "get_tree"], capture_output=True,
                                         text=True, check=True).stdout)
        nodes = [tree]
        while nodes:
            node = nodes.pop()
            if node.get("focused"):
                return node.get("app_id")
            nodes += node.get("nodes", []) + node.get("floating_nodes", [])
        return None

    def start(self):
        self.program, self.protocol = start_program(PROGRAM, self.socket)
        self.addCleanup(stop, self.program, self.protocol)
        at = self.settled("the window")
        await_("sway to focus the window", lambda: self.focused_app() == "jp.nupo.handan", seconds=10)
        return at

    def assert_running(self):
        self.assertIsNone(self.program.poll(), f"the program ended; it said:\n{self.protocol.said()}")

    def settled(self, what):
        """Where the window shows, once its panels' white strips end where its
        client area does: settled at 327 x 317 wherever sway centres it."""
        width, height = CLIENT

        def found():
            image = screen()
            at = INPUT.find(image)
            if not at:
                return None
            x, y = at
            edges = (image.getpixel((x + width - 1, y + 100)) == WHITE and image.getpixel((x + width, y + 100)) != WHITE
                     and image.getpixel((x + 100, y + height - 1)) == WHITE
                     and image.getpixel((x + 100, y + height)) != WHITE)
            return edges and at

        return await_(f"{what} at 327 x 317", found, seconds=10)

    def judge(self, at):
        click(at, *MASCOT)
        at = await_("the result screen", lambda: RESULT.find(screen()))
        click(at, *BACK)
        return await_("the input screen again", lambda: INPUT.find(screen()))

    def command_reaches(self, command, toplevel, what, answer=None, size=r"(?!327, 317)([4-9]\d\d|\d{4}), \d+"):
        """Runs a sway command on the focused window and sees sway send it a
        new size, one other than its own unless told, and the window give its
        answer."""
        since = self.protocol.mark()
        self.sway(command)
        self.protocol.await_message(f"{command} never reached {what}", since, False, "xdg_toplevel", "configure",
                                    toplevel, size + r", array\[\d+\]")
        if answer:
            self.protocol.await_message(f"{what} never asked to be normal again after {command}", since, True,
                                        "xdg_toplevel", answer, toplevel)
        self.assert_running()

    def test_commands_cannot_end_it_and_close_ends_it_with_status_0(self):
        at = self.start()
        main = self.protocol.toplevels()[0][1]
        click(at, *TOPIC)
        type_text("lunch\tcurry\tnoodles")
        at = self.judge(at)

        # Full screen gives the window back at its size; tiled or resized it
        # keeps its size, which sway centres in the space it gave.
        any_size = r"\d+, \d+"
        for command, answer, size in (("fullscreen enable", "unset_fullscreen", None),
                                      ("floating disable", None, None), ("floating enable", None, any_size),
                                      ("resize set 700 600", None, None)):
            with self.subTest(command):
                self.command_reaches(command, main, "the window", answer, *([size] if size else []))
                at = self.judge(self.settled(f"the window after {command}"))

        since = self.protocol.mark()
        self.sway("kill")
        self.protocol.await_message("sway's kill never reached the window", since, False, "xdg_toplevel", "close",
                                    main)
        await_("the program to end when its window was closed", lambda: self.program.poll() is not None)
        self.assertEqual(self.program.returncode, 0, self.protocol.said())

    def test_warning_box_survives_full_screen_and_the_entries_are_kept(self):
        at = self.start()
        main = self.protocol.toplevels()[0][1]
        click(at, *TOPIC)
        type_text("lunch\tcurry")
        since = self.protocol.mark()
        click(at, *MASCOT)
        self.protocol.await_message("the warning box never opened", since, True, "xdg_surface", "get_toplevel")
        box = self.protocol.toplevels()[-1][1]
        self.assertNotEqual(box, main)
        self.protocol.await_message("the warning box never named the window as its parent", since, True,
                                    "xdg_toplevel", "set_parent", box, rf"xdg_toplevel@{main}")
        self.protocol.await_message("sway never configured the warning box", since, False, "xdg_toplevel",
                                    "configure", box)

        self.command_reaches("fullscreen enable", box, "the warning box", "unset_fullscreen")
        self.command_reaches("resize set 700 600", box, "the warning box")
        since = self.protocol.mark()
        key("Return")
        self.protocol.await_message("the warning box never closed on Return", since, True, "xdg_toplevel",
                                    "destroy", box)

        at = await_("the window after the warning", lambda: INPUT.find(screen()))
        click(at, *SECOND_CHOICE)
        type_text("noodles")
        self.judge(at)
        self.assert_running()


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
