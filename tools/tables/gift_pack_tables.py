#!/usr/bin/env python3
"""Writes the gift-pack table "giftPackList.plist" of the purchase shop.

Rules:
- keys are pack ids; "pack_type" 1 packs are drawn four a day by "weight", type 5 packs are listed
  every day, both while the shop progress lies in "min".."max" and "hide" is 0;
- "tag_type" 1..5 picks the shop section; "price_type" 0 none, 1 diamonds, 2 money (the price is
  a price level), 3 a video, 4 free, 5 coupons; "limit_num" 0 is no limit;
- the money packs are the store's pack products (102001 level 1, 102002 level 2, 102003 level 3);
- type 6 is the first-purchase gift, 11 and 12 the refill gifts (levels 3 and 6 of the total);
- "item" and "num" are parallel lists of goods ids and counts; "name" is a text id.
Run from the project root: python3 tools/tables/gift_pack_tables.py
"""
import plistlib
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "Resources")

POTION, SCROLL, SWORD, GOLD, CRYSTALS = 90001, 90003, 10001, 93001, 93002


def pack(pack_type, tag, price_type, price, limit, items, name, icon, weight=0, original=0):
    return {
        "pack_type": pack_type, "tag_type": tag, "price_type": price_type, "price": price,
        "original_price": original, "limit_num": limit, "min": 1, "max": 9999, "hide": 0,
        "weight": weight, "item": [i for i, _ in items], "num": [n for _, n in items],
        "name": name, "des": name + 100, "icon": icon,
    }


PACKS = {
    "102001": pack(1, 1, 2, 1, 1, [(POTION, 5), (GOLD, 500)], 526001, "ui_iapshop_pack_01", weight=10, original=2),
    "102002": pack(1, 1, 2, 2, 1, [(SCROLL, 3), (CRYSTALS, 100)], 526002, "ui_iapshop_pack_02", weight=10),
    "105001": pack(1, 1, 1, 100, 2, [(POTION, 10)], 526003, "ui_iapshop_pack_03", weight=10, original=150),
    "105002": pack(1, 1, 5, 50, 3, [(SCROLL, 2), (GOLD, 1000)], 526004, "ui_iapshop_pack_04", weight=10),
    "102003": pack(5, 2, 2, 3, 1, [(SWORD, 1), (CRYSTALS, 300)], 526005, "ui_iapshop_pack_05"),
    "105003": pack(5, 2, 3, 0, 1, [(GOLD, 300)], 526006, "ui_iapshop_pack_06"),
    "105004": pack(5, 2, 4, 0, 1, [(POTION, 2)], 526007, "ui_iapshop_pack_07"),
    # The first-purchase panel lays its rewards on a grid of five boxes: two over three.
    "106001": pack(6, 3, 0, 0, 1, [(SWORD, 1), (POTION, 5), (SCROLL, 3), (CRYSTALS, 200), (GOLD, 500)], 526008,
                   "ui_iapshop_pack_08"),
    "111001": pack(11, 0, 0, 0, 1, [(POTION, 10), (GOLD, 2000)], 526009, "ui_iapshop_pack_09"),
    "112001": pack(12, 0, 0, 0, 1, [(SWORD, 2), (CRYSTALS, 500)], 526010, "ui_iapshop_pack_10"),
}


def main():
    with open(os.path.join(ROOT, "giftPackList.plist"), "wb") as out:
        plistlib.dump(PACKS, out, sort_keys=True)


if __name__ == "__main__":
    import tool_args
    tool_args.parse(__doc__)
    main()
