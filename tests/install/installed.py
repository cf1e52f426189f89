"""What an installed tree holds, and how the install tests read it."""

import configparser
import subprocess
import xml.etree.ElementTree as ElementTree
from pathlib import Path

from PIL import Image

SHOWN_VERSION = "1.00.0001"
# The window icon scaled by whole pixels, and the sizes drawn again for menus
# and panels.
ICON_SIZES = [32, 64, 128, 256]
DRAWN_ICON_SIZES = [16, 22, 24, 48]
XML_LANG = "{http://www.w3.org/XML/1998/namespace}lang"


def expected_files(app_id):
    """Every file below the prefix, and nothing else."""
    return {
        "bin/nupo",
        f"share/applications/{app_id}.desktop",
        f"share/metainfo/{app_id}.metainfo.xml",
        "share/doc/nupo/copyright",
        "share/doc/nupo/changelog.gz",
        "share/man/man1/nupo.1.gz",
    } | {f"share/icons/hicolor/{n}x{n}/apps/{app_id}.png" for n in ICON_SIZES + DRAWN_ICON_SIZES}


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
