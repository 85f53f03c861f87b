#!/usr/bin/env python3
"""Plays a whole move from the keyboard in the real game and checks it.

Starts Xvfb on a free display and tolvane in a temporary folder holding the
tile sheet; parks the pointer below the board and compares the window's
board with tolvane-sim's first frame; then with xdotool presses Down five
times, Right four times, Space, Right and Space, and waits until the board
matches the frame tolvane-sim renders after clicks on cells 40 and 41 and
the cascade that follows, the highlight on cell 41 where the second click
left the cursor. The keypad's arrows (Num Lock off) then walk the highlight
up, left, left, down and right to cell 40, and Escape ends the game with
status 0. Screenshots go to the --out folder.

Python standard library only, besides Xvfb, xdotool and ImageMagick's import.
"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from game_window import REST_X, REST_Y, Session, main, run, simulate  # noqa: E402


def centre(cell):
    """Client pixel of a cell's centre."""
    return 32 + 64 * (cell % 9) + 32, 48 + 64 * (cell // 9) + 32


class KeySession(Session):
    def play(self):
        args = self.args
        self.prepare()
        start = [f"move {REST_X} {REST_Y}", "tick"]
        start_frame = simulate(args.sim, self.work, "start", start)
        moved = start + ["click 40", "tick", "click 41", "settle", "tick"]
        moved_frame = simulate(args.sim, self.work, "moved", moved)
        picked_frame = simulate(args.sim, self.work, "picked", start + ["click 40", "tick"])
        walked_frame = simulate(args.sim, self.work, "walked",
                                moved + ["move %d %d" % centre(40), "tick"])

        self.start_game()
        self.move(REST_X, REST_Y)
        self.wait_for(start_frame, "start", 20)

        # A pick locks input until the next tick, as a click does: the
        # second Space waits for the frame that shows the pick.
        self.keys(*["Down"] * 5, *["Right"] * 4, "space")
        self.wait_for(picked_frame, "picked", 10)
        self.keys("Right", "space")
        time.sleep(1.0)
        self.shot("keyed-move-under-way")
        self.wait_for(moved_frame, "after-keyed-move", 90)

        self.keys("KP_Up", "KP_Left", "KP_Left", "KP_Down", "KP_Right")
        self.wait_for(walked_frame, "keypad-walk", 10)

        started = time.monotonic()
        self.key("Escape")
        self.expect_clean_end("Escape", started)

    def keys(self, *names):
        run(self.env, "xdotool", "key", "--delay", "40", *names)


if __name__ == "__main__":
    sys.exit(main(KeySession, "keyboard end-to-end: passed"))
