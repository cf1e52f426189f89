"""Japanese typed into the real window through a real input method: romaji
keyed with xdotool, converted and committed by the engine, read back from the
boxes over AT-SPI.

Run in a desktop with an accessibility bus and the input method (see
CMakeLists.txt): input_method_test.py PROGRAM
"""

import io
import subprocess
import unittest
import warnings

import pyatspi
from atspi import control, find, fresh, has_state, program_window, pump, text_of, type_into, wait_for
from PIL import Image
from testing import arguments, main, stop, xdotool

[program] = arguments("PROGRAM")

BOXES = ["お題"] + [f"選択肢{n}" for n in range(1, 8)] + ["挙手の案1", "挙手の案2"]


def extents(accessible):
    return fresh(accessible).queryComponent().getExtents(pyatspi.DESKTOP_COORDS)


def ink_in(box):
    """How many dark pixels the screen shows inside the box's border."""
    e = extents(box)
    shot = subprocess.run(
        ["import", "-window", "root", "-crop", f"{e.width - 4}x{e.height - 4}+{e.x + 2}+{e.y + 2}", "png:-"],
        check=True,
        capture_output=True,
    ).stdout
    return sum(1 for luma in Image.open(io.BytesIO(shot)).convert("L").getdata() if luma < 128)


class InputMethodTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        warnings.filterwarnings("ignore", category=DeprecationWarning, module="pyatspi")
        cls.program = subprocess.Popen([program])
        cls.addClassCleanup(stop, cls.program)
        cls.app, cls.window = program_window(cls.program.pid)
        cls.boxes = {name: control(find(cls.window, pyatspi.ROLE_TEXT, name), name) for name in BOXES}
        cls.focus("お題")
        # The engine switches on for the window's input context, once it has one.
        wait_for("the input method on", lambda: cls.remote("-o") == "" and cls.remote() == "2")
        assert cls.remote("-n") == "anthy", "not the Anthy engine"

    @staticmethod
    def remote(*args):
        return subprocess.run(["fcitx5-remote", *args], capture_output=True, text=True).stdout.strip()

    @classmethod
    def focus(cls, name):
        fresh(cls.boxes[name]).queryComponent().grabFocus()
        wait_for(f"the focus in {name}", lambda: has_state(cls.boxes[name], pyatspi.STATE_FOCUSED))

    def setUp(self):
        for box in self.boxes.values():
            type_into(box, "")
        self.focus("お題")

    def wait_for_text(self, name, text):
        wait_for(f"{text} in {name}", lambda: text_of(self.boxes[name]) == text, lambda: text_of(self.boxes[name]))

    def assert_texts(self, expected):
        """Every box as expected, the others empty: read after the last commit
        has arrived, so that a commit made twice would show."""
        pump()
        self.assertEqual({name: text_of(box) for name, box in self.boxes.items()}, {name: expected.get(name, "") for name in BOXES})

    def test_converted_text_arrives_whole_in_every_box(self):
        # F7 converts to katakana, Space to the engine's first kanji choice,
        # Return alone commits the kana as typed.
        cases = [
            ("お題", "kare-", ["F7"], "カレー"),
            ("選択肢1", "sushi", ["space"], "寿司"),
            ("選択肢2", "ra-men", ["F7"], "ラーメン"),
            ("選択肢3", "soba", [], "そば"),
            ("選択肢4", "udon", ["F7"], "ウドン"),
            ("選択肢5", "tenpura", ["F7"], "テンプラ"),
            ("選択肢6", "onigiri", [], "おにぎり"),
            ("選択肢7", "pan", ["F7"], "パン"),
            ("挙手の案1", "sansei", [], "さんせい"),
            ("挙手の案2", "hantai", [], "はんたい"),
        ]
        for name, romaji, convert, text in cases:
            with self.subTest(box=name):
                self.focus(name)
                xdotool("type", romaji)
                xdotool("key", *convert, "Return")
                self.wait_for_text(name, text)
        self.assert_texts({name: text for name, _, _, text in cases})

    def test_typing_after_tab_lands_in_the_next_box(self):
        # Tab with a composition open is the engine's: it opens the candidate
        # list, and the composition stays in its box until Return commits it.
        xdotool("type", "sushi")
        xdotool("key", "Tab", "Return")
        self.wait_for_text("お題", "寿司")
        xdotool("key", "Tab")
        wait_for("the focus in 選択肢1", lambda: has_state(self.boxes["選択肢1"], pyatspi.STATE_FOCUSED))
        xdotool("type", "kare-")
        xdotool("key", "F7", "Return")
        self.wait_for_text("選択肢1", "カレー")
        self.assert_texts({"お題": "寿司", "選択肢1": "カレー"})

    def test_a_click_during_composition_commits_it_where_it_was_typed(self):
        self.focus("選択肢1")
        empty = ink_in(self.boxes["選択肢1"])
        xdotool("type", "sushi")
        # The keys go through the engine and back; the click must not overtake them.
        wait_for("the composition shown in 選択肢1", lambda: ink_in(self.boxes["選択肢1"]) > empty + 30)
        target = extents(self.boxes["選択肢3"])
        xdotool("mousemove", target.x + target.width // 2, target.y + target.height // 2, "click", 1)
        wait_for("the focus in 選択肢3", lambda: has_state(self.boxes["選択肢3"], pyatspi.STATE_FOCUSED))
        self.wait_for_text("選択肢1", "すし")
        xdotool("type", "kare-")
        xdotool("key", "F7", "Return")
        self.wait_for_text("選択肢3", "カレー")
        self.assert_texts({"選択肢1": "すし", "選択肢3": "カレー"})


if __name__ == "__main__":
    main()
