#!/usr/bin/env python3
"""cmake --install into a temporary DESTDIR, as a packager does, then checks
what landed there: the desktop entry and the AppStream metainfo pass their
validators, the icons are there at every size, the man page renders, and the
installed game, started from / with a fresh HOME in Xvfb, shows the board
tolvane-sim draws and ends on Escape with status 0; once more with a
fontconfig that knows only DejaVu, where it warns once that the About box's
Hangul is missing.

Usage: install_test.py --build BUILD_DIR --sim TOLVANE_SIM --out OUT_DIR"""

import argparse
import glob
import os
import struct
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from fonts import DEJAVU, fontconfig_file  # noqa: E402
from installed_game import outcome, play_installed  # noqa: E402
from game_window import Failure  # noqa: E402

APP_ID = "org.tolvane.Tolvane"
ICON_SIZES = (16, 32, 48, 64, 128, 256)
PREFIX = "/opt/tolvane-test"


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        raise Failure(f"{path}: not a PNG")
    return struct.unpack(">II", head[16:24])


def check_quiet(args, what):
    """The command succeeds and prints nothing but its success line."""
    result = subprocess.run(args, capture_output=True, text=True, timeout=60)
    output = (result.stdout + result.stderr).strip()
    if result.returncode != 0:
        raise Failure(f"{what}: status {result.returncode}: {output}")
    return output


def check_tree(root):
    share = os.path.join(root, "share")
    expected = [os.path.join(root, "bin", "tolvane"),
                os.path.join(share, "tolvane", "tile.pdn"),
                os.path.join(share, "applications", APP_ID + ".desktop"),
                os.path.join(share, "metainfo", APP_ID + ".metainfo.xml"),
                os.path.join(share, "man", "man6", "tolvane.6"),
                os.path.join(share, "doc", "tolvane", "copyright")]
    missing = [p for p in expected if not os.path.isfile(p)]
    if missing:
        raise Failure(f"not installed: {missing}")
    # The module that spares the Wayland window OpenGL, private to the game
    # and not executable.
    modules = glob.glob(os.path.join(root, "lib*", "**", "tolvane", "vulkan-stand-in.so"), recursive=True)
    if len(modules) != 1 or os.stat(modules[0]).st_mode & 0o111:
        raise Failure(f"the Vulkan loader's stand-in is not installed as a private module: {modules}")
    print(f"module: {os.path.relpath(modules[0], root)}")
    desktop = expected[2]
    output = check_quiet(["desktop-file-validate", desktop], "desktop-file-validate")
    if output:
        raise Failure(f"desktop-file-validate says: {output}")
    print(f"desktop-file-validate {desktop}: no output")
    # Docks match a window to its entry by the window's app id (WM_CLASS on
    # X11), which the game sets to the entry's name.
    with open(desktop) as f:
        entry = f.read().splitlines()
    if f"StartupWMClass={APP_ID}" not in entry:
        raise Failure(f"the desktop entry has no StartupWMClass={APP_ID}")
    window_icons = [f"icon{size}.png" for size in (16, 32, 48, 64, 128)]
    missing = [n for n in window_icons if not os.path.isfile(os.path.join(share, "tolvane", n))]
    if missing:
        raise Failure(f"window icons not in share/tolvane: {missing}")
    sounds = sorted(n for n in os.listdir(os.path.join(share, "tolvane")) if n.startswith("sound-"))
    kept = sorted(n for n in os.listdir(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                                     "resources")) if n.startswith("sound-"))
    if not kept or sounds != kept:
        raise Failure(f"sound effects in share/tolvane: {sounds}, not those of resources/: {kept}")
    print(f"share/tolvane holds the {len(sounds)} sound effects")
    output = check_quiet(["appstreamcli", "validate", "--no-net", expected[3]], "appstreamcli validate")
    print(f"appstreamcli validate --no-net: {output.splitlines()[-1]}")
    for size in ICON_SIZES:
        icon = os.path.join(share, "icons", "hicolor", f"{size}x{size}", "apps", APP_ID + ".png")
        if not os.path.isfile(icon):
            raise Failure(f"no {size}x{size} icon at {icon}")
        if png_size(icon) != (size, size):
            raise Failure(f"{icon} is {png_size(icon)}, not {size}x{size}")
    print(f"icons at {', '.join(map(str, ICON_SIZES))} px")
    result = subprocess.run(["man", "--warnings", "-l", expected[4]], capture_output=True, text=True,
                            timeout=60, env=dict(os.environ, MANPAGER="cat", MANWIDTH="80"))
    if result.returncode != 0 or result.stderr.strip() or "EXIT STATUS" not in result.stdout:
        raise Failure(f"man page: status {result.returncode}: {result.stderr.strip()}")
    print("man page renders without warnings")
    # Started through a symbolic link elsewhere (as from /usr/local/bin),
    # the game still looks beside the installed binary.
    with tempfile.TemporaryDirectory(prefix="tolvane-link-") as links:
        link = os.path.join(links, "tolvane")
        os.symlink(expected[0], link)
        result = subprocess.run([link, "--help"], capture_output=True, text=True, timeout=30, cwd="/")
        if result.returncode != 0 or f"  {os.path.join(share, 'tolvane')}\n" not in result.stdout:
            raise Failure(f"through a symbolic link, --help does not list {share}/tolvane: {result.stdout!r}")
    print("through a symbolic link the game looks in the installed share/tolvane")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", required=True)
    parser.add_argument("--sim", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    out = os.path.abspath(args.out)
    sim = os.path.abspath(args.sim)

    def check():
        with tempfile.TemporaryDirectory(prefix="tolvane-destdir-") as destdir:
            subprocess.run(["cmake", "--install", args.build, "--prefix", PREFIX],
                           env=dict(os.environ, DESTDIR=destdir), check=True, timeout=120,
                           stdout=subprocess.DEVNULL)
            root = destdir + PREFIX
            check_tree(root)
            game = os.path.join(root, "bin", "tolvane")
            # Installed under DESTDIR, the prefix has moved: the game finds
            # its data from its own place.
            play_installed(game, sim, out, "installed")
            with tempfile.TemporaryDirectory(prefix="tolvane-fonts-") as fonts:
                play_installed(game, sim, out, "installed-dejavu",
                               stderr_lines=["tolvane: warning: no font with Hangul such as NanumGothic "
                                             "is installed (Debian: fonts-nanum)"],
                               extra_env={"FONTCONFIG_FILE": fontconfig_file(fonts, [DEJAVU])},
                               show_about=True)

    return outcome("install", check)

if __name__ == "__main__":
    sys.exit(main())
