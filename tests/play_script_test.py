#!/usr/bin/env python3
"""play.sh on a machine that lacks the game's packages, run by a user who is
not root and has no sudo: one line on standard error naming every package to
install, exit status 1, and nothing configured or built.

The machine is made up: dpkg-query answers that nothing is installed, and
the PATH holds only the few commands the script needs before it stops.
Run as root, the script runs as nobody from a copy anyone can read.

Usage: play_script_test.py SOURCE_DIR"""

import os
import re
import shutil
import subprocess
import sys
import tempfile


def game_packages(source):
    text = open(os.path.join(source, "tools", "packages.sh")).read()
    block = re.search(r"^game_packages=\((.*?)\)", text, re.S | re.M).group(1)
    return " ".join(block.split())


def main():
    source = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory(prefix="tolvane-play-") as top:
        os.chmod(top, 0o755)
        copy = os.path.join(top, "tree")
        os.makedirs(os.path.join(copy, "tools"))
        shutil.copy(os.path.join(source, "play.sh"), copy)
        shutil.copy(os.path.join(source, "tools", "packages.sh"), os.path.join(copy, "tools"))
        bin_dir = os.path.join(top, "bin")
        os.mkdir(bin_dir)
        for tool in ("dirname", "grep", "id", "cmake"):
            found = shutil.which(tool)
            if found:
                os.symlink(found, os.path.join(bin_dir, tool))
        with open(os.path.join(bin_dir, "dpkg-query"), "w") as stub:
            stub.write("#!/bin/sh\nexit 1\n")
        os.chmod(os.path.join(bin_dir, "dpkg-query"), 0o755)
        for folder, _, files in os.walk(top):
            os.chmod(folder, 0o755)
            for name in files:
                os.chmod(os.path.join(folder, name), 0o755)
        command = ["/bin/bash", os.path.join(copy, "play.sh")]
        if os.geteuid() == 0:
            command = [shutil.which("setpriv"), "--reuid=65534", "--regid=65534", "--clear-groups"] + command
        result = subprocess.run(command, env={"PATH": bin_dir, "HOME": top}, cwd=top,
                                capture_output=True, text=True, timeout=60)
        expected = f"play.sh: missing Debian packages; as root, run: apt-get install {game_packages(source)}"
        problems = []
        if result.returncode != 1:
            problems.append(f"exit status {result.returncode}, not 1")
        if result.stderr.splitlines() != [expected]:
            problems.append(f"standard error {result.stderr!r}, not the one line {expected!r}")
        if result.stdout:
            problems.append(f"standard output {result.stdout!r}")
        if os.path.exists(os.path.join(copy, "build-play")):
            problems.append("build-play/ was made")
        if problems:
            print("FAIL: " + "; ".join(problems), file=sys.stderr)
            return 1
    print(f"ok: {expected}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
