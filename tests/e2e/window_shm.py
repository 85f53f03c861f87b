#!/usr/bin/env python3
"""The game's shared-memory picture buffer in Xvfb: every segment is marked
for removal before the game asks the server to attach it (the preloaded
watch reports it at each XShmAttach), the server does attach it (two
attached: the game and the server), and once the game is killed (SIGKILL,
nothing of the game's own runs) the segment is gone.

Usage: window_shm.py --game TOLVANE_BINARY --watch LIBSHM_WATCH"""

import argparse
import os
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xserver import Failure, XServer  # noqa: E402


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


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game", required=True)
    parser.add_argument("--watch", required=True)
    args = parser.parse_args()
    with tempfile.TemporaryDirectory(prefix="tolvane-shm-") as folder, XServer() as xserver:
        check(args, xserver, folder)
    print("window shm: passed")
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except Failure as error:
        print(f"FAIL: {error}", file=sys.stderr)
        sys.exit(1)
