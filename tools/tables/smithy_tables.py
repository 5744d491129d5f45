#!/usr/bin/env python3
"""Writes the smelting table "decompose.plist" of the camp smithy.
Rules:
- the first key is the quality as decimal text, "3" to "5" (qualities above 4 read "5"); the second
  the equipment level, 1 to 40;
- each entry is a list: the ermn base amount, then the erms amount;
- a piece of level L and quality Q gives L + 4 (Q - 3) + 2 ermn before its strengthen bonus and
  Q - 2 erms, so one smelt of a fresh quality-3 piece pays back about half its analysis price.
Run from the project root: python3 tools/tables/smithy_tables.py
"""
import os
import plistlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "Resources")
LEVELS = range(1, 41)
QUALITIES = (3, 4, 5)


def decompose_table():
    return {str(quality): {str(level): [level + 4 * (quality - 3) + 2, quality - 2] for level in LEVELS}
            for quality in QUALITIES}


def main():
    with open(os.path.join(ROOT, "decompose.plist"), "wb") as out:
        plistlib.dump(decompose_table(), out, sort_keys=True)


if __name__ == "__main__":
    import tool_args
    tool_args.parse(__doc__)
    main()
