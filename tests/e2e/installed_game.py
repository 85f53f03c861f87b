"""The installed game as a player starts it: from /, with a fresh HOME, in a
private Xvfb. Its board must match tolvane-sim's frame of the same state,
Escape must end it with status 0, and standard error must hold exactly the
lines expected (none, or the one warning of a machine without Hangul)."""

import os
import subprocess
import sys
import tempfile
import time

from game_window import (REST_X, REST_Y, SHARE_TOLERANCE, Failure, board_region, difference,
                         frame_region, run, screenshot, simulate, window_origin, write_png)
from xserver import start_xvfb

MENU_BAR = 20


def outcome(name, check):
    """Runs check(); the script's exit status, with FAIL and the reason on
    standard error when it raised."""
    try:
        check()
    except (Failure, OSError, subprocess.SubprocessError) as error:
        print(f"FAIL: {error}", file=sys.stderr)
        return 1
    print(f"{name}: passed")
    return 0


def clean_env(**extra):
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "SDL_RENDER_DRIVER",
                        "TOLVANE_TICK_LOG", "XDG_DATA_HOME", "XDG_DATA_DIRS", "FONTCONFIG_FILE")}
    env.update(extra)
    return env


def start_frame(sim, work, env):
    """tolvane-sim's frame of the start-up board with the pointer at rest."""
    return simulate(sim, work, "start", [f"move {REST_X} {REST_Y}", "tick"], env=env)


def play_installed(game, sim, out, name, stderr_lines=(), extra_env=None, show_about=False):
    """Runs game from / and checks it; screenshots go to out/name-*.png.
    stderr_lines are texts that the lines on standard error must contain,
    one each, in order. With show_about, the About box is opened, shot for
    a look at its text, and closed before Escape."""
    os.makedirs(out, exist_ok=True)
    extra_env = extra_env or {}
    with tempfile.TemporaryDirectory(prefix="tolvane-installed-") as work:
        home = os.path.join(work, "home")
        os.mkdir(home)
        frame = start_frame(sim, work, clean_env(**extra_env))
        server, display = start_xvfb()
        game_proc = None
        try:
            env = clean_env(DISPLAY=display, HOME=home, **extra_env)
            run(env, "xdotool", "mousemove", "1000", "740")
            err_path = os.path.join(out, f"{name}-stderr.txt")
            with open(err_path, "w") as err:
                game_proc = subprocess.Popen([game], cwd="/", env=env, stdin=subprocess.DEVNULL,
                                             stdout=subprocess.DEVNULL, stderr=err)
            found = run(env, "xdotool", "search", "--sync", "--name", "^Tolvane~", timeout=30)
            window = found.split()[0]
            origin = window_origin(env, window)
            run(env, "xdotool", "windowfocus", "--sync", window)
            sx, sy = origin[0] + REST_X, origin[1] + MENU_BAR + REST_Y
            run(env, "xdotool", "mousemove", "--sync", str(sx), str(sy))
            deadline = time.monotonic() + 20
            shot_path = os.path.join(out, f"{name}-board.png")
            while True:
                share, diff = difference(board_region(screenshot(env, shot_path), origin),
                                         frame_region(frame))
                if share <= SHARE_TOLERANCE or time.monotonic() > deadline:
                    break
                time.sleep(0.5)
            write_png(shot_path.replace(".png", "-diff.png"), *diff)
            print(f"{name}: {share:.3%} of the board differs from tolvane-sim -> {shot_path}",
                  flush=True)
            if share > SHARE_TOLERANCE:
                raise Failure(f"{name}: the board differs from tolvane-sim in {share:.2%}")
            if show_about:
                run(env, "xdotool", "key", "alt+h")
                time.sleep(0.5)
                run(env, "xdotool", "key", "a")
                time.sleep(1.0)
                about = os.path.join(out, f"{name}-about.png")
                screenshot(env, about)
                print(f"{name}: the About box -> {about}", flush=True)
                run(env, "xdotool", "key", "Return")
                time.sleep(0.5)
            run(env, "xdotool", "key", "Escape")
            try:
                status = game_proc.wait(timeout=5)
            except subprocess.TimeoutExpired:
                raise Failure(f"{name}: the game did not end within 5 s of Escape")
            if status != 0:
                raise Failure(f"{name}: exit status {status} after Escape")
            lines = open(err_path).read().splitlines()
            if len(lines) != len(stderr_lines) or any(want not in line
                                                      for want, line in zip(stderr_lines, lines)):
                raise Failure(f"{name}: standard error {lines!r}, expected lines with {list(stderr_lines)!r}")
            print(f"{name}: Escape ended it with status 0", flush=True)
        finally:
            if game_proc is not None and game_proc.poll() is None:
                game_proc.kill()
                game_proc.wait()
            server.terminate()
            server.wait(timeout=10)
