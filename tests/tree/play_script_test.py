#!/usr/bin/env python3
"""play.sh on made-up machines: which packages it asks for, when it stops
and when it goes on to build and start the game.

Each case copies play.sh and tools/packages.sh into a folder of its own and
runs them with a PATH that holds only stand-ins: dpkg-query answers from the
case's list of installed packages, id says whether the user is root, apt-get
and cmake note how they were called (cmake makes a stand-in game that says
it started). grep and dirname are the real ones, reached through symbolic
links that are never followed for anything but running them.

  nothing installed, not root, no sudo: one line naming every missing
    package, exit status 1, nothing built;
  only the optional font missing, not root, no sudo: one warning line
    naming it, then the game is built and started;
  nothing installed, as root: apt-get updates and installs every missing
    package, each call waiting for the dpkg lock, then build and start.

Usage: play_script_test.py SOURCE_DIR"""

import os
import re
import shutil
import subprocess
import sys
import tempfile


def package_list(source, name):
    text = open(os.path.join(source, "tools", "packages.sh")).read()
    return re.search(rf"^{name}=\((.*?)\)", text, re.S | re.M).group(1).split()


def write_script(path, text):
    with open(path, "w") as script:
        script.write(text)
    os.chmod(path, 0o755)


def make_machine(top, source, installed, uid):
    """The tree and the stand-in commands; returns the PATH folder."""
    copy = os.path.join(top, "tree")
    os.makedirs(os.path.join(copy, "tools"))
    shutil.copy(os.path.join(source, "play.sh"), copy)
    shutil.copy(os.path.join(source, "tools", "packages.sh"), os.path.join(copy, "tools"))
    bin_dir = os.path.join(top, "bin")
    os.mkdir(bin_dir)
    for tool in ("dirname", "grep"):
        os.symlink(shutil.which(tool), os.path.join(bin_dir, tool))
    log = os.path.join(top, "calls.log")
    cases = " ".join(installed) or "-"
    write_script(os.path.join(bin_dir, "dpkg-query"),
                 "#!/bin/sh\n"
                 "for last; do :; done\n"
                 f"for p in {cases}; do [ \"$p\" = \"$last\" ] && echo 'install ok installed' && exit 0; done\n"
                 "exit 1\n")
    write_script(os.path.join(bin_dir, "id"), f"#!/bin/sh\necho {uid}\n")
    write_script(os.path.join(bin_dir, "apt-get"), f"#!/bin/sh\necho \"apt-get $*\" >> '{log}'\n")
    write_script(os.path.join(bin_dir, "cmake"),
                 "#!/bin/sh\n"
                 f"echo \"cmake $*\" >> '{log}'\n"
                 "while [ $# -gt 0 ]; do\n"
                 "  if [ \"$1\" = -B ]; then\n"
                 "    /bin/mkdir -p \"$2\"\n"
                 "    printf '#!/bin/sh\\necho \"game started $*\"\\n' > \"$2/tolvane\"\n"
                 "    /bin/chmod 755 \"$2/tolvane\"\n"
                 "  fi\n"
                 "  shift\n"
                 "done\n")
    return copy, bin_dir, log


def run_case(source, installed, uid):
    with tempfile.TemporaryDirectory(prefix=f"tolvane-play-{os.getpid()}-") as top:
        copy, bin_dir, log = make_machine(top, source, installed, uid)
        result = subprocess.run(["/bin/bash", os.path.join(copy, "play.sh"), "--version"],
                                env={"PATH": bin_dir, "HOME": top}, cwd=top,
                                capture_output=True, text=True, timeout=60)
        calls = open(log).read().splitlines() if os.path.exists(log) else []
        return result, calls


def check(name, result, calls, status, stderr, stdout, want_calls):
    problems = []
    if result.returncode != status:
        problems.append(f"exit status {result.returncode}, not {status}")
    if result.stderr.splitlines() != stderr:
        problems.append(f"standard error {result.stderr!r}, not {stderr!r}")
    if not re.fullmatch(stdout, result.stdout, re.S):
        problems.append(f"standard output {result.stdout!r} does not match {stdout!r}")
    if len(calls) != len(want_calls) or not all(re.fullmatch(w, c) for w, c in zip(want_calls, calls)):
        problems.append(f"commands run {calls!r}, not {want_calls!r}")
    return [f"{name}: {p}" for p in problems]


def main():
    source = os.path.abspath(sys.argv[1])
    game = package_list(source, "game_packages")
    optional = package_list(source, "game_optional_packages")
    everything = " ".join(game + optional)
    lock = re.escape("-o DPkg::Lock::Timeout=600")
    build = [r"cmake -S \S+ -B \S+/build-play .*-DTOLVANE_BUILD_TESTS=OFF",
             r"cmake --build \S+/build-play --target tolvane"]
    cases = [
        ("nothing installed, not root", [], 65534, 1,
         [f"play.sh: missing Debian packages; as root, run: apt-get install {everything}"], "", []),
        ("only the optional font missing, not root", game, 65534, 0,
         [f"play.sh: warning: going on without {' '.join(optional)}; "
          f"as root, run: apt-get install {' '.join(optional)}"],
         r"game started --version\n", build),
        ("nothing installed, as root", [], 0, 0, [],
         re.escape(f"play.sh: installing {everything}") + r"\ngame started --version\n",
         [rf"apt-get {lock} update -q",
          rf"apt-get {lock} install -y -q --no-install-recommends {re.escape(everything)}"] + build),
    ]
    problems = []
    for name, installed, uid, status, stderr, stdout, want_calls in cases:
        result, calls = run_case(source, installed, uid)
        problems += check(name, result, calls, status, stderr, stdout, want_calls)
    for problem in problems:
        print(f"FAIL: {problem}", file=sys.stderr)
    if problems:
        return 1
    print(f"play.sh: {len(cases)} cases passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
