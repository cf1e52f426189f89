"""What the tests that drive the real window over AT-SPI share: waiting for
the program's events and reading its accessibility tree afresh."""

import os

import pyatspi
from gi.repository import GLib
from testing import poll_until

TITLE = "ヌポの判断"
WAIT_SECONDS = 30


def pump():
    """Delivers the AT-SPI events that have arrived."""
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def wait_for(what, probe, seen=None):
    """What the probe gives once it is true, the events that have arrived
    delivered before each look; fails after WAIT_SECONDS naming what never
    came and, if given, what seen() tells of the state it found instead."""

    def pumped():
        pump()
        return probe()

    return poll_until(what, pumped, WAIT_SECONDS, seen and (lambda: f"found {seen()!r}"))


def fresh(accessible):
    """The accessible as the program has it now, not as last read."""
    accessible.clearCache()
    return accessible


def descendants(root):
    for child in fresh(root):
        if child is not None:
            yield fresh(child)
            yield from descendants(child)


def find(root, role, name=None):
    """The first accessible below root with the role, and the name if given."""
    return next((a for a in descendants(root) if a.getRole() == role and name in (None, a.name)), None)


def control(found, what):
    if found is None:
        raise AssertionError(f"no {what} in the accessibility tree")
    return found


def has_state(accessible, state):
    return fresh(accessible).getState().contains(state)


def focused(root):
    """The control below root that has the focus, None if none has."""
    return next((a for a in descendants(root) if has_state(a, pyatspi.STATE_FOCUSED)), None)


def assert_focus_settles_on(window, expected, after):
    """Waits until a control of the window has the focus, then fails at once
    unless it is the expected one, naming the one that has it."""
    found = wait_for(f"the focus on a control of the window {after}", lambda: focused(window))
    if found.name != fresh(expected).name:
        raise AssertionError(f"{after} the focus is on {found.name}, not on {expected.name}")


def warning_box(app):
    """The program's open warning box, None without one, False while a window
    is going away under the walk."""
    try:
        return next((w for w in fresh(app) if w is not None and w.getRole() == pyatspi.ROLE_ALERT), None)
    except GLib.GError:
        return False


def events_heard(*kinds):
    """A list that fills, as pump() delivers them, with (process id, event
    type, role of its source) of every event of those kinds."""
    heard = []

    def hear(event):
        try:
            heard.append((event.host_application.get_process_id(), event.type, event.source.getRoleName()))
        except (GLib.GError, AttributeError):
            # Its source gone before it was asked.
            pass

    pyatspi.Registry.registerEventListener(hear, *kinds)
    return heard


def close_warning_box(app):
    """Closes a warning box that a test before left open."""
    box = warning_box(app)
    if box:
        press(find(box, pyatspi.ROLE_PUSH_BUTTON, "OK"))
        wait_for("the warning box left open to close", lambda: warning_box(app) is None)


def action_names(accessible):
    action = fresh(accessible).queryAction()
    return [action.getName(i) for i in range(action.nActions)]


def press(accessible):
    fresh(accessible).queryAction().doAction(action_names(accessible).index("Press"))


def text_of(box):
    return fresh(box).queryText().getText(0, -1)


def type_into(box, text):
    editable = fresh(box).queryEditableText()
    editable.deleteText(0, len(text_of(box)))
    editable.insertText(0, text, len(text))


def program_window(pid):
    """The window of the program with the process id, once it is on the bus.
    Whether the program also appears without its window is for a test to tell."""
    desktop = pyatspi.Registry.getDesktop(0)

    def window_of(app):
        return next((w for w in fresh(app) if w is not None and w.name == TITLE), None)

    app = wait_for(
        "the program and its window on the accessibility bus",
        lambda: next((a for a in fresh(desktop) if a is not None and a.get_process_id() == pid and window_of(a)), None),
    )
    return app, window_of(app)



def assert_appears_once(pid):
    """Fails unless the program with the process id is one application on the
    bus, holding its window, and, under a platform theme, has that theme
    loaded: a theme built on GTK would bring GTK's own bridge, a second
    application with an empty tree."""
    desktop = pyatspi.Registry.getDesktop(0)
    mine = [(a.name, [w.name for w in fresh(a)]) for a in fresh(desktop) if a is not None and a.get_process_id() == pid]
    if mine != [("nupo", [TITLE])]:
        raise AssertionError(f"the program appears on the accessibility bus as {mine}, not once with its window")
    theme = os.environ.get("QT_QPA_PLATFORMTHEME")
    if theme:
        with open(f"/proc/{pid}/maps") as maps:
            if f"libq{theme}.so" not in maps.read():
                raise AssertionError(f"the {theme} platform theme is not loaded")


def decision_controls(window):
    """The controls of the decision screens by the names a test calls them,
    found by the names a screen reader speaks."""
    result_panel = control(find(window, pyatspi.ROLE_FILLER, "結果画面"), "result panel")
    return {
        "topic": control(find(window, pyatspi.ROLE_TEXT, "お題"), "topic box"),
        "choices": [control(find(window, pyatspi.ROLE_TEXT, f"選択肢{n}"), f"choice box {n}") for n in range(1, 8)],
        "mascot": control(find(window, pyatspi.ROLE_PUSH_BUTTON, "ヌポに決めてもらう"), "mascot button"),
        "input_panel": control(find(window, pyatspi.ROLE_FILLER, "入力画面"), "input panel"),
        "result_panel": result_panel,
        "back": control(find(result_panel, pyatspi.ROLE_PUSH_BUTTON, "もういちど"), "return button"),
        "verdict": control(find(result_panel, pyatspi.ROLE_NOTIFICATION), "verdict notification"),
    }
