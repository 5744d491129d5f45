#!/usr/bin/env python3
"""Writes the story's tables and pictures: guide.plist (the novice guide steps), comic_lines.plist and
comic_headline.plist (the comics and their chapters), the skeleton manifests of the story paper
(fx_map_storypaper.skel) and of the comics (comic101.skel ...), and the guide sheets.

Rules:
- every guide id 1000001-1000085 has a record; "locId" is the guide id itself (the overlay shows
  the text under the guide id); "picId" is the picture set of the control it frames: 1 a round
  button (120x120), 2 a wide bar or row (420x120), 3 a panel slot or cell (200x200), 4 a tall
  column (160x300), 5 one tab of a board's tab row (146x90: the neighbouring tabs, 140 points to
  each side, stay under the cover), 6 a shop's row of five goods (480x180: the oval holds the
  corners of the 400x80 row and stays inside a 640-point window); the steps with no control to frame use 0;
- a picture set N has the frame "ui_guide_line_N.png" (an outline ring of its size) and the cut-out
  "ui_guide_cover_N.png" (the filled shape of the same size) in ui_guide_Stencil;
- comics: 90101-90103 the prologue (comic chapter "10"), 90201-90202 the tavern (race chapter
  "1"), 90104-90106 the ghost island (chapter "12"), 80107 the camp's (chapter "11", shown when the first camp mission is handed in); each comic has two pages, each page one picture and one or two speech boxes "page-text";
  text ids of page p of comic c are c*100 + p*10 + t (t from 1);
- back-room furniture (decorations): "backroom_<piece>_<n>" for the furniture numbers 1 and 2 of the
  floors' "backRoomCategory" and "event_backroom_bookrack1_1"; each loops "idle", shows its used look in
  "idle2" and plays "trigger" once (0.8 s); the fireplace has a skin "map<style>" for each map style
  1-10 (its flame); the pieces stand on their foot anchor (the skeleton's origin): fireplace and
  bookracks a quarter up their cell, bed and desk on the cell's lower edge; a cell is 80 points;
- the carpets are frames of eventBackroom.sheet: "backroom-carpet-<style>.png" for the styles 1-10 and
  "event_backroom_carpet1_1.png", "event_backroom_carpet1_2.png";
- the story paper's "trigger" lasts 1.2 s: the paper flies at 0.1 s ("showpaper") and shows its
  text at 0.6 s ("showtext"); its "idle" shows the small paper on the floor; "textpaper" (0.4 s) shows
  the opened paper alone, the page the bag's story list lays a paper's text on.
Run from the project root: python3 tools/tables/story_tables.py
"""
import os
import plistlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "Resources")
SKELETONS = os.path.join(ROOT, "manifests", "skeletons")
SHEETS = os.path.join(ROOT, "manifests", "sheets")

PICTURES = {1: "120x120", 2: "420x120", 3: "200x200", 4: "160x300", 5: "146x90", 6: "480x180"}
NO_PICTURE = {1000000, 1000011, 1000024, 1000035, 1000041}
TAB = {1000001}
GOODS_ROW = {1000002}
WIDE = {1000003, 1000008, 1000009, 1000012, 1000017, 1000022, 1000029, 1000030, 1000034, 1000038,
        1000045, 1000046, 1000079, 1000080, 1000081}
SLOT = {1000013, 1000015, 1000018, 1000019, 1000031, 1000032, 1000033, 1000066, 1000067, 1000068, 1000069, 1000070,
        1000071, 1000073, 1000082, 1000083, 1000084, 1000085}
TALL = {1000042, 1000043, 1000044, 1000072}


def picture_of(guide_id):
    if guide_id in NO_PICTURE:
        return 0
    if guide_id in TAB:
        return 5
    if guide_id in GOODS_ROW:
        return 6
    if guide_id in WIDE:
        return 2
    if guide_id in SLOT:
        return 3
    if guide_id in TALL:
        return 4
    return 1


COMICS = {  # id: (skeleton, pages)
    90101: ("comic101", 2), 90102: ("comic102", 2), 90103: ("comic103", 2),
    90201: ("comic104", 2), 90202: ("comic105", 2), 80107: ("comic106", 2),
    90104: ("comic111", 2), 90105: ("comic112", 2), 90106: ("comic113", 2),
}
TEXTS_PER_PAGE = {0: 2, 1: 1}
# Speech bubbles: a light paper panel under each box, so the dark speech reads over any page.
BUBBLE_TILE = "[3x2]floor.png:15,7;floor.png:16,7;floor.png:15,7;floor.png:16,7;floor.png:15,7;floor.png:16,7"
HEADLINES = {"10": ("6002010", [90101, 90102, 90103]), "1": ("6002011", [90201, 90202]), "11": ("6002012", [80107]),
             "12": ("6002013", [90104, 90105, 90106])}
# Page pictures: a scene of tiles per comic page.
PAGE_TILES = {
    "comic101": ["[4x3]floor.png:22,4;floor.png:21,4;floor.png:22,4;floor.png:21,4;wall.png:0,3;player.png@149,1446,28,32;wall.png:1,3;wall.png:0,3;floor.png:1,1;floor.png:2,1;floor.png:1,1;floor.png:2,1",
                 "[4x3]wall.png:0,11;wall.png:0,11;wall.png:0,11;wall.png:0,11;floor.png:0,12;feat.png:7,6;floor.png:1,12;floor.png:0,12;floor.png:1,1;floor.png:2,1;floor.png:1,1;floor.png:2,1"],
}


def comic_lines():
    lines = {}
    for comic, (spine, pages) in COMICS.items():
        entry = {"spine": spine, "num": pages}
        for p in range(pages):
            entry["text_list%d" % p] = [comic * 100 + (p + 1) * 10 + t for t in range(1, TEXTS_PER_PAGE[p] + 1)]
        lines[str(comic)] = entry
    return lines


def comic_skeleton(spine, pages, tiles):
    out = ["# A comic of %d pages: each page shows up, then idles; its speech boxes are the \"page-text\" boxes." % pages,
           "size 600x1000", "bone root"]
    for p in range(1, pages + 1):
        y = 250 - (p - 1) * 500
        out.append("bone page%d parent=root y=%d" % (p, y))
        for t in range(1, TEXTS_PER_PAGE[p - 1] + 1):
            out.append("bone box%d_%d parent=page%d x=%d y=%d" % (p, t, p, -120 + (t - 1) * 240, 150))
    for p in range(1, pages + 1):
        out.append("slot page%d bone=page%d" % (p, p))
        for t in range(1, TEXTS_PER_PAGE[p - 1] + 1):
            out.append("slot bubble%d_%d bone=box%d_%d" % (p, t, p, t))
            out.append("slot box%d_%d bone=box%d_%d attachment=%d-%d" % (p, t, p, t, p, t))
    for p in range(1, pages + 1):
        tile = tiles[p - 1] if p - 1 < len(tiles) else tiles[0]
        out.append("region default page%d page%d 560x460 #5d4037 caption=\"\" tile=%s" % (p, p, tile))
        for t in range(1, TEXTS_PER_PAGE[p - 1] + 1):
            out.append("region default bubble%d_%d bubble%d_%d 230x120 #efe3c2 caption=\"\" tile=%s" % (p, t, p, t, BUBBLE_TILE))
            out.append("box default box%d_%d %d-%d 220x110" % (p, t, p, t))
    for p in range(1, pages + 1):
        shown = ",".join("page%d:page%d" % (q, q) for q in range(1, p + 1))
        shown += "".join(",bubble%d_%d:bubble%d_%d" % (q, t, q, t) for q in range(1, p + 1) for t in range(1, TEXTS_PER_PAGE[q - 1] + 1))
        out.append("animation %02d-showup 0.6 show=%s" % (p, shown))
        out.append("animation %02d-idle 2.0 show=%s" % (p, shown))
    return "\n".join(out) + "\n"


STORY_PAPER = """# The story paper: a small paper on the floor ("idle"), and the opened paper that flies to the
# screen's centre ("trigger": "showpaper" when it flies, "showtext" when its text appears on slot "text");
# "textpaper" shows the opened paper alone, for the bag's story pages.
size 520x720
bone root
bone text parent=root
slot small bone=root attachment=small
slot paper bone=root
slot text bone=text
region default small small 48x40 #efe0b9 caption="" tile=floor.png:15,7
region default paper paper 500x700 #efe0b9 caption="" scale=2 tile=[4x6]floor.png:15,7;floor.png:16,7;floor.png:15,7;floor.png:16,7;floor.png:15,7;floor.png:16,7;floor.png:15,7;floor.png:16,7;floor.png:15,7;floor.png:16,7;floor.png:15,7;floor.png:16,7;floor.png:15,7;floor.png:16,7;floor.png:15,7;floor.png:16,7;floor.png:15,7;floor.png:16,7;floor.png:15,7;floor.png:16,7;floor.png:15,7;floor.png:16,7;floor.png:15,7;floor.png:16,7
event showpaper string=showpaper
event showtext string=showtext
animation idle 1.5 show=small:small,paper:
animation trigger 1.2 events=showpaper@0.08,showtext@0.5 show=small:,paper:paper
animation textpaper 0.4 show=small:,paper:paper
"""


CELL = 80
FURNITURE_NUMBERS = (1, 2)
MAP_STYLES = range(1, 11)
FLAMES = ("feat.png@116,352,32,32", "feat.png@148,352,32,32")
BOOKS = "main.png@32,565,32,29"


def furniture(comment, width, height, lift, body, used, burst=None, skins=()):
    """A piece whose body stands on the origin lifted by `lift`; "idle2" adds the used look, "trigger" the burst."""
    out = ["# " + comment, "size %dx%d" % (width, height + 40), "bone root",
           "bone body parent=root y=%d" % (height // 2 - lift), "bone top parent=root y=%d" % (height - lift - 10),
           "slot body bone=body attachment=body", "slot used bone=top"]
    if burst:
        out.append("slot burst bone=body")
    out.append("region default body body %dx%d #6d4c41 caption=\"\" tile=%s" % (width, height, body))
    out.append("region default used used %dx%d #efe0b9 caption=\"\" tile=%s" % (used[0], used[1], used[2]))
    if burst:
        out.append("region default burst burst %dx%d #ffb300 caption=\"\" tile=%s" % (burst[0], burst[1], burst[2]))
        for style in skins:
            out.append("region map%d burst burst %dx%d #ffa000 caption=\"\" tile=%s" % (style, burst[0], burst[1], FLAMES[style % 2]))
    out.append("animation idle 1.5 show=used:" + (",burst:burst" if burst else ""))
    out.append("animation idle2 1.5 show=used:used" + (",burst:burst" if burst else ""))
    out.append("animation trigger 0.8 show=used:used" + (",burst:burst" if burst else ""))
    return "\n".join(out) + "\n"


def decoration_skeletons():
    pieces = {}
    for n in FURNITURE_NUMBERS:
        wood = "wall.png:30,10" if n == 1 else "wall.png:31,10"
        pieces["backroom_fireplace_%d" % n] = furniture(
            "A fireplace of two cells; its flame is the floor's map style (skin map<style>).", 2 * CELL, 100, CELL // 4,
            "[2x1]wall.png:0,10;wall.png:1,10", (40, 30, "wall.png:20,0"), (60, 50, FLAMES[0]), MAP_STYLES)
        pieces["backroom_bookrack_%d" % n] = furniture(
            "A bookrack of one cell.", CELL, 120, CELL // 4, "[1x2]%s+%s;%s+%s" % (wood, BOOKS, wood, BOOKS),
            (40, 36, BOOKS))
        pieces["backroom_bed_%d" % n] = furniture(
            "A bed of two cells; its used look is the blanket thrown back.", 2 * CELL, 80, 0,
            "[2x1]%s+floor.png:12,7;%s+floor.png:13,8" % (wood, wood), (70, 40, "floor.png:14,8"))
        pieces["backroom_desk_%d" % n] = furniture(
            "A desk of two cells; its used look is the opened book on it.", 2 * CELL, 70, 0,
            "[2x1]wall.png:0,11;wall.png:0,11", (40, 36, BOOKS))
    pieces["event_backroom_bookrack1_1"] = furniture(
        "The event room's bookrack of one cell.", CELL, 120, CELL // 4,
        "[1x2]wall.png:31,10+%s;wall.png:31,10+%s" % (BOOKS, BOOKS), (40, 36, BOOKS))
    return pieces


def carpet_sheet():
    out = ["# Carpets of the back rooms (by map style) and of the event rooms (written by tools/tables/story_tables.py)."]
    for style in MAP_STYLES:
        tile = "floor.png:2,5" if style % 2 else "floor.png:13,8"
        out.append("backroom-carpet-%d.png 160x80 #5c6bc0 caption=\"\" tile=[2x1]%s;%s" % (style, tile, tile))
    out.append("event_backroom_carpet1_1.png 80x80 #5c6bc0 caption=\"\" tile=floor.png:3,5")
    out.append("event_backroom_carpet1_2.png 80x80 #8e2424 caption=\"\" tile=floor.png:14,8")
    return "\n".join(out) + "\n"


def guide_sheet():
    out = ["# The novice guide's frames round a control and the cut-outs of the cover, by picture set."]
    for n, size in PICTURES.items():
        out.append("ui_guide_line_%d.png %s #ffd54f shape=ring caption=\"\" paint=ring" % (n, size))
        out.append("ui_guide_cover_%d.png %s #ffffff shape=circle caption=\"\" paint=dot" % (n, size))
    # A pointer, not an icon: it points down at the ringed control (turned over when it stands below).
    out.append("ui_guide_icon_point.png 60x60 #ffd54f shape=arrow caption=\"\" paint=arrow side=bottom")
    return "\n".join(out) + "\n"


def write_plist(name, value):
    with open(os.path.join(ROOT, name), "wb") as f:
        plistlib.dump(value, f, sort_keys=True)


def main():
    guides = {str(g): {"picId": picture_of(g), "locId": g} for g in range(1000001, 1000086)}
    write_plist("guide.plist", guides)
    write_plist("comic_lines.plist", comic_lines())
    write_plist("comic_headline.plist", {k: {"des": des, "crosshead_list": ids} for k, (des, ids) in HEADLINES.items()})
    with open(os.path.join(SKELETONS, "fx_map_storypaper.skel"), "w") as f:
        f.write(STORY_PAPER)
    for comic, (spine, pages) in COMICS.items():
        with open(os.path.join(SKELETONS, spine + ".skel"), "w") as f:
            f.write(comic_skeleton(spine, pages, PAGE_TILES.get(spine, PAGE_TILES["comic101"])))
    for name, text in decoration_skeletons().items():
        with open(os.path.join(SKELETONS, name + ".skel"), "w") as f:
            f.write(text)
    with open(os.path.join(SHEETS, "eventBackroom.sheet"), "w") as f:
        f.write(carpet_sheet())
    with open(os.path.join(SHEETS, "ui_guide_Stencil.sheet"), "w") as f:
        f.write(guide_sheet())
    with open(os.path.join(SHEETS, "ui_guide_btn_iknow.sheet"), "w") as f:
        f.write("# The guide's acknowledgement button.\nui_guide_btn_iknow.png 180x64 #2e7d32 text=6002001 tile=wall.png:12,7\n")


if __name__ == "__main__":
    main()
