#!/usr/bin/env python3
"""SIGTERM, SIGINT and SIGHUP against the real game: while it still waits
for a display that accepts the connection and never answers, the signal's
default action ends it; once its window exists, the game ends with status 0
within STOP_LIMIT seconds, at rest, with the File menu open and with the
About box open (each seen on screen before the signal), and after two
signals in a row. Under a file-size limit of 0 the saves at the end fail
with a warning each, and the game still ends with status 0.

Usage: window_signals.py --game TOLVANE_BINARY"""

import argparse
import os
import resource
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xserver import Failure, XServer  # noqa: E402
from game_window import Session, screenshot, window_origin  # noqa: E402

# A signal wakes the game's wait at once; should that wake-up be lost, the
# game tries again every quarter of a second. Two seconds leave room for
# both and for the shutdown on a loaded machine.
STOP_LIMIT = 2.0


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


def shows(xserver, window, looks_right, seconds=10):
    """Screenshots until looks_right(pixel) holds for the window; pixel(x, y)
    is the colour at window pixel (x, y). False if it never did."""
    folder = tempfile.mkdtemp(prefix=f"tolvane-signals-{os.getpid()}-")
    try:
        origin = window_origin(xserver.env(), str(window))
        deadline = time.monotonic() + seconds
        while True:
            width, _, rgb = screenshot(xserver.env(), os.path.join(folder, "shot.png"))

            def pixel(x, y):
                i = ((origin[1] + y) * width + origin[0] + x) * 3
                return tuple(rgb[i:i + 3])

            if looks_right(pixel):
                return True
            if time.monotonic() > deadline:
                return False
            time.sleep(0.2)
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def running_window(args, xserver, sig, prepare, signals=1):
    game = subprocess.Popen([args.game], env=xserver.env(), stdin=subprocess.DEVNULL,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        window = xserver.wait_window("^Tolvane~", game)
        if window is None:
            return "no window appeared"
        subprocess.run(["xdotool", "windowfocus", "--sync", str(window)], env=xserver.env(),
                       timeout=10, capture_output=True)
        problem = prepare(xserver, window)
        if problem:
            return problem
        # Long enough for the game to come to rest and sleep.
        time.sleep(1.0)
        if game.poll() is not None:
            return f"the game ended early with status {game.returncode}"
        started = time.monotonic()
        for _ in range(signals):
            game.send_signal(sig)
            time.sleep(0.02)
        status = ended_within(game, STOP_LIMIT)
        if status is None:
            return f"still running {STOP_LIMIT} s after the signal"
        if status != 0:
            return f"ended with status {status}"
        print(f"    ended {time.monotonic() - started:.3f} s after the first signal", flush=True)
        return None
    finally:
        if game.poll() is None:
            game.kill()
            game.wait(timeout=10)


def file_size_limit(args, xserver):
    """The game under `ulimit -f 0`: SIGTERM at rest, and the saves of the
    game and the settings each fail with one warning, no new file left."""
    folder = tempfile.mkdtemp(prefix=f"tolvane-fsize-{os.getpid()}-")
    try:
        env = xserver.env(XDG_CONFIG_HOME=os.path.join(folder, "config"),
                          XDG_DATA_HOME=os.path.join(folder, "data"))

        def no_file_growth():
            hard = resource.getrlimit(resource.RLIMIT_FSIZE)[1]
            resource.setrlimit(resource.RLIMIT_FSIZE, (0, hard))

        game = subprocess.Popen([args.game], env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                stderr=subprocess.PIPE, text=True, preexec_fn=no_file_growth)
        try:
            if xserver.wait_window("^Tolvane~", game) is None:
                return "no window appeared"
            time.sleep(1.0)
            game.send_signal(signal.SIGTERM)
            try:
                _, errors = game.communicate(timeout=STOP_LIMIT + 3)
            except subprocess.TimeoutExpired:
                return "still running after the signal"
        finally:
            if game.poll() is None:
                game.kill()
                game.wait(timeout=10)
        if game.returncode != 0:
            return f"ended with status {game.returncode}"
        for expected in ("the game in progress cannot be saved", "the window's size is not kept"):
            if errors.count(expected) != 1:
                return f"not one warning with {expected!r}: {errors!r}"
        left = [name for _, _, names in os.walk(folder) for name in names if not name.endswith(".lock")]
        if left:
            return f"files left: {left}"
        return None
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def at_rest(xserver, window):
    return None


def file_menu(xserver, window):
    xserver.run(["xdotool", "key", "alt+f"])
    # The open menu's one item, Exit, is lit in the selection blue.
    if not shows(xserver, window, lambda pixel: Session.is_selection(pixel(100, 31))):
        return "the File menu did not open"
    return None


def about_box(xserver, window):
    xserver.run(["xdotool", "key", "alt+h"])
    if not shows(xserver, window, lambda pixel: Session.is_selection(pixel(140, 31))):
        return "the Help menu did not open"
    xserver.run(["xdotool", "key", "a"])
    # The box's blue caption, and its grey face down to its last rows.
    if not shows(xserver, window, lambda pixel: Session.is_caption(pixel(164, 64)) and
                 all(Session.is_face(pixel(x, 224)) for x in range(52, 503, 10))):
        return "the About box did not open"
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game", required=True)
    args = parser.parse_args()
    args.game = os.path.abspath(args.game)
    failures = []

    ran = []

    def report(name, problem):
        print(f"{name}: {problem or 'ok'}", flush=True)
        ran.append(name)
        if problem:
            failures.append(name)

    for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        report(f"{sig.name} during a hung connect", hung_connect(args, sig))
    with XServer() as xserver:
        for sig in (signal.SIGTERM, signal.SIGINT):
            for what, prepare in (("at rest", at_rest), ("with the File menu open", file_menu),
                                  ("with the About box open", about_box)):
                report(f"{sig.name} {what}", running_window(args, xserver, sig, prepare))
            report(f"two {sig.name} in a row", running_window(args, xserver, sig, at_rest, signals=2))
        # The terminal the game was started from closing.
        report("SIGHUP at rest", running_window(args, xserver, signal.SIGHUP, at_rest))
        report("a file-size limit of 0", file_size_limit(args, xserver))
    print(f"window signals: {len(ran) - len(failures)} passed, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except Failure as error:
        print(f"FAIL: {error}", file=sys.stderr)
        sys.exit(1)
