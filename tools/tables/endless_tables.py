#!/usr/bin/env python3
"""Writes the endless dungeon's settlement table (dailyDungeonSettle.plist): one row a stage,
keyed "1" to "80".

A row holds, for a run whose boss was killed ("AC_") and one whose boss was not ("FA_"): "book"
and "Petbook" ([min, max] drawn uniformly), "num" (boxes drawn) and "box" (their source: 8000000
to 8999999 an award pool of newAwardPoolList.plist, any other value a prize pool of
prizePoolAttribute.plist). Later stages give more; a lost run gives about a third of a won one
and one box fewer.
Run from the project root: python3 tools/tables/endless_tables.py
"""
import os
import plistlib

import tool_args

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "Resources")
STAGES = 80
WON_POOLS = (8000001, 8000002)  # award pools: the normal list's, then the hard list's
LOST_PRIZE = 111  # a prize pool of the first floors


def row(stage):
    tier = (stage - 1) // 10  # 0..7
    hard = stage > 40
    books = [2 + tier, 4 + 2 * tier]
    pet_books = [tier // 2, 1 + tier // 2]
    boxes = 1 + (1 if hard else 0) + tier // 4
    return {
        "AC_book": books,
        "AC_Petbook": pet_books,
        "AC_num": boxes,
        "AC_box": WON_POOLS[1 if hard else 0],
        "FA_book": [max(1, books[0] // 3), max(1, books[1] // 3)],
        "FA_Petbook": [0, pet_books[0]],
        "FA_num": boxes - 1,
        "FA_box": LOST_PRIZE,
    }


def main():
    tool_args.parse(__doc__)
    table = {str(stage): row(stage) for stage in range(1, STAGES + 1)}
    with open(os.path.join(ROOT, "dailyDungeonSettle.plist"), "wb") as out:
        plistlib.dump(table, out, sort_keys=False)


if __name__ == "__main__":
    main()
