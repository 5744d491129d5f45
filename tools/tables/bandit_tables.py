#!/usr/bin/env python3
"""Writes the tables of the one-armed bandit, its treasure shop and the capsule gacha:
treasureList.plist (the reel), treasureShop.plist (the shop), treasureWeeklyreward.plist (the
weekly boxes), gacha.plist (the machine's pools) and the prices in generalConfig.plist.

Rules:
- the reel has 13 places, ids 1-13; id 1 is the jackpot: 5 huge gold coins (93009) at weight 2, so
  that it mostly comes from the pity of 230 pulls; 5 and 11 are rare (slot-machine money 93008 and
  diamonds 93002); the other places pay gold (93001), potions, scrolls and materials, with weights
  falling as the prize grows;
- the shop sells six goods for huge gold coins, dearer for rarer goods;
- four weekly boxes open at 10, 30, 60 and 100 pulls, each richer than the last;
- the gacha's ordinary pool holds potions, scrolls and materials (rare mark 0 or 1) and the two
  quality-2 cherubs (rare mark 1); the security pool of the tenth capsule holds the quality-3 and
  quality-4 cherubs and rare goods, all of rare mark 2;
- a pull costs 10 coupons, five pulls 45; one capsule costs 10 gacha coins, ten cost 90.
Run from the project root: python3 tools/tables/bandit_tables.py
"""
import os
import plistlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "Resources")

REEL = {  # id: goods id, amount, rare mark, weight
    1: (93009, 5, 0, 2), 2: (93001, 200, 0, 160), 3: (90001, 2, 0, 120), 4: (90031, 3, 0, 110),
    5: (93008, 5, 1, 20), 6: (90002, 2, 0, 120), 7: (93001, 500, 0, 90), 8: (90003, 1, 0, 80),
    9: (90033, 2, 0, 70), 10: (90030, 1, 0, 50), 11: (93002, 20, 1, 15), 12: (90032, 2, 0, 60),
    13: (90005, 1, 0, 70),
}
SHOP = {  # key: goods id, amount, price, icon
    1: (90001, 5, 3, "icon_item_potion_hp.png"), 2: (90002, 5, 3, "icon_item_potion_mp.png"),
    3: (90003, 2, 4, "icon_item_scroll.png"), 4: (90033, 3, 6, "icon_item_clover.png"),
    5: (90030, 2, 8, "icon_item_essence_fire.png"), 6: (90032, 3, 10, "icon_item_shard_moon.png"),
}
BOXES = {1: (10, "93001,300;90001,2"), 2: (30, "93001,600;90001,3;90031,3"), 3: (60, "93002,20;90003,2;90033,2"),
         4: (100, "93009,10;93002,50;93008,10;90030,2;90032,2;90033,3")}
ORDINARY = [  # id, count, weight, rare mark, cherub
    (90001, 2, 30, 0, 0), (90002, 2, 30, 0, 0), (90003, 1, 20, 0, 0), (90031, 3, 25, 0, 0),
    (90033, 2, 15, 1, 0), (90030, 1, 10, 1, 0), (1, 1, 4, 1, 1), (2, 1, 4, 1, 1),
]
SECURITY = [(3, 1, 30, 2, 1), (4, 1, 30, 2, 1), (5, 1, 10, 2, 1), (6, 1, 10, 2, 1), (90032, 5, 20, 2, 0)]
PRICES = {"1TreasureConsumption": "10", "5TreasureConsumption": "45", "ordinarySingelDrawCost": "10",
          "ordinaryMutipleDrawCost": "90"}


def write(name, value):
    with open(os.path.join(ROOT, name), "wb") as out:
        plistlib.dump(value, out, sort_keys=True)


def joined(rows, column):
    return ";".join(str(row[column]) for row in rows)


def main():
    write("treasureList.plist", {str(k): {"itemID": v[0], "amount": v[1], "rareMark": v[2], "rate": v[3]}
                                 for k, v in REEL.items()})
    write("treasureShop.plist", {str(k): {"itemID": v[0], "amount": v[1], "sellingPrice": v[2], "icon": v[3]}
                                 for k, v in SHOP.items()})
    write("treasureWeeklyreward.plist", {str(k): {"amount": v[0], "Rewards": v[1]} for k, v in BOXES.items()})
    write("gacha.plist", {"1000": {
        "singleDrawNum": 1, "multipleDrawNum": 10,
        "containGoods": joined(ORDINARY, 0), "goodNum": joined(ORDINARY, 1), "odds": joined(ORDINARY, 2),
        "singleRareMark": joined(ORDINARY, 3), "isSingelAngel": joined(ORDINARY, 4),
        "securityGoods": joined(SECURITY, 0), "securitygoodNum": joined(SECURITY, 1),
        "securityodds": joined(SECURITY, 2), "multipleRareMark": joined(SECURITY, 3),
        "ismultipleAngel": joined(SECURITY, 4)}})
    path = os.path.join(ROOT, "generalConfig.plist")
    with open(path, "rb") as f:
        config = plistlib.load(f)
    config.update(PRICES)
    write("generalConfig.plist", config)


if __name__ == "__main__":
    main()
