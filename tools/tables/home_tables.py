#!/usr/bin/env python3
"""Writes the hero home's tables: "villaShow.plist" (racks), "villaLevel.plist" (house levels),
"songVenue.plist" (stage levels), "villaDecoration.plist" (decoration levels), "donateGroup.plist"
(delivery groups) and "donate.plist" (deliveries), and adds the racks' buffs (source 4) to
"vornEventBuffFour.plist".

Rules:
- every table is a dictionary keyed by a decimal id or level, each row a dictionary;
- racks: type 1 weapon rack, 2 equipment rack; "equipID" the pieces' goods ids joined with ";",
  "showAttribute" the buff ids a complete rack grants;
- house and stage levels 1 to 5: the next level costs "number" of resource "itemID" once the
  experience reached "completion"; the daily tasks are drawn from group "donateGroupID";
- decorations: types 1, 2, 3 (outside) and 11, 12, 13 (room), one row per level 1 to 5, "icon" the
  level's two looks (";"); level 1 is free (no "unlockItem" nor "number");
- the house's level description "des" takes the weapon rack's and the display's sizes and the level;
- "unlockVilla" and "unlockDock" of "generalConfig.plist": the last price of the two unlocks;
- group 1 holds the house unlock deliveries, group 3 the dock's; the other groups hold the fixed
  daily tasks ("donateId") and the weighted draw ("donateParameter");
- resources are 93001-93011 (game-state values) or goods ids of items;
- each stage level's song library ("songProbability", "songLibrary") is song_tables.STAGE_LIBRARIES.
Run from the project root: python3 tools/tables/home_tables.py
"""
import os
import plistlib

from song_tables import STAGE_LIBRARIES

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "Resources")

GOLD, ERMN, ERMS, STONE = 93001, 93004, 93005, 93010
POTION_HP, POTION_MP = 90001, 90002
WEAPON_RACK_BUFF, SUIT_RACK_BUFF = 5941301, 5941302

RACKS = [  # id, type, pieces, name, description, buffs
    (1, 1, [10000, 10010], 5260101, 5260111, [WEAPON_RACK_BUFF]),
    (2, 1, [210001, 210002], 5260102, 5260112, [WEAPON_RACK_BUFF]),
    (3, 2, [20001, 30000], 5260103, 5260113, [SUIT_RACK_BUFF]),
    (4, 2, [220003, 230001], 5260104, 5260114, [SUIT_RACK_BUFF]),
]

# key: resource, amount, description text, experience as a build task
DONATIONS = {
    101: (GOLD, 1000, 5260301, 0), 102: (ERMN, 20, 5260302, 0), 103: (POTION_HP, 5, 5260304, 0),
    104: (GOLD, 2000, 5260301, 0), 105: (STONE, 10, 5260305, 0),
    201: (GOLD, 200, 5260301, 20), 202: (ERMN, 5, 5260302, 15), 203: (POTION_HP, 2, 5260304, 10),
    204: (ERMS, 3, 5260303, 25),
    301: (GOLD, 150, 5260301, 20), 302: (ERMN, 3, 5260302, 15), 303: (POTION_MP, 2, 5260304, 10),
    304: (STONE, 2, 5260305, 25),
}

DECORATIONS = [1, 2, 3, 11, 12, 13]
# The decoration cells' pictures, frames of the sheet "home_outer_ui" (its manifest lists them).
ICON = "icon_home_%d_%d_%d.png"
# The two looks of each decoration.
TILES = {1: ("wall.png:0,11", "wall.png:1,11"), 2: ("feat.png:7,6", "feat.png:8,6"), 3: ("wall.png:0,3", "wall.png:1,3"),
         11: ("floor.png:0,12", "floor.png:2,12"), 12: ("floor.png:1,1", "floor.png:2,1"),
         13: ("floor.png:1,12", "floor.png:3,12")}


def group(fixed, count=0, drawn=(), weights=()):
    return {"donateId": ",".join(str(k) for k in fixed),
            "donateParameter": {"donateNum": count, "donateIdRate": ",".join(str(k) for k in drawn),
                                "donateRate": ",".join(str(w) for w in weights)}}


def tables():
    show = {str(i): {"type": t, "equipID": ";".join(str(p) for p in pieces), "name": str(name),
                     "AttributeDes": str(des), "showAttribute": ";".join(str(b) for b in buffs)}
            for i, t, pieces, name, des, buffs in RACKS}
    villa = {str(l): {"completion": 100 * l, "itemID": GOLD, "number": 500 * l, "donateGroupID": 10 + l,
                      "equipmentShowNum": min(l + 1, 4), "weaponShowNum": min(l + 1, 4),
                      "name": str(5260200 + l), "des": "5260211"} for l in range(1, 6)}
    stage = {str(l): {"completion": 80 * l, "itemID": GOLD, "number": 400 * l, "donateGroupID": 20 + l,
                      "name": str(5260220 + l), "des": "5260230", "songProbability": STAGE_LIBRARIES[l][0],
                      "songLibrary": STAGE_LIBRARIES[l][1]} for l in range(1, 6)}
    decoration = {}
    for t in DECORATIONS:
        for l in range(1, 6):
            decoration[str(t * 10 + l)] = {"type": t, "level": l, "unlockItem": 0 if l == 1 else GOLD if t < 10 else ERMN,
                                           "number": 0 if l == 1 else 200 * l if t < 10 else 4 * l,
                                           "icon": "%s;%s" % (ICON % (t, l, 1), ICON % (t, l, 2)),
                                           "smallicon": ICON % (t, l, 1), "name": str(5260400 + t)}
    groups = {"1": group([101, 102, 103]), "3": group([104, 105])}
    for l in range(1, 6):
        groups[str(10 + l)] = group([201], 2, [202, 203, 204], [50, 30, 20])
        groups[str(20 + l)] = group([301], 1, [302, 303, 304], [40, 40, 20])
    donate = {str(k): {"itemID": r, "value": n, "describe": str(d), "type": 1, "completion": c}
              for k, (r, n, d, c) in DONATIONS.items()}
    return {"villaShow.plist": show, "villaLevel.plist": villa, "songVenue.plist": stage,
            "villaDecoration.plist": decoration, "donateGroup.plist": groups, "donate.plist": donate}


def write(name, table):
    with open(os.path.join(ROOT, name), "wb") as out:
        plistlib.dump(table, out, sort_keys=True)


def main():
    for name, table in tables().items():
        write(name, table)
    path = os.path.join(ROOT, "vornEventBuffFour.plist")
    with open(path, "rb") as f:
        buffs = plistlib.load(f)
    for buff, value in ((WEAPON_RACK_BUFF, 5), (SUIT_RACK_BUFF, 3)):
        buffs[str(buff)] = {"des_type": [1], "source": 4, "stacking_time": 0, "target_des": [831105],
                            "target_type": [51], "target_value": [value], "target_value2": [0],
                            "target_value3": [0], "timer_des": 831004, "timer_type": 0, "timer_value": 0,
                            "updown": 0}
    write("vornEventBuffFour.plist", buffs)
    path = os.path.join(ROOT, "generalConfig.plist")
    with open(path, "rb") as f:
        config = plistlib.load(f)
    config["unlockVilla"] = "%d;%d" % (GOLD, 3000)
    config["unlockDock"] = "%d;%d" % (GOLD, 5000)
    write("generalConfig.plist", config)
    sheet = ["# The hero home's decoration pictures (written by tools/tables/home_tables.py)."]
    for t in DECORATIONS:
        for l in range(1, 6):
            for look in (1, 2):
                sheet.append('%s 64x64 #8d6e63 shape=box caption="" tile=%s' % (ICON % (t, l, look), TILES[t][look - 1]))
    with open(os.path.join(ROOT, "manifests", "sheets", "home_outer_ui.sheet"), "w") as out:
        out.write("\n".join(sheet) + "\n")


if __name__ == "__main__":
    import tool_args
    tool_args.parse(__doc__)
    main()
