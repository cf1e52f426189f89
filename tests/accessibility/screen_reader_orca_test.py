"""The window read by the screen reader Orca itself, as a blind user hears
it: Orca runs in this desktop with speech through a speech-dispatcher of its
own on a silent audio output, and its debug log holds every line it speaks.
The pointer and the keys are real (xdotool); the boxes are filled over AT-SPI,
which Orca does not read out.

Run in a desktop with an accessibility bus (see CMakeLists.txt):
screen_reader_orca_test.py PROGRAM
"""

import os
import subprocess
import unittest
import warnings

import pyatspi
from screen_reader import Orca
from testing import arguments, main, poll_until, stop, xdotool

from atspi import (
    assert_appears_once,
    assert_focus_settles_on,
    close_warning_box,
    decision_controls,
    fresh,
    has_state,
    press,
    program_window,
    pump,
    type_into,
    wait_for,
)

[program] = arguments("PROGRAM")

# What Orca says last of the topic box when it gets the focus: its instruction.
TOPIC_READ_LAST = "今日のお題は"


class OrcaTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        warnings.filterwarnings("ignore", category=DeprecationWarning, module="pyatspi")
        cls.program = cls.start([program], os.environ)
        cls.app, cls.window = program_window(cls.program.pid)
        for name, accessible in decision_controls(cls.window).items():
            setattr(cls, name, accessible)
        wait_for("the focus in the topic box", lambda: has_state(cls.topic, pyatspi.STATE_FOCUSED))
        # What Orca says of a warning box's button when the box opens, whether
        # it speaks the box's title first or takes the box in quietly: its
        # caption and the name the program gives a push button's role
        # ("push button" on Debian 12, "button" on Debian 13).
        cls.button_read = f"OK {fresh(cls.back).getLocalizedRoleName()}"

        cls.orca = Orca(cls.addClassCleanup)
        # Orca reads the focused box when it starts; Orca 48 reads it before it
        # listens to the program's events, so a focus change just after can
        # go unheard. Orca listens once it reads a focus change.
        wait_for("Orca to read the topic box", lambda: any(TOPIC_READ_LAST in line for line in cls.spoken()))
        wait_for("Orca to read a focus change", cls.reads_a_focus_change)

    @classmethod
    def start(cls, command, env):
        process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        cls.addClassCleanup(stop, process)
        return process

    @classmethod
    def reads_a_focus_change(cls):
        """Moves the focus between the topic box and the last choice box, and
        whether Orca reads it within a few seconds."""
        if has_state(cls.topic, pyatspi.STATE_FOCUSED):
            target, said = cls.choices[6], "選択肢7"
        else:
            target, said = cls.topic, TOPIC_READ_LAST
        mark = len(cls.spoken())
        fresh(target).queryComponent().grabFocus()
        try:
            poll_until(f"Orca to say {said!r}", lambda: pump() or any(said in line for line in cls.spoken()[mark:]), 3)
        except AssertionError:
            return False
        return True

    @classmethod
    def spoken(cls):
        return cls.orca.spoken()

    def setUp(self):
        # Whatever the test before left: no box or panel open, the focus in the
        # topic box, where the window starts.
        close_warning_box(self.app)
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

    def settle(self):
        """Moves the focus away and back to the topic box: Orca has then handled
        every event before, and what it says next is of what comes after. A
        box that a failed step before left open is closed first."""
        close_warning_box(self.app)
        self.focus(self.choices[6], "選択肢7")
        self.focus(self.topic, TOPIC_READ_LAST)
        self.mark = len(self.spoken())

    def click_mascot(self):
        e = fresh(self.mascot).queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        xdotool("mousemove", e.x + e.width // 2, e.y + e.height // 2)
        self.settle()
        xdotool("click", "1")

    def press_mascot(self):
        self.settle()
        press(self.mascot)

    def test_the_program_appears_once_with_its_window(self):
        # Orca reads the program once, under any theme.
        assert_appears_once(self.program.pid)

    def test_instructions_are_read_with_the_controls_they_explain(self):
        # Orca reads a control's name first, then the instruction.
        for name, control_of, instruction in [
            ("topic box", lambda: self.topic, "今日のお題は"),
            ("input panel", lambda: self.input_panel, "Can't decide? Let me pick!"),
        ]:
            with self.subTest(control=name):
                self.focus(self.choices[6], "選択肢7")
                self.focus(control_of(), instruction)

    def test_each_warning_is_spoken_once(self):
        # Opened by the action Orca never sees the mouse for, and by a real
        # click, which Orca may handle before the box is up or after it: then
        # it speaks the box's title and its button, or the button alone.
        for choices, warning in [
            ([], "選択肢は上から入れてね。"),
            (["カレー"], "2個ないと、「カレー」に決まりだよ。"),
        ]:
            for opened_by in [self.press_mascot, self.click_mascot]:
                with self.subTest(choices=choices, opened_by=opened_by.__name__):
                    for box, text in zip(self.choices, choices + [""]):
                        type_into(box, text)
                    opened_by()
                    self.hear(self.button_read)
                    xdotool("key", "Return")
                    self.hear(TOPIC_READ_LAST)
                    said = self.spoken()[self.mark:]
                    said = said[: next(i for i, line in enumerate(said) if TOPIC_READ_LAST in line)]
                    times = sum(warning in line for line in said)
                    self.assertEqual(
                        times, 1,
                        f"Orca spoke the warning {times} times with the box "
                        + ("(its button gives no description)" if times == 0 else "(read with the box's title, then with its button)")
                        + f": {said}",
                    )  # fmt: skip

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
        assert_focus_settles_on(self.window, self.topic, "after もういちど")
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
    main()
