"""The window as a screen reader's user works it: through AT-SPI alone, with
no key and, but where the mouse is the point, no mouse. Finds the controls by the names a screen reader speaks,
types through the editable-text interface, presses the mascot through its
action and reads the verdict and the warnings from the tree.

Run in a desktop with an accessibility bus (see CMakeLists.txt):
screen_reader_test.py PROGRAM
"""

import subprocess
import unittest
import warnings

import pyatspi
from testing import arguments, main, stop, xdotool

from atspi import (
    TITLE,
    action_names,
    assert_appears_once,
    assert_focus_settles_on,
    close_warning_box,
    decision_controls,
    descendants,
    find,
    fresh,
    has_state,
    press,
    program_window,
    pump,
    text_of,
    type_into,
    wait_for,
    warning_box,
)

# Every control a screen reader's user can reach, as it is read: role, name
# and description (the painted instructions beside it).
CONTROLS = [
    (pyatspi.ROLE_FILLER, "入力画面", "Can't decide? Let me pick!"),
    (pyatspi.ROLE_TEXT, "お題", "今日のお題は"),
    *[(pyatspi.ROLE_TEXT, f"選択肢{n}", "") for n in range(1, 8)],
    (pyatspi.ROLE_PUSH_BUTTON, "ヌポに決めてもらう", "お題と決めたいことを入力したら、コレを押してね。"),
    (pyatspi.ROLE_FILLER, "結果画面", ""),
    (pyatspi.ROLE_PUSH_BUTTON, "もういちど", ""),
    (pyatspi.ROLE_FILLER, "挙手の入力画面", ""),
    (pyatspi.ROLE_TEXT, "挙手の案1", ""),
    (pyatspi.ROLE_TEXT, "挙手の案2", ""),
    (pyatspi.ROLE_PUSH_BUTTON, "どちらかに手をあげて", ""),
    (pyatspi.ROLE_FILLER, "挙手の結果画面", ""),
]

[program] = arguments("PROGRAM")



def overlaps(extents, window):
    """Whether any of the extents lies within the window's."""
    return (extents.x < window.x + window.width and extents.y < window.y + window.height
            and extents.x + extents.width > window.x and extents.y + extents.height > window.y)


class ScreenReaderTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        # Debian's pyatspi calls libatspi functions that libatspi calls old.
        warnings.filterwarnings("ignore", category=DeprecationWarning, module="pyatspi")
        cls.announced = []
        cls.caret_moves = []
        for listener, event in [(cls.on_showing, "object:state-changed:showing"), (cls.on_caret, "object:text-caret-moved")]:
            pyatspi.Registry.registerEventListener(listener, event)
            cls.addClassCleanup(pyatspi.Registry.deregisterEventListener, listener, event)
        cls.program = subprocess.Popen([program])
        cls.addClassCleanup(stop, cls.program)
        cls.app, cls.window = program_window(cls.program.pid)
        for name, accessible in decision_controls(cls.window).items():
            setattr(cls, name, accessible)
        wait_for("the focus in the topic box", lambda: has_state(cls.topic, pyatspi.STATE_FOCUSED))

    @classmethod
    def on_showing(cls, event):
        if event.detail1 and event.source.getRole() == pyatspi.ROLE_NOTIFICATION:
            cls.announced.append(event.source.name)

    @classmethod
    def on_caret(cls, event):
        cls.caret_moves.append((event.source.name, event.detail1))

    def assert_nothing_announced(self):
        """Moves the topic box's caret and waits for the program to tell of it:
        its events come in the order it sent them, so an announcement made
        before would have arrived by then."""
        text = fresh(self.topic).queryText()
        target = 0 if text.caretOffset else text.characterCount
        self.assertGreater(target + text.caretOffset, 0, "the topic box needs a text to move its caret in")
        self.caret_moves.clear()
        text.setCaretOffset(target)
        wait_for("the caret to move in the topic box", lambda: ("お題", target) in self.caret_moves)
        self.assertEqual(self.announced, [])

    def setUp(self):
        # Whatever the test before left: no box or panel open, the focus in the
        # topic box, where the window starts.
        close_warning_box(self.app)
        if has_state(self.result_panel, pyatspi.STATE_SHOWING):
            press(self.back)
            wait_for("the input panel", lambda: not has_state(self.result_panel, pyatspi.STATE_SHOWING))
        fresh(self.topic).queryComponent().grabFocus()
        wait_for("the focus in the topic box", lambda: has_state(self.topic, pyatspi.STATE_FOCUSED))
        pump()
        self.announced.clear()

    def enter(self, topic, choices):
        type_into(self.topic, topic)
        for box, text in zip(self.choices, choices + [""] * (7 - len(choices))):
            type_into(box, text)

    def warning_box(self):
        return warning_box(self.app)

    def test_every_control_is_read_with_its_own_name_and_instructions(self):
        self.assertEqual(self.window.getRole(), pyatspi.ROLE_FRAME, "the window is presented as a window")
        reachable = [
            (a.getRole(), a.name, a.description)
            for a in descendants(self.window)
            if has_state(a, pyatspi.STATE_FOCUSABLE) or action_names(a)
        ]
        self.assertCountEqual(reachable, CONTROLS)
        self.assertEqual(action_names(self.mascot), ["Press"])
        self.assertFalse(has_state(self.mascot, pyatspi.STATE_FOCUSABLE))

    def test_the_program_appears_once_with_its_window(self):
        assert_appears_once(self.program.pid)

    def test_a_filled_box_is_one_text_run_read_whole(self):
        for text in ["", "おやつ", "a b"]:
            with self.subTest(text=text):
                type_into(self.choices[0], text)
                box = fresh(self.choices[0]).queryText()
                for offset in range(len(text) + 1):
                    self.assertEqual(box.getAttributeRun(offset, False)[1:], [0, len(text)], f"run at {offset}")
                for offset in range(len(text)):
                    line = box.getTextAtOffset(offset, pyatspi.TEXT_BOUNDARY_LINE_START)
                    self.assertEqual(tuple(line), (text, 0, len(text)), f"line at {offset}")

    @staticmethod
    def click(accessible):
        """A real mouse click in the middle of the control."""
        e = fresh(accessible).queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        xdotool("mousemove", e.x + e.width // 2, e.y + e.height // 2, "click", 1)

    def test_warnings_are_read_from_the_warning_box_and_closed_with_its_button(self):
        # However the box opened, its button gives the warning, for a screen
        # reader that takes the box in quietly and reads just the button; the
        # text labels the button, so that one that reads the box as it opens
        # does not read the text with the title as well.
        for choices, warning in [
            ([], "選択肢は上から入れてね。"),
            (["", "そば", "うどん"], "選択肢は上から入れてね。"),
            (["カレー", "", "うどん"], "2個ないと、「カレー」に決まりだよ。"),
            (["  "], "2個ないと、「  」に決まりだよ。"),
        ]:
            for pressed_by in [press, self.click]:
                with self.subTest(choices=choices, pressed_by=pressed_by.__name__):
                    self.enter("お昼", choices)
                    pressed_by(self.mascot)
                    box = wait_for("the warning box", self.warning_box)
                    self.assertEqual(box.name, TITLE)
                    text = find(box, pyatspi.ROLE_LABEL, warning)
                    self.assertIsNotNone(text, f"no label reads {warning}")
                    ok = find(box, pyatspi.ROLE_PUSH_BUTTON, "OK")
                    description = ok.description
                    labelled = [(r.getRelationType(), r.getTarget(0).name) for r in text.getRelationSet()]
                    press(ok)
                    wait_for("the warning box to close", lambda: self.warning_box() is None)
                    self.assertEqual(description, warning, "the button does not give the warning")
                    self.assertEqual(labelled, [(pyatspi.RELATION_LABEL_FOR, "OK")], "the text does not label the button")
                    assert_focus_settles_on(self.window, self.topic, "after the warning box closed")
                    self.assert_nothing_announced()
                    self.assertFalse(has_state(self.result_panel, pyatspi.STATE_SHOWING))

    def test_verdict_is_announced_and_the_return_button_keeps_the_entries(self):
        choices = ["カレー", "そば", "", "うどん"]
        self.enter("お昼", choices)
        press(self.mascot)
        wait_for("the result panel", lambda: has_state(self.result_panel, pyatspi.STATE_SHOWING))
        verdict = fresh(self.verdict).name
        self.assertIn(verdict, ["お昼はカレーに決まり！", "お昼はそばに決まり！"])
        wait_for("the verdict to be announced", lambda: self.announced)
        self.assertEqual(self.announced, [verdict])
        self.assertTrue(has_state(self.topic, pyatspi.STATE_FOCUSED), "pressing the mascot moved the focus")

        press(self.back)
        wait_for("the input panel", lambda: not has_state(self.result_panel, pyatspi.STATE_SHOWING))
        assert_focus_settles_on(self.window, self.topic, "after もういちど")
        self.assertEqual(text_of(self.topic), "お昼")
        self.assertEqual([text_of(box) for box in self.choices[:4]], choices)

    def on_screen(self):
        """Each control a screen reader's review finds on the window's screen:
        showing, visible and within the window; the panels that hold them
        left out."""
        window = fresh(self.window).queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        found = []
        for a in descendants(self.window):
            e = a.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            if (overlaps(e, window) and a.getRole() != pyatspi.ROLE_FILLER and has_state(a, pyatspi.STATE_SHOWING)
                    and has_state(a, pyatspi.STATE_VISIBLE)):
                found.append((a.getRole(), a.name))
        return found

    def test_the_result_screen_shows_its_verdict_and_button_alone(self):
        self.enter("おやつ", ["プリン", "ケーキ"])
        press(self.mascot)
        wait_for("the result panel", lambda: has_state(self.result_panel, pyatspi.STATE_SHOWING))
        verdict = fresh(self.verdict).name
        self.assertCountEqual(self.on_screen(), [(pyatspi.ROLE_NOTIFICATION, verdict),
                                                 (pyatspi.ROLE_PUSH_BUTTON, "もういちど")])
        press(self.back)
        wait_for("the input panel", lambda: not has_state(self.result_panel, pyatspi.STATE_SHOWING))
        self.assertCountEqual(self.on_screen(), [(pyatspi.ROLE_TEXT, "お題"),
                                                 *[(pyatspi.ROLE_TEXT, f"選択肢{n}") for n in range(1, 8)],
                                                 (pyatspi.ROLE_PUSH_BUTTON, "ヌポに決めてもらう")])

    def out_of_sight_but_showing(self):
        """Each control that reports itself showing or visible, though none of
        it lies within the window, where the hand-raising panels are."""
        window = fresh(self.window).queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        found = []
        for a in descendants(self.window):
            e = a.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            if not overlaps(e, window) and (has_state(a, pyatspi.STATE_SHOWING) or has_state(a, pyatspi.STATE_VISIBLE)):
                found.append((a.getRoleName(), a.name, e.x, e.width))
        return found

    def test_nothing_beyond_the_window_reports_showing(self):
        self.assertEqual(self.out_of_sight_but_showing(), [], "on the input screen")
        self.enter("おやつ", ["プリン", "ケーキ"])
        press(self.mascot)
        wait_for("the result panel", lambda: has_state(self.result_panel, pyatspi.STATE_SHOWING))
        self.assertEqual(self.out_of_sight_but_showing(), [], "on the result screen")

    def test_each_press_draws_afresh_and_is_announced(self):
        self.enter("", ["カレー", "そば"])
        seen = set()
        for _ in range(40):
            self.announced.clear()
            press(self.mascot)
            wait_for("the result panel", lambda: has_state(self.result_panel, pyatspi.STATE_SHOWING))
            wait_for("the verdict to be announced", lambda: self.announced)
            seen.add(self.announced[0])
            press(self.back)
            wait_for("the input panel", lambda: not has_state(self.result_panel, pyatspi.STATE_SHOWING))
            assert_focus_settles_on(self.window, self.topic, "after もういちど")
            if len(seen) == 2:
                break
        # Missing one of two choices in 40 fair draws happens once in 2^39.
        self.assertEqual(seen, {"はカレーに決まり！", "はそばに決まり！"})


if __name__ == "__main__":
    main()
