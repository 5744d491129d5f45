#!/usr/bin/env python3
"""Writes the ghost island's level and drop tables, its bosses and its difficulty coefficients.

Rules:
- ghost difficulty g runs from 1 to 20 (the deepest normal floor and the unlocked difficulty give
  it: ceil((floor + 100 (d - 1)) / 20));
- "GhostLevel.plist": difficulty g rolls 2 levels below g 5, 3 below g 12, else 4; its bosses are
  the island bosses 5001-5005, and from g 8 on also the island lord 5201 (always the last level);
  four rarities with the reward bonuses 0, 10, 20 and 30 percent;
- every level of difficulty g draws one of the drop lists 1 (weight 60) and 2 (weight 40) and
  pays soul currency 93028 (5 + g to 10 + 2g) and gold 93001 (50 g to 100 g);
- "GhostGoodsDropList.plist": list 1 gives potions (90001 x2, weight 70; 90002 x1, weight 30),
  list 2 equipment (10001 weight 50, 20001 weight 50);
- "GhostIslandMonsterGenerate.plist": the five island monsters 1001-1005 stay as they stand; the
  bosses 5001-5005 have the values of the first normal bosses, 5201 twice boss 5005's; a boss's
  "mosnsterAI" names the AI sheets 1, 2 and 3 (one per rarity, the fourth takes none); a boss's
  "mapID" is the map its level is drawn on: map n for boss 500n, map 6 for the lord;
- "GhostAttributeCoefficient.plist": difficulty g scales every value by 100 + 15 (g - 1) percent;
- "generalConfig.plist": "gostIslandTime" 3 entries a day, "gostIslandFreshCost" 20;40;80 diamonds;
- sheets "ghostisland_ui" (manor panel, option bar, rarity banners, bonus badges, monster box
  panel), "ghostisland_btn" (refresh and challenge buttons with their grey twins) and
  "icon_monsterhead_sheet" (the head frames of the monster box): panels are grids of floor tiles,
  buttons a wall tile with the button's text; the workbench's frames come from workbench_tables.py;
- "ruinsExplorationShow.plist": relics 1-5; relic n is played at difficulty n on floor style n (its
  island boss 500n), pays first 20 n soul currency 93028, two potions 90001 and one equipment 10001
  (from relic 3 on 20001), after a loss one piece of rarity 1, after a win one of rarity
  min(n + 1, 5) and two of rarity 1, plus one extra group by weight: 6000 one piece each of rarity 1
  and 2, 4000 one of rarity 3; the activity bonus is one piece each of rarity 2 and 3; it shows the
  drops of rarities 1, 2 and min(n + 1, 5);
- sheets "camp_ghostislandrelic" (relic panel, list cell, boss heads from the island bosses' tiles,
  reward box, chest, used chest, lock, a selection frame of border tiles, title strip, tips paper,
  piece drops) and
  "camp_ghostislandrelic_btn" (the start button with its text), skeleton "effect_remains" (the
  reward box's glow).
Run from the project root: python3 tools/tables/ghost_tables.py
"""
import os
import plistlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "Resources")
DIFFICULTIES = range(1, 21)
BOSSES = [5001, 5002, 5003, 5004, 5005]
LORD = 5201
SOUL, GOLD = 93028, 93001
ELEMENTS = ["fire", "water", "wood", "light", "dark"]


def write(name, table):
    with open(os.path.join(ROOT, name), "wb") as out:
        plistlib.dump(table, out)


def load(name):
    with open(os.path.join(ROOT, name), "rb") as f:
        return plistlib.load(f)


def level_table():
    table = {}
    for g in DIFFICULTIES:
        bosses = BOSSES + ([LORD] if g >= 8 else [])
        table[str(g)] = {
            "levelNum": 2 if g < 5 else (3 if g < 12 else 4),
            "BossID": ";".join(str(b) for b in bosses),
            "rewaradAdd": "0;10;20;30",
            "dropID": "1;2",
            "dropProb": "60;40",
            "rewardID": "%d;%d" % (SOUL, GOLD),
            "rewardNum": "%d,%d;%d,%d" % (5 + g, 10 + 2 * g, 50 * g, 100 * g),
        }
    return table


def drop_table():
    return {
        "1": {"goodsID": "90001;90002", "goodsNum": "2;1", "goodsProb": "70;30"},
        "2": {"goodsID": "10001;20001", "goodsNum": "1;1", "goodsProb": "50;50"},
    }


def boss(n, scale):
    hp, atk, defence = (400 + 200 * n) * scale, (12 + 4 * n) * scale, (6 + 3 * n) * scale
    entry = {"hp": str(hp), "atk_min": str(atk), "atk_max": str(atk + 6 * scale), "defence": str(defence),
             "icon": "icon_monster_%d.png" % (5000 + n if n <= 5 else 5005), "level": str(10 * n),
             "mosnsterAI": "1;2;3", "name": str(600100 + n), "spd": "1.0", "weakpoint": str((n - 1) % 5 + 1),
             "mapID": str(n)}
    for i, element in enumerate(ELEMENTS):
        entry["atk_" + element] = str(5 * scale if i == (n % 5) else 0)
        entry["def_" + element] = str(5 * scale if i == ((n + 2) % 5) else 0)
    return entry


def grid(columns, rows, a, b):
    cells = ";".join(a if (c + r) % 2 == 0 else b for r in range(rows) for c in range(columns))
    return "[%dx%d]%s" % (columns, rows, cells)


DARK = ("floor.png:9,4", "floor.png:12,4")
PAPER = ("floor.png:15,7", "floor.png:16,7")
BANNER_COLOURS = ["#8d6e63", "#2e7d32", "#1565c0", "#6a1b9a"]
REFRESH_TEXT, CHALLENGE_TEXT = 5217902, 5217903


def sheets():
    ui = ["# The ghost manor and the monster box (written by tools/tables/ghost_tables.py)."]
    ui.append('ui_ghostisland_bg_2.png 658x980 #37474f caption="" tile=%s' % grid(10, 15, *DARK))
    ui.append('ui_ghostisland_bg_3.png 220x48 #5d4037 caption="" tile=%s' % grid(5, 1, *PAPER))
    # A boss row's card: a bevelled panel in its rarity's colour.
    for i, colour in enumerate(BANNER_COLOURS, start=1):
        ui.append('ui_ghostisland_banner_%02d.png 462x136 %s caption="" paint=panel' % (i, colour))
    for i, colour in enumerate(["#ef6c00", "#c62828", "#ad1457"], start=1):
        ui.append("ui_ghostisland_Label_%02d.png 110x44 %s shape=box tile=wall.png:%d,7" % (i, colour, 10 + i))
    ui.append('ui_banner_gaming_monsterinfo.png 400x420 #3e2723 caption="" tile=%s' % grid(6, 7, *DARK))
    btn = ["# The ghost manor's buttons (written by tools/tables/ghost_tables.py)."]
    for name, text, tile in (("refresh", REFRESH_TEXT, "wall.png:12,7"), ("challenge", CHALLENGE_TEXT, "wall.png:13,7")):
        btn.append("ui_ghostisland_btn_%s.png 160x40 #2e7d32 text=%d tile=%s" % (name, text, tile))
        btn.append("ui_ghostisland_btn_%s_grey.png 160x40 #757575 text=%d tile=wall.png:30,10" % (name, text))
    heads = ["# The monster box's head frames (written by tools/tables/ghost_tables.py)."]
    heads.append("icon_monsterhead_banner_normal.png 72x72 #6d4c41 shape=box tile=wall.png:10,10")
    heads.append("icon_monsterhead_banner_elite.png 72x72 #ffb300 shape=box tile=wall.png:11,10")
    heads.append("icon_monsterhead_cover_elite.png 76x76 #ffca28 shape=ring tile=icons.png:16,0")
    # The workbench screens' frames.
    import workbench_tables
    ui += workbench_tables.ui_frames()
    btn += workbench_tables.btn_frames()
    for name, lines in (("ghostisland_ui", ui), ("ghostisland_btn", btn), ("icon_monsterhead_sheet", heads)):
        with open(os.path.join(ROOT, "manifests", "sheets", name + ".sheet"), "w") as out:
            out.write("\n".join(lines) + "\n")


RELICS = range(1, 6)
RELIC_DES_TEXT, RELIC_START_TEXT = 5217910, 5217915


def relic_table():
    table = {}
    for n in RELICS:
        top = min(n + 1, 5)
        table[str(n)] = {
            "difficultId": n, "styleId": n, "bossIcon": "ui_ghostislandrelic_boss_%d.png" % n,
            "des": str(RELIC_DES_TEXT + n - 1),
            "firstPassReward": "%d,%d;90001,2;%d,1" % (SOUL, 20 * n, 10001 if n < 3 else 20001),
            "dropShow": ";".join("ui_ghostislandrelic_drop_%d.png" % r for r in (1, 2, top)),
            "failAward": "1,1", "victorAward": "%d,1;1,2" % top,
            "additionalRewards": "1,2;3", "number": "1,1;1", "weight": "6000;4000",
            "activityAward": "2;3", "activityNum": "1;1",
        }
    return table


def relic_sheets():
    ui = ["# The relic ruins' panel and list (written by tools/tables/ghost_tables.py)."]
    ui.append('ui_ghostislandrelic_bg.png 600x1060 #37474f caption="" tile=%s' % grid(9, 16, *DARK))
    ui.append('ui_ghostislandrelic_list.png 472x139 #8d6e63 caption="" tile=%s' % grid(7, 2, *PAPER))
    ui.append('ui_ghostislandrelic_headbox.png 100x100 #5d4037 shape=box caption="" tile=wall.png:10,10')
    for n, tile in enumerate(["player.png@864,646,32,32", "player.png@556,774,32,32", "player.png@96,646,32,32",
                              "player.png@512,646,32,32", "player.png@0,646,32,32"], start=1):
        ui.append('ui_ghostislandrelic_boss_%d.png 88x88 #b71c1c caption="" tile=%s' % (n, tile))
    ui.append('ui_ghostislandrelic_box.png 84x84 #6d4c41 shape=box caption="" tile=wall.png:31,10')
    ui.append('ui_ghostislandrelic_icon.png 56x56 #ffb300 shape=box caption="" tile=gui.png@643,540,17,17')
    ui.append('ui_ghostislandrelic_received.png 56x56 #546e7a shape=box caption="" tile=icons.png:16,0')
    ui.append('ui_ghostislandrelic_list_up.png 472x139 #263238a0 shape=box caption="" paint=frame')
    ui.append('ui_ghostislandrelic_lock.png 36x44 #9e9e9e shape=box caption="" tile=wall.png:25,10')
    border = ";".join("wall.png:30,10" if r in (0, 8) or c in (0, 29) else "." for r in range(9) for c in range(30))
    ui.append('ui_ghostislandrelic_selected.png 480x147 #ffca28 caption="" tile=[30x9]%s' % border)
    ui.append('ui_ghostislandrelic_title.png 320x48 #5d4037 caption="" tile=%s' % grid(6, 1, *PAPER))
    ui.append('ui_ghostislandrelic_paper.png 340x170 #efe3c4 caption="" tile=%s' % grid(6, 3, *PAPER))
    for r, tile in enumerate(["main.png@0,658,25,25", "main.png@126,658,25,30", "main.png@384,658,20,22",
                              "main.png@417,658,17,22", "gui.png@756,389,28,28"], start=1):
        ui.append('ui_ghostislandrelic_drop_%d.png 66x66 %s shape=diamond caption="" tile=%s'
                  % (r, ["#8d6e63", "#43a047", "#1e88e5", "#8e24aa", "#ffb300"][r - 1], tile))
    btn = ["# The relic ruins' start button (written by tools/tables/ghost_tables.py)."]
    btn.append("ui_ghostislandrelic_btn_1.png 200x64 #2e7d32 text=%d tile=[3x1]floor.png:14,12;floor.png:14,12;floor.png:14,12"
               % RELIC_START_TEXT)
    for name, lines in (("camp_ghostislandrelic", ui), ("camp_ghostislandrelic_btn", btn)):
        with open(os.path.join(ROOT, "manifests", "sheets", name + ".sheet"), "w") as out:
            out.write("\n".join(lines) + "\n")
    glow = ["# The glow of a relic's claimable reward box (written by tools/tables/ghost_tables.py).", "size 96x96",
            "bone root", "slot glow bone=root attachment=glow",
            'region default glow glow 90x90 #ffeb3b66 shape=ring caption="" paint=halo', "animation idle 1.0"]
    with open(os.path.join(ROOT, "manifests", "skeletons", "effect_remains.skel"), "w") as out:
        out.write("\n".join(glow) + "\n")


def main():
    sheets()
    relic_sheets()
    write("ruinsExplorationShow.plist", relic_table())
    write("GhostLevel.plist", level_table())
    write("GhostGoodsDropList.plist", drop_table())
    monsters = load("GhostIslandMonsterGenerate.plist")
    for n, boss_id in enumerate(BOSSES, start=1):
        monsters[str(boss_id)] = boss(n, 1)
    lord = boss(5, 2)
    lord["name"] = "5217901"
    lord["mapID"] = "6"
    monsters[str(LORD)] = lord
    write("GhostIslandMonsterGenerate.plist", monsters)
    first = load("GhostAttributeCoefficient.plist")["1"]
    write("GhostAttributeCoefficient.plist",
          {str(g): {key: str(100 + 15 * (g - 1)) for key in first} for g in DIFFICULTIES})
    config = load("generalConfig.plist")
    config["gostIslandTime"] = 3
    config["gostIslandFreshCost"] = "20;40;80"
    write("generalConfig.plist", config)


if __name__ == "__main__":
    import sys
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    import tool_args
    tool_args.parse(__doc__)
    main()
