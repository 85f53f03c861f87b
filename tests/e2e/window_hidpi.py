#!/usr/bin/env python3
"""Starts the real game on a HiDPI X11 desktop and checks the window it opens.

Xvfb at 1920x1080 with openbox, and "Xft.dpi: 192" loaded with xrdb, as
GNOME and KDE tell X11 programs of a desktop scale of 2. Each start has the
game's own settings folder:

- a first start opens at 1280x960, the picture at the desktop's scale;
  GDK_SCALE=1 overrides Xft.dpi and gives 640x480;
- WM_CLASS is org.tolvane.Tolvane (both parts), the desktop entry's name;
  _NET_WM_ICON offers the icon at 16, 32, 48, 64 and 128 px;
- Escape ends the game with status 0 and keeps 1280x960;
- a kept 2560x1920 (from a larger screen) reopens 4:3 with its frame
  inside the screen;
- a kept maximised window reopens maximised, and is kept as maximised with
  the size it comes back to, not as the maximised size.

Geometry comes from xwininfo and xprop.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from game_window import log, run  # noqa: E402
from xserver import Failure, play_session, start_openbox, start_xvfb  # noqa: E402

SCREEN_W, SCREEN_H = 1920, 1080
APP_ID = "org.tolvane.Tolvane"


class HiDpiSession:
    def __init__(self, args):
        self.args = args
        self.work = tempfile.mkdtemp(prefix=f"tolvane-hidpi-{os.getpid()}-")
        self.server = self.wm = self.game = None
        self.starts = 0

    def close(self):
        if self.game is not None and self.game.poll() is None:
            self.game.kill()
            self.game.wait(timeout=10)
        for proc in (self.wm, self.server):
            if proc is not None:
                proc.terminate()
                try:
                    proc.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    proc.kill()
                    proc.wait()
        shutil.rmtree(self.work, ignore_errors=True)

    def launch(self, config, **extra):
        self.starts += 1
        # The settings and the kept game of this start alone.
        env = dict(self.env, XDG_CONFIG_HOME=config, XDG_DATA_HOME=os.path.join(config, "data"), **extra)
        self.game = subprocess.Popen([self.args.game], cwd=self.work, env=env, stdin=subprocess.DEVNULL,
                                     stdout=subprocess.DEVNULL,
                                     stderr=open(os.path.join(self.work, f"stderr-{self.starts}.txt"), "w"))
        # A search can trip over the window of the start before as it goes.
        deadline = time.monotonic() + 30
        while True:
            result = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Tolvane~"], env=self.env,
                                    capture_output=True, text=True, timeout=10)
            if result.returncode == 0 and result.stdout.split():
                self.window = result.stdout.split()[0]
                return
            if self.game.poll() is not None or time.monotonic() > deadline:
                raise Failure(f"start {self.starts}: no window (the game's status {self.game.poll()})")
            time.sleep(0.1)

    def geometry(self):
        """The client area's absolute x, y, width, height."""
        values = {}
        for line in run(self.env, "xwininfo", "-id", self.window).splitlines():
            key, _, value = line.strip().partition(":")
            values[key.strip()] = value.strip()
        return (int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"]),
                int(values["Width"]), int(values["Height"]))

    def settled(self, what, seconds=5):
        """The geometry once it has stopped changing for half a second."""
        deadline = time.monotonic() + seconds
        last = self.geometry()
        while time.monotonic() < deadline:
            time.sleep(0.5)
            now = self.geometry()
            if now == last:
                break
            last = now
        log(f"{what}: window at {last[:2]}, {last[2]}x{last[3]}")
        return last

    def prop(self, name):
        return run(self.env, "xprop", "-id", self.window, name)

    def end(self, what):
        run(self.env, "xdotool", "windowfocus", "--sync", self.window)
        run(self.env, "xdotool", "key", "Escape")
        try:
            status = self.game.wait(timeout=2)
        except subprocess.TimeoutExpired:
            raise Failure(f"{what}: the game did not end on Escape")
        if status != 0:
            raise Failure(f"{what}: exit status {status}")

    @staticmethod
    def kept(config):
        with open(os.path.join(config, "tolvane", "settings")) as f:
            return dict(line.split() for line in f if line.strip() and not line.startswith("#"))

    @staticmethod
    def keep(config, text):
        os.makedirs(os.path.join(config, "tolvane"), exist_ok=True)
        with open(os.path.join(config, "tolvane", "settings"), "w") as f:
            f.write(text)

    def play(self):
        for name in os.listdir(self.args.resources):
            if name.startswith("tile") or name.startswith("icon"):
                shutil.copy(os.path.join(self.args.resources, name), self.work)
        self.server, display = start_xvfb(SCREEN_W, SCREEN_H)
        self.env = dict(os.environ, DISPLAY=display)
        for name in ("SDL_VIDEODRIVER", "SDL_VIDEO_X11_WMCLASS", "SDL_VIDEO_WAYLAND_WMCLASS", "GDK_SCALE",
                     "WAYLAND_DISPLAY", "TOLVANE_TICK_LOG"):
            self.env.pop(name, None)
        subprocess.run(["xrdb", "-merge"], input="Xft.dpi: 192\n", text=True, env=self.env, check=True, timeout=10)
        log("xrdb: " + run(self.env, "xrdb", "-query").strip().replace("\t", " "))
        self.wm = start_openbox(self.env)

        first = os.path.join(self.work, "first")
        self.launch(first)
        size = self.settled("first start at Xft.dpi 192")[2:]
        if size != (1280, 960):
            raise Failure(f"the first window is {size[0]}x{size[1]}, not 1280x960")
        wm_class = self.prop("WM_CLASS").strip()
        log(wm_class)
        if wm_class != f'WM_CLASS(STRING) = "{APP_ID}", "{APP_ID}"':
            raise Failure(f"WM_CLASS is not {APP_ID}: {wm_class}")
        icons = sorted({int(w) for w, h in re.findall(r"Icon \((\d+) x (\d+)\)", self.prop("_NET_WM_ICON"))
                        if w == h})
        log(f"_NET_WM_ICON sizes: {icons}")
        if icons != [16, 32, 48, 64, 128]:
            raise Failure(f"the window offers icons of {icons} px, not 16, 32, 48, 64 and 128")
        self.end("the first start")
        kept = self.kept(first)
        log(f"kept: {kept}")
        if (kept.get("width"), kept.get("height"), kept.get("maximised")) != ("1280", "960", "0"):
            raise Failure(f"the first start kept {kept}")

        self.launch(os.path.join(self.work, "gdk"), GDK_SCALE="1")
        size = self.settled("GDK_SCALE=1")[2:]
        self.end("the start with GDK_SCALE=1")
        if size != (640, 480):
            raise Failure(f"with GDK_SCALE=1 the first window is {size[0]}x{size[1]}, not 640x480")

        large = os.path.join(self.work, "large")
        self.keep(large, "width 2560\nheight 1920\nfullscreen 0\n")
        self.launch(large)
        x, y, width, height = self.settled("kept 2560x1920")
        extents = [int(v) for v in re.findall(r"\d+", self.prop("_NET_FRAME_EXTENTS").partition("=")[2])]
        left, right, top, bottom = extents if len(extents) == 4 else (0, 0, 0, 0)
        log(f"frame extents left {left}, right {right}, top {top}, bottom {bottom}")
        self.end("the start with a kept 2560x1920")
        if width * 3 != height * 4:
            raise Failure(f"a kept 4:3 size reopened as {width}x{height}")
        if x - left < 0 or y - top < 0 or x + width + right > SCREEN_W or y + height + bottom > SCREEN_H:
            raise Failure(f"a kept 2560x1920 reopened off the {SCREEN_W}x{SCREEN_H} screen: "
                          f"{width}x{height} at ({x}, {y}) in a frame of {extents}")

        maximised = os.path.join(self.work, "maximised")
        self.keep(maximised, "width 1280\nheight 960\nfullscreen 0\nmaximised 1\n")
        self.launch(maximised)
        size = self.settled("kept maximised")[2:]
        state = self.prop("_NET_WM_STATE")
        log(state.strip())
        self.end("the maximised start")
        if "_NET_WM_STATE_MAXIMIZED_VERT" not in state or "_NET_WM_STATE_MAXIMIZED_HORZ" not in state:
            raise Failure("a kept maximised window did not reopen maximised")
        kept = self.kept(maximised)
        log(f"kept after a maximised run ({size[0]}x{size[1]} on screen): {kept}")
        if (kept.get("width"), kept.get("height"), kept.get("maximised")) != ("1280", "960", "1"):
            raise Failure(f"a maximised window was kept as {kept}, not maximised with 1280x960 to come back to")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game", required=True)
    parser.add_argument("--resources", required=True)
    args = parser.parse_args()
    args.game = os.path.abspath(args.game)
    args.resources = os.path.abspath(args.resources)
    return play_session(HiDpiSession(args), "HiDPI X11 end-to-end: passed")


if __name__ == "__main__":
    sys.exit(main())
