"""What an installed tree holds, and how the install tests read it."""

import configparser
import subprocess
import xml.etree.ElementTree as ElementTree
from pathlib import Path

from PIL import Image

SHOWN_VERSION = "1.00.0001"
# Each size of the icon and the drawing it shows, none enlarged: 22 is the
# 16-pixel drawing with a margin.
ICON_DRAWINGS = {
    16: "nupo1-16.txt",
    22: "nupo1-16.txt",
    24: "nupo1-24.txt",
    32: "nupo1.txt",
    48: "nupo1@1.5x.txt",
    64: "nupo1@2x.txt",
    96: "nupo1@3x.txt",
    128: "nupo1-128.txt",
    192: "nupo1-192.txt",
    256: "nupo1-256.txt",
}
ICON_SIZES = list(ICON_DRAWINGS)
# The letters of the icons' grids, as the bake tool's README names them.
GRID_COLOURS = {
    "#": 0x000000, "W": 0xFFFFFF, "e": 0xE8ECE8, "l": 0xFFCCFF, "P": 0xFF98FF, "s": 0xFF7C80,
    "g": 0xD8D8D8, "c": 0xD06868, "R": 0x980000, "M": 0x680000, "O": 0xFF6800, "Y": 0xFFFF68,
}
XML_LANG = "{http://www.w3.org/XML/1998/namespace}lang"


def expected_files(app_id, debian=False):
    """Every file below the prefix, and nothing else: the licence where CMake
    installs documents, or in the Debian package Debian's copyright file and
    changelog in its place."""
    documents = {"share/doc/nupo/copyright", "share/doc/nupo/changelog.gz"} if debian else {"share/doc/nupo/LICENSE"}
    return {
        "bin/nupo",
        f"share/applications/{app_id}.desktop",
        f"share/metainfo/{app_id}.metainfo.xml",
        "share/man/man1/nupo.1.gz",
    } | documents | {f"share/icons/hicolor/{n}x{n}/apps/{app_id}.png" for n in ICON_SIZES}


def files_below(root):
    return {str(p.relative_to(root)) for p in Path(root).rglob("*") if not p.is_dir()}


def run(command):
    """Runs a command; when it fails, so does the test, with its output."""
    done = subprocess.run([str(c) for c in command], capture_output=True, text=True)
    if done.returncode != 0:
        raise AssertionError(f"{' '.join(map(str, command))} exited {done.returncode}:\n{done.stdout}{done.stderr}")
    return done.stdout


def desktop_entry(path):
    parser = configparser.ConfigParser(interpolation=None, strict=True)
    parser.optionxform = str
    parser.read(path, encoding="utf-8")
    return parser["Desktop Entry"]


def metainfo(path):
    return ElementTree.parse(path).getroot()


def rgba(image):
    """The pixels, every transparent one alike whatever colour it carries."""
    return [p if p[3] else (0, 0, 0, 0) for p in image.convert("RGBA").getdata()]


def window_icon(path):
    with Image.open(path) as image:
        return image.convert("RGBA")


def drawing(path, size):
    """A grid drawing centred on a transparent canvas SIZE pixels wide."""
    rows = Path(path).read_text().splitlines()
    image = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    margin = (size - len(rows)) // 2
    for y, row in enumerate(rows):
        for x, letter in enumerate(row):
            if letter != ".":
                colour = GRID_COLOURS[letter]
                image.putpixel((margin + x, margin + y), (colour >> 16, colour >> 8 & 255, colour & 255, 255))
    return image
