#!/usr/bin/env python3
"""What ./play.sh and ./test.sh install on a clean Debian machine, measured
without installing or removing anything: apt-get is asked (--assume-no)
against a copy of the package state that holds only the base system (the
required and essential packages and apt, with what they depend on), and its
"Need to get" and "additional disk space" lines are printed for the game's
packages and for the game's and the tests' packages together.

The package lists are read from tools/packages.sh."""

import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def package_list(name):
    text = open(os.path.join(ROOT, "tools", "packages.sh")).read()
    return re.search(rf"^{name}=\((.*?)\)", text, re.S | re.M).group(1).split()


def read_status(path="/var/lib/dpkg/status"):
    installed = {}
    for stanza in open(path).read().strip().split("\n\n"):
        fields = dict(re.findall(r"^([A-Za-z-]+): ?(.*)$", stanza, re.M))
        if "installed" in fields.get("Status", ""):
            installed[fields["Package"]] = (fields, stanza)
    return installed


def base_system(installed):
    """The required and essential packages and apt, closed over their
    dependencies, as a clean machine has them."""
    provides = {}
    for name, (fields, _) in installed.items():
        for entry in fields.get("Provides", "").split(","):
            provides.setdefault(entry.strip().split(" ")[0], name)
    base = {n for n, (f, _) in installed.items()
            if f.get("Priority") == "required" or f.get("Essential") == "yes"} | {"apt"}
    todo = list(base)
    while todo:
        fields, _ = installed[todo.pop()]
        for field in ("Pre-Depends", "Depends"):
            for alternatives in filter(None, fields.get(field, "").split(",")):
                for choice in alternatives.split("|"):
                    name = choice.strip().split(" ")[0].split(":")[0]
                    name = name if name in installed else provides.get(name)
                    if name in installed:
                        if name not in base:
                            base.add(name)
                            todo.append(name)
                        break
    return base


def measure(status, packages):
    result = subprocess.run(["apt-get", "-o", f"Dir::State::status={status}", "install",
                             "--assume-no", "--no-install-recommends"] + packages,
                            capture_output=True, text=True, env=dict(os.environ, LC_ALL="C"))
    lines = [line for line in result.stdout.splitlines()
             if "newly installed" in line or line.startswith("Need to get") or "disk space" in line]
    if not lines:
        sys.exit(f"apt-get gave no sizes: {result.stdout[-500:]} {result.stderr[-500:]}")
    return lines


def main():
    installed = read_status()
    base = base_system(installed)
    # Both install the optional packages too when they can.
    game = package_list("game_packages") + package_list("game_optional_packages")
    tests = package_list("test_packages")
    with tempfile.NamedTemporaryFile("w", prefix="tolvane-base-status-") as status:
        status.write("\n\n".join(installed[n][1] for n in sorted(base)) + "\n")
        status.flush()
        print(f"base system: {len(base)} packages")
        for name, packages in (("./play.sh", game), ("./test.sh", game + tests)):
            print(f"{name} ({len(packages)} packages named):")
            for line in measure(status.name, packages):
                print(f"  {line.strip()}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
