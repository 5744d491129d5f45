#!/usr/bin/env python3
"""Writes the fishing tables: fishpond.plist (the pools by place, cast, difficulty and depth),
fishpondPrizePool.plist (the fish) and fishTips.plist (festival tips). The coin fish draw their coins
from the rows of goldPrize.plist, which the dungeon's events share and this tool leaves as it stands.

Rules:
- fish 20001-20008: 20001 the small fry (gold prize 1, 20-40 coins) is also the fish of a pond
  without a pool; 20002 the perch (gold prize 2, 40-80 coins); 20003 the carp (goods of prize pool 111); 20004 the pike (goods of
  prize pool 121, a jerky swimmer); 20005 the golden koi (gold prize 10, 200-400 coins, hard: not kept after a miss);
  20006 the sunken chest (a dungeon event, dungeon pools only); 20007 the lantern fish (goods of prize
  pool 112, only while the festival lists sign 1, doubled under duplicate sign 1); 20008 the eel
  (goods of prize pool 122, hard);
- a pool's key is place x 10000 + cast x 1000 + difficulty x 100 + depth, for both places (1 the
  town, 2 the dungeon), casts 1-4, difficulties 1-4 and depths 1-10 (floors up to 109);
- cast 1 draws the fry and the perch; cast 2 adds the carp; cast 3 swaps the fry for the pike;
  cast 4 draws the carp, the pike and the koi; difficulty 3 and above adds the eel to casts 3-4 and
  depth 5 and above adds the koi to cast 3; every pool lists the lantern fish; dungeon pools of
  casts 2-4 add the sunken chest;
- festival weight sign 1 is the koi's and the lantern fish's, duplicate sign 1 the lantern fish's;
- festival tips: weight sign 1 -> 720201, duplicate sign 1 -> 720202, festival sign 1 -> 720203.
Run from the project root: python3 tools/tables/fish_tables.py
"""
import os
import plistlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "Resources")

FISH = {  # id: award type, award id, weight, difficulty, wait ms, green, offset, interval, ingress, need, moves, signs (w, d, f)
    20001: (0, 1, 60, 1, 4000, 1400, 800, 300, 10, 100, [], (0, 0, 0)),
    20002: (0, 2, 40, 2, 5000, 1200, 1000, 300, 10, 120, [1, 1.2], (0, 0, 0)),
    20003: (1, 111, 30, 3, 5000, 1100, 1100, 280, 10, 140, [1, 0.8, 1.2], (0, 0, 0)),
    20004: (1, 121, 20, 4, 6000, 900, 1300, 260, 8, 150, [0.5, 1, 1.5], (0, 0, 0)),
    20005: (0, 10, 8, 5, 7000, 700, 1500, 240, 8, 200, [0.6, 0.8, 1.4], (1, 0, 0)),
    20006: (2, 0, 10, 3, 6000, 1000, 1100, 300, 10, 120, [1], (0, 0, 0)),
    20007: (1, 112, 25, 2, 4000, 1300, 900, 300, 10, 100, [1, 1.1], (1, 1, 1)),
    20008: (1, 122, 10, 5, 6500, 800, 1400, 250, 8, 180, [0.5, 1.5], (0, 0, 0)),
}

TIPS = {"weight_sign": {"1": 720201}, "duplicate_sign": {"1": 720202}, "festival_sign": {"1": 720203}}


def pool(dungeon, cast, difficulty, depth):
    ids = {1: [20001, 20002], 2: [20001, 20002, 20003], 3: [20002, 20003, 20004], 4: [20003, 20004, 20005]}[cast]
    if difficulty >= 3 and cast >= 3:
        ids.append(20008)
    if depth >= 5 and cast == 3:
        ids.append(20005)
    ids.append(20007)
    if dungeon and cast >= 2:
        ids.append(20006)
    return ids


def main():
    ponds = {}
    for place in (1, 2):
        for cast in range(1, 5):
            for difficulty in range(1, 5):
                for depth in range(1, 11):
                    key = place * 10000 + cast * 1000 + difficulty * 100 + depth
                    ponds[str(key)] = {"award_pool": [str(i) for i in pool(place == 2, cast, difficulty, depth)]}
    fish = {}
    for fid, (kind, award, weight, difficulty, wait, green, offset, interval, ingress, need, moves, signs) in FISH.items():
        fish[str(fid)] = {
            "award_type": kind, "award_id": award, "weight": weight, "difficulty": difficulty,
            "wait_time": float(wait), "green_bar": float(green), "offset": float(offset), "interval": float(interval),
            "ingress_rate": ingress, "need_ingress": need, "movement_sequence": [float(m) for m in moves],
            "weight_sign": signs[0], "duplicate_sign": signs[1], "festival_sign": signs[2],
        }
    for name, table in (("fishpond.plist", ponds), ("fishpondPrizePool.plist", fish), ("fishTips.plist", TIPS)):
        with open(os.path.join(ROOT, name), "wb") as out:
            plistlib.dump(table, out, sort_keys=True)


if __name__ == "__main__":
    main()
