#!/usr/bin/env python3
"""Resizes, scales and fullscreens the real game under a window manager.

Starts Xvfb at 1920x1080 with openbox and tolvane in a temporary folder
holding the tile sheets, with a settings folder of its own. Resizes the
window to 1280x960 and compares its board with tolvane-sim's frame at
--scale 2; clicks cells 10 and 11 at 2x and waits until the board matches
the sim's frame after the same clicks and the cascade; F11 must fill the
screen with the picture centred at 2.25x between black margins, and F11
again bring back 1280x960 and the same board; in fullscreen the Help
menu opens with Alt+H. Escape ends the game with
status 0, the next start opens at 1280x960, and a start with a damaged
settings file writes one warning line and opens at the first size. The
first window's frame (openbox's caption) has its outer corner at (0, 0).
Window geometry comes from xwininfo; screenshots go to the --out folder.

Python standard library only, besides Xvfb, openbox, xdotool, xwininfo and
ImageMagick's import.
"""

import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from game_window import (REST_X, REST_Y, SHARE_TOLERANCE, Failure, Session, difference,  # noqa: E402
                         log, main, read_png, run, write_png)
from xserver import frame_geometry, start_openbox, start_xvfb  # noqa: E402

SCREEN_W, SCREEN_H = 1920, 1080
MENU_BAR, CLIENT_W, CLIENT_H, HUD_ROWS = 20, 640, 460, 16
# The face colour of the menu bar, and the black of the margins.
FACE = (212, 208, 200)


def near(rgb, colour, tolerance=24):
    return all(abs(a - b) <= tolerance for a, b in zip(rgb, colour))


def simulate_at(sim, folder, name, scale, lines):
    script = os.path.join(folder, name + ".txt")
    frame = os.path.join(folder, name + ".png")
    with open(script, "w") as f:
        f.write("\n".join(lines + [f"frame {frame}"]) + "\n")
    result = subprocess.run([sim, "--scale", str(scale), script], cwd=folder, timeout=120,
                            capture_output=True, text=True)
    if result.returncode != 0:
        raise Failure(f"tolvane-sim {name} failed ({result.returncode}): {result.stderr.strip()}")
    return read_png(frame)


def crop(shot, left, top, width, height):
    shot_w, shot_h, rgb = shot
    if left < 0 or top < 0 or left + width > shot_w or top + height > shot_h:
        raise Failure("the region lies off the screen")
    rows = (rgb[((top + y) * shot_w + left) * 3:((top + y) * shot_w + left + width) * 3]
            for y in range(height))
    return width, height, b"".join(rows)


class SizeSession(Session):
    scale = 2

    def geometry(self):
        """The window's inside as the X server has it: x, y, width, height."""
        out = run(self.env, "xwininfo", "-id", self.window)
        values = {}
        for line in out.splitlines():
            if ":" in line:
                key, _, value = line.strip().partition(":")
                values[key.strip()] = value.strip()
        return (int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"]),
                int(values["Width"]), int(values["Height"]))

    def wait_geometry(self, width, height, what, seconds=10):
        deadline = time.monotonic() + seconds
        while True:
            geometry = self.geometry()
            if geometry[2:] == (width, height) or time.monotonic() > deadline:
                break
            time.sleep(0.1)
        log(f"{what}: window at {geometry[:2]}, {geometry[2]}x{geometry[3]}")
        if geometry[2:] != (width, height):
            raise Failure(f"{what}: the window is {geometry[2]}x{geometry[3]}, not {width}x{height}")
        self.origin = geometry[:2]
        return geometry

    # Window pixels at the whole scale self.scale.
    def client_to_screen(self, x, y):
        return self.origin[0] + self.scale * x, self.origin[1] + self.scale * (MENU_BAR + y)

    def matches(self, frame, name, keep=True):
        path, shot = self.shot(name, keep)
        s = self.scale
        left, top = self.client_to_screen(0, HUD_ROWS)
        board = crop(shot, left, top, s * CLIENT_W, s * (CLIENT_H - HUD_ROWS))
        frame_w, frame_h, rgb = frame
        if (frame_w, frame_h) != (s * CLIENT_W, s * CLIENT_H):
            raise Failure(f"tolvane-sim frame is {frame_w}x{frame_h}")
        expected = (frame_w, frame_h - s * HUD_ROWS, rgb[s * HUD_ROWS * frame_w * 3:])
        share, diff = difference(board, expected, 1 if keep else 7)
        if keep:
            write_png(path.replace(".png", "-diff.png"), *diff)
        return share, path

    def launch(self, log_name):
        self.game = subprocess.Popen([self.args.game], cwd=self.work, env=self.env,
                                     stdin=subprocess.DEVNULL,
                                     stdout=open(os.path.join(self.out, log_name + "-stdout.txt"), "w"),
                                     stderr=open(os.path.join(self.out, log_name + "-stderr.txt"), "w"))
        found = run(self.env, "xdotool", "search", "--sync", "--name", "^Tolvane~", timeout=30)
        self.window = found.split()[0]

    def end(self, what):
        started = time.monotonic()
        self.key("Escape")
        self.expect_clean_end(f"Escape ({what})", started)

    def play(self):
        args = self.args
        self.prepare()
        for name in os.listdir(args.resources):
            if name.startswith("tile@"):
                shutil.copy(os.path.join(args.resources, name), self.work)
        rest = [f"move {REST_X} {REST_Y}", "tick"]
        start_frame = simulate_at(args.sim, self.work, "start2x", 2, rest)
        self.picked_frame = simulate_at(args.sim, self.work, "picked2x", 2, rest + ["click 10", "tick"])
        moved_frame = simulate_at(args.sim, self.work, "moved2x", 2, rest + [
            "click 10", "tick", "click 11", f"move {REST_X} {REST_Y}", "settle", "tick"])

        self.server, display = start_xvfb(SCREEN_W, SCREEN_H)
        config = os.path.join(self.work, "config")
        self.env = dict(os.environ, DISPLAY=display, XDG_CONFIG_HOME=config,
                        XDG_DATA_HOME=os.path.join(self.work, "data"))
        for name in ("SDL_VIDEODRIVER", "SDL_RENDER_DRIVER", "TOLVANE_TICK_LOG", "WAYLAND_DISPLAY"):
            self.env.pop(name, None)
        self.wm = start_openbox(self.env)
        try:
            self.play_under_wm(start_frame, moved_frame, config)
        finally:
            if self.game is not None and self.game.poll() is None:
                self.game.kill()
                self.game.wait(timeout=10)
            self.wm.terminate()
            self.wm.wait(timeout=10)

    def play_under_wm(self, start_frame, moved_frame, config):
        run(self.env, "xdotool", "mousemove", str(SCREEN_W - 10), str(SCREEN_H - 10))
        self.launch("first")
        # A 1920x1080 screen is too small for a first start at 2x.
        self.wait_geometry(640, 480, "first start")
        # The window opens with its frame's outer corner, caption and all,
        # at the screen's top left.
        frame = frame_geometry(self.env, self.window)
        log(f"first start: frame {frame[2]}x{frame[3]} at {frame[:2]}")
        if frame[:2] != (0, 0):
            raise Failure(f"the window's frame opens at {frame[:2]}, not at the screen's top left")
        run(self.env, "xdotool", "windowsize", self.window, "1280", "960")
        self.wait_geometry(1280, 960, "resized")
        self.move(REST_X, REST_Y)
        self.wait_for(start_frame, "2x-start", 20)

        self.click_cell(10)
        # The pick locks input until the next tick, the one that draws it.
        self.wait_for(self.picked_frame, "2x-picked", 10)
        self.click_cell(11)
        self.move(REST_X, REST_Y)
        self.wait_for(moved_frame, "2x-after-move", 150)

        self.key("F11")
        self.wait_geometry(SCREEN_W, SCREEN_H, "F11")
        self.check_fullscreen()
        self.check_menu_in_fullscreen()

        self.key("F11")
        self.wait_geometry(1280, 960, "F11 again")
        self.wait_for(moved_frame, "2x-restored", 20)
        self.end("the resized game")

        with open(os.path.join(config, "tolvane", "settings")) as f:
            kept = f.read()
        log("settings kept: " + " ".join(line for line in kept.splitlines() if not line.startswith("#")))
        for line in ("width 1280", "height 960", "fullscreen 0"):
            if line not in kept.splitlines():
                raise Failure(f"the settings file has no line '{line}': {kept!r}")

        self.launch("second")
        self.wait_geometry(1280, 960, "next start")
        self.shot("next-start")
        self.end("the next start")

        with open(os.path.join(config, "tolvane", "settings"), "w") as f:
            f.write("width banana\n")
        self.launch("damaged")
        self.wait_geometry(640, 480, "damaged settings")
        self.end("the start with damaged settings")
        with open(os.path.join(self.out, "damaged-stderr.txt")) as f:
            lines = f.read().splitlines()
        log(f"damaged settings: stderr {lines!r}")
        if len(lines) != 1 or "warning" not in lines[0] or "settings" not in lines[0]:
            raise Failure(f"a damaged settings file must give one warning line, not {lines!r}")

    def check_menu_in_fullscreen(self):
        """Alt+H opens the Help menu, its item lit at picture pixel (140, 31);
        Escape twice closes the bar again (the board compared later shows
        it gone)."""
        self.key("alt+h")
        x, y = 240 + 315, 70  # (140, 31) at 2.25x

        def lit(shot):
            width, _, rgb = shot
            i = (y * width + x) * 3
            return rgb[i + 2] > 80 and rgb[i] < 60

        self.shot_until("fullscreen-menu", lit, "fullscreen: Alt+H shows no lit Help menu item")
        self.key("Escape")
        self.key("Escape")

    def check_fullscreen(self):
        """The 640x480 picture at 2.25x is 1440x1080, 240 pixels of black on either side."""
        def looks_right(shot):
            width, _, rgb = shot

            def at(x, y):
                i = (y * width + x) * 3
                return tuple(rgb[i:i + 3])

            margins = all(at(x, y) == (0, 0, 0) for x in (0, 120, 239, 1680, 1800, 1919)
                          for y in (0, 540, 1079))
            # The menu bar is 45 rows tall and starts at column 240.
            bar = all(near(at(x, y), FACE) for x in (240, 960, 1679) for y in (1, 44))
            # The client area's background under the bar and at the bottom.
            blue = (0x59, 0x87, 0xB2)
            client = near(at(1600, 46), blue) and near(at(1679, 1079), blue)
            return margins and bar and client

        self.shot_until("fullscreen", looks_right,
                        "fullscreen: no picture centred at 2.25x between black margins")


if __name__ == "__main__":
    sys.exit(main(SizeSession, "window size end-to-end: passed"))
