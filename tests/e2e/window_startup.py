#!/usr/bin/env python3
"""Start-up failures of the real game: one line on stderr naming the cause,
exit status 1, and no window left on the display.

Cases: no display at all, an X display and a Wayland compositor that
nobody answers, SDL_VIDEODRIVER naming a driver SDL lacks, one that cannot
start and one that shows no window, a game that finds no tile sheet in any
folder it looks in (told before any window opens), and fontconfig knowing no
font at all (under a private Xvfb). Lines that libraries print themselves
(libwayland) may come first; the game's own line comes last and alone.
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from fonts import fontconfig_file  # noqa: E402
from xserver import Failure, start_xvfb  # noqa: E402


def start_game(game, folder, env):
    result = subprocess.run([game], cwd=folder, env=env, stdin=subprocess.DEVNULL,
                            capture_output=True, text=True, timeout=20)
    return result.returncode, result.stderr, result.stdout


def windows_named_tolvane(env):
    result = subprocess.run(["xdotool", "search", "--name", "^Tolvane~"], env=env,
                            capture_output=True, text=True, timeout=10)
    return result.stdout.split()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game", required=True)
    args = parser.parse_args()
    game = os.path.abspath(args.game)
    base = {k: v for k, v in os.environ.items()
            if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "TOLVANE_TICK_LOG",
                         "XDG_RUNTIME_DIR")}
    server, display = start_xvfb()
    failures = []
    ran = 0
    try:
        with tempfile.TemporaryDirectory(prefix="tolvane-startup-") as empty:
            empty = os.path.realpath(empty)
            # A copy away from the build tree, whose resources it would find.
            stray = os.path.join(empty, "bin", "tolvane")
            os.mkdir(os.path.dirname(stray))
            shutil.copy2(game, stray)
            nowhere = dict(base, DISPLAY=display, HOME=empty, XDG_DATA_DIRS=os.path.join(empty, "dirs"))
            nowhere.pop("XDG_DATA_HOME", None)
            no_fonts = dict(base, DISPLAY=display,
                            FONTCONFIG_FILE=fontconfig_file(empty, [os.path.join(empty, "no-fonts")]))
            runtime = os.path.join(empty, "runtime")
            os.mkdir(runtime, 0o700)
            cases = [
                ("no display", game, dict(base),
                 "tolvane: no display to open the window on: neither DISPLAY (an X server) nor "
                 "WAYLAND_DISPLAY (a Wayland compositor) is set"),
                ("an X display no server answers", game, dict(base, DISPLAY=":4093"),
                 "tolvane: cannot reach the X display ':4093' that DISPLAY names"),
                ("a Wayland compositor nobody answers", game,
                 dict(base, WAYLAND_DISPLAY="wayland-tolvane-none", XDG_RUNTIME_DIR=runtime),
                 "tolvane: cannot reach the Wayland compositor 'wayland-tolvane-none' that "
                 "WAYLAND_DISPLAY names"),
                ("SDL_VIDEODRIVER naming a driver SDL lacks", game,
                 dict(base, DISPLAY=display, SDL_VIDEODRIVER="nosuchdriver"),
                 "tolvane: SDL_VIDEODRIVER names 'nosuchdriver', a video driver this SDL does not have"),
                ("SDL_VIDEODRIVER naming a driver that cannot start", game,
                 dict(base, DISPLAY=display, SDL_VIDEODRIVER="wayland", XDG_RUNTIME_DIR=runtime),
                 "tolvane: SDL_VIDEODRIVER names 'wayland', a video driver that cannot start here"),
                ("SDL_VIDEODRIVER naming a driver without windows", game,
                 dict(base, DISPLAY=display, SDL_VIDEODRIVER="dummy"),
                 "tolvane: SDL_VIDEODRIVER names 'dummy', a video driver that shows no window"),
                ("no tile sheet", stray, nowhere,
                 f"tolvane: cannot find the tile sheet tile.pdn; looked in {empty}, {empty}/share/tolvane, "
                 f"{empty}/.local/share/tolvane, {empty}/dirs/tolvane"),
                ("no font at all", game, no_fonts,
                 "tolvane: cannot open the HUD font: fontconfig finds neither '돋음' nor any scalable "
                 "sans-serif face (Debian: fonts-dejavu-core)"),
            ]
            for name, binary, env, prefix in cases:
                status, err, out = start_game(binary, empty, env)
                lines = err.splitlines()
                problems = []
                if status != 1:
                    problems.append(f"exit status {status}")
                ours = [line for line in lines if line.startswith("tolvane")]
                if len(ours) != 1 or not lines or lines[-1] != ours[0] or not ours[0].startswith(prefix):
                    problems.append(f"stderr {err!r}, not one last line of ours starting {prefix!r}")
                if out:
                    problems.append(f"stdout {out!r}")
                if windows_named_tolvane(dict(base, DISPLAY=display)):
                    problems.append("a window was left on the display")
                verdict = "; ".join(problems) if problems else "ok"
                print(f"{name}: {verdict}", flush=True)
                ran += 1
                if problems:
                    failures.append(name)
    except (Failure, OSError, subprocess.TimeoutExpired) as error:
        print(f"FAIL: {error}", file=sys.stderr)
        return 1
    finally:
        server.terminate()
        server.wait(timeout=10)
    if failures:
        print(f"FAIL: {', '.join(failures)}", file=sys.stderr)
        return 1
    print(f"window start-up: {ran} passed, 0 failed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
