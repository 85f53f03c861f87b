#!/usr/bin/env python3
"""Plays the real game's sound through SDL's disk audio driver in Xvfb.

Four starts of the game, each in its own Xvfb: with SDL_AUDIODRIVER=disk
a click on cell 10 and one on cell 11 write samples that are not silence
into SDL_DISKAUDIOFILE, and the window is the sim's board after that move
(played out with Shift held); after M the same move writes silence only
and the settings keep "sound off"; with "sound off" kept in the settings
no device opens during the move, and M then opens it for the next click;
with SDL_AUDIODRIVER naming a driver that does not exist the game starts,
says so in one line, plays the same move to the same board and ends with
status 0 on Escape. Screenshots go to the --out folder.
"""

import array
import os
import shutil
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from game_window import REST_X, REST_Y, Session, main, run, simulate  # noqa: E402
from xserver import Failure, log  # noqa: E402


def samples_of(path):
    """The 16-bit samples the disk driver wrote so far."""
    with open(path, "rb") as f:
        data = f.read()
    samples = array.array("h")
    samples.frombytes(data[:len(data) // 2 * 2])
    return samples


class SoundSession(Session):
    def settings_path(self):
        return os.path.join(os.environ["XDG_CONFIG_HOME"], "tolvane", "settings")

    def start_with(self, name, driver, settings=None):
        """Starts the game with SDL_AUDIODRIVER=driver (and the disk file
        beside the session), its output files named after name, with no
        kept game and no settings but the given lines."""
        shutil.rmtree(os.path.join(self.work, "data"), ignore_errors=True)
        if os.path.exists(self.settings_path()):
            os.remove(self.settings_path())
        if settings is not None:
            os.makedirs(os.path.dirname(self.settings_path()), exist_ok=True)
            with open(self.settings_path(), "w") as f:
                f.write(settings)
        os.environ["SDL_AUDIODRIVER"] = driver
        os.environ["SDL_DISKAUDIOFILE"] = os.path.join(self.work, f"{name}.raw")
        self.start_game()
        # The start's streams are kept per start.
        for stream in ("stdout", "stderr"):
            os.replace(os.path.join(self.out, f"{stream}.txt"), os.path.join(self.out, f"{name}-{stream}.txt"))
        return os.environ["SDL_DISKAUDIOFILE"]

    def stop(self, name):
        started = time.monotonic()
        self.key("Escape")
        self.expect_clean_end(f"Escape ({name})", started)
        self.game = None
        self.server.terminate()
        self.server.wait(timeout=10)
        self.server = None

    def move_and_settle(self, name):
        """Cells 10 and 11 clicked, then the move fast-forwarded to rest."""
        self.click_cell(10)
        time.sleep(0.5)
        self.click_cell(11)
        self.move(REST_X, REST_Y)
        # The pick, the swap and the first vanish sound within 1.5 s.
        time.sleep(1.5)
        run(self.env, "xdotool", "keydown", "shift")
        try:
            self.wait_for(self.moved_frame, f"{name}-after-move", 90)
        finally:
            run(self.env, "xdotool", "keyup", "shift")

    def stderr_lines(self, name):
        with open(os.path.join(self.out, f"{name}-stderr.txt")) as f:
            # SDL's disk driver announces itself on every start.
            return [line for line in f.read().splitlines() if "disk i/o audio driver" not in line
                    and "Writing to file" not in line]

    def play(self):
        args = self.args
        self.prepare()
        start_frame = simulate(args.sim, self.work, "start", [f"move {REST_X} {REST_Y}", "tick"])
        self.moved_frame = simulate(args.sim, self.work, "moved", [
            "click 10", "tick", "click 11", f"move {REST_X} {REST_Y}", "settle", "tick"])

        raw = self.start_with("sound-on", "disk")
        self.move(REST_X, REST_Y)
        self.wait_for(start_frame, "sound-on-start", 20)
        # The device opens with the first effect, not at the start, where
        # opening it would hold back the first frame.
        if os.path.exists(raw):
            raise Failure("sound on: the game opened the audio device before anything played")
        self.move_and_settle("sound-on")
        self.stop("sound on")
        samples = samples_of(raw)
        loud = sum(1 for s in samples if s)
        peak = max(abs(s) for s in samples)
        log(f"sound on: {len(samples)} samples written, {loud} not silent, peak {peak}")
        if loud < 22050 or peak < 2000:
            raise Failure(f"sound on: the move wrote {loud} samples that are not silent, peak {peak}")
        if self.stderr_lines("sound-on"):
            raise Failure(f"sound on: standard error {self.stderr_lines('sound-on')!r}")

        # Sound switched off with M in a game that sounds: the move is silent.
        raw = self.start_with("sound-off", "disk")
        self.move(REST_X, REST_Y)
        self.wait_for(start_frame, "sound-off-start", 20)
        self.key("m")
        self.move_and_settle("sound-off")
        self.stop("sound off")
        # Switched off before anything played, the device never opened.
        samples = samples_of(raw) if os.path.exists(raw) else []
        log(f"sound off with M: {len(samples)} samples written, {sum(1 for s in samples if s)} not silent")
        if any(samples):
            raise Failure("sound off (M): the move wrote samples that are not silent")
        with open(self.settings_path()) as f:
            if "sound off" not in f.read().splitlines():
                raise Failure("after M the settings file does not say sound off")

        # Kept off in the settings: the game opens no device; the move is
        # silent, and M then opens it and a click is heard.
        raw = self.start_with("kept-off", "disk", "sound off\n")
        self.move(REST_X, REST_Y)
        self.wait_for(start_frame, "kept-off-start", 20)
        self.move_and_settle("kept-off")
        if os.path.exists(raw):
            raise Failure("with sound off in the settings the game opened the audio device")
        self.key("m")
        time.sleep(0.5)
        self.click_cell(20)
        self.move(REST_X, REST_Y)
        time.sleep(1.0)
        self.stop("sound kept off, then M")
        samples = samples_of(raw) if os.path.exists(raw) else []
        loud = sum(1 for s in samples if s)
        log(f"sound kept off, then M and a click: {len(samples)} samples written, {loud} not silent")
        if loud < 100:
            raise Failure("after M in a game started silent, a click was not heard")

        self.start_with("no-driver", "no-such-driver")
        self.move(REST_X, REST_Y)
        self.wait_for(start_frame, "no-driver-start", 20)
        self.move_and_settle("no-driver")
        self.key("m")
        self.key("m")
        self.stop("no such driver")
        lines = self.stderr_lines("no-driver")
        log(f"no such driver: standard error {lines!r}")
        if len(lines) != 1 or "warning: no sound" not in lines[0] or "no-such-driver" not in lines[0]:
            raise Failure(f"no such driver: one line naming it expected on standard error, not {lines!r}")


if __name__ == "__main__":
    sys.exit(main(SoundSession, "window sound end-to-end: passed"))
