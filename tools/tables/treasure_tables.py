#!/usr/bin/env python3
"""Writes the floor treasure tables of the first content set (main descent, difficulty 1).

Rules:
- every floor of level_1.plist gets an entry; floors are grouped in bands of ten (1-10, 11-20,
  special floors by their own number: 1001-1005 boss floors count as band 2, 2001-2010 as band 1);
- boxes 2001-2004 are the common, sturdy, rare and golden box (image kinds 1-4); a box always
  pays something: the first threshold of its prize pool is 1;
- a coin bag holds 5 + 2n to 10 + 4n gold on floor n (special floors use 20);
- a normal monster drops something three times in ten (slot 0), an elite or boss always
  draws from an award pool in which luck raises every group but the first (slot 0 and 1);
- a wall treasure pays a potion or a scroll;
- better bands raise the rarity of what boxes pay;
- boxes 2005-2007 are the crystal box, the paid crystal box (diamonds at the box, price from
  crystalBox.plist) and the pets' golden box (image kinds 5-7); the crystal boxes pay from their
  own pools, the paid one better than the free one, the pets' box draws from the band's award pool;
- the smithy's repair lists 8000011 (up to level 10) and 8000012 have numbered groups, so a piece
  can keep the group it was drawn for: 80000111 fine, 80000112 rare, 80000121 rare, 80000122 epic.
Run from the project root: python3 tools/tables/treasure_tables.py
"""
import plistlib
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "Resources")

LIFE, MANA, RETURN, REVEAL, TONIC = "90001", "90002", "90003", "90004", "90005"
BLADE = ["210001", "210002", "210003", "210004", "210005"]  # rarity 1-5
MAIL = ["230001", "230002", "230003", "230004", "230005"]
IRON_SWORD, CAP, BOOTS = "10001", "20001", "250005"

MONSTERS = [str(i) for i in range(1001, 1021)]
BOSSES = [str(i) for i in range(5001, 5006)]


def pool(pairs):
    """(threshold, goods id) pairs, thresholds ascending on 1..1000."""
    return {"KEY_PROBABILITY": [t for t, _ in pairs], "KEY_TREASURE_ID": [g for _, g in pairs]}


def prize_pools():
    pools = {}
    for band in (1, 2):
        r = band - 1  # rarity step of the band
        pools[f"1{band}1"] = pool([(1, LIFE), (450, MANA), (750, BLADE[r]), (880, MAIL[r])])
        pools[f"1{band}2"] = pool([(1, LIFE), (300, TONIC), (550, BLADE[r + 1]), (780, MAIL[r + 1])])
        pools[f"1{band}3"] = pool([(1, BLADE[r + 1]), (400, MAIL[r + 1]), (800, BLADE[r + 2]), (920, RETURN)])
        pools[f"1{band}4"] = pool([(1, BLADE[r + 2]), (350, MAIL[r + 2]), (700, CAP), (900, BLADE[r + 3])])
        # normal monsters: nothing below 700
        pools[f"2{band}1"] = pool([(700, LIFE), (850, MANA), (950, BLADE[r]), (980, MAIL[r])])
    pools["301"] = pool([(1, LIFE), (500, MANA), (800, REVEAL), (950, RETURN)])
    return pools


def box_kind_pools():
    """Prize pools of the crystal boxes: 1b5 free, 1b6 paid."""
    pools = {}
    for band in (1, 2):
        r = band - 1
        pools[f"1{band}5"] = pool([(1, BLADE[r + 1]), (300, MAIL[r + 1]), (650, BLADE[r + 2]), (900, TONIC)])
        pools[f"1{band}6"] = pool([(1, BLADE[r + 2]), (300, MAIL[r + 2]), (600, BLADE[r + 3]), (850, MAIL[r + 3])])
    return pools


def box_kinds(band):
    """Boxes 2005-2007 of a floor of the band."""
    return {
        "2005": {"KEY_IMG_ID": "5", "KEY_PROBABILITY_PLIST_ID": f"1{band}5"},
        "2006": {"KEY_IMG_ID": "6", "KEY_PROBABILITY_PLIST_ID": f"1{band}6"},
        "2007": {"KEY_IMG_ID": "7", "KEY_PROBABILITY_PLIST_ID": f"800000{band}"},
    }


def award_tables():
    groups = {
        "g_potions": {"award_id": [LIFE, MANA, TONIC], "weight": [5, 3, 2]},
        "g_fine": {"award_id": [BLADE[1], MAIL[1], IRON_SWORD], "weight": [4, 4, 2]},
        "g_rare": {"award_id": [BLADE[2], MAIL[2], CAP], "weight": [4, 4, 2]},
        "g_epic": {"award_id": [BLADE[3], MAIL[3], BOOTS, BLADE[4], MAIL[4]], "weight": [4, 4, 2, 1, 1]},
    }
    groups.update({"80000111": groups["g_fine"], "80000112": groups["g_rare"],
                   "80000121": groups["g_rare"], "80000122": groups["g_epic"]})
    pools = {
        "8000011": {"award_pool": ["80000111", "80000112"], "weight": [70, 30], "extra_luck": 0},
        "8000012": {"award_pool": ["80000121", "80000122"], "weight": [60, 40], "extra_luck": 0},
        # elites and bosses of band 1 and band 2
        "8000001": {"award_pool": ["g_potions", "g_fine", "g_rare"], "weight": [50, 35, 15], "extra_luck": 0},
        "8000002": {"award_pool": ["g_potions", "g_rare", "g_epic"], "weight": [40, 40, 20], "extra_luck": 10},
    }
    return pools, groups


def band_of(floor):
    if 1001 <= floor <= 1999:
        return 2
    if floor >= 2001:
        return 1
    return 1 if floor <= 10 else 2


def floor_entry(floor):
    band = band_of(floor)
    coins = 20 if floor > 100 else floor
    entry = {
        "KEY_BOXES": {str(2000 + kind): {"KEY_IMG_ID": str(kind), "KEY_PROBABILITY_PLIST_ID": f"1{band}{kind}"}
                      for kind in (1, 2, 3, 4)},
        "KEY_COIN_BAG": {"KEY_COIN_MIN": 5 + 2 * coins, "KEY_COIN_MAX": 10 + 4 * coins},
        "KEY_MONSTERS": {},
        "KEY_WALL": {"KEY_PROBABILITY_PLIST_ID": "301"},
    }
    entry["KEY_BOXES"].update(box_kinds(band))
    for monster in MONSTERS:
        entry["KEY_MONSTERS"][monster] = {"KEY_PROBABILITY_PLIST_ID": [f"2{band}1", f"800000{band}"]}
    for boss in BOSSES:
        entry["KEY_MONSTERS"][boss] = {"KEY_PROBABILITY_PLIST_ID": [f"800000{band}", f"800000{band}"]}
    return entry


def write(name, value):
    with open(os.path.join(ROOT, name), "wb") as out:
        plistlib.dump(value, out, sort_keys=True)


def main():
    with open(os.path.join(ROOT, "level_1.plist"), "rb") as levels:
        floors = sorted(int(key) for key in plistlib.load(levels))
    write("treasureAttribute_1.plist", {str(floor): floor_entry(floor) for floor in floors})
    write("prizePoolAttribute.plist", {**prize_pools(), **box_kind_pools()})
    pools, groups = award_tables()
    write("newAwardPoolList.plist", pools)
    write("newAwardList.plist", groups)


if __name__ == "__main__":
    import tool_args
    tool_args.parse(__doc__)
    main()
