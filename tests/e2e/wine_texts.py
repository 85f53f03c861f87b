#!/usr/bin/env python3
"""Checks the texts a Windows player reads: tolvane.exe --help under Wine, and the zip's README.txt.

Both must hold every line of How to Play as the game shows it (read from
the source the game's box is built from), so that neither can fall behind
the game. The help must name Windows' own folders and variables
(%APPDATA%\\Tolvane, the data folder beside the exe) and none of a Linux
desktop's (XDG_*, DISPLAY, WAYLAND_DISPLAY, x11).

Python's standard library, besides Wine.
"""

import argparse
import os
import subprocess
import sys
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from game_window import Failure  # noqa: E402


def how_to_play_lines(path):
    """The box's lines, as the build reads them: "#" lines are left out."""
    with open(path, encoding="ascii") as f:
        return [line.rstrip("\n") for line in f if not line.startswith("#")]


def missing_lines(text, lines):
    return [line for line in lines if line and ("  " + line) not in text.splitlines()]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--exe", required=True)
    parser.add_argument("--runner", required=True, help="the Wine runner, tests/wine/run.sh")
    parser.add_argument("--zip", required=True)
    parser.add_argument("--how-to-play", required=True, help="the How to Play source, app/shell/how_to_play.txt")
    args = parser.parse_args()
    try:
        lines = how_to_play_lines(args.how_to_play)
        if len([line for line in lines if line]) < 5:
            raise Failure(f"{args.how_to_play} holds too few lines: {lines}")

        result = subprocess.run([args.runner, os.path.abspath(args.exe), "--help"], capture_output=True,
                                timeout=120, stdin=subprocess.DEVNULL)
        help_text = result.stdout.decode("utf-8", errors="replace").replace("\r\n", "\n")
        if result.returncode != 0 or not help_text.startswith("Usage: tolvane"):
            raise Failure(f"tolvane.exe --help ended with {result.returncode}: {help_text[:200]!r}")
        missing = missing_lines(help_text, lines)
        if missing:
            raise Failure(f"tolvane.exe --help leaves out How to Play's lines {missing}")
        for wanted in ("APPDATA", "%APPDATA%\\Tolvane\\", "(game, scores, settings)", "SDL_VIDEODRIVER",
                       "(windows)", "--game N", "\\data\n"):
            if wanted not in help_text:
                raise Failure(f"tolvane.exe --help does not say {wanted!r}:\n{help_text}")
        for unwanted in ("XDG_", "DISPLAY", "x11", "/tolvane", "/usr/"):
            if unwanted in help_text:
                raise Failure(f"tolvane.exe --help says {unwanted!r}, which is no Windows':\n{help_text}")
        print(f"tolvane.exe --help: {len(help_text.splitlines())} lines, How to Play's among them,"
              " Windows' folders and variables only", flush=True)

        with zipfile.ZipFile(args.zip) as archive:
            names = [name for name in archive.namelist() if name.endswith("/README.txt")]
            if len(names) != 1:
                raise Failure(f"the zip holds {names}, not one README.txt")
            raw = archive.read(names[0])
        readme = raw.decode("ascii")
        if "\n" in readme.replace("\r\n", ""):
            raise Failure("README.txt has a line end other than CR LF")
        readme = readme.replace("\r\n", "\n")
        missing = missing_lines(readme, lines)
        if missing:
            raise Failure(f"README.txt leaves out How to Play's lines {missing}")
        for wanted in ("%APPDATA%\\Tolvane", "--game N", "Scores"):
            if wanted not in readme:
                raise Failure(f"README.txt does not say {wanted!r}")
        print(f"README.txt: {len(readme.splitlines())} lines, How to Play's among them", flush=True)
    except (Failure, OSError, UnicodeDecodeError, subprocess.TimeoutExpired) as error:
        print(f"FAIL: {error}", file=sys.stderr)
        return 1
    print("windows texts: passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
