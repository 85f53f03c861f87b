#!/usr/bin/env python3
"""SIGTERM and SIGINT against the real game: while it still waits for a
display that accepts the connection and never answers, the signal's default
action ends it; once its window exists, the game ends within a second with
status 0, at rest, with a menu open and with the About box open.

Usage: window_signals.py --game TOLVANE_BINARY"""

import argparse
import os
import signal
import socket
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xserver import Failure, XServer  # noqa: E402


def silent_display():
    """A listening socket on the loopback address at 6000 + N for a free N:
    an X display that takes connections and never says a word."""
    for number in range(90, 200):
        listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        try:
            listener.bind(("127.0.0.1", 6000 + number))
        except OSError:
            listener.close()
            continue
        listener.listen(4)
        return listener, f"127.0.0.1:{number}"
    raise Failure("no free port from 6090 to 6199 for a silent display")


def ended_within(game, seconds):
    try:
        return game.wait(timeout=seconds)
    except subprocess.TimeoutExpired:
        game.kill()
        game.wait(timeout=10)
        return None


def hung_connect(args, sig):
    listener, display = silent_display()
    connections = []
    try:
        env = {k: v for k, v in os.environ.items() if k not in ("WAYLAND_DISPLAY", "SDL_VIDEODRIVER")}
        env["DISPLAY"] = display
        game = subprocess.Popen([args.game], env=env, stdin=subprocess.DEVNULL,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # The game is inside its connect once the server has its connection.
        listener.settimeout(20)
        try:
            connections.append(listener.accept()[0])
        except socket.timeout:
            game.kill()
            game.wait(timeout=10)
            return "the game never connected to the silent display"
        time.sleep(0.3)
        game.send_signal(sig)
        status = ended_within(game, 2)
        if status is None:
            return "still waiting for the display 2 s after the signal"
        if status != -sig:
            return f"ended with status {status}, not by the signal"
        return None
    finally:
        for connection in connections:
            connection.close()
        listener.close()


def running_window(args, xserver, sig, prepare):
    game = subprocess.Popen([args.game], env=xserver.env(), stdin=subprocess.DEVNULL,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        window = xserver.wait_window("^Tolvane~", game)
        if window is None:
            return "no window appeared"
        subprocess.run(["xdotool", "windowfocus", "--sync", str(window)], env=xserver.env(),
                       timeout=10, capture_output=True)
        prepare(xserver)
        # Long enough for the game to come to rest and sleep.
        time.sleep(1.0)
        if game.poll() is not None:
            return f"the game ended early with status {game.returncode}"
        started = time.monotonic()
        game.send_signal(sig)
        status = ended_within(game, 1.0)
        if status is None:
            return "still running a second after the signal"
        if status != 0:
            return f"ended with status {status}"
        print(f"    ended {time.monotonic() - started:.3f} s after the signal", flush=True)
        return None
    finally:
        if game.poll() is None:
            game.kill()
            game.wait(timeout=10)


def nothing(xserver):
    pass


def keys(*names):
    def press(xserver):
        for name in names:
            xserver.run(["xdotool", "key", name])
            time.sleep(0.2)
    return press


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game", required=True)
    args = parser.parse_args()
    args.game = os.path.abspath(args.game)
    failures = []

    def report(name, problem):
        print(f"{name}: {problem or 'ok'}", flush=True)
        if problem:
            failures.append(name)

    for sig in (signal.SIGTERM, signal.SIGINT):
        report(f"{sig.name} during a hung connect", hung_connect(args, sig))
    with XServer() as xserver:
        for sig in (signal.SIGTERM, signal.SIGINT):
            for what, prepare in (("at rest", nothing), ("with the File menu open", keys("alt+f")),
                                  ("with the About box open", keys("alt+h", "a"))):
                report(f"{sig.name} {what}", running_window(args, xserver, sig, prepare))
    total = 2 + 6
    print(f"{total - len(failures)} passed, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except Failure as error:
        print(f"FAIL: {error}", file=sys.stderr)
        sys.exit(1)
