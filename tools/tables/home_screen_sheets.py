#!/usr/bin/env python3
"""Writes the frame manifests of the hero home's screens: the record player ("record_ui",
"record_btn_ui"), the room's racks ("home_inside_ui"), the stage's building pictures
("home_stage_ui"), the strip over the stage frame's lower edge, loaded as its own file ("ui_home_up",
whose picture is the frame itself) and the frames the outside's views add to "home_global_ui" and
"home_btn_ui" (the lines after the marker of each).

Rules:
- panels and cards are tiled with the brown floor tiles, scaled to the frame's size;
- buttons and marks take a tile of the interface set, with a digit or sign as their label;
- a frame with words takes text=<id>, so every language folder gets its own copy;
- an overlay that dims a card (upgradable, locked) is a see-through painted dimmer, so what it
  covers still shows through it;
- the record covers are numbered like the records of "recordPlayer.plist".
Run from the project root: python3 tools/tables/home_screen_sheets.py
"""
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "Resources", "manifests", "sheets")
MARK = "# The home screens' frames (written by tools/tables/home_screen_sheets.py)."
BROWN = ("floor.png:15,7", "floor.png:16,7")
DARK = ("wall.png:30,10", "wall.png:31,10")
STONE = ("wall.png:0,3", "wall.png:1,3")
# The materials (93004, 93005) wear the bag's ordinary and senior symbols, inside their cells' frame lines; the pet
# book (93007) is a book, the strengthening stones (93010) the ore and the hammers (93011) the hammer symbol.
COUNTER_TILES = ("main.png@366,689,32,32", "icons.png:16,0", "icons.png:15,0", "gui.png@785,390,26,26", "gui.png@225,222,26,26",
                 "gui.png@114,191,28,28", "main.png@32,565,32,29", "gui.png@196,32,28,28", "main.png@366,689,32,32",
                 "gui.png@871,192,26,26", "gui.png@171,192,26,26")


def grid(w, h, tiles):
    cols, rows = max(1, round(w / 96)), max(1, round(h / 96))
    cells = [tiles[(c + r) % len(tiles)] for r in range(rows) for c in range(cols)]
    return "tile=[%dx%d]%s" % (cols, rows, ";".join(cells))


def panel(name, w, h, colour="#8d6e63", tiles=BROWN):
    return '%s %dx%d %s shape=box caption="" %s' % (name, w, h, colour, grid(w, h, tiles))


def icon(name, w, h, tile, colour="#ffb300", label=None, text=None, shape="box"):
    extra = (' label="%s"' % label) if label else ""
    words = (" text=%d" % text) if text else ' caption=""'
    return "%s %dx%d %s shape=%s%s tile=%s%s" % (name, w, h, colour, shape, words, tile, extra)


def painted(name, w, h, colour, kind):
    return '%s %dx%d %s shape=box caption="" paint=%s' % (name, w, h, colour, kind)


def dimmer(name, w, h, colour):
    return '%s %dx%d %s shape=box caption="" paint=mask' % (name, w, h, colour)


def record_ui():
    lines = [
        panel("ui_record_bg_01.png", 600, 1000, "#4e342e", BROWN),
        icon("ui_record_bg_02.png", 44, 44, "gui.png@196,32,28,28", "#9e9e9e"),
        icon("ui_record_bg_03.png", 44, 44, "gui.png@140,32,28,28", "#43a047", label="v"),
        panel("ui_record_bg_paper.png", 213, 277, "#efebe9", BROWN),
        panel("ui_record_bg_paper_02.png", 470, 620, "#d7c39a", BROWN),
        panel("ui_record_bg_paper_03.png", 397, 95, "#efebe9", BROWN),
        panel("ui_record_pattern.png", 240, 317, "#6d4c41", DARK),
        icon("ui_record_cd.png", 140, 140, "gui.png@420,221,28,28", "#212121", shape="circle"),
        icon("ui_record_cd_02.png", 70, 70, "gui.png@420,221,28,28", "#212121", shape="circle"),
        icon("ui_record_pick.png", 30, 90, "wall.png:20,7", "#bdbdbd"),
        icon("ui_record_point.png", 40, 40, "gui.png@308,389,28,28", "#9e9e9e", label="-"),
    ]
    for n in range(1, 9):
        lines.append(icon("icon_record_%d.png" % (1000 + n), 90, 90, "gui.png@114,191,28,28", "#7e57c2", label=str(n),
                          shape="circle"))
    return lines


def record_btn_ui():
    return [
        icon("ui_record_btn_add.png", 90, 90, "gui.png@588,389,28,28", "#8d6e63", label="+", shape="circle"),
        icon("ui_record_btn_play.png", 56, 56, "gui.png@869,540,19,18", "#43a047", label=">", shape="circle"),
        icon("ui_record_btn_stop.png", 56, 56, "gui.png@869,540,19,18", "#e53935", label="=", shape="circle"),
        icon("ui_record_btn_list.png", 150, 50, "wall.png:28,7", "#8d6e63", text=554011),
        icon("ui_record_btn_determine.png", 180, 64, "wall.png:28,7", "#43a047", text=700040),
        icon("ui_record_btn_lable_setup.png", 170, 60, "wall.png:16,4", "#ffb300", text=554012),
        icon("ui_record_btn_lable_setup_gray.png", 170, 60, "wall.png:17,4", "#9e9e9e", text=554012),
        icon("ui_record_btn_lable_list.png", 170, 60, "wall.png:16,4", "#ffb300", text=554013),
        icon("ui_record_btn_lable_list_gray.png", 170, 60, "wall.png:17,4", "#9e9e9e", text=554013),
    ]


def home_inside_ui():
    return [
        icon("ui_btn_inside_arms_01.png", 120, 90, "wall.png:17,4", "#8d6e63", text=514040),
        icon("ui_btn_inside_arms_02.png", 120, 90, "wall.png:16,4", "#ffb300", text=514040),
        icon("ui_btn_inside_equipment_01.png", 120, 90, "wall.png:17,4", "#8d6e63", text=514041),
        icon("ui_btn_inside_equipment_02.png", 120, 90, "wall.png:16,4", "#ffb300", text=514041),
        panel("ui_inside_bg.png", 298, 622, "#d7c39a", BROWN),
        panel("ui_inside_equipment_card02.png", 213, 307, "#d7c39a", BROWN),
        icon("ui_inside_equipment_card03.png", 225, 319, "wall.png:12,7", "#ffb300"),
        icon("ui_inside_equipment_black.png", 213, 307, "wall.png:30,10", "#000000"),
        panel("ui_inside_line.png", 250, 6, "#5d4037", DARK),
        icon("ui_inside_helmet.png", 60, 60, "wall.png:9,3", "#9e9e9e", label="2"),
        icon("ui_inside_armor.png", 60, 60, "wall.png:9,3", "#9e9e9e", label="3"),
        icon("ui_inside_leg.png", 60, 60, "wall.png:9,3", "#9e9e9e", label="4"),
        icon("ui_inside_shoe.png", 60, 60, "wall.png:9,3", "#9e9e9e", label="5"),
        icon("ui_inside_gloves.png", 60, 60, "wall.png:9,3", "#9e9e9e", label="6"),
        icon("ui_inside_weapon.png", 100, 100, "wall.png:8,3", "#9e9e9e"),
        panel("ui_inside_up.png", 540, 20, "#3e2723", DARK),
        panel("ui_home_pattern.png", 560, 660, "#a1887f", BROWN),
        icon("ui_home_up_02.png", 48, 48, "gui.png@308,389,28,28", "#8d6e63", shape="circle"),
        icon("fx-firstchargeget-hint2.png", 24, 24, "icons.png@933,0,11,12", "#e53935", shape="circle"),
    ]


def home_global_extra():
    lines = [
        panel("ui_outer_build_bg.png", 560, 420, "#d7c39a"),
        panel("ui_outer_build_tips_bg.png", 540, 830, "#d7c39a"),
        panel("ui_outer_build_tips_article01.png", 460, 190, "#efebe9", BROWN),
        dimmer("ui_outer_build_tips_article02.png", 460, 190, "#00000088"),
        painted("ui_outer_build_boat.png", 160, 120, "#6d4c41", "boat"),
        panel("ui_outer_build_green01.png", 300, 34, "#1b5e20", DARK),
        icon("ui_outer_build_green02.png", 292, 26, "wall.png:10,10", "#43a047"),
        icon("ui_outer_build_green03.png", 300, 34, "wall.png:12,7", "#00000000"),
        icon("ui_outer_build_btn_plus.png", 48, 48, "gui.png@588,389,28,28", "#43a047", label="+", shape="circle"),
        icon("ui_btn_outer_deliver.png", 200, 70, "wall.png:28,7", "#43a047", text=514037),
        panel("ui_home_base.png", 220, 60, "#5d4037", DARK),
        panel("ui_home_bg_list.png", 472, 150, "#d7c39a"),
        icon("ui_home_bg_rectangle_01.png", 190, 128, "wall.png:17,3", "#a1887f"),
        icon("ui_home_bg_rectangle_01_selected.png", 190, 128, "wall.png:16,3", "#ffb300"),
        panel("ui_home_bg_rectangle_02.png", 330, 86, "#4e342e", DARK),
        panel("ui_home_bg_rectangle_03.png", 476, 112, "#d7c39a"),
        icon("ui_home_btn_deliver.png", 110, 56, "wall.png:28,7", "#43a047", text=514037),
        icon("ui_home_build.png", 200, 80, "wall.png:29,7", "#ffb300", label="^"),
        icon("ui_home_build_2.png", 200, 80, "wall.png:29,7", "#ffb300", label="^"),
        icon("ui_home_unlock.png", 200, 80, "wall.png:29,7", "#ffb300", label="^"),
        icon("ui_home_finish.png", 90, 56, "gui.png@140,32,28,28", "#43a047", label="v"),
        icon("ui_home_hook.png", 32, 32, "gui.png@140,32,28,28", "#43a047", label="v"),
        dimmer("ui_home_occlude.png", 472, 150, "#00000099"),
        dimmer("ui_home_up_03.png", 472, 150, "#000000aa"),
        icon("ui_home_lock.png", 36, 44, "wall.png:25,10", "#9e9e9e"),
        icon("icon_9033_construction.png", 40, 40, "main.png@264,841,24,26", "#8d6e63"),
    ]
    # The house of each level under a roof of its own colour.
    for n, roof in enumerate(HOUSE_ROOFS, 1):
        lines.append(painted("ui_outer_build_house0%d.png" % n, 160, 160, roof, "house"))
    # The game-state counters a home price may name (93001 gold ... 93011 hammers).
    for n, tile in enumerate(COUNTER_TILES):
        lines.append(icon("icon_home_res_%d.png" % (93001 + n), 80, 80, tile, "#ffb300"))
    return lines


def home_btn_extra():
    lines = []
    # The tabs' pictures: house number, fence, street lamp, sofa, bed, table (their names are labels below).
    for n, tile in enumerate(("wall.png:0,11", "wall.png:0,3", "feat.png:7,6", "floor.png:0,12", "floor.png:1,12",
                              "floor.png:1,1"), 1):
        lines.append(icon("ui_home_label_0%d.png" % n, 110, 66, tile, "#8d6e63"))
        lines.append(icon("ui_home_label_0%d_selected.png" % n, 110, 66, "wall.png:16,4", "#ffb300"))
    return lines


HOUSE_ROOFS = ("#8d6e63", "#c62828", "#1565c0", "#2e7d32", "#6a1b9a")
STAGE_WOODS = ("#8d6e63", "#a1887f", "#795548", "#6d4c41", "#bf8f4f")


def home_stage_ui():
    # A painted stage between curtains, its boards in the level's wood.
    return ['ui_outer_build_stage0%d.png 160x160 %s caption="" paint=stage' % (n, wood) for n, wood in enumerate(STAGE_WOODS, 1)]


def home_up():
    return ["picture", icon("ui_home_up.png", 620, 16, "[5x1]" + ";".join(["wall.png:0,11"] * 5), "#3e2723")]


def write(name, lines, header):
    with open(os.path.join(ROOT, name), "w") as out:
        out.write("\n".join([header] + lines) + "\n")


def append(name, lines):
    path = os.path.join(ROOT, name)
    with open(path) as f:
        kept = f.read().split(MARK)[0].rstrip("\n")
    with open(path, "w") as out:
        out.write("\n".join([kept, MARK] + lines) + "\n")


def main():
    write("record_ui.sheet", record_ui(), "# The record player's panels, discs and covers.")
    write("record_btn_ui.sheet", record_btn_ui(), "# The record player's buttons and tabs.")
    write("home_inside_ui.sheet", home_inside_ui(), "# The room's rack cards, panel, part silhouettes and tabs.")
    write("home_stage_ui.sheet", home_stage_ui(), "# The song stage's building pictures, one a level.")
    write("ui_home_up.sheet", home_up(), "# The strip over the lower edge of the stage's frame (the sheet's picture is the frame itself).")
    append("home_global_ui.sheet", home_global_extra())
    append("home_btn_ui.sheet", home_btn_extra())


if __name__ == "__main__":
    import tool_args
    tool_args.parse(__doc__)
    main()
