#!/usr/bin/env python3
"""Writes the costume and picture-album tables: "equipfashion.plist" (costumes), "pictureAlbum.plist"
(album entries) and "pictureAlbumSeal.plist" (seals), adds the costume buffs (source 3) and the seal
buffs (source 8) to "vornEventBuffFour.plist", and writes the sheets "transmogrify.sheet",
"transmogrify_btn.sheet" and "picturealbum_ui.sheet", with the pictures the screens load as image files,
each a sheet of its own ("ui_picturealbum_bg_1.sheet", "ui_picturealbum_up.sheet",
"ui_picturealbum_up2.sheet", "ui_picturealbum_up3.sheet", "ui_picturealbum_up4.sheet",
"ui_transmogrify_gradient.sheet").

Rules:
- a costume dresses position 1 (arms), 2 (helmet) or 3 (armor) with a hero skeleton skin or
  attachment; rarity 3 golden, 4 orange, 99 costume; unlock 1 is bought for "unlockValue" coupons,
  any other unlock is opened by owning one of the goods of "openValue";
- an album entry lists its figures as "type,id" pairs (1 hero race, 2 pet) with one "x,y" place on
  its picture each, and its seals as "stage,seal" pairs from the first to the last of the chain;
- a seal's "unlockSeal" is the seal before it in its chain (0 for the first); its "BUFFID" is
  granted while it is its entry's last unlocked seal;
- pet 112 stands in for pet 111 once owned: its figures are "ui_picturealbum_pet_112_1.png" and
  "_2.png", without the entry.
Run from the project root: python3 tools/tables/collection_tables.py
"""
import os
import plistlib

ROOT = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))), "Resources")

# Buffs: (id, target type, description text, value). 81 attack, 82 defence, 97 health.
FASHION_BUFFS = [(5941401, 81, 912030, 3), (5941402, 82, 912031, 2), (5941403, 97, 912032, 20),
                 (5941404, 81, 912030, 6)]
SEAL_BUFFS = [(5941501, 97, 912032, 10), (5941502, 81, 912030, 2), (5941503, 82, 912031, 3),
              (5941504, 81, 912030, 3), (5941505, 97, 912032, 25), (5941506, 82, 912031, 2),
              (5941507, 81, 912030, 4), (5941508, 97, 912032, 15), (5941509, 81, 912030, 5),
              (5941510, 82, 912031, 6)]

# Costumes: id, rarity, position, name text, skin, icon, unlock, price, buff, opening goods.
FASHIONS = [
    (1001, 99, 1, 524101, "sword_05", "icon_fashion_1001.png", 1, 30, 5941401, []),
    (1002, 99, 1, 524102, "sword_04", "icon_fashion_1002.png", 1, 45, 5941404, []),
    (1003, 4, 1, 524103, "sword_03", "icon_fashion_1003.png", 2, 0, 0, ["10010"]),
    (1004, 3, 1, 524104, "sword_02", "icon_fashion_1004.png", 2, 0, 0, ["10001", "210002"]),
    (2001, 99, 2, 524105, "helm-2987", "icon_fashion_2001.png", 1, 25, 5941402, []),
    (2002, 4, 2, 524106, "helmet_01", "icon_fashion_2002.png", 2, 0, 0, ["20001", "220004"]),
    (2003, 99, 2, 524107, "helm-2989", "icon_fashion_2003.png", 1, 35, 0, []),
    (3001, 99, 3, 524108, "armour_05", "icon_fashion_3001.png", 1, 40, 5941403, []),
    (3002, 4, 3, 524109, "armour_04", "icon_fashion_3002.png", 2, 0, 0, ["30010"]),
    (3003, 3, 3, 524110, "armour_02", "icon_fashion_3003.png", 2, 0, 0, ["230002"]),
    (3004, 99, 3, 524111, "armour_03", "icon_fashion_3004.png", 1, 60, 5941402, []),
]
# Icon tiles of the costumes (the tile set's weapons, helmets and armour).
FASHION_TILES = {1001: "main.png@445,160,28,28", 1002: "main.png@125,160,32,32", 1003: "main.png@94,158,35,35",
                 1004: "main.png@61,160,32,32", 2001: "main.png@587,350,24,24", 2002: "main.png@587,350,24,24",
                 2003: "main.png@587,350,24,24", 3001: "main.png@61,319,29,29", 3002: "main.png@290,318,30,30",
                 3003: "main.png@120,319,30,30", 3004: "main.png@229,318,30,30"}

RACE_TILES = {100: "player.png@149,1446,28,32", 104: "player.png@960,694,30,32", 106: "player.png@584,1478,29,32"}
PET_TILES = {101: "player.png@893,694,32,32", 102: "player.png@984,694,32,32", 104: "player.png@312,1029,30,30",
             113: "player.png@674,1060,32,30", 111: "player.png@512,646,32,32", 112: "player.png@544,646,32,32"}
# Pet 112 stands in for pet 111 on every entry once it is owned, under names without the entry.
SWAPPED_PET = (111, 112)
# A grey statue stands for a figure not owned yet.
UNOWNED_TILE = "main.png@0,160,29,29"

# Album entries: id, name text, figures, seals (stage, seal id, name text, buff).
ALBUM = [
    (1, 524001, [(1, 100), (2, 101), (2, 102)], [(1, 24011, 524011, 5941501), (2, 24012, 524012, 5941502),
                                                 (3, 24013, 524013, 5941503)]),
    (2, 524002, [(1, 104), (2, 104), (2, 113), (2, 111)], [(1, 24021, 524021, 5941504), (3, 24022, 524022, 5941505)]),
    (3, 524003, [(1, 106), (1, 100)], [(1, 24031, 524031, 5941506), (2, 24032, 524032, 5941507)]),
    (4, 524004, [(1, 100), (1, 104), (1, 106), (2, 101), (2, 102), (2, 104), (2, 113)],
     [(2, 24041, 524041, 5941508), (4, 24042, 524042, 5941509), (7, 24043, 524043, 5941510)]),
]
PICTURE_TILES = ["floor.png:15,7", "floor.png:24,16", "floor.png:13,28", "floor.png:14,12"]
SEAL_TILES = ["gui.png@336,333,28,28", "gui.png@84,333,28,28", "gui.png@532,333,28,28", "gui.png@252,333,28,28",
              "gui.png@420,333,28,28", "gui.png@562,191,28,28"]


def buff_row(source, target, text, value):
    return {"des_type": [1], "source": source, "stacking_time": 0, "target_des": [text], "target_type": [target],
            "target_value": [value], "target_value2": [0], "target_value3": [0], "timer_des": 831004,
            "timer_type": 0, "timer_value": 0, "updown": 0}


def fashions():
    table = {}
    for fid, rare, position, name, skin, icon, unlock, price, buff, goods in FASHIONS:
        table[str(fid)] = {"rare": rare, "position": position, "name": str(name), "skin": skin, "icon": icon,
                           "unlock": unlock, "unlockValue": price, "open": 2, "buff": buff, "openValue": goods}
    return table


def album():
    entries, seals = {}, {}
    for aid, name, figures, chain in ALBUM:
        places = ["%d,%d" % (20 + 62 * i, 24 + 28 * (i % 2)) for i in range(len(figures))]
        entries[str(aid)] = {"name": str(name), "resource": "ui_picturealbum_picture_%d.png" % aid,
                             "collectionUnit": ";".join("%d,%d" % f for f in figures),
                             "seal": ";".join("%d,%d" % (stage, sid) for stage, sid, _, _ in chain),
                             "coordinate": ";".join(places)}
        previous = 0
        for level, (stage, sid, text, buff) in enumerate(chain, 1):
            seals[str(sid)] = {"name": str(text), "icon": "ui_picturealbum_seal_%d" % sid, "level": level,
                               "BUFFID": buff, "unlockSeal": previous}
            previous = sid
    return entries, seals


def tiled(name, size, colour, tile, shape="box"):
    return '%s %s %s shape=%s caption="" tile=%s' % (name, size, colour, shape, tile)


def grid(w, h, tile):
    return "[%dx%d]" % (w, h) + ";".join([tile] * (w * h))


def album_sheet():
    lines = ["# The picture album's boards, cards, seals and figures (written by tools/tables/collection_tables.py)."]
    paper = "floor.png:15,7"
    boards = [("ui_picturealbum_board.png", "453x58", 7, 1),
              ("ui_picturealbum_bg_3.png", "520x830", 8, 13), ("ui_picturealbum_bg_4.png", "480x150", 8, 2),
              ("ui_picturealbum_bg_6.png", "202x246", 3, 4), ("ui_picturealbum_bg_7.png", "340x100", 5, 2),
              ("ui_picturealbum_bg_8.png", "520x400", 8, 6), ("ui_picturealbum_page.png", "473x222", 7, 3),
              # the plate each heading of the album is written on, between its two split lines
              ("ui_picturealbum_heading.png", "240x28", 8, 1)]
    for name, size, w, h in boards:
        lines.append(tiled(name, size, "#efe3c2", grid(w, h, paper)))
    lines.append(tiled("ui_picturealbum_bg_2.png", "340x30", "#bcaaa4", grid(6, 1, "floor.png:16,7")))
    lines.append(tiled("ui_picturealbum_banner.png", "481x45", "#5d4037", grid(8, 1, "wall.png:9,15")))
    lines.append(tiled("ui_picturealbum_bg_5.png", "36x24", "#5d4037", "wall.png:9,15"))
    lines.append(tiled("ui_picturealbum_box.png", "40x20", "#5d4037", "wall.png:9,15"))
    lines.append(tiled("ui_picturealbum_mark_hero.png", "40x40", "#1e88e5", "gui.png@196,32,28,28", "circle"))
    lines.append(tiled("ui_picturealbum_mark_pets.png", "40x40", "#43a047", "gui.png@56,63,28,28", "circle"))
    lines.append(tiled("ui_picturealbum_schedule_1.png", "400x20", "#4e342e", grid(8, 1, "wall.png:9,15")))
    lines.append(tiled("ui_picturealbum_schedule_2.png", "396x16", "#43a047", grid(8, 1, "floor.png:24,16")))
    lines.append(tiled("ui_picturealbum_schedule_3.png", "20x20", "#fdd835", "gui.png@60,447,30,30", "diamond"))
    lines.append(tiled("ui_picturealbum_schedule_4.png", "24x24", "#8d6e63", "gui.png@196,32,28,28", "circle"))
    for name, size in (("ui_picturealbum_frame.png", "481x189"),
                       ("ui_picturealbum_splitline.png", "70x8"),
                       ("ui_picturealbum_splitline_2.png", "400x6")):
        # The frame is painted as a bevelled border, the strips as engraved lines.
        paint = "frame" if name == "ui_picturealbum_frame.png" else "line"
        lines.append('%s %s #8d6e6380 shape=plain caption="" paint=%s' % (name, size, paint))
    for i, (aid, _, figures, chain) in enumerate(ALBUM):
        lines.append(tiled("ui_picturealbum_picture_%d.png" % aid, "461x169", "#a1887f", grid(8, 3, PICTURE_TILES[i % 4])))
        for ftype, fid in figures:
            kind = "hero" if ftype == 1 else "pet"
            tile = RACE_TILES[fid] if ftype == 1 else PET_TILES[fid]
            lines.append(tiled("ui_picturealbum_%s_%d_%d_2.png" % (kind, fid, aid), "56x64", "#ffe082", tile))
            lines.append(tiled("ui_picturealbum_%s_%d_%d_1.png" % (kind, fid, aid), "56x64", "#9e9e9e", UNOWNED_TILE))
        for k, (_, sid, _, _) in enumerate(chain):
            tile = SEAL_TILES[(i + k) % len(SEAL_TILES)]
            lines.append(tiled("ui_picturealbum_seal_%d_1.png" % sid, "64x64", "#ffb300", tile, "circle"))
            lines.append(tiled("ui_picturealbum_seal_%d_2.png" % sid, "44x48", "#ffb300", tile, "circle"))
    if any((2, SWAPPED_PET[0]) in figures for _, _, figures, _ in ALBUM):
        lines.append(tiled("ui_picturealbum_pet_%d_2.png" % SWAPPED_PET[1], "56x64", "#ffe082", PET_TILES[SWAPPED_PET[1]]))
        lines.append(tiled("ui_picturealbum_pet_%d_1.png" % SWAPPED_PET[1], "56x64", "#9e9e9e", UNOWNED_TILE))
    return lines


def fashion_sheets():
    main = ["# The costume screen (written by tools/tables/collection_tables.py)."]
    main.append(tiled("ui_transmogrify_bg.png", "620x1040", "#4e342e", grid(8, 13, "floor.png:9,4")))
    main.append(tiled("ui_transmogrify_small_bg.png", "270x125", "#efe3c2", grid(5, 2, "floor.png:15,7")))
    main.append(tiled("ui_transmogrify_quality_bg.png", "266x190", "#efe3c2", grid(5, 4, "floor.png:15,7")))
    main.append(tiled("ui_transmogrify_have_bg.png", "200x150", "#efe3c2", grid(4, 3, "floor.png:15,7")))
    main.append(tiled("ui_transmogrify_quality_bg1.png", "262x36", "#6d4c41", grid(5, 1, "wall.png:9,15")))
    main.append(tiled("ui_transmogrify_have_bg1.png", "196x36", "#6d4c41", grid(4, 1, "wall.png:9,15")))
    main.append(tiled("ui_transmogrify_small_dark.png", "90x30", "#d7ccc8", grid(2, 1, "floor.png:16,7")))
    main.append(tiled("ui_transmogrify_small_arms.png", "50x50", "#8d6e63", "main.png@0,160,29,29"))
    main.append(tiled("ui_transmogrify_small_helmet.png", "50x50", "#8d6e63", "main.png@587,350,24,24"))
    main.append(tiled("ui_transmogrify_small_armor.png", "50x50", "#8d6e63", "main.png@411,288,30,30"))
    main.append(tiled("ui_transmogrify_small_locked.png", "28x28", "#424242", "gui.png@728,305,28,28"))
    main.append(tiled("ui_transmogrify_small_wear.png", "26x26", "#43a047", "gui.png@196,32,28,28", "circle"))
    main.append(tiled("ui_transmogrify_icon_golden.png", "28x28", "#1e88e5", "floor.png:13,28", "circle"))
    main.append(tiled("ui_transmogrify_icon_orange.png", "28x28", "#8e24aa", "wall.png:27,12", "circle"))
    main.append(tiled("ui_transmogrify_icon_fashion.png", "28x28", "#f06292", "gui.png@308,389,28,28", "circle"))
    main.append(tiled("box_quality_transmogrify.png", "80x80", "#f06292", "floor.png:26,16"))
    for fid, tile in FASHION_TILES.items():
        main.append(tiled("icon_fashion_%d.png" % fid, "64x64", "#ffe082", tile))
    buttons = ["# The costume screen's buttons (written by tools/tables/collection_tables.py)."]
    for name, size, colour, tile, shape in (
            ("ui_transmogrify_btn_firstchageget.png", "120x44", "#e53935", "gui.png@114,191,28,28", "box"),
            ("ui_transmogrify_btn_refresh01.png", "60x60", "#8d6e63", "gui.png@562,191,28,28", "circle"),
            ("ui_transmogrify_btn_delete01.png", "60x60", "#8d6e63", "gui.png@728,305,28,28", "circle"),
            ("ui_transmogrify_btn_arrow01.png", "30x30", "#ffe082", "main.png@812,840,24,22", "diamond"),
            ("ui_transmogrify_btn_arrow02.png", "30x30", "#ffe082", "main.png@731,838,28,24", "arrow"),
            ("ui_transmogrify_hook01.png", "30x30", "#43a047", "gui.png@196,32,28,28", "circle"),
            ("ui_transmogrify_btn_arms01.png", "60x40", "#6d4c41", "main.png@0,160,29,29", "box"),
            ("ui_transmogrify_btn_arms02.png", "60x40", "#ffb300", "main.png@0,160,29,29", "box"),
            ("ui_transmogrify_btn_helmet01.png", "60x40", "#6d4c41", "main.png@587,350,24,24", "box"),
            ("ui_transmogrify_btn_helmet02.png", "60x40", "#ffb300", "main.png@587,350,24,24", "box"),
            ("ui_transmogrify_btn_armor01.png", "60x40", "#6d4c41", "main.png@411,288,30,30", "box"),
            ("ui_transmogrify_btn_armor02.png", "60x40", "#ffb300", "main.png@411,288,30,30", "box")):
        buttons.append(tiled(name, size, colour, tile, shape))
    buttons.append('ui_transmogrify_hook02.png 30x30 #5d4037 shape=ring caption="" paint=ring')
    for name, colour in (("ui_btn_buy_01.png", "#43a047"), ("ui_btn_buy_02.png", "#9e9e9e"),
                         ("ui_btn_wear_01.png", "#1e88e5"), ("ui_btn_wear_02.png", "#9e9e9e")):
        text = 524201 if "buy" in name else 524202
        tile = "wall.png:9,15" if name.endswith("_02.png") else "wall.png:30,10"
        buttons.append('%s 130x50 %s shape=box text=%d tile=[3x1]%s;%s;%s' % (name, colour, text, tile, tile, tile))
    return main, buttons


def write(name, table):
    with open(os.path.join(ROOT, name), "wb") as out:
        plistlib.dump(table, out, sort_keys=True)


def album_pictures():
    """The album pictures loaded as image files: one sheet each, whose picture is the frame itself."""
    strip = '%s %s #8d6e6380 shape=plain caption="" paint=line'
    return {
        "ui_picturealbum_bg_1.sheet": [
            "# The album's seal list board, stretched by its nine-slice caps (the sheet's picture is the board itself).",
            tiled("ui_picturealbum_bg_1.png", "473x222", "#efe3c2", grid(7, 3, "floor.png:15,7"))],
        "ui_picturealbum_up.sheet": [
            "# The lip over the lower edge of the details screen's figure list (the sheet's picture is the strip itself).",
            strip % ("ui_picturealbum_up.png", "440x16")],
        "ui_picturealbum_up2.sheet": [
            "# The lip over the upper edge of the details screen's figure list (the sheet's picture is the strip itself).",
            strip % ("ui_picturealbum_up2.png", "440x16")],
        "ui_picturealbum_up3.sheet": [
            "# The lip over the lower edge of the album's seal list (the sheet's picture is the strip itself).",
            strip % ("ui_picturealbum_up3.png", "473x16")],
        "ui_picturealbum_up4.sheet": [
            "# The lip over the lower edge of the album's picture list (the sheet's picture is the strip itself).",
            strip % ("ui_picturealbum_up4.png", "494x12")],
    }


def fashion_pictures():
    """The costume screen's pictures loaded as image files: one sheet each, whose picture is the frame itself."""
    return {
        "ui_transmogrify_gradient.sheet": [
            "# The shade over the lower edge of the costume list (the sheet's picture is the shade itself).",
            'ui_transmogrify_gradient.png 490x30 #4e342e80 shape=plain caption="" paint=shade side=left'],
    }


def write_sheet(name, lines):
    with open(os.path.join(ROOT, "manifests", "sheets", name), "w") as out:
        out.write("\n".join(lines) + "\n")


def main():
    write("equipfashion.plist", fashions())
    entries, seals = album()
    write("pictureAlbum.plist", entries)
    write("pictureAlbumSeal.plist", seals)
    path = os.path.join(ROOT, "vornEventBuffFour.plist")
    with open(path, "rb") as f:
        buffs = plistlib.load(f)
    for source, rows in ((3, FASHION_BUFFS), (8, SEAL_BUFFS)):
        for bid, target, text, value in rows:
            buffs[str(bid)] = buff_row(source, target, text, value)
    write("vornEventBuffFour.plist", buffs)
    write_sheet("picturealbum_ui.sheet", album_sheet())
    for name, (comment, frame) in {**album_pictures(), **fashion_pictures()}.items():
        write_sheet(name, [comment, "picture", frame])
    main_sheet, buttons = fashion_sheets()
    write_sheet("transmogrify.sheet", main_sheet)
    write_sheet("transmogrify_btn.sheet", buttons)


if __name__ == "__main__":
    import tool_args
    tool_args.parse(__doc__)
    main()
