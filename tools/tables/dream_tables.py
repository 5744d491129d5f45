#!/usr/bin/env python3
"""Writes the dream settlement's reward tables and the leaderboard's field of rivals.

battleRewardItems_dl.plist: item bands "1" to "5" (dream floors 21-40, 41-60, 61-80, 81-100, and
a cleared dream land), each {"rewardID": [goods ids]}.
battleRewardEquipments_dl.plist: equipment bands "1" to "20" (20 normal-descent floors a band, five
bands a difficulty from nightmare on), each {"zone1": {"rewardID": [...]}, "zone2": {...}}; zone2
is the rare draw and holds the better pieces.
heroborad.plist: the rivals "1" to "10", each a dictionary of texts: "name" and "desid" (text ids),
"level", "bestplay" (floors cleared over all difficulties together), "totalplay",
"achievementpoint", "gold", "kill", "equipmentpoint" and "equipment" (ids joined by "|").
Run from the project root: python3 tools/tables/dream_tables.py
"""
import os
import plistlib

import tool_args

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "Resources")

# Potions and scrolls early, buff draughts and the reset stone later, the key and a token at the top.
ITEM_BANDS = {
    1: [90001, 90002, 90003],
    2: [90001, 90002, 90004, 90005],
    3: [90005, 90006, 90007, 90004],
    4: [90006, 90007, 90008, 90022],
    5: [90008, 90010, 90021],
}
COMMON = [210001, 210002, 230001, 230002, 10000, 30000]
GOOD = [210003, 230003, 220003, 70001, 80001]
FINE = [210004, 230004, 220004, 10010, 30010, 20001]
BEST = [210005, 230005, 250005]

RIVALS = [
    # name, description, level, bestplay, totalplay, achievement points, gold, kills, equipment
    (5213001, 5213021, 42, 265, 1320, 860, 48200, 5230, [210005, 230005, 250005, 70001]),
    (5213002, 5213022, 38, 214, 1105, 720, 35100, 4410, [210004, 230004, 220004]),
    (5213003, 5213023, 35, 188, 960, 640, 29900, 3960, [10010, 30010, 20001]),
    (5213004, 5213024, 31, 150, 842, 9999, 22750, 3120, [210004, 230003, 80001]),
    (5213005, 5213025, 28, 121, 700, 455, 9999, 2680, [210003, 230003, 220003]),
    (5213006, 5213026, 24, 96, 560, 380, 14300, 9999, [210003, 230002]),
    (5213007, 5213027, 20, 74, 430, 290, 10800, 1560, [210002, 230002, 70001]),
    (5213008, 5213028, 16, 52, 300, 210, 7400, 1010, [210002, 230001]),
    (5213009, 5213029, 11, 31, 180, 120, 3900, 560, [10000, 30000]),
    (5213010, 5213030, 6, 12, 60, 40, 1200, 150, [210001]),
]


def equipment_score(ids):
    tiers = {**{i: 40 for i in COMMON}, **{i: 90 for i in GOOD}, **{i: 160 for i in FINE}, **{i: 260 for i in BEST}}
    return sum(tiers[i] for i in ids)


def equipment_bands():
    bands = {}
    ladders = [COMMON, COMMON + GOOD, GOOD, GOOD + FINE, FINE]
    for band in range(1, 21):
        step = (band - 1) % 5
        difficulty = (band - 1) // 5  # 0 nightmare's first floors .. 3 purgatory
        zone1 = ladders[min(step + difficulty, len(ladders) - 1)]
        zone2 = FINE + BEST if band > 5 else GOOD + FINE
        bands[str(band)] = {"zone1": {"rewardID": list(zone1)}, "zone2": {"rewardID": list(zone2)}}
    return bands


def hero_board():
    board = {}
    for key, (name, desc, level, best, total, points, gold, kills, pieces) in enumerate(RIVALS, start=1):
        board[str(key)] = {
            "name": str(name),
            "desid": str(desc),
            "level": str(level),
            "bestplay": str(best),
            "totalplay": str(total),
            "achievementpoint": str(points),
            "gold": str(gold),
            "kill": str(kills),
            "equipmentpoint": str(equipment_score(pieces)),
            "equipment": "|".join(str(i) for i in pieces),
        }
    return board


def write(name, table):
    with open(os.path.join(ROOT, name), "wb") as out:
        plistlib.dump(table, out, sort_keys=False)


def main():
    tool_args.parse(__doc__)
    write("battleRewardItems_dl.plist", {str(b): {"rewardID": ids} for b, ids in ITEM_BANDS.items()})
    write("battleRewardEquipments_dl.plist", equipment_bands())
    write("heroborad.plist", hero_board())


if __name__ == "__main__":
    main()
