#!/usr/bin/env python3
"""Writes the activity tables "activity.plist" and "activityTask.plist".

Rules:
- "activity.plist": one entry per activity type the game keeps tasks for, keyed by the type in
  decimal; each has "type", "taskId" (task ids of "activityTask.plist" joined by ";") and
  "is_everydayReset" (1: the tasks start again every day of the activity, 0: never);
- the fireworks activity (type 5) has eight tasks, 50001 to 50008, one per firework outcome 0 to 7
  ("targetID"), reset every day; the buff activities (types 3 and 7) have no tasks;
- "activityTask.plist": each task has "taskTarget", "targetID", "targetNum" (launches needed),
  "awardType" (1: one reward list per activity day, joined by "|"), "sortId", "taskDesc" (a text id)
  and "award" (goods id "," count, joined by ";").
Run from the project root: python3 tools/tables/activity_tables.py
"""
import os
import plistlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "Resources")

FIREWORK_TASKS = list(range(50001, 50009))
# Gold for every colour, diamonds for the last two.
FIREWORK_AWARDS = ["93001,300"] * 6 + ["93002,10", "93002,20"]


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
            "taskTarget": 1,
            "targetID": outcome,
            "targetNum": 3,
            "awardType": 0,
            "sortId": outcome + 1,
            "taskDesc": 5193101 + outcome,
            "award": FIREWORK_AWARDS[outcome],
        }
    return table


def main():
    for name, table in (("activity.plist", activities()), ("activityTask.plist", tasks())):
        with open(os.path.join(ROOT, name), "wb") as out:
            plistlib.dump(table, out, sort_keys=True)


if __name__ == "__main__":
    import tool_args
    tool_args.parse(__doc__)
    main()
