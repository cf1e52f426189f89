"""The window read by the screen reader Orca itself, as a blind user hears
it: Orca runs in this desktop with speech through a speech-dispatcher of its
own on a silent audio output, and its debug log holds every line it speaks.
The pointer and the keys are real (xdotool); the boxes are filled over AT-SPI,
which Orca does not read out.

Run in a desktop with an accessibility bus (see CMakeLists.txt):
screen_reader_orca_test.py PROGRAM
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest
import warnings

import pyatspi

from atspi import decision_controls, fresh, has_state, program_window, type_into, wait_for

program = None

# What Orca says last of the topic box when it gets the focus: its instruction.
TOPIC_READ_LAST = "今日のお題は"
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*)'\s*\{")


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True)


def stop(process):
    process.terminate()
    try:
        process.wait(timeout=10)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


class OrcaTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        warnings.filterwarnings("ignore", category=DeprecationWarning, module="pyatspi")
        home = tempfile.mkdtemp()
        cls.addClassCleanup(shutil.rmtree, home)
        # Orca and its speech server keep everything in a home of their own.
        env = dict(os.environ, HOME=home)
        for variable, folder in [("XDG_CONFIG_HOME", "config"), ("XDG_DATA_HOME", "data"), ("XDG_CACHE_HOME", "cache")]:
            env[variable] = os.path.join(home, folder)
        os.makedirs(os.path.join(env["XDG_CONFIG_HOME"], "speech-dispatcher"))
        os.makedirs(os.path.join(home, "orca"))
        with open(os.path.join(env["XDG_CONFIG_HOME"], "speech-dispatcher", "speechd.conf"), "w") as conf:
            conf.write('AudioOutputMethod "libao"\nDefaultModule espeak-ng\n')
        with open(os.path.join(home, ".libao"), "w") as conf:
            conf.write("default_driver=null\n")

        socket = os.path.join(os.environ["XDG_RUNTIME_DIR"], "speech-dispatcher", "speechd.sock")
        cls.start(
            ["speech-dispatcher", "--run-single", "--timeout", "0", "--communication-method", "unix_socket",
             "--socket-path", socket],
            env,
        )
        wait_for("the speech server", lambda: os.path.exists(socket))

        cls.program = cls.start([program], os.environ)
        cls.app, cls.window = program_window(cls.program.pid)
        for name, accessible in decision_controls(cls.window).items():
            setattr(cls, name, accessible)
        wait_for("the focus in the topic box", lambda: has_state(cls.topic, pyatspi.STATE_FOCUSED))

        cls.log = os.path.join(home, "orca.log")
        cls.start(["/usr/bin/python3", os.path.join(os.path.dirname(__file__), "orca_launch.py"), cls.log,
                   os.path.join(home, "orca")], env)
        # Orca reads the focused box when it starts: from then on it is listening.
        wait_for("Orca to read the topic box", lambda: any(TOPIC_READ_LAST in line for line in cls.spoken()))

    @classmethod
    def start(cls, command, env):
        process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        cls.addClassCleanup(stop, process)
        return process

    @classmethod
    def spoken(cls):
        if not os.path.exists(cls.log):
            return []
        with open(cls.log, errors="replace") as log:
            return [m.group(1) for m in map(SPOKEN.search, log) if m]

    def setUp(self):
        if has_state(self.result_panel, pyatspi.STATE_SHOWING):
            self.focus(self.back, "もういちど")
            xdotool("key", "space")
            wait_for("the input panel", lambda: not has_state(self.result_panel, pyatspi.STATE_SHOWING))
        for box in [self.topic] + self.choices:
            type_into(box, "")
        if not has_state(self.topic, pyatspi.STATE_FOCUSED):
            self.focus(self.topic, TOPIC_READ_LAST)

    def hear(self, what):
        """Waits until Orca has said a line holding the text since the mark."""
        wait_for(f"Orca to say {what!r}", lambda: any(what in line for line in self.spoken()[self.mark:]),
                 lambda: self.spoken()[self.mark:])

    def focus(self, accessible, said_last):
        """Moves the focus there over AT-SPI and waits until Orca has said the
        last of what it reads of the control: Orca has then handled every
        event before."""
        self.assertFalse(has_state(accessible, pyatspi.STATE_FOCUSED), f"{fresh(accessible).name} has the focus already")
        self.mark = len(self.spoken())
        fresh(accessible).queryComponent().grabFocus()
        self.hear(said_last)

    def click_mascot(self):
        e = fresh(self.mascot).queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        xdotool("mousemove", str(e.x + e.width // 2), str(e.y + e.height // 2))
        # Orca is about to handle the click, not still busy with what came before.
        self.focus(self.choices[6], "選択肢7")
        self.focus(self.topic, TOPIC_READ_LAST)
        self.mark = len(self.spoken())
        xdotool("click", "1")

    def test_instructions_are_read_with_the_controls_they_explain(self):
        # Orca reads a control's name first, then the instruction.
        for name, control_of, instruction in [
            ("topic box", lambda: self.topic, "今日のお題は"),
            ("input panel", lambda: self.input_panel, "Can't decide? Let me pick!"),
        ]:
            with self.subTest(control=name):
                self.focus(self.choices[6], "選択肢7")
                self.focus(control_of(), instruction)

    def test_warnings_opened_by_a_mouse_click_are_read(self):
        for choices, warning in [
            ([], "選択肢は上から入れてね。"),
            (["カレー"], "2個ないと、「カレー」に決まりだよ。"),
        ]:
            with self.subTest(choices=choices):
                for box, text in zip(self.choices, choices):
                    type_into(box, text)
                self.click_mascot()
                self.hear(warning)
                self.mark = len(self.spoken())
                xdotool("key", "Return")
                self.hear(TOPIC_READ_LAST)

    def test_verdict_is_read_once(self):
        type_into(self.choices[0], "カレー")
        type_into(self.choices[1], "そば")
        self.click_mascot()
        wait_for("the result panel", lambda: has_state(self.result_panel, pyatspi.STATE_SHOWING))
        verdict = fresh(self.verdict).name
        self.hear(verdict)
        self.focus(self.back, "もういちど")
        self.mark = len(self.spoken())
        xdotool("key", "space")
        wait_for("the input panel", lambda: not has_state(self.result_panel, pyatspi.STATE_SHOWING))
        # The focus goes back to the topic box, which had it before the verdict;
        # Orca reads it after anything it would say of the verdict again.
        wait_for("the focus back in the topic box", lambda: has_state(self.topic, pyatspi.STATE_FOCUSED))
        self.hear(TOPIC_READ_LAST)
        self.assertEqual([line for line in self.spoken()[self.mark:] if verdict in line], [])
        self.assertEqual(sum(verdict in line for line in self.spoken()), 1)

    def test_a_filled_box_is_read_once_and_whole(self):
        type_into(self.choices[0], "おやつ")
        self.focus(self.choices[1], "選択肢2")
        mark = len(self.spoken())
        self.focus(self.choices[0], "選択肢1")
        self.focus(self.choices[1], "選択肢2")
        said = self.spoken()[mark:]
        # Orca ends what it says of a control with a full stop.
        self.assertEqual([line.rstrip(".") for line in said if "おや" in line], ["おやつ"], said)


if __name__ == "__main__":
    program = sys.argv[1]
    unittest.main(argv=sys.argv[:1] + sys.argv[2:], verbosity=2)
