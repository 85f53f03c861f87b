#!/usr/bin/env python3
"""The game's shared-memory picture buffer in Xvfb: every segment is marked
for removal before the game asks the server to attach it (the preloaded
watch reports it at each XShmAttach), the server does attach it (two
attached: the game and the server), and once the game is killed (SIGKILL,
nothing of the game's own runs) the segment is gone. And the game draws
into the buffer only once the server has copied what it put last: with the
server stopped in the middle of a cascade, the buffer stays as it is.

Usage: window_shm.py --game TOLVANE_BINARY --watch LIBSHM_WATCH"""

import argparse
import ctypes
import hashlib
import os
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xserver import Failure, XServer  # noqa: E402
from game_window import MENU_BAR, window_origin  # noqa: E402


def segments():
    """shmid -> attach count, from /proc/sysvipc/shm."""
    found = {}
    with open("/proc/sysvipc/shm") as table:
        next(table)
        for line in table:
            fields = line.split()
            found[int(fields[1])] = int(fields[6])
    return found


def check(args, xserver, folder):
    watch = os.path.join(folder, "attaches")
    env = xserver.env(LD_PRELOAD=args.watch, TOLVANE_SHM_WATCH=watch)
    game = subprocess.Popen([args.game], env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    try:
        window = xserver.wait_window("^Tolvane~", game)
        if window is None:
            raise Failure("no window appeared")
        # A resize makes a second segment of another size.
        xserver.run(["xdotool", "windowsize", "--sync", str(window), "800", "600"])
        time.sleep(1.0)
        if not os.path.exists(watch):
            raise Failure("the game attached no shared-memory segment")
        attaches = [line.split() for line in open(watch).read().splitlines()]
        print(f"attaches: {' '.join(f'{a[1]} {a[2]}' for a in attaches)}")
        unmarked = [a[1] for a in attaches if a[2] != "marked"]
        if unmarked:
            raise Failure(f"segments not yet marked for removal when the server was asked to attach them: {unmarked}")
        last = int(attaches[-1][1])
        now = segments()
        if now.get(last) != 2:
            raise Failure(f"segment {last} attached {now.get(last)} times, not by the game and the server")
    finally:
        if game.poll() is None:
            game.send_signal(signal.SIGKILL)
            game.wait(timeout=10)
    deadline = time.monotonic() + 5
    ids = [int(a[1]) for a in attaches]
    while time.monotonic() < deadline and any(i in segments() for i in ids):
        time.sleep(0.1)
    left = [i for i in ids if i in segments()]
    if left:
        for i in left:
            subprocess.run(["ipcrm", "-m", str(i)], capture_output=True)
        raise Failure(f"segments left after the game was killed: {left}")
    print(f"killed: its {len(ids)} segments are gone")


def buffer_of(pid):
    """The id and size of the segment the game made last."""
    with open("/proc/sysvipc/shm") as table:
        next(table)
        rows = [line.split() for line in table]
    mine = [(int(r[1]), int(r[3])) for r in rows if int(r[4]) == pid]
    if not mine:
        raise Failure("the game has no shared-memory segment")
    return mine[-1]


def check_waits(args, xserver):
    """The server stopped (SIGSTOP) while tiles vanish: the game, which
    would draw a new frame every tick, leaves the buffer alone."""
    game = subprocess.Popen([args.game], env=xserver.env(), stdin=subprocess.DEVNULL,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    libc = ctypes.CDLL(None, use_errno=True)
    libc.shmat.restype = ctypes.c_void_p
    libc.shmat.argtypes = [ctypes.c_int, ctypes.c_void_p, ctypes.c_int]
    libc.shmdt.argtypes = [ctypes.c_void_p]
    stopped = False
    try:
        window = xserver.wait_window("^Tolvane~", game)
        if window is None:
            raise Failure("no window appeared")
        time.sleep(0.5)
        x, y = window_origin(xserver.env(), str(window))
        for cell in (10, 11):
            sx = x + 32 + 64 * (cell % 9) + 32
            sy = y + MENU_BAR + 48 + 64 * (cell // 9) + 32
            xserver.run(["xdotool", "mousemove", "--sync", str(sx), str(sy)])
            xserver.run(["xdotool", "click", "1"])
            time.sleep(0.1)
        # The slide is over and the first tiles vanish, a new picture a tick.
        time.sleep(0.8)
        shmid, size = buffer_of(game.pid)
        address = libc.shmat(shmid, None, 0o10000)  # SHM_RDONLY
        if address in (None, ctypes.c_void_p(-1).value):
            raise Failure(f"cannot look at segment {shmid}: errno {ctypes.get_errno()}")
        try:
            def picture():
                return hashlib.sha256(ctypes.string_at(address, size)).hexdigest()

            moving = picture()
            time.sleep(0.1)
            if picture() == moving:
                raise Failure("the buffer did not change while tiles vanish")
            xserver.proc.send_signal(signal.SIGSTOP)
            stopped = True
            # The frame under way when the server stopped may still be put.
            time.sleep(0.15)
            before = picture()
            time.sleep(0.4)
            after = picture()
        finally:
            libc.shmdt(ctypes.c_void_p(address))
        if before != after:
            raise Failure("the game drew into the buffer while the server had not copied its last put")
        print("server stopped: the buffer stayed as it was for 0.4 s")
    finally:
        if stopped:
            xserver.proc.send_signal(signal.SIGCONT)
        if game.poll() is None:
            game.kill()
            game.wait(timeout=10)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game", required=True)
    parser.add_argument("--watch", required=True)
    args = parser.parse_args()
    with tempfile.TemporaryDirectory(prefix="tolvane-shm-") as folder, XServer() as xserver:
        check(args, xserver, folder)
        check_waits(args, xserver)
    print("window shm: passed")
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except Failure as error:
        print(f"FAIL: {error}", file=sys.stderr)
        sys.exit(1)
