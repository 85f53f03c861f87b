#!/usr/bin/env python3
"""The Options menu, the Instant speed and the hint in the real game.

Starts Xvfb at 1920x1080 with openbox and tolvane in a temporary folder
with its own settings and data folders. At 640x480: Alt+O opens the Options
menu with the bullet on Normal; I chooses Instant; clicks on cells 10 and
11 then show tolvane-sim's resting board for that move within a second.
Escape ends the game, whose settings file says "speed instant"; started
again, the Options menu has the bullet on Instant. H frames the two cells
tolvane-sim's hint names, and three seconds later the window, board and
HUD alike, is as it was before H. Then the same menu and hint at 2x, in a
window of 1280x960 kept in the settings. Screenshots go to the --out folder.

Python standard library only, besides Xvfb, openbox, xdotool, xwininfo and
ImageMagick's import.
"""

import json
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from game_window import REST_X, REST_Y, Failure, log, main, run  # noqa: E402
from window_size import (CLIENT_H, CLIENT_W, MENU_BAR, SCREEN_H, SCREEN_W, SizeSession, crop,  # noqa: E402
                         near, simulate_at)
from xserver import start_openbox, start_xvfb  # noqa: E402

# The look of the shell: the lit item's blue, the text's black, the
# menus' grey face and the hint's yellow frame.
SELECTION = (10, 36, 106)
WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
FACE = (212, 208, 200)
HINT = (255, 214, 0)
# Picture pixels in the Options menu: each item is 18 rows high from row
# 23, its mark five pixels in from the menu's left edge at 41.
OPTIONS_ITEM_X = 150
MARK_X = 48


def item_y(item):
    return 23 + 18 * item + 9


def sim_hint(sim, folder, lines):
    script = os.path.join(folder, "hint.txt")
    with open(script, "w") as f:
        f.write("\n".join(lines + ["hint"]) + "\n")
    result = subprocess.run([sim, script], cwd=folder, timeout=120, capture_output=True, text=True)
    if result.returncode != 0:
        raise Failure(f"tolvane-sim hint failed ({result.returncode}): {result.stderr.strip()}")
    cells = json.loads(result.stdout.splitlines()[-1])["hint"]
    if not cells or len(cells) != 2:
        raise Failure(f"tolvane-sim gave no hint: {result.stdout.strip()}")
    return cells


def cell_frame_points(cell):
    """Picture pixels on the hint's yellow frame in a cell: left and top sides."""
    left, top = 32 + 64 * (cell % 9), MENU_BAR + 48 + 64 * (cell // 9)
    return [(left + 1, top + 32), (left + 32, top + 2), (left + 62, top + 40)]


class OptionsSession(SizeSession):
    scale = 1

    def at(self, shot, x, y):
        """The colour at picture pixel (x, y) of the window at its scale."""
        width, _, rgb = shot
        sx, sy = self.origin[0] + self.scale * x, self.origin[1] + self.scale * y
        i = (sy * width + sx) * 3
        return tuple(rgb[i:i + 3])

    def window_region(self, shot):
        s = self.scale
        return crop(shot, self.origin[0], self.origin[1] + s * MENU_BAR, s * CLIENT_W, s * CLIENT_H)

    def play(self):
        args = self.args
        self.prepare()
        for name in os.listdir(args.resources):
            if name.startswith("tile@"):
                shutil.copy(os.path.join(args.resources, name), self.work)
        rest = [f"move {REST_X} {REST_Y}", "tick"]
        move = rest + ["click 10", "tick", "click 11", f"move {REST_X} {REST_Y}", "settle", "tick"]
        start_frame = simulate_at(args.sim, self.work, "start1x", 1, rest)
        self.moved = {1: simulate_at(args.sim, self.work, "moved1x", 1, move),
                      2: simulate_at(args.sim, self.work, "moved2x", 2, move)}
        self.hint = sim_hint(args.sim, self.work, move)
        log(f"tolvane-sim's hint after the move: cells {self.hint}")

        self.server, display = start_xvfb(SCREEN_W, SCREEN_H)
        self.config = os.path.join(self.work, "config")
        self.env = dict(os.environ, DISPLAY=display, XDG_CONFIG_HOME=self.config,
                        XDG_DATA_HOME=os.path.join(self.work, "data"))
        for name in ("SDL_VIDEODRIVER", "SDL_RENDER_DRIVER", "TOLVANE_TICK_LOG", "WAYLAND_DISPLAY",
                     "SDL_AUDIODRIVER"):
            self.env.pop(name, None)
        # No sound card here: the game plays silently.
        self.env["SDL_AUDIODRIVER"] = "dummy"
        self.wm = start_openbox(self.env)
        try:
            self.play_under_wm(start_frame)
        finally:
            if self.game is not None and self.game.poll() is None:
                self.game.kill()
                self.game.wait(timeout=10)
            self.wm.terminate()
            self.wm.wait(timeout=10)

    def settings(self):
        with open(os.path.join(self.config, "tolvane", "settings")) as f:
            return f.read()

    def options_menu(self, name, bullet_item):
        """Alt+O: the Options menu open, its first item lit, the bullet on
        bullet_item (drawn white on the lit first item, black below it)."""
        self.key("alt+o")

        def looks_right(shot):
            lit = near(self.at(shot, OPTIONS_ITEM_X, item_y(0)), SELECTION)
            marks = [self.at(shot, MARK_X, item_y(item)) for item in range(3)]
            want = [(WHITE if item == 0 else BLACK) if item == bullet_item else
                    (SELECTION if item == 0 else FACE) for item in range(3)]
            return lit and all(near(got, colour, 40) for got, colour in zip(marks, want))
        self.shot_until(name, looks_right, f"no Options menu with the bullet on item {bullet_item}")

    def hint_shown(self, name):
        """H frames the two cells of tolvane-sim's hint, and 3 s later the
        window is as it was before."""
        before = self.window_region(self.shot(f"{name}-before", keep=False)[1])
        asked = time.monotonic()
        self.key("h")
        self.shot_until(name, lambda shot: all(near(self.at(shot, x, y), HINT, 40)
                                               for cell in self.hint for x, y in cell_frame_points(cell)),
                        f"no yellow frames on cells {self.hint}")
        left = 3.4 - (time.monotonic() - asked)
        if left > 0:
            time.sleep(left)
        path, shot = self.shot(f"{name}-faded")
        if self.window_region(shot) != before:
            raise Failure(f"three seconds after H the window is not as before it ({path})")
        log(f"{name}: gone after three seconds, the window as before -> {path}")

    def play_under_wm(self, start_frame):
        run(self.env, "xdotool", "mousemove", str(SCREEN_W - 10), str(SCREEN_H - 10))
        self.launch("first")
        self.wait_geometry(640, 480, "first start")
        self.move(REST_X, REST_Y)
        self.wait_for(start_frame, "start", 20)

        self.options_menu("options-menu", 0)
        self.key("i")
        time.sleep(0.3)
        self.click_cell(10)
        time.sleep(0.3)
        self.click_cell(11)
        clicked = time.monotonic()
        self.move(REST_X, REST_Y)
        while True:
            share, _ = self.matches(self.moved[1], "instant-move", keep=False)
            took = time.monotonic() - clicked
            if share <= self.share_tolerance or took > 1.0:
                break
        share, path = self.matches(self.moved[1], "instant-move")
        log(f"instant: {share:.3%} of the board differs from tolvane-sim's resting board "
            f"{took:.2f} s after the click -> {path}")
        if took > 1.0 or share > self.share_tolerance:
            raise Failure("at Instant the move's resting board did not show within a second")
        self.end("the first game")
        if "\nspeed instant\n" not in self.settings():
            raise Failure(f"the settings do not keep the speed: {self.settings()!r}")

        self.launch("second")
        self.wait_geometry(640, 480, "second start")
        self.move(REST_X, REST_Y)
        self.wait_for(self.moved[1], "kept-game", 20)
        self.options_menu("options-menu-kept", 2)
        self.key("Escape")
        self.key("Escape")
        self.wait_for(self.moved[1], "menu-closed", 10)
        self.hint_shown("hint")
        self.end("the second game")

        # At 2x, from a window size kept in the settings.
        kept = self.settings().replace("width 640\n", "width 1280\n").replace("height 480\n", "height 960\n")
        with open(os.path.join(self.config, "tolvane", "settings"), "w") as f:
            f.write(kept)
        self.scale = 2
        self.launch("third")
        self.wait_geometry(1280, 960, "2x start")
        self.move(REST_X, REST_Y)
        self.wait_for(self.moved[2], "2x-kept-game", 20)
        self.options_menu("options-menu-2x", 2)
        self.key("Escape")
        self.key("Escape")
        self.wait_for(self.moved[2], "2x-menu-closed", 10)
        self.hint_shown("hint-2x")
        self.end("the 2x game")


if __name__ == "__main__":
    sys.exit(main(OptionsSession, "options end-to-end: passed"))
