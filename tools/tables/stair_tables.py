#!/usr/bin/env python3
"""Writes the stair choice tables: the cards every floor's exit offers before the descent.

Rules:
- "downstairsChoice.plist" has an entry for floors 1-100 of each difficulty (key floor + 100 x
  (difficulty - 1)); each names its drop list and the price 10;
- a drop list draws two different cards (mode 1: weighted, without putting one back) from gold,
  diamonds, life and mana potions and a return scroll; deeper bands of twenty floors pay more gold;
- "dropList.plist" holds one list per difficulty and band.
Run from the project root: python3 tools/tables/stair_tables.py
"""
import plistlib
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "Resources")

GOLD, DIAMONDS = "93001", "93002"
LIFE, MANA, RETURN = "90001", "90002", "90003"


def drop_list(difficulty, band):
    gold_low = 40 * band * difficulty
    cards = [
        (GOLD, gold_low, gold_low * 2, 40),
        (DIAMONDS, 2, 2 + band, 10),
        (LIFE, 1, 2, 25),
        (MANA, 1, 2, 15),
        (RETURN, 1, 1, 10),
    ]
    return {
        "mode": 1,
        "dropid": ";".join(c[0] for c in cards),
        "dropNumLow": ";".join(str(c[1]) for c in cards),
        "dropNumUp": ";".join(str(c[2]) for c in cards),
        "dropRate": ";".join(str(c[3]) for c in cards),
    }


def main():
    floors, lists = {}, {}
    for difficulty in range(1, 5):
        for floor in range(1, 101):
            band = (floor - 1) // 20 + 1
            name = f"stairs_{difficulty}_{band}"
            lists[name] = drop_list(difficulty, band)
            floors[str(floor + 100 * (difficulty - 1))] = {"dropListID": name, "consume": "10"}
    # Lists of other tools (the expeditions' "explore_*") stay.
    with open(os.path.join(ROOT, "dropList.plist"), "rb") as source:
        lists.update({k: v for k, v in plistlib.load(source).items() if not k.startswith("stairs_")})
    for name, table in (("downstairsChoice.plist", floors), ("dropList.plist", lists)):
        with open(os.path.join(ROOT, name), "wb") as out:
            plistlib.dump(table, out, sort_keys=True)


if __name__ == "__main__":
    import tool_args
    tool_args.parse(__doc__)
    main()
