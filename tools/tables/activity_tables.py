#!/usr/bin/env python3
"""Writes the activity tables "activity.plist", "activityTask.plist" and "activityDataLanguages.plist".

Rules:
- "activity.plist": one entry per activity type the game keeps tasks for, keyed by the type in
  decimal; each has "type", "taskId" (task ids of "activityTask.plist" joined by ";") and
  "is_everydayReset" (1: the tasks start again every day of the activity, 0: never);
- the fireworks activity (type 5) has eight tasks, 50001 to 50008, one per firework outcome 0 to 7
  ("targetID"), reset every day; the buff activities (types 3 and 7) have no tasks;
- the fireworks tasks collect festival characters ("taskTarget" 14): outcome k draws the character of
  target id k (outcome 0 has none);
- "activityTask.plist": each task has "taskTarget", "targetID", "targetNum" (launches needed),
  "awardType" (1: one reward list per activity day, joined by "|"), "sortId", "taskDesc" (a text id)
  and "award" (goods id "," count, joined by ";");
- the buffs the town switches on while a buff activity is open: 5000085 (activity 3, a row of
  "vornEventBuff.plist") adds 5% gold, 5941106 (activity 7, a row of "vornEventBuffFour.plist") has
  no effect of its own: the relic ruins read it as the mark of their activity bonus;
- "activityDataLanguages.plist": the goal sentences of the server's tasks, keyed by the task kind the
  activity manager counts (1 monsters killed, 2 goods or currency spent, 3 chests opened), then by
  the condition flag ("0" any target, "1" one target); each holds the "languageId" of a text that
  takes the count and, for one target, the target's name (--texts prints their text rows).
Run from the project root: python3 tools/tables/activity_tables.py
"""
import os
import plistlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "Resources")

FIREWORK_TASKS = list(range(50001, 50009))
# Gold for every colour, diamonds for the last two.
FIREWORK_AWARDS = ["93001,300"] * 6 + ["93002,10", "93002,20"]


# Character collection, as the task screens know it.
CHARACTER_TARGET = 14

# Kind, flag, text id, English, simplified Chinese, traditional Chinese.
GOAL_SENTENCES = [
    (1, 0, 5199151, "Defeat %s monsters", "击败%s只怪物", "擊敗%s隻怪物"),
    (1, 1, 5199152, "Defeat %s× %s", "击败%s只%s", "擊敗%s隻%s"),
    (2, 0, 5199153, "Spend %s in all", "累计消耗%s", "累計消耗%s"),
    (2, 1, 5199154, "Spend %s %s", "消耗%s个%s", "消耗%s個%s"),
    (3, 0, 5199155, "Open %s chests", "开启%s个宝箱", "開啟%s個寶箱"),
    (3, 1, 5199156, "Open %s× %s chest", "开启%s个%s宝箱", "開啟%s個%s寶箱"),
]


def goal_sentences():
    table = {}
    for kind, flag, text, *_ in GOAL_SENTENCES:
        table.setdefault(str(kind), {})[str(flag)] = {"languageId": str(text)}
    return table


def text_rows():
    return ["\t".join([str(text), en, zh, hant]) for _, _, text, en, zh, hant in GOAL_SENTENCES]


def activities():
    return {
        "3": {"type": 3, "taskId": "", "is_everydayReset": 0},
        "5": {"type": 5, "taskId": ";".join(str(t) for t in FIREWORK_TASKS), "is_everydayReset": 1},
        "7": {"type": 7, "taskId": "", "is_everydayReset": 0},
    }


def tasks():
    table = {}
    for outcome, task in enumerate(FIREWORK_TASKS):
        table[str(task)] = {
            "taskTarget": CHARACTER_TARGET,
            "targetID": outcome,
            "targetNum": 3,
            "awardType": 0,
            "sortId": outcome + 1,
            "taskDesc": 5193101 + outcome,
            "award": FIREWORK_AWARDS[outcome],
        }
    return table


# Buff id: the buff table that holds its range, effect type, value, text id of the effect line.
ACTIVITY_BUFFS = {5000085: ("vornEventBuff.plist", 32, 5, 563115), 5941106: ("vornEventBuffFour.plist", 0, 0, 563007)}


def activity_buff(effect, value, text):
    return {"des_type": [2], "source": 0, "stacking_time": 0, "target_des": [text],
            "target_type": [effect], "target_value": [value], "target_value2": [0],
            "target_value3": [0], "timer_type": 0, "timer_value": 0, "updown": 0}


def main():
    for name, table in (("activity.plist", activities()), ("activityTask.plist", tasks()),
                        ("activityDataLanguages.plist", goal_sentences())):
        with open(os.path.join(ROOT, name), "wb") as out:
            plistlib.dump(table, out, sort_keys=True)
    for buff, (table, effect, value, text) in ACTIVITY_BUFFS.items():
        path = os.path.join(ROOT, table)
        with open(path, "rb") as f:
            buffs = plistlib.load(f)
        buffs[str(buff)] = activity_buff(effect, value, text)
        with open(path, "wb") as out:
            plistlib.dump(buffs, out, sort_keys=True)


if __name__ == "__main__":
    import tool_args
    if "--texts" in tool_args.parse(__doc__, [("--texts", "print the goal sentences' text rows")]):
        print("\n".join(text_rows()))
    else:
        main()
