#!/usr/bin/env python3
"""Runs the real game natively under a Wayland compositor that draws no title
bars (weston, nested in its own Xvfb) and checks the window's own.

There SDL draws the title bar through libdecor and its drawing plugin. The
screenshot (ImageMagick's import of the Xvfb screen) must show a dark title
bar with the title's light text right above the game's menu bar, and a
click on its close box must end the game within two seconds with status 0.
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from game_window import log, run  # noqa: E402
from xserver import Failure, play_session, start_xvfb  # noqa: E402

SCREEN_W, SCREEN_H = 1280, 800
FACE = (212, 208, 200)  # the menu bar's grey


def near(rgb, colour, tolerance=10):
    return all(abs(a - b) <= tolerance for a, b in zip(rgb, colour))


def find_menu_bar(shot):
    """The top-left corner of the game's menu bar: the first row with 600
    pixels of the bar's grey in a row."""
    pixels = shot.load()
    for y in range(shot.height):
        run_start, run_length = 0, 0
        for x in range(0, shot.width):
            if near(pixels[x, y], FACE):
                if run_length == 0:
                    run_start = x
                run_length += 1
                if run_length >= 600:
                    return run_start, y
            else:
                run_length = 0
    return None


def title_bar(shot, left, bar_top):
    """The rows right above the menu bar that are dark at the window's left
    edge, and how many light (text) pixels they hold."""
    pixels = shot.load()
    top = bar_top
    while top > 0 and max(pixels[left + 4, top - 1]) < 80:
        top -= 1
    light = sum(1 for y in range(top, bar_top) for x in range(left, left + 640) if min(pixels[x, y]) > 200)
    return top, light


class DecorationSession:
    def __init__(self, args):
        self.args = args
        self.work = tempfile.mkdtemp(prefix=f"tolvane-decorations-{os.getpid()}-")
        self.server = self.weston = self.game = None

    def close(self):
        for proc in (self.game, self.weston, self.server):
            if proc is not None and proc.poll() is None:
                proc.terminate()
                try:
                    proc.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    proc.kill()
                    proc.wait()
        shutil.rmtree(self.work, ignore_errors=True)

    def shot(self, name):
        path = os.path.join(self.args.out, name)
        run(self.env, "import", "-window", "root", "png24:" + path)
        return Image.open(path).convert("RGB"), path

    def play(self):
        os.makedirs(self.args.out, exist_ok=True)
        for name in os.listdir(self.args.resources):
            if name.startswith("tile") or name.startswith("icon"):
                shutil.copy(os.path.join(self.args.resources, name), self.work)
        runtime = os.path.join(self.work, "run")
        os.mkdir(runtime, 0o700)
        self.server, display = start_xvfb(SCREEN_W, SCREEN_H)
        self.env = dict(os.environ, DISPLAY=display, XDG_RUNTIME_DIR=runtime)
        for name in ("WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "SDL_RENDER_DRIVER", "TOLVANE_TICK_LOG"):
            self.env.pop(name, None)
        socket = "wayland-tolvane"
        # The pointer starts outside weston's window, which takes pointer
        # moves only once the pointer has come in.
        run(self.env, "xdotool", "mousemove", str(SCREEN_W - 10), str(SCREEN_H - 10))
        self.weston = subprocess.Popen(
            ["weston", "--backend=x11-backend.so", f"--width={SCREEN_W - 80}", f"--height={SCREEN_H - 40}",
             f"--socket={socket}", "--idle-time=0"], env=self.env, stdin=subprocess.DEVNULL,
            stdout=open(os.path.join(self.args.out, "weston.log"), "w"), stderr=subprocess.STDOUT)
        deadline = time.monotonic() + 20
        while not os.path.exists(os.path.join(runtime, socket)):
            if self.weston.poll() is not None or time.monotonic() > deadline:
                raise Failure("weston made no Wayland socket (see weston.log)")
            time.sleep(0.1)
        # Its shell's panel and background come up beside the socket.
        time.sleep(1.0)
        game_env = dict(self.env, WAYLAND_DISPLAY=socket, SDL_VIDEODRIVER="wayland",
                        XDG_CONFIG_HOME=os.path.join(self.work, "config"),
                        XDG_DATA_HOME=os.path.join(self.work, "data"))
        self.game = subprocess.Popen([self.args.game], cwd=self.work, env=game_env, stdin=subprocess.DEVNULL,
                                     stdout=subprocess.DEVNULL,
                                     stderr=open(os.path.join(self.args.out, "stderr.txt"), "w"))
        deadline = time.monotonic() + 30
        while True:
            if self.game.poll() is not None:
                raise Failure(f"the game ended at start-up with status {self.game.returncode}")
            shot, path = self.shot("window.png")
            corner = find_menu_bar(shot)
            if corner is not None:
                break
            if time.monotonic() > deadline:
                raise Failure(f"no game window on the screen ({path})")
            time.sleep(0.5)
        # Let the decoration be drawn before judging it.
        time.sleep(0.5)
        shot, path = self.shot("window.png")
        left, bar_top = find_menu_bar(shot)
        top, light = title_bar(shot, left, bar_top)
        log(f"menu bar at ({left}, {bar_top}); a title bar {bar_top - top} rows tall above it with {light} "
            f"light pixels -> {path}")
        if bar_top - top < 16 or light < 50:
            raise Failure(f"no title bar with a title above the game's menu bar ({path})")
        # The close box is the title bar's last button, at its right end.
        x, y = left + 640 - 17, (top + bar_top) // 2
        # The pointer goes over the game, then onto the close box; a click
        # that a busy machine's weston missed is tried again.
        status = None
        for attempt in range(3):
            for point in ((x - 200, y + 200), (x, y)):
                run(self.env, "xdotool", "mousemove", "--sync", str(point[0]), str(point[1]))
                time.sleep(0.5)
            started = time.monotonic()
            run(self.env, "xdotool", "click", "1")
            try:
                status = self.game.wait(timeout=2.0)
                break
            except subprocess.TimeoutExpired:
                _, missed = self.shot(f"close-box-missed-{attempt + 1}.png")
                log(f"the game still runs two seconds after a click at ({x}, {y}) -> {missed}")
        if status is None:
            raise Failure(f"the game did not end on a click on its close box at ({x}, {y})")
        log(f"ended {time.monotonic() - started:.3f} s after a click on the close box at ({x}, {y}) "
            f"with status {status}")
        if status != 0:
            raise Failure(f"exit status {status} after the close box")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    for name in ("game", "resources", "out"):
        parser.add_argument(f"--{name}", required=True)
    args = parser.parse_args()
    for name in ("game", "resources", "out"):
        setattr(args, name, os.path.abspath(getattr(args, name)))
    return play_session(DecorationSession(args), "wayland decorations end-to-end: passed")


if __name__ == "__main__":
    sys.exit(main())
