#!/usr/bin/env python3
"""Writes the cherub tables (littleAngelTemplate.plist, littleAngelExp.plist, littleAngelStar.plist)
and the cherubs' attribute buffs (rows 5941101-5941105 of vornEventBuffFour.plist, buff source 9).

Rules:
- six cherubs, ids 1-6: qualities 2, 2, 3, 3, 4, 4; cherubs 4 and 6 are of type 7 (second give keys);
  every cherub can reach level 30;
- stars 1-6 ask for levels 5, 10, 15, 20, 25, 30, eat 1, 1, 2, 2, 3, 3 cherubs of the same star and
  cost 2000, 5000, 10000, 20000, 40000, 80000 gold;
- level L needs 2 + L (quality 2), 3 + 2L (quality 3) and 4 + 3L (quality 4) experience to the next;
- a cherub of level L gives L, 2L, 3L experience when eaten (quality 2, 3, 4), type 7 twice that;
- level row keys of the attributes: "atk" pet attack +(2 + L), "pct" pet attack +(1 + L // 3) %,
  "pen" pet penetration +L, "fire" and "water" pet element attack +(3 + L);
- text ids 909000-909019 name the cherubs, 909100-909109 describe the buffs;
- each cherub's figure beside the pet: skeletons <recourse>_side, _back and _front, with the pets'
  skin names (the pet's skin picks the cherub's) and the idle animations "center_idle1-3" (in
  front of the pet) and "centerdown_idle1-3" (behind it).
Run from the project root: python3 tools/tables/cherub_tables.py
"""
import os
import plistlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "Resources")
SKELETONS = os.path.join(ROOT, "manifests", "skeletons")
COLOURS = {2: "#b3e5fc", 3: "#ce93d8", 4: "#ffe082"}  # by quality
LEVELS = 30

# id: (quality, type, attribute keys, Spine base name)
CHERUBS = {
    1: (2, 1, "atk;fire", "cherub_bell"),
    2: (2, 1, "atk;water", "cherub_dew"),
    3: (3, 1, "atk;pen", "cherub_thorn"),
    4: (3, 7, "pct;fire", "cherub_ember"),
    5: (4, 1, "pct;pen;atk", "cherub_halo"),
    6: (4, 7, "pct;water;fire", "cherub_tide"),
}
STARS = [(5, 1, 2000), (10, 1, 5000), (15, 2, 10000), (20, 2, 20000), (25, 3, 40000), (30, 3, 80000)]

# buff id: (effect type, description kind, text id)
BUFFS = {
    5941101: (81, 1, 909100),
    5941102: (51, 2, 909101),
    5941103: (85, 1, 909102),
    5941104: (89, 1, 909103),
    5941105: (84, 1, 909104),
}
KEYS = {"atk": (5941101, lambda l: 2 + l), "pct": (5941102, lambda l: 1 + l // 3),
        "pen": (5941103, lambda l: l), "fire": (5941104, lambda l: 3 + l), "water": (5941105, lambda l: 3 + l)}


def write(name, table):
    with open(os.path.join(ROOT, name), "wb") as out:
        plistlib.dump(table, out, sort_keys=True)


# The two winged figures of the tile set, taken in turn by the cherubs.
FIGURE_TILES = ("player.png@832,646,32,32", "player.png@864,646,32,32")


def figure_manifest(cid, quality, view):
    import pet_tables
    skins = ["default", "normal"] + sorted({v[1] for v in pet_tables.SKINS.values()})
    lines = ["# A cherub circling the pet, seen from the %s." % view, "size 40x48", "bone root",
             "bone body parent=root x=30 y=60", "slot body bone=body attachment=body"]
    for skin in skins:
        lines.append('region %s body body 28x32 %s shape=circle caption=" " tile=%s'
                     % (skin, COLOURS[quality], FIGURE_TILES[(cid - 1) % len(FIGURE_TILES)]))
    for k in (1, 2, 3):
        lines.append("animation center_idle%d 1.2" % k)
        lines.append("animation centerdown_idle%d 1.2" % k)
    if view == "side":
        # The figure on its own (the gacha's result) idles as a pet does.
        for k in (1, 2, 3):
            lines.append("animation idle%d 1.2" % k)
    return "\n".join(lines) + "\n"


def main():
    for cid, (quality, _, _, spine) in CHERUBS.items():
        for view in ("side", "back", "front"):
            with open(os.path.join(SKELETONS, "%s_%s.skel" % (spine, view)), "w", encoding="utf-8") as out:
                out.write(figure_manifest(cid, quality, view))
    write("littleAngelTemplate.plist", {
        str(cid): {"name": str(909000 + cid - 1), "recourse": spine, "quality": quality,
                   "icon": "icon_cherub_%d.png" % cid, "attributeBuffTemplate": keys,
                   "levelLimit": LEVELS, "type": kind}
        for cid, (quality, kind, keys, spine) in CHERUBS.items()})
    levels = {}
    for level in range(1, LEVELS + 1):
        row = {"expToNextlevel1": 2 + level, "expToNextlevel2": 3 + 2 * level, "expToNextlevel3": 4 + 3 * level,
               "expGive1": level, "expGive2": 2 * level, "expGive3": 3 * level,
               "expGive4": 2 * level, "expGive5": 4 * level, "expGive6": 6 * level}
        for key, (buff, value) in KEYS.items():
            row[key] = "%d,%d" % (buff, value(level))
        levels[str(level)] = row
    write("littleAngelExp.plist", levels)
    write("littleAngelStar.plist", {str(i + 1): {"levelCondition": c, "consume": n, "recourse": g}
                                    for i, (c, n, g) in enumerate(STARS)})
    path = os.path.join(ROOT, "vornEventBuffFour.plist")
    with open(path, "rb") as f:
        buffs = plistlib.load(f)
    for buff, (effect, kind, text) in BUFFS.items():
        buffs[str(buff)] = {"des_type": [kind], "source": 9, "stacking_time": 0, "target_des": [text],
                            "target_type": [effect], "target_value": [1], "target_value2": [0],
                            "target_value3": [0], "timer_type": 0, "timer_value": 0, "updown": 0}
    write("vornEventBuffFour.plist", buffs)


if __name__ == "__main__":
    import tool_args
    tool_args.parse(__doc__)
    main()
