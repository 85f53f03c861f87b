#!/usr/bin/env python3
"""Every test that runs a script (through Python, bash or sh, or cmake -P,
directly or through env) passes only on the closing line its script prints after its last check: a
PASS_REGULAR_EXPRESSION. On its exit status alone a script whose main call
went missing, or that returns before checking, would pass in a blink.

Reads the tests from `ctest --show-only=json-v1` in the build folder and
names every script test without a pass expression.

Usage: pass_lines.py --ctest CTEST --build BUILD_DIR
       pass_lines.py --self-test"""

import argparse
import json
import os
import re
import subprocess
import sys

INTERPRETERS = re.compile(r"^(python[0-9.]*|bash|sh|dash)$")


def runs_a_script(command):
    """Whether the test's command line runs a script, through env too."""
    if command and os.path.basename(command[0]) == "env":
        command = command[1:]
        while command and ("=" in command[0] or command[0].startswith("-")):
            command = command[1:]
    if not command:
        return False
    program = os.path.basename(command[0])
    if program.endswith((".py", ".sh")):
        return True
    if INTERPRETERS.match(program):
        return True
    return program.startswith("cmake") and "-P" in command[1:]


def has_pass_expression(test):
    for prop in test.get("properties", []):
        if prop.get("name") == "PASS_REGULAR_EXPRESSION" and prop.get("value"):
            return True
    return False


def lacking(tests):
    """Names of the script tests without a pass expression, and how many
    script tests there are."""
    scripts = [t for t in tests if runs_a_script(t.get("command", []))]
    return [t["name"] for t in scripts if not has_pass_expression(t)], len(scripts)


def self_test():
    def test(name, command, expression=None):
        props = [{"name": "PASS_REGULAR_EXPRESSION", "value": [expression]}] if expression else []
        return {"name": name, "command": command, "properties": props}

    tests = [
        test("python without", ["/usr/bin/python3", "t.py"]),
        test("python with", ["/root/.pyenv/shims/python3.11", "t.py"], "t: passed"),
        test("bash without", ["/bin/bash", "t.sh"]),
        test("cmake -P without", ["/usr/bin/cmake", "-DX=1", "-P", "t.cmake"]),
        test("cmake -P with", ["/usr/bin/cmake", "-P", "t.cmake"], "t: passed"),
        test("cmake --build is no script", ["/usr/bin/cmake", "--build", "."]),
        test("a binary is no script", ["/build/tolvane-tests", "--gtest_filter=A.B"]),
        test("through env without", ["/usr/bin/env", "A=1", "/tmp/run.sh", "--start"]),
        test("a script run as itself without", ["/src/tests/t.py"]),
    ]
    missing, count = lacking(tests)
    expected = ["python without", "bash without", "cmake -P without", "through env without",
                "a script run as itself without"]
    if missing != expected or count != 7:
        print(f"FAIL: found {missing} of {count}, not {expected} of 7", file=sys.stderr)
        return 1
    print("pass lines self-test: passed")
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--ctest")
    parser.add_argument("--build")
    parser.add_argument("--self-test", action="store_true")
    args = parser.parse_args()
    if args.self_test:
        return self_test()
    listing = subprocess.run([args.ctest, "--show-only=json-v1"], cwd=args.build,
                             capture_output=True, text=True, timeout=120)
    if listing.returncode != 0:
        print(f"FAIL: ctest --show-only=json-v1: {listing.stderr.strip()}", file=sys.stderr)
        return 1
    missing, count = lacking(json.loads(listing.stdout)["tests"])
    if count == 0:
        print("FAIL: no script tests found at all", file=sys.stderr)
        return 1
    if missing:
        print(f"FAIL: script tests without a pass expression: {', '.join(missing)}", file=sys.stderr)
        return 1
    print(f"pass lines: {count} script tests, each with a pass expression")
    return 0


if __name__ == "__main__":
    sys.exit(main())
