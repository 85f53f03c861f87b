#!/usr/bin/env python3
"""Plays numbered games, the kept game and the boxes of Help in the real game.

Starts Xvfb on a free display and tolvane with a data folder of its own (a
fresh install): the window's board must be game 1's, as tolvane-sim draws
it, under the game's plain title. F2 must deal tolvane-sim's game 2 and
put the number in the title; two moves clicked on it, the first with the
right button held and the second with Shift, must end on tolvane-sim's
board, the first well before its cascades would at normal speed; Ctrl+Q
must end the game with status 0 and leave the kept game that tolvane-sim
saves after the same moves. Started again, the game must show that board and score. F1 opens
How to Play and Escape closes it without quitting; Help, Scores from the
keyboard lists game 2 with its score. Screenshots go to the --out folder.

Python standard library only, besides Xvfb, xdotool and ImageMagick's import.
"""

import json
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from game_window import (HUD_ROWS, MENU_BAR, REST_X, REST_Y, Failure, Session, main,  # noqa: E402
                         difference, run, simulate)

TITLE = "Tolvane~ 평화의 세계"
# The HUD line's score, left of its frame rate, which differs from the sim's.
SCORE_COLUMNS = 120


class KeepSession(Session):
    def play(self):
        args = self.args
        self.prepare()
        self.data = os.path.join(self.work, "data")
        rest = [f"move {REST_X} {REST_Y}", "tick"]
        game1 = simulate(args.sim, self.work, "game1", rest)
        game2 = simulate(args.sim, self.work, "game2", ["new 2"] + rest)
        sim_saved = os.path.join(self.work, "sim-game")
        first = ["new 2"] + rest + ["click 10", "tick", "click 11", f"move {REST_X} {REST_Y}", "settle", "tick"]
        moved_once = simulate(args.sim, self.work, "moved-once", first)
        moves = first + ["click 30", "tick", "click 31", f"move {REST_X} {REST_Y}", "settle", "tick"]
        moved = simulate(args.sim, self.work, "moved", moves + [f"save {sim_saved}"])
        dump = self.sim_dump(moves)
        first_dump = self.sim_dump(first)
        # The game's best is the higher of its two moves' ends.
        best = max(first_dump["score"], dump["score"])
        # The first move's cascades take this long at normal speed.
        first_seconds = (first_dump["tick"] - self.sim_dump(["new 2"] + rest)["tick"]) * 0.017
        log_line(f"after the two moves: score {dump['score']}, game {dump['game']}, best {best}")

        self.start_game()
        self.move(REST_X, REST_Y)
        self.wait_for(game1, "fresh-home-game-1", 20)
        self.expect_title(TITLE)

        self.key("F2")
        self.wait_for(game2, "f2-game-2", 10)
        self.expect_title(TITLE + " \u2014 game 2")

        # The first move with the right button held: its cascades run four
        # ticks a frame and end on the sim's board, well before they would
        # at normal speed.
        self.move(REST_X, REST_Y)
        run(self.env, "xdotool", "mousedown", "3")
        started = time.monotonic()
        try:
            self.click_cell(10)
            time.sleep(0.3)
            self.click_cell(11)
            self.move(REST_X, REST_Y)
            # The game keeps the game as soon as the move has come to rest.
            took = self.wait_kept_score(first_dump["score"], started, 90)
            self.wait_for(moved_once, "after-first-move", 30)
        finally:
            run(self.env, "xdotool", "mouseup", "3")
        log_line(f"the first move, right button held, came to rest within {took:.1f} s; "
                 f"{first_seconds:.1f} s at normal speed")
        if took > 0.75 * first_seconds:
            raise Failure(f"holding the right button did not hurry the cascades ({took:.1f} s)")
        # The second move with Shift held: four ticks a frame, the same end.
        run(self.env, "xdotool", "keydown", "shift")
        started = time.monotonic()
        self.click_cell(30)
        time.sleep(0.3)
        self.click_cell(31)
        self.move(REST_X, REST_Y)
        try:
            self.wait_for(moved, "after-fast-move", 90)
        finally:
            run(self.env, "xdotool", "keyup", "shift")
        log_line(f"the fast-forwarded move came to rest within {time.monotonic() - started:.1f} s")
        self.expect_score(moved, "score-before-quit")

        started = time.monotonic()
        self.key("ctrl+q")
        self.expect_clean_end("Ctrl+Q", started)
        kept = read(os.path.join(self.data, "tolvane", "game"))
        if kept != read(sim_saved):
            raise Failure("the kept game differs from the one tolvane-sim saves after the same moves:\n" + kept)
        scores = read(os.path.join(self.data, "tolvane", "scores"))
        log_line("scores kept: " + " | ".join(scores.splitlines()[2:]))
        if f"\n{best} 2 " not in scores:
            raise Failure(f"the scores do not list game 2 with {best}: {scores!r}")

        self.start_game()
        self.move(REST_X, REST_Y)
        self.wait_for(moved, "resumed", 20)
        self.expect_score(moved, "score-resumed")
        self.expect_title(TITLE + " \u2014 game 2")

        self.key("F1")
        self.shot_until("how-to-play", lambda shot: self.is_caption(self.pixel(shot, 200, 38)) and
                        self.is_face(self.pixel(shot, 300, 440)), "F1 shows no How to Play box")
        self.key("Escape")
        self.wait_for(moved, "how-to-play-closed", 10)
        if self.game.poll() is not None:
            raise Failure("Escape in How to Play ended the game")

        self.key("alt+h")
        time.sleep(0.3)
        self.key("s")
        self.shot_until("scores", lambda shot: self.is_caption(self.pixel(shot, 150, 58)) and
                        self.is_face(self.pixel(shot, 300, 370)), "Help, Scores shows no Scores box")
        self.key("Return")
        self.wait_for(moved, "scores-closed", 10)

        started = time.monotonic()
        self.key("Escape")
        self.expect_clean_end("Escape", started)

    def start_game(self):
        if self.server is None:
            super().start_game()
            return
        # The same X server and data folder, the game anew.
        run(self.env, "xdotool", "mousemove", "1000", "740")
        self.game = subprocess.Popen([self.args.game], cwd=self.work, env=self.env, stdin=subprocess.DEVNULL,
                                     stdout=open(os.path.join(self.out, "stdout-2.txt"), "w"),
                                     stderr=open(os.path.join(self.out, "stderr-2.txt"), "w"))
        found = run(self.env, "xdotool", "search", "--sync", "--name", "^Tolvane~", timeout=30)
        self.window = found.split()[0]
        subprocess.run(["xdotool", "windowfocus", self.window], env=self.env, timeout=10, capture_output=True)

    def sim_dump(self, lines):
        result = subprocess.run([self.args.sim], input="\n".join(lines + ["dump"]) + "\n", cwd=self.work,
                                capture_output=True, text=True, timeout=120)
        if result.returncode != 0:
            raise Failure(f"tolvane-sim failed: {result.stderr.strip()}")
        return json.loads(result.stdout.splitlines()[-1])

    def expect_title(self, title):
        deadline = time.monotonic() + 5
        while True:
            name = run(self.env, "xdotool", "getwindowname", self.window).rstrip("\n")
            if name == title:
                log_line(f"title: {name}")
                return
            if time.monotonic() > deadline:
                raise Failure(f"the window's title is {name!r}, not {title!r}")
            time.sleep(0.2)

    def wait_kept_score(self, score, started, seconds):
        """Seconds from started until the kept game holds score."""
        path = os.path.join(self.data, "tolvane", "game")
        while time.monotonic() - started < seconds:
            try:
                if f"\nscore {score}\n" in read(path):
                    return time.monotonic() - started
            except OSError:
                pass
            time.sleep(0.02)
        raise Failure(f"the kept game did not reach score {score} within {seconds} s")

    def expect_score(self, frame, name):
        """The HUD's score, left of the frame rate, as tolvane-sim draws it."""
        path, shot = self.shot(name)
        width, _, rgb = shot
        left, top = self.origin[0], self.origin[1] + MENU_BAR
        window = b"".join(rgb[((top + y) * width + left) * 3:((top + y) * width + left + SCORE_COLUMNS) * 3]
                          for y in range(HUD_ROWS))
        fw, _, frgb = frame
        sim = b"".join(frgb[y * fw * 3:(y * fw + SCORE_COLUMNS) * 3] for y in range(HUD_ROWS))
        share, _ = difference((SCORE_COLUMNS, HUD_ROWS, window), (SCORE_COLUMNS, HUD_ROWS, sim))
        log_line(f"{name}: {share:.3%} of the HUD's score differs from tolvane-sim -> {path}")
        if share > 0.01:
            raise Failure(f"{name}: the HUD's score differs from tolvane-sim ({path})")


def read(path):
    with open(path) as f:
        return f.read()


def log_line(message):
    print(message, flush=True)


if __name__ == "__main__":
    sys.exit(main(KeepSession, "kept game end-to-end: passed"))
