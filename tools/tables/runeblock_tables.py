#!/usr/bin/env python3
"""Writes the rune-block puzzle's tables: runeBlock.plist (block types), runeDrawing.plist (the
drawings), attributeIconComparison.plist (attribute icons and descriptions) and the drawings' buffs
(rows 5941700-5941899 of vornEventBuffFour.plist: source 15 for the colour buffs, 16 for talents).

Rules:
- block types 7000000 + 100 * rarity + n, rarities 1 to 6; a synthesis of rarity r succeeds with
  10000, 8000, 6000, 4000, 2500 (r = 1 .. 5) out of 10000 and costs 0, 10, 20, 40, 60 diamonds;
  rarity 6 cannot be synthesised (there is no rarity 7);
- the drawings 8000301-8000305 (rarities 1-5) and the race drawing 8000407 (rarity 6); 8000301 and
  8000407 start owned; 8000302 and 8000305 are sold for 100 and 300 diamonds, 8000303 and 8000407
  come from relic function 1, 8000304 from the shop;
- drawing i (1-6 in that order) grants per filled cell of colour k: effect 51, 52, 425, 428 (attack
  and defence percent) with value 20 + 10 * i + 5 * (k - 1), buff 5941700 + 10 * i + k;
- every drawing's talent has three levels needing 5, 8 and 12 different blocks on a full board;
  level L is buff 5941800 + 10 * i + L, attack percent 200 * L + 100 * i;
- text ids 5197001-5197006 name the drawings, 5197100 + 10 * i + L describe the talent levels,
  5197201-5197204 the four attributes.
Run from the project root: python3 tools/tables/runeblock_tables.py
"""
import os
import plistlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "Resources")

# rarity: shapes (rows along x joined by "|", cells along y joined by ",")
SHAPES = {
    1: ["1", "1|1", "1,1"],
    2: ["1|1|1", "1,1,1", "1,1|1,0"],
    3: ["1,1|1,1", "1|1|1|1", "0,1|1,1|0,1"],
    4: ["1,1,1|1,0,0", "1,1,0|0,1,1", "1,0|1,1|1,0|1,0"],
    5: ["0,1,0|1,1,1|0,1,0", "1,1|1,0|1,1", "1,1,1,1|1,0,0,0"],
    6: ["1|1|1|1|1", "1,1,1|1,0,0|1,0,0"],
}
SUCCESS = {1: 10000, 2: 8000, 3: 6000, 4: 4000, 5: 2500, 6: 0}
COST = {1: 0, 2: 10, 3: 20, 4: 40, 5: 60, 6: 0}

# id: (rarity, unlock type, unlock value)
DRAWINGS = [(8000301, 1, 2, 50), (8000302, 2, 2, 100), (8000303, 3, 1, 1), (8000304, 4, 3, 0),
            (8000305, 5, 2, 300), (8000407, 6, 1, 1)]
COLOUR_EFFECTS = [51, 52, 425, 428]
ATTRIBUTES = {51: ("ui_runeblock_icon_atk.png", 5197201), 52: ("ui_runeblock_icon_def.png", 5197202),
              425: ("ui_runeblock_icon_mgc.png", 5197203), 428: ("ui_runeblock_icon_hp.png", 5197204)}
CONDITIONS = [5, 8, 12]


def write(name, table):
    with open(os.path.join(ROOT, name), "wb") as out:
        plistlib.dump(table, out, sort_keys=True)


def buff_row(effect, value, source, text):
    return {"des_type": [2], "source": source, "stacking_time": 0, "target_des": [text], "target_type": [effect],
            "target_value": [value], "target_value2": [0], "target_value3": [0], "timer_type": 0, "timer_value": 0,
            "updown": 0, "is_icon": False}


def main():
    blocks = {}
    for rare, shapes in SHAPES.items():
        for n, shape in enumerate(shapes, 1):
            blocks[str(7000000 + 100 * rare + n)] = {"rare": rare, "blockPosition": shape, "successRate": SUCCESS[rare],
                                                      "consumptionQuantity": COST[rare]}
    write("runeBlock.plist", blocks)

    drawings = {}
    path = os.path.join(ROOT, "vornEventBuffFour.plist")
    with open(path, "rb") as f:
        buffs = plistlib.load(f)
    for i, (did, rare, unlock, value) in enumerate(DRAWINGS, 1):
        colour_ids = [5941700 + 10 * i + k for k in range(1, 5)]
        talent_ids = [5941800 + 10 * i + level for level in range(1, len(CONDITIONS) + 1)]
        drawings[str(did)] = {
            "name": str(5197000 + i), "icon": "icon_drawing_%d.png" % did, "rare": rare,
            "blockBuffId": ";".join(str(b) for b in colour_ids),
            "talentActivationCondition": ";".join(str(c) for c in CONDITIONS),
            "talentBuffId": ";".join(str(b) for b in talent_ids),
            "unlockType": unlock, "unlockValue": value,
            "talentDescription": ";".join(str(5197100 + 10 * i + level) for level in range(1, len(CONDITIONS) + 1)),
        }
        for k, buff in enumerate(colour_ids):
            effect = COLOUR_EFFECTS[k]
            buffs[str(buff)] = buff_row(effect, 20 + 10 * i + 5 * k, 15, ATTRIBUTES[effect][1])
        for level, buff in enumerate(talent_ids, 1):
            buffs[str(buff)] = buff_row(51, 200 * level + 100 * i, 16, 5197100 + 10 * i + level)
    write("runeDrawing.plist", drawings)
    write("vornEventBuffFour.plist", buffs)
    write("attributeIconComparison.plist",
          {str(effect): {"icon": icon, "description": str(text)} for effect, (icon, text) in ATTRIBUTES.items()})


if __name__ == "__main__":
    import tool_args
    tool_args.parse(__doc__)
    main()
