#!/usr/bin/env python3
"""Runs every table generator of this folder. A generator that builds on what others write runs
after them (expedition_tables on pet_tables' and stair_tables' tables, floor_tables guarding the
treasure drops treasure_tables writes); the rest run in name order.
--check: runs them on a copy of the project's Resources and tools and lists every file under
Resources they would change, add or remove; the exit status is 1 when there is any.
Run from anywhere: python3 tools/tables/regenerate.py [--check]
"""
import filecmp
import os
import shutil
import subprocess
import sys
import tempfile

import tool_args

HERE = os.path.dirname(os.path.abspath(__file__))
PROJECT = os.path.dirname(os.path.dirname(HERE))
LIBRARIES = {"tool_args.py", "regenerate.py"}
LAST = ["expedition_tables.py", "floor_tables.py"]


def generators(folder):
    names = sorted(name for name in os.listdir(folder) if name.endswith(".py") and name not in LIBRARIES)
    return [name for name in names if name not in LAST] + [name for name in LAST if name in names]


def run_all(folder):
    for name in generators(folder):
        done = subprocess.run([sys.executable, os.path.join(folder, name)], cwd=folder,
                              stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        if done.returncode != 0:
            sys.stderr.write("%s failed (status %d):\n%s" % (name, done.returncode, done.stderr))
            return False
    return True


def differences(before, after, relative=""):
    """Files under the two folders that differ, or are only in one, by path below them."""
    found = []
    compared = filecmp.dircmp(os.path.join(before, relative), os.path.join(after, relative))
    found += [os.path.join(relative, name) + " (removed)" for name in compared.left_only]
    found += [os.path.join(relative, name) + " (added)" for name in compared.right_only]
    for name in compared.common_files:
        if not filecmp.cmp(os.path.join(before, relative, name), os.path.join(after, relative, name), shallow=False):
            found.append(os.path.join(relative, name))
    for name in compared.common_dirs:
        found += differences(before, after, os.path.join(relative, name))
    return found


def check():
    with tempfile.TemporaryDirectory() as scratch:
        for part in ("Resources", "tools"):
            shutil.copytree(os.path.join(PROJECT, part), os.path.join(scratch, part),
                            ignore=shutil.ignore_patterns("__pycache__"))
        if not run_all(os.path.join(scratch, "tools", "tables")):
            return 1
        changed = differences(os.path.join(PROJECT, "Resources"), os.path.join(scratch, "Resources"))
    for path in sorted(changed):
        print("Resources/" + path)
    if changed:
        sys.stderr.write("the generators would change %d file(s): the committed tables differ from them\n" % len(changed))
        return 1
    return 0


def main():
    given = tool_args.parse(__doc__, [("--check", "change nothing; list what the generators would change")])
    if "--check" in given:
        return check()
    return 0 if run_all(HERE) else 1


if __name__ == "__main__":
    sys.exit(main())
