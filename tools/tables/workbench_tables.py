#!/usr/bin/env python3
"""Writes the ghost island workbench's tables and the frames of its three screens.

Rules:
- "equipForging.plist", keyed by the equipment level 1 to 40: forging costs 60 + 15 L soul
  currency; hero equipment takes iron dust 90031 (1 + L // 10) and a giant's tooth 90034
  (1 + L // 20), then its part's extra material ("equipForgingSpecialItemsID", parts 1 to 8:
  fire essence 90030, moon shard 90032 and lucky clover 90033 in turn), 1 + L // 15 of it;
  pet equipment takes iron dust 90031 (1 + L // 10) and a lucky clover 90033 (1 + L // 20);
- suit stones (item type 300, codex draw 1): the codex page 90011 (quality 4) stays; the faded
  page 90041 (quality 2), the worn page 90043 (quality 3), the bound page 90044 (quality 4) and the
  radiant page 90042 (quality 5) join it, so five stacks of stones can fill the recast;
- "baodianSynthesis.plist", keyed by the recast score s = 5 to 15: a faded page (weight
  max(0, 40 - 5 (s - 5))), a codex page (weight 40), a radiant page (weight 5 (s - 5)) and
  2 s soul currency 93028 (weight 20);
- "generalConfig.plist": "mosaic", one suit inlay, costs 30 soul currency;
- frames (ghost_tables.py writes them into its sheets): the workbench banner (640 x 448, floor
  tiles; its top 127 points rest above the screen), the target and material slot frames, the
  connector, the arrow, the cost bar, and the forge, inlay and recast buttons with their grey twins.
Run from the project root: python3 tools/tables/workbench_tables.py
"""
import os
import plistlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "Resources")
LEVELS = range(1, 41)
SOUL = 93028
FADED, PAGE, RADIANT = 90041, 90011, 90042
EXTRAS = [90030, 90032, 90033]
FORGE_TEXT, INLAY_TEXT, RECAST_TEXT = 5010126, 5192185, 5192183
STONES = {FADED: ("621041", "621541", "2"), RADIANT: ("621042", "621542", "5"), 90043: ("621043", "621543", "3"),
          90044: ("621044", "621544", "4")}


def load(name):
    with open(os.path.join(ROOT, name), "rb") as f:
        return plistlib.load(f)


def write(name, table):
    with open(os.path.join(ROOT, name), "wb") as out:
        plistlib.dump(table, out, sort_keys=True)


def forging_table():
    table = {}
    for level in LEVELS:
        table[str(level)] = {
            "cost": str(60 + 15 * level),
            "itemForEquip": "90031;90034",
            "itemCostForEquip": "%d;%d" % (1 + level // 10, 1 + level // 20),
            "equipForgingSpecialItemsID": ";".join(str(EXTRAS[p % 3]) for p in range(8)),
            "equipForgingSpecialItemsNum": str(1 + level // 15),
            "itemForPetEquip": "90031;90033",
            "itemCostForPetEquip": "%d;%d" % (1 + level // 10, 1 + level // 20),
        }
    return table


def recast_table():
    table = {}
    for s in range(5, 16):
        table[str(s)] = {
            "SynthesisGoodsID": "%d,1;%d,1;%d,1;%d,%d" % (FADED, PAGE, RADIANT, SOUL, 2 * s),
            "SynthesisGoodsWeight": "%d;40;%d;20" % (max(0, 40 - 5 * (s - 5)), 5 * (s - 5)),
        }
    return table


def add_stones(name):
    """Appends the suit stones missing from the item table as text, leaving its other rows alone."""
    path = os.path.join(ROOT, name)
    items = load(name)
    page = items[str(PAGE)]
    rows = ""
    for goods_id, (text, description, rare) in sorted(STONES.items()):
        if str(goods_id) in items:
            continue
        row = dict(page)
        row.update({"name": text, "des1": description, "rare": rare})
        rows += "\t<key>%d</key>\n\t<dict>\n" % goods_id
        rows += "".join("\t\t<key>%s</key>\n\t\t<string>%s</string>\n" % (k, v) for k, v in row.items())
        rows += "\t</dict>\n"
    with open(path) as f:
        body = f.read()
    end = body.rindex("</dict>")
    with open(path, "w") as out:
        out.write(body[:end] + rows + body[end:])


def grid(columns, rows, a, b):
    cells = ";".join(a if (c + r) % 2 == 0 else b for r in range(rows) for c in range(columns))
    return "[%dx%d]%s" % (columns, rows, cells)


def ui_frames():
    """Lines of the "ghostisland_ui" sheet for the workbench screens."""
    return [
        "# The workbench screens (written by tools/tables/workbench_tables.py).",
        'ui_ghostisland_banner.png 640x448 #37474f caption="" tile=%s' % grid(10, 7, "floor.png:9,4", "floor.png:12,4"),
        'ui_ghostisland_banner_attribute_normal_3.png 160x38 #3e2723 shape=box caption="" '
        "tile=[4x1]wall.png:30,10;wall.png:31,10;wall.png:30,10;wall.png:31,10",
        'ui_ghostisland_banner_target.png 100x100 #4e342e shape=box caption="" '
        "tile=[2x2]wall.png:30,10;wall.png:31,10;wall.png:31,10;wall.png:30,10",
        'ui_ghostisland_banner_material.png 88x88 #5d4037 shape=box caption="" '
        "tile=[2x2]wall.png:31,10;wall.png:30,10;wall.png:30,10;wall.png:31,10",
        'ui_ghostisland_icon_line.png 56x8 #bcaaa4 shape=plain caption="" tile=wall.png:31,10',
        'ui_ghostisland_icon_arrow.png 44x36 #d7ccc8 shape=arrow caption="" tile=gui.png@869,540,19,18',
    ]


def btn_frames():
    """Lines of the "ghostisland_btn" sheet for the workbench buttons."""
    lines = ["# The workbench buttons (written by tools/tables/workbench_tables.py)."]
    for name, text, tile in (("forging", FORGE_TEXT, "wall.png:12,7"), ("mosaic", INLAY_TEXT, "wall.png:13,7"),
                             ("recast", RECAST_TEXT, "wall.png:11,7")):
        lines.append("icon_btn_%s.png 180x44 #2e7d32 text=%d tile=%s" % (name, text, tile))
        lines.append("icon_btn_%s_gray.png 180x44 #757575 text=%d tile=wall.png:30,10" % (name, text))
    return lines


def main():
    write("equipForging.plist", forging_table())
    write("baodianSynthesis.plist", recast_table())
    add_stones("itemsAttribute.plist")
    config = load("generalConfig.plist")
    config["mosaic"] = 30
    write("generalConfig.plist", config)
    import ghost_tables
    ghost_tables.sheets()


if __name__ == "__main__":
    import sys
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    import tool_args
    tool_args.parse(__doc__)
    main()
