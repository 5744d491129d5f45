#!/usr/bin/env python3
"""Writes the hero home's room skeleton "Resources/manifests/skeletons/home.skel".

Rules:
- the root sits at the screen's centre; the lower floor stands at y -360, the upper at y 66;
- the weapon board (bone "indoor-level0-banzi"), the sofa and the record player (bone
  "ecord_player") are downstairs; the equipment stand (bone "indoor-level0-zhuangbeitai"), the
  table and the bed upstairs; the door is on the lower floor's left;
- every piece has a bounding box named "bound-<piece>" over its picture;
- the furniture is painted (paint=furniture), the rat and the bag are tiles; no picture carries words;
- the room and its furniture stand still (sway=0): the animations only show the level's pieces;
- the animations: "default_level<L>_2" (the room of house level L), "default_level<a>_shafa<b>",
  "_shuzuo<b>" and "_chaung<b>" (the furniture's style level a and variant b), "default_black",
  the rat's and the bag's idle and trigger, and "trigger_level<L>_door".
Run from the project root: python3 tools/tables/home_skeleton.py
"""
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "Resources", "manifests", "skeletons")

WOOD = "floor.png:0,12"
STONE = "floor.png:1,1"
WALL = "wall.png:0,3"
PLANK = "wall.png:0,11"


def grid(cols, rows, tile):
    return "[%dx%d]" % (cols, rows) + ";".join([tile] * (cols * rows))


RAT = "player.png@464,742,32,32"
BAG = "main.png@366,689,32,32"


def furniture(piece):
    return "paint=furniture side=%s" % piece


# name, bone, x, y, size, colour, look (tiles or painted furniture), box
PIECES = [
    ("back", "root", 0, 0, (640, 1136), "#212121", "tile=" + grid(5, 9, WALL), None),
    ("lower_room", "lower_room", 0, -250, (640, 420), "#5d4037", "tile=" + grid(5, 3, STONE), None),
    ("upper_room", "upper_room", 0, 200, (640, 400), "#4e342e", "tile=" + grid(5, 3, WALL), None),
    ("ceiling", "ceiling", 0, 420, (640, 40), "#3e2723", "tile=" + grid(5, 1, PLANK), None),
    ("door", "door", -250, -290, (110, 170), "#795548", furniture("door"), "bound-door"),
    ("banzi", "indoor-level0-banzi", 60, -200, (300, 110), "#8d6e63", furniture("rack"), "bound-banzi"),
    ("shafa", "sofa", 210, -325, (170, 80), "#8e2424", furniture("sofa"), "bound-shafa"),
    ("zhuangbeitai", "indoor-level0-zhuangbeitai", -40, 90, (300, 40), "#6d4c41", furniture("stand"),
     "bound-zhuangbeitai"),
    ("shuzuo", "table", -240, 110, (120, 80), "#a1887f", furniture("table"), "bound-shuzuo"),
    ("chaung", "bed", 210, 115, (180, 90), "#5c6bc0", furniture("bed"), "bound-chuang"),
    ("rat", "rat", -110, -370, (50, 30), "#9e9e9e", "tile=" + RAT, "bound-rat"),
    ("bag", "bag", 90, 70, (50, 50), "#a1662e", "tile=" + BAG, "bound-bag"),
]
# The stand's box reaches over the mannequins that stand on it.
STAND_BOX = (300, 190)


def manifest():
    lines = ["# The hero home's two floors and furniture (written by tools/tables/home_skeleton.py).",
             "size 640x1136", "bone root"]
    bones = {}
    for name, bone, x, y, *_ in PIECES:
        if bone not in bones and bone != "root":
            bones[bone] = (x, y)
            lines.append("bone %s parent=root x=%d y=%d sway=0" % (bone, x, y))
    lines.append("bone ecord_player parent=root x=-150 y=-360 sway=0")
    for name, bone, *_ in PIECES:
        lines.append("slot %s bone=%s attachment=%s" % (name, bone, name))
    for name, bone, x, y, size, colour, look, box in PIECES:
        if box:
            lines.append("slot %s-box bone=%s attachment=%s" % (name, bone, box))
    for name, bone, x, y, size, colour, look, box in PIECES:
        lines.append('region default %s %s %dx%d %s shape=box caption="" %s' % (name, name, size[0], size[1], colour,
                                                                               look))
    for name, bone, x, y, size, colour, look, box in PIECES:
        if box:
            w, h = STAND_BOX if name == "zhuangbeitai" else size
            lines.append("box default %s-box %s %dx%d" % (name, box, w, h))
    names = ["default_black", "idle_level2_rat", "idle_level2_bag", "trigger_level2_rat", "trigger_level2_bag"]
    for level in range(1, 6):
        names.append("default_level%d_2" % level)
        names.append("trigger_level%d_door" % level)
        for piece in ("shafa", "shuzuo", "chaung"):
            for variant in (1, 2):
                names.append("default_level%d_%s%d" % (level, piece, variant))
    for animation in names:
        seconds = 0.6 if animation.startswith("trigger") else 2.0
        lines.append("animation %s %.1f" % (animation, seconds))
    return "\n".join(lines) + "\n"


def main():
    with open(os.path.join(ROOT, "home.skel"), "w") as out:
        out.write(manifest())


if __name__ == "__main__":
    import tool_args
    tool_args.parse(__doc__)
    main()
