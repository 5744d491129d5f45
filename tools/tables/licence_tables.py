#!/usr/bin/env python3
"""Writes the adventure licence tables "battlePass.plist", "battlePassTask.plist" and
"battlePassGift.plist".

Rules:
- "battlePass.plist": levels 1 to 100 keyed by the level in decimal; level n is reached at
  "battlePassExp" 150 x n; "ordinaryReward" and "advancedRewards" are arrays of "id;count" texts;
- the normal track gives 200 + 10 x n gold (93001) at every level and 10 diamonds (93002) at every
  fifth level; the paid track gives 20 diamonds at every level, one sword (10001) at every tenth
  level but the fiftieth, which gives two;
- "battlePassTask.plist": the daily tasks keyed by id, each with "type" (1 video, 2 gold spent,
  3 kills, 4 floors left by their exit), "num" (the count to reach), "battlePassExp" (granted on
  claim, 500 a day in all) and "des" (a text id whose %d is the count); the spinner (type 5) is not
  in the game yet, so no task asks for it;
- "battlePassGift.plist": gift "1" and gift "2", each with "gift" ("id,count" joined by ";").
The season length is "battlePassDuration" of "generalConfig.plist" (30 days).
Run from the project root: python3 tools/tables/licence_tables.py
"""
import os
import plistlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "Resources")

LEVELS = 100
LEVEL_EXP = 150
GOLD, DIAMOND, SWORD = 93001, 93002, 10001
TASKS = [
    # id, type, num, exp, description
    ("1", 1, 3, 150, "5216011"),
    ("2", 2, 2000, 100, "5216012"),
    ("3", 3, 50, 150, "5216013"),
    ("4", 4, 5, 100, "5216014"),
]
GIFTS = {"1": "93002,200;90001,5", "2": "93002,300;10001,1"}


def levels():
    table = {}
    for n in range(1, LEVELS + 1):
        normal = ["%d;%d" % (GOLD, 200 + 10 * n)]
        if n % 5 == 0:
            normal.append("%d;10" % DIAMOND)
        paid = ["%d;20" % DIAMOND]
        if n % 10 == 0:
            paid.append("%d;%d" % (SWORD, 2 if n == 50 else 1))
        table[str(n)] = {"battlePassExp": LEVEL_EXP * n, "ordinaryReward": normal, "advancedRewards": paid}
    return table


def tasks():
    return {tid: {"type": kind, "num": num, "battlePassExp": exp, "des": des} for tid, kind, num, exp, des in TASKS}


def gifts():
    return {key: {"gift": text} for key, text in GIFTS.items()}


def main():
    for name, table in (("battlePass.plist", levels()), ("battlePassTask.plist", tasks()), ("battlePassGift.plist", gifts())):
        with open(os.path.join(ROOT, name), "wb") as out:
            plistlib.dump(table, out, sort_keys=True)


if __name__ == "__main__":
    import tool_args
    tool_args.parse(__doc__)
    main()
