#!/usr/bin/env python3
"""Writes the relic table "relic.plist": the goods a relic of the main descent offers and their price.

Rules:
- one offer per difficulty 1 to 4 and per boss floor 20, 40, 60, 80 and 100; its key is
  "<difficulty>_<floor>", which the game does not read;
- "mode" is the difficulty and "layerLimit" the boss floor's number as the game counts it (1001 for
  floor 20 up to 1005 for floor 100), both as text: a relic's key "<difficulty>;<floor number>;<relic id>"
  picks the offer whose two texts equal its first two pieces;
- "Rewards" lists six goods as "id,count" joined by ";": two enchant materials that change with the
  floor, a life and a mana potion (two each, three from floor 60), a return scroll and, from floor 40,
  a third enchant material (else a fire essence);
- "Coupon" is the price of one purchase of up to three of them: 20 + 10 x difficulty + floor / 10.
Run from the project root: python3 tools/tables/relic_tables.py
"""
import os
import plistlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "Resources")

FIRE_ESSENCE, IRON_DUST, MOON_SHARD, LUCKY_CLOVER, GIANTS_TOOTH = 90030, 90031, 90032, 90033, 90034
LIFE_POTION, MANA_POTION, RETURN_SCROLL = 90001, 90002, 90003
MATERIALS = [IRON_DUST, LUCKY_CLOVER, MOON_SHARD, GIANTS_TOOTH, FIRE_ESSENCE]
FLOORS = [20, 40, 60, 80, 100]
BOSS_FLOOR_BASE = 1000  # the boss floor of depth 20 x n is floor number 1000 + n


def offer(difficulty, floor):
    step = FLOORS.index(floor)
    potions = 3 if floor >= 60 else 2
    goods = [(MATERIALS[step % 5], 1), (MATERIALS[(step + 1) % 5], 1), (LIFE_POTION, potions), (MANA_POTION, potions),
             (RETURN_SCROLL, 1), (MATERIALS[(step + 2) % 5] if floor >= 40 else FIRE_ESSENCE, 1)]
    return {
        "mode": str(difficulty),
        "layerLimit": str(BOSS_FLOOR_BASE + step + 1),
        "Rewards": ";".join("%d,%d" % pair for pair in goods),
        "Coupon": 20 + 10 * difficulty + floor // 10,
    }


def relics():
    return {"%d_%d" % (d, f): offer(d, f) for d in range(1, 5) for f in FLOORS}


def main():
    with open(os.path.join(ROOT, "relic.plist"), "wb") as out:
        plistlib.dump(relics(), out, sort_keys=True)


if __name__ == "__main__":
    import tool_args
    tool_args.parse(__doc__)
    main()
