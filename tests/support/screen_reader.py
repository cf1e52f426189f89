"""The screen reader Orca in a desktop with an accessibility bus, for a test
to hear what a blind user would: its speech goes through a speech-dispatcher
of its own to a silent audio output, and each line it speaks is read back
from its debug log."""

import os
import re
import shutil
import subprocess
import tempfile

from testing import poll_until, stop

LAUNCHER = os.path.join(os.path.dirname(__file__), "..", "accessibility", "orca_launch.py")
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*)'\s*\{")
# The line for each event heard as it comes; the lines that tell its
# priority or that a later one made it moot follow it.
HEARD = re.compile(r"^[\d:.]+ - EVENT MANAGER: (?!.*(?:has priority level|obsoleted by))(\S+) for "
                   r"\[(?:[^]|:']* \| |[^]|:']*: ')?([^]]*?)'?\] "
                   r"in (?:nupo |\[application \| nupo\] ).*?\((-?\d+), -?\d+, ", re.M)


class Orca:
    """Orca and its speech server, running until the cleanup that
    add_cleanup registers (a test's addCleanup, a class's addClassCleanup)."""

    def __init__(self, add_cleanup):
        home = tempfile.mkdtemp()
        add_cleanup(shutil.rmtree, home)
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
        self._start(add_cleanup, ["speech-dispatcher", "--run-single", "--timeout", "0", "--communication-method",
                           "unix_socket", "--socket-path", socket], env)
        poll_until("the speech server", lambda: os.path.exists(socket))
        self.log = os.path.join(home, "orca.log")
        self._start(add_cleanup, ["/usr/bin/python3", LAUNCHER, self.log, os.path.join(home, "orca")], env)
        poll_until("Orca's log", lambda: os.path.exists(self.log))

    @staticmethod
    def _start(add_cleanup, command, env):
        process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        add_cleanup(stop, process)

    def spoken(self):
        """Every line Orca has spoken, in order."""
        with open(self.log, errors="replace") as log:
            return [m[1] for m in SPOKEN.finditer(log.read())]

    def heard(self):
        """(event, source's name, first detail) of each of the program's
        events Orca has heard, in order, as its log gives them as they
        come: "for [text | NAME] in [application | nupo] (1, ..." from Orca
        43, "for [text: 'NAME'] in nupo (Qt 6.8.2) (1, ..." from 48."""
        with open(self.log, errors="replace") as log:
            return [(m[1], m[2], int(m[3])) for m in HEARD.finditer(log.read())]

    def await_line(self, what, since, heard, seconds=20):
        """The lines spoken since then, up to the first that heard(line)
        holds for, once it is spoken."""

        def up_to_it():
            lines = self.spoken()[since:]
            return next((lines[: i + 1] for i, line in enumerate(lines) if heard(line)), None)

        return poll_until(what, up_to_it, seconds, lambda: f"Orca said {self.spoken()[since:]}")
