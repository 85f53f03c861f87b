#!/usr/bin/env python3
"""Plays the real game in its own Xvfb server and checks what it shows.

Starts Xvfb on a free display, runs tolvane in a temporary folder holding the
tile sheet, and with xdotool: moves the pointer off the board and compares
the board region of the window with the frame tolvane-sim renders for the
same state; clicks cell 10 and then cell 11, waits until the move has played
out and compares again; opens the Help menu and the About box with Alt+H and
A, closes the box with Enter; presses Escape and checks that the game ends
with status 0 within a second; then starts it again and ends it the same way
by its close box. Screenshots go to the --out folder.

Python's standard library and PIL, besides Xvfb, xdotool and ImageMagick's import.
"""

import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from game_window import REST_X, REST_Y, Session, close_box, main, run, simulate  # noqa: E402


class WindowPlay(Session):
    def play(self):
        args = self.args
        self.prepare()
        start_frame = simulate(args.sim, self.work, "start", [f"move {REST_X} {REST_Y}", "tick"])
        picked_frame = simulate(args.sim, self.work, "picked", ["click 10", "tick"])
        moved_frame = simulate(args.sim, self.work, "moved", [
            "click 10", "tick", "click 11", f"move {REST_X} {REST_Y}", "settle", "tick"])

        self.start_game()
        self.move(REST_X, REST_Y)
        self.wait_for(start_frame, "start", 20)

        # A press on a cell dragged off the window and released there picks
        # nothing, although the release is reported at the window's edge.
        self.move(32 + 64 + 32, 48 + 64 + 32)
        run(self.env, "xdotool", "mousedown", "1")
        run(self.env, "xdotool", "mousemove", "--sync", "1000", "740")
        run(self.env, "xdotool", "mouseup", "1")
        self.move(REST_X, REST_Y)
        time.sleep(0.5)
        self.wait_for(start_frame, "released-outside", 5)

        self.click_cell(10)
        # The pick locks input until the next tick, the one that draws it.
        self.wait_for(picked_frame, "picked", 10)
        self.click_cell(11)
        self.move(REST_X, REST_Y)
        time.sleep(1.0)
        self.shot("move-under-way")
        self.wait_for(moved_frame, "after-move", 90)

        self.open_about_box()

        self.key("Return")
        self.wait_for(moved_frame, "about-closed", 10)

        started = time.monotonic()
        self.key("Escape")
        self.expect_clean_end("Escape", started)
        self.close_by_close_box()

    def close_by_close_box(self):
        """A second run of the game, ended by its close box."""
        self.game = subprocess.Popen([self.args.game], cwd=self.work, env=self.env,
                                     stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
        found = run(self.env, "xdotool", "search", "--sync", "--name", "^Tolvane~", timeout=30)
        window = found.split()[0]
        time.sleep(0.5)
        started = time.monotonic()
        close_box(self.env["DISPLAY"], window)
        self.expect_clean_end("its close box", started)


if __name__ == "__main__":
    sys.exit(main(WindowPlay, "window end-to-end: passed"))
