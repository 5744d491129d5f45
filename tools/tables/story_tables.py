#!/usr/bin/env python3
"""Writes the story's tables and pictures: guide.plist (the novice guide steps), comic_lines.plist and
comic_headline.plist (the comics and their chapters), the skeleton manifests of the story paper
(fx_map_storypaper.skel) and of the comics (comic101.skel ...), and the guide sheets.

Rules:
- every guide id 1000001-1000085 has a record; "locId" is the guide id itself (the overlay shows
  the text under the guide id); "picId" is the picture set of the control it frames: 1 a round
  button (120x120), 2 a wide bar or row (420x120), 3 a panel slot or cell (200x200), 4 a tall
  column (160x300); the steps with no control to frame use 0;
- a picture set N has the frame "ui_guide_line_N.png" (an outline ring of its size) and the cut-out
  "ui_guide_cover_N.png" (the filled shape of the same size) in ui_guide_Stencil;
- comics: 90101-90103 the prologue (comic chapter "10"), 90201-90202 the tavern (race chapter
  "1"); each comic has two pages, each page one picture and one or two speech boxes "page-text";
  text ids of page p of comic c are c*100 + p*10 + t (t from 1);
- the story paper's "trigger" lasts 1.2 s: the paper flies at 0.1 s ("showpaper") and shows its
  text at 0.6 s ("showtext"); its "idle" shows the small paper on the floor.
Run from the project root: python3 tools/tables/story_tables.py
"""
import os
import plistlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "Resources")
SKELETONS = os.path.join(ROOT, "manifests", "skeletons")
SHEETS = os.path.join(ROOT, "manifests", "sheets")

PICTURES = {1: "120x120", 2: "420x120", 3: "200x200", 4: "160x300"}
NO_PICTURE = {1000000, 1000011, 1000024, 1000035, 1000041}
WIDE = {1000001, 1000002, 1000003, 1000008, 1000009, 1000012, 1000017, 1000022, 1000029, 1000030, 1000034, 1000038,
        1000045, 1000046, 1000079, 1000080, 1000081}
SLOT = {1000013, 1000015, 1000018, 1000019, 1000031, 1000032, 1000033, 1000066, 1000067, 1000068, 1000069, 1000070,
        1000071, 1000073, 1000082, 1000083, 1000084, 1000085}
TALL = {1000042, 1000043, 1000044, 1000072}


def picture_of(guide_id):
    if guide_id in NO_PICTURE:
        return 0
    if guide_id in WIDE:
        return 2
    if guide_id in SLOT:
        return 3
    if guide_id in TALL:
        return 4
    return 1


COMICS = {  # id: (skeleton, pages)
    90101: ("comic101", 2), 90102: ("comic102", 2), 90103: ("comic103", 2),
    90201: ("comic104", 2), 90202: ("comic105", 2),
}
TEXTS_PER_PAGE = {0: 2, 1: 1}
# Speech bubbles: a light paper panel under each box, so the dark speech reads over any page.
BUBBLE_TILE = "[3x2]floor.png:15,7;floor.png:16,7;floor.png:15,7;floor.png:16,7;floor.png:15,7;floor.png:16,7"
HEADLINES = {"10": ("6002010", [90101, 90102, 90103]), "1": ("6002011", [90201, 90202])}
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
# screen's centre ("trigger": "showpaper" when it flies, "showtext" when its text appears on slot "text").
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
"""


def guide_sheet():
    out = ["# The novice guide's frames round a control and the cut-outs of the cover, by picture set."]
    for n, size in PICTURES.items():
        out.append("ui_guide_line_%d.png %s #ffd54f shape=ring caption=\"\"" % (n, size))
        out.append("ui_guide_cover_%d.png %s #ffffff shape=circle caption=\"\"" % (n, size))
    out.append("ui_guide_icon_point.png 60x60 #ffd54f shape=arrow caption=\"\" tile=gui.png@704,32,28,28")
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
    with open(os.path.join(SHEETS, "ui_guide_Stencil.sheet"), "w") as f:
        f.write(guide_sheet())
    with open(os.path.join(SHEETS, "ui_guide_btn_iknow.sheet"), "w") as f:
        f.write("# The guide's acknowledgement button.\nui_guide_btn_iknow.png 180x64 #2e7d32 text=6002001 tile=wall.png:12,7\n")


if __name__ == "__main__":
    main()
