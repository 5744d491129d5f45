#!/usr/bin/env python3
"""Writes the task table "task.plist" (main, branch, daily and weekly tasks) and the key
"taskAccessLimit" of "generalConfig.plist"; --texts prints the rows of the description texts.

Rules:
- keys are task ids in decimal: main tasks 1001-1099, daily 2001-2099, branch 3001-3099, weekly
  4001-4099; "type" 1 main, 2 branch, 3 daily, 4 weekly;
- only targets the game raises are used: 1 monsters of a class, 2 one monster, 4 floors descended,
  5 deepest floor of a difficulty, 11 hero level, 12 treasures of a class;
- the main line climbs with the player: each task's window starts where the previous one's goal
  lies, and every window ends at difficulty 4 floor 100;
- branch tasks form one chain (each names the previous as "predecessorID"), the first has "0";
- daily and weekly tasks are open over the whole game; their "rate" is 30 for quality 1, 20 for 2,
  10 for 3 and 5 for 4; quality 3 tasks exist in both lists, so a lucky refresh always draws;
- rewards are gold (93001), diamonds (93002) and potions (90001), growing with the quality;
- "taskAccessLimit" is 3 daily and 3 weekly tasks.
Run from the project root: python3 tools/tables/task_tables.py [--texts]
"""
import os
import plistlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "Resources")
WHOLE_GAME_END = "4,100"
RATES = {1: 30, 2: 20, 3: 10, 4: 5}

# Description text per target: id, English, Chinese. The placeholders follow the task texts' order.
TEXTS = {
    1: (5214101, " · Defeat %d foes (%s, %s)", "·击败%d个敌人（%s，%s）"),
    2: (5214102, " · Defeat %d times (%s): %s", "·击败%d次（%s）：%s"),
    4: (5214104, " · Descend %d floors (%s)", "·下行%d层（%s）"),
    5: (5214105, " · %s: reach floor %d", "·%s：到达第%d层"),
    11: (5214111, " · Reach hero level %d", "·英雄达到%d级"),
    12: (5214112, " · %s: open %d treasure boxes (%s)", "·%s：打开%d个宝箱（%s）"),
}


def entry(kind, quality, target, quantity, rewards, target_id="0", mode=0, low="1,1", predecessor="0"):
    return {
        "type": kind,
        "quality": quality,
        "taskTarget": target,
        "quantity": quantity,
        "des": str(TEXTS[target][0]),
        "Rewards": rewards,
        "targetID": target_id,
        "taskMode": mode,
        "layerLimit": low + ";" + WHOLE_GAME_END,
        "predecessorID": predecessor,
        "rate": RATES[quality] if kind in (3, 4) else 0,
    }


def tasks():
    table = {}
    main = [
        (1, 4, 3, "1,1", "93001,200"),
        (1, 1, 10, "1,1", "93001,300"),
        (2, 5, 5, "1,3", "93001,400;90001,1", "0", 1),
        (2, 11, 5, "1,5", "93002,10"),
        (2, 12, 5, "1,5", "93001,500;90001,2"),
        (3, 5, 10, "1,8", "93002,20", "0", 1),
        (3, 1, 30, "1,10", "93001,800;93002,10", "2"),
        (4, 5, 20, "1,15", "93002,30;90001,3", "0", 1),
    ]
    for n, row in enumerate(main):
        quality, target, quantity, low, rewards = row[:5]
        target_id = row[5] if len(row) > 5 else "0"
        mode = row[6] if len(row) > 6 else 0
        table[str(1001 + n)] = entry(1, quality, target, quantity, rewards, target_id, mode, low)
    branch = [(1, 12, 3, "93001,150", "0"), (2, 1, 5, "93001,250", "2"), (3, 1, 1, "93002,15", "3"),
              (3, 11, 10, "93002,20;90001,2", "0")]
    for n, (quality, target, quantity, rewards, target_id) in enumerate(branch):
        predecessor = str(3000 + n) if n else "0"
        table[str(3001 + n)] = entry(2, quality, target, quantity, rewards, target_id, 0, "1,1", predecessor)
    daily = [(1, 1, 15, "93001,150", "0"), (1, 4, 3, "93001,150", "0"), (2, 12, 4, "93001,250;90001,1", "0"),
             (2, 1, 3, "93001,250", "2"), (3, 1, 1, "93002,10", "3"), (3, 12, 8, "93002,10;90001,1", "0"),
             (4, 1, 40, "93002,20;93001,500", "0")]
    for n, (quality, target, quantity, rewards, target_id) in enumerate(daily):
        table[str(2001 + n)] = entry(3, quality, target, quantity, rewards, target_id)
    weekly = [(1, 1, 80, "93001,600", "0"), (2, 4, 20, "93001,800;90001,2", "0"), (2, 12, 20, "93002,20", "0"),
              (3, 1, 10, "93002,30", "2"), (3, 1, 3, "93002,40", "3"), (4, 4, 50, "93002,60;93001,1500", "0")]
    for n, (quality, target, quantity, rewards, target_id) in enumerate(weekly):
        table[str(4001 + n)] = entry(4, quality, target, quantity, rewards, target_id)
    return table


def main():
    with open(os.path.join(ROOT, "task.plist"), "wb") as out:
        plistlib.dump(tasks(), out, sort_keys=True)
    path = os.path.join(ROOT, "generalConfig.plist")
    with open(path, "rb") as source:
        general = plistlib.load(source)
    general["taskAccessLimit"] = "3;3"
    with open(path, "wb") as out:
        plistlib.dump(general, out, sort_keys=False)


if __name__ == "__main__":
    import tool_args
    if "--texts" in tool_args.parse(__doc__, [("--texts", "print the description text rows, write nothing")]):
        for text_id, english, chinese in TEXTS.values():
            print("%d\t%s\t%s" % (text_id, english, chinese))
    else:
        main()
