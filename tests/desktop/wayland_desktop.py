"""What the Wayland window tests share: the screen of the session's Xvfb, in
which the compositor runs nested, the window found on it by its painted
input panel, and the program's own Wayland protocol log (WAYLAND_DEBUG), in
which every request the program made and every state the compositor sent
can be seen before a test judges what came of it."""

import os
import re
import subprocess
import tempfile
import threading
import time

from PIL import Image

CLIENT = (327, 317)
WHITE = (255, 255, 255)
# Where the mascot and もういちど lie in the client area.
MASCOT = (43, 283)
BACK = (276, 293)


def screen():
    shot = subprocess.run(["import", "-window", "root", "png:-"], check=True, capture_output=True).stdout
    with tempfile.SpooledTemporaryFile() as f:
        f.write(shot)
        f.seek(0)
        return Image.open(f).convert("RGB").copy()


def await_(what, check, seconds=30):
    """What check returns once it is true; fails with the screen saved."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        seen = check()
        if seen:
            return seen
        time.sleep(0.1)
    raise AssertionError(f"timed out waiting for {what}; {saved_screen()}")


def saved_screen():
    saved = os.path.join(tempfile.gettempdir(), f"nupo-wayland-seen-{os.getpid()}.png")
    screen().save(saved)
    return f"the screen is in {saved}"


class Picture:
    """One row of a panel's picture, where no control lies, to find it by."""

    def __init__(self, assets, name, row):
        picture = Image.open(os.path.join(assets, name)).convert("RGB")
        self.row = row
        self.bytes = picture.crop((0, row, picture.width, row + 1)).tobytes()

    def find(self, image):
        """The top-left corner of the client area showing this picture, or None."""
        x, y = next(places_of_row(image, self.bytes), (None, None))
        return None if x is None else (x, y - self.row)


def places_of_row(image, row):
    """Every place, line by line, where these pixels lie in a row."""
    data = image.tobytes()
    stride = image.width * 3
    for y in range(image.height):
        start = y * stride
        while (x := data.find(row, start, (y + 1) * stride)) >= 0:
            if (x - y * stride) % 3 == 0:
                yield (x - y * stride) // 3, y
            start = x + 1


def find_patch(image, patch, skip=()):
    """Every top-left corner where the patch lies whole on the image, less the skipped ones."""
    rows = [patch.crop((0, y, patch.width, y + 1)).tobytes() for y in range(patch.height)]
    return [(x, y) for x, y in places_of_row(image, rows[0])
            if (x, y) not in skip and y + patch.height <= image.height
            and all(image.crop((x, y + i, x + patch.width, y + i + 1)).tobytes() == rows[i]
                    for i in range(1, patch.height))]


class Protocol:
    """The program's stderr as it comes: its protocol log and what else it says."""

    LINE = re.compile(r"^\[\s*\d+\.\d+\]\s+(->)?\s*(\S+?)@(\d+)\.(\w+)\((.*)\)$")

    def __init__(self, stream):
        self.lines = []
        self.changed = threading.Condition()
        self.reader = threading.Thread(target=self._read, args=(stream,), daemon=True)
        self.reader.start()

    def _read(self, stream):
        for line in stream:
            with self.changed:
                self.lines.append(line.rstrip("\n"))
                self.changed.notify_all()

    def close(self, stream):
        self.reader.join()
        stream.close()

    def mark(self):
        with self.changed:
            return len(self.lines)

    def messages(self, since=0):
        """(request?, interface, id, message, arguments) of each protocol line."""
        with self.changed:
            lines = self.lines[since:]
        for line in lines:
            m = self.LINE.match(line)
            if m:
                yield bool(m[1]), m[2], int(m[3]), m[4], m[5]

    def said(self):
        """What the program said that is not protocol, for a failure's message."""
        with self.changed:
            return "\n".join(line for line in self.lines if not self.LINE.match(line))[-3000:]

    def find(self, since, request, interface, message, object_id=None, arguments=None):
        for is_request, iface, oid, msg, args in self.messages(since):
            if (is_request == request and iface == interface and msg == message
                    and (object_id is None or oid == object_id) and (arguments is None or re.fullmatch(arguments, args))):
                return args
        return None

    def await_message(self, what, since, request, interface, message, object_id=None, arguments=None, seconds=5):
        deadline = time.monotonic() + seconds
        with self.changed:
            while True:
                found = self.find(since, request, interface, message, object_id, arguments)
                if found is not None:
                    return found
                left = deadline - time.monotonic()
                if left <= 0:
                    pointer = [f"{msg}({args})" for _, iface, _, msg, args in self.messages(since) if iface == "wl_pointer"]
                    raise AssertionError(f"{what}: no {'request' if request else 'event'} {interface}.{message}"
                                         f"{'' if object_id is None else f' on @{object_id}'} in the protocol log"
                                         f" within {seconds} s; {saved_screen()}; the pointer's events meanwhile:"
                                         f" {' '.join(pointer[-12:]) or 'none'}; the program said:\n{self.said()}")
                self.changed.wait(left)

    def toplevels(self):
        """(xdg_surface, xdg_toplevel) of each window the program made, in order."""
        made = []
        for is_request, iface, oid, msg, args in self.messages():
            if is_request and iface == "xdg_surface" and msg == "get_toplevel":
                made.append((oid, int(re.search(r"xdg_toplevel@(\d+)", args)[1])))
        return made


def start_program(program, socket, extra_env=None):
    """The program natively on the compositor's socket, its protocol logged."""
    env = {**os.environ, "WAYLAND_DISPLAY": socket, "QT_QPA_PLATFORM": "wayland", "WAYLAND_DEBUG": "client",
           **(extra_env or {})}
    env.pop("DISPLAY", None)
    process = subprocess.Popen([program], env=env, stderr=subprocess.PIPE, text=True, errors="replace")
    return process, Protocol(process.stderr)


def stop(process, protocol=None):
    if process.poll() is None:
        process.terminate()
        process.wait()
    if protocol:
        protocol.close(process.stderr)


def click(at, dx, dy, button=1):
    subprocess.run(["xdotool", "mousemove", str(at[0] + dx), str(at[1] + dy), "click", str(button)], check=True)


def drag(start, end):
    subprocess.run(["xdotool", "mousemove", str(start[0]), str(start[1]), "mousedown", "1",
                    "mousemove", str((start[0] + end[0]) // 2), str((start[1] + end[1]) // 2),
                    "mousemove", str(end[0]), str(end[1]), "mouseup", "1"], check=True)


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "20", text], check=True)


def key(name):
    subprocess.run(["xdotool", "key", name], check=True)
