#!/usr/bin/env python3
"""Writes the notes-task table "missionAttribute.plist"; --texts prints the rows of its texts.

Rules:
- keys are mission ids in decimal, 101-199 for block 1, 201-299 for block 2 (below the marker
  rows 100001 and 100002 of the save table);
- every value is a decimal text: "taskId" the block, "des" the text id of the description,
  "desName" the text id of the mission's name, "type" what is counted (1 monsters defeated,
  2 treasure boxes opened, 3 floors descended), "aimId" 0 (any), "maxNum" the count,
  "countType" 1 (counted over the whole game), "target" 0, "status" -1 (not active);
- block 1 holds six missions, so that the three active ones are drawn among them; block 2 four;
- rewards grow with the count: "rewardCoins" gold, "rewardGems" diamonds, "rewardItems" a
  potion (90001) or 0.
Run from the project root: python3 tools/tables/notes_task_tables.py [--texts]
"""
import os
import plistlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "Resources")

# Per type: description text id, English, Chinese; name text id, English, Chinese.
TEXTS = {
    1: (5214201, "Defeat %d monsters", "击败%d个怪物", 5214251, "Hunter's note", "猎手笔记"),
    2: (5214202, "Open %d treasure boxes", "打开%d个宝箱", 5214252, "Treasure note", "寻宝笔记"),
    3: (5214203, "Descend %d floors", "下行%d层", 5214253, "Explorer's note", "探险笔记"),
}

# Per block: (type, count) of each mission.
BLOCKS = {
    1: [(1, 10), (1, 25), (2, 3), (2, 8), (3, 5), (3, 10)],
    2: [(1, 60), (2, 15), (3, 20), (1, 100)],
}


def mission(block, kind, count):
    return {
        "des": str(TEXTS[kind][0]),
        "taskId": str(block),
        "rewardGems": str(count // 10 * block),
        "rewardCoins": str(count * 20 * block),
        "rewardItems": "90001" if count >= 10 else "0",
        "type": str(kind),
        "aimId": "0",
        "maxNum": str(count),
        "countType": "1",
        "target": "0",
        "status": "-1",
        "desName": str(TEXTS[kind][3]),
    }


def missions():
    table = {}
    for block, rows in BLOCKS.items():
        for n, (kind, count) in enumerate(rows):
            table[str(block * 100 + n + 1)] = mission(block, kind, count)
    return table


def main():
    with open(os.path.join(ROOT, "missionAttribute.plist"), "wb") as out:
        plistlib.dump(missions(), out, sort_keys=True)


if __name__ == "__main__":
    import tool_args
    if "--texts" in tool_args.parse(__doc__, [("--texts", "print the text rows, write nothing")]):
        for des, des_en, des_zh, name, name_en, name_zh in TEXTS.values():
            print("%d\t%s\t%s" % (des, des_en, des_zh))
            print("%d\t%s\t%s" % (name, name_en, name_zh))
    else:
        main()
