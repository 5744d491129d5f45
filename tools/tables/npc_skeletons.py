#!/usr/bin/env python3
"""Writes the placeholder skeleton manifests of the floor NPCs: one figure per NPC kind, sized by
the kind's footprint, with every animation the NPC node plays, the skin "normal" of the event NPCs
and, for the named NPCs, the bone "npc_name" above the figure. The shopkeeper's desk is a skeleton
of its own that draws from the shopkeeper's atlas (holeshop_desk.skel, "atlas holeshop_man shared").
Run from the project root: python3 tools/tables/npc_skeletons.py
"""
import os

SKELETONS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "Resources", "manifests", "skeletons")
TILE = 96
ANIMATIONS = ["idle", "idle1", "idle2", "idle3", "idle_1", "begin", "end", "trigger", "train", "event_idle1",
              "event_trigger", "touchable", "touchable_end"]

# The floor NPCs of the dungeon floors, packed onto the dungeon's shared skeleton page.
DUNGEON_PAGE = {"map_angellight", "map_magicdesk", "map_rebirthPool", "map_rebirthPool_cn", "map_relic"}

# base name: (footprint w, h, colour, caption, named, skin)
NPCS = {
    "holeshop_man": (2, 1, "#8d6e63", "Shop", False, "default"),
    "map_angellight": (1, 1, "#fff59d", "Light", False, "default"),
    "map_magicdesk": (1, 1, "#7e57c2", "Desk", False, "default"),
    "role_npc_mysterious_explorer": (1, 1, "#546e7a", "Explorer", False, "default"),
    "dreamvorn_smithy": (1, 1, "#bf360c", "Smith", False, "default"),
    "map_rebirthPool": (2, 1, "#4fc3f7", "Pool", False, "default"),
    "map_rebirthPool_cn": (2, 1, "#4fc3f7", "Pool", False, "default"),
    "map_relic": (2, 1, "#a1887f", "Relic", False, "default"),
    "pub-BOSS": (6, 3, "#6d4c41", "Bar", False, "default"),
    "role_npc_ghostisland_boat": (3, 1, "#37474f", "Boat", False, "default"),
    "role_npc_ghostisland_piersign": (2, 1, "#5d4037", "Sign", False, "default"),
    "role_npc_ghostisland_ghost": (2, 1, "#b0bec5", "Ghost", False, "default"),
    "role_npc_ghostisland_door": (3, 1, "#455a64", "Door", False, "default"),
    "pub_ecord_player": (1, 1, "#795548", "", True, "default"),
    "pub_train": (3, 2, "#a1887f", "", True, "default"),
    "pub-tabletop2": (4, 2, "#8d6e63", "", True, "default"),
    "role_npc_ruins_exploration_door": (1, 1, "#607d8b", "", True, "default"),
}
for a in (1, 2):
    for b in range(1, 6):
        NPCS["fishpond_%d_%d" % (a, b)] = (1, 1, "#29b6f6", "Fish", False, "default")
for n in (1, 2, 3, 4, 6, 7):
    NPCS["npc_event_%d" % n] = (1, 1, "#ce93d8", "?", False, "normal")

# Figures drawn from the tile set when it is installed (the placeholder stays the fallback).
TILES = {
    # The shopkeeper standing behind his desk (a cell of the figure's own proportions).
    # The shopkeeper stands behind his counter (the desk skeleton, drawn over his feet).
    "holeshop_man": "[3x2].;.;.;.;player.png@90,1446,29,32;.",
    "map_rebirthPool": "feat.png@896,386,30,30",
    "map_rebirthPool_cn": "feat.png@896,386,30,30",
    "role_npc_ghostisland_ghost": "player.png@603,1510,24,22",
    "map_angellight": "feat.png@983,224,32,32",
    "role_npc_ruins_exploration_door": "feat.png@887,224,32,32",
    "map_magicdesk": "feat.png:12,12",
    "role_npc_mysterious_explorer": "player.png@178,1446,29,32",
    "dreamvorn_smithy": "player.png@393,1446,29,32",
    # A golden statue on its plinth, in the middle of its two cells.
    "map_relic": "[3x2].;feat.png:23,5;.;.;feat.png:23,5;.",
    # The tavern's counter, its stand and its table: carved wooden panels.
    "pub-BOSS": "[4x2]wall.png:0,11;wall.png:1,11;wall.png:0,11;wall.png:1,11;wall.png:30,10;wall.png:31,10;wall.png:30,10;wall.png:31,10",
    "pub_train": "[3x2]wall.png:30,10;wall.png:31,10;wall.png:30,10;wall.png:0,11;wall.png:1,11;wall.png:0,11",
    "pub-tabletop2": "[3x2]wall.png:0,11;wall.png:1,11;wall.png:0,11;wall.png:1,11;wall.png:0,11;wall.png:1,11",
    # The ghost island's boat (a hull of planks), its pier sign (a board) and its door.
    "role_npc_ghostisland_boat": "[3x1]wall.png:0,11;wall.png:1,11;wall.png:0,11",
    "role_npc_ghostisland_piersign": "[2x1]wall.png:30,10;wall.png:31,10",
    "role_npc_ghostisland_door": "[3x1].;feat.png@887,224,32,32;.",
}
for a in (1, 2):
    for b in range(1, 6):
        TILES["fishpond_%d_%d" % (a, b)] = "feat.png@929,386,27,30"
for n in (1, 2, 3, 4, 6, 7):
    TILES["npc_event_%d" % n] = "feat.png@867,386,28,30"



# Skeletons drawn from an NPC's atlas: name: (atlas owner, region, size, colour, y of its bone, art).
# The owner carries the region in a slot that shows nothing, so its own figure stays as it was.
SHARED = {
    # A painted shop counter.
    "holeshop_desk": ("holeshop_man", "desk", (184, 56), "#5d4037", 28, "paint=furniture side=stand"),
}


def shared_region(name):
    owner, region, (w, h), colour, _, art = SHARED[name]
    return "region default %s %s %dx%d %s shape=box caption=\"\" %s" % (region, region, w, h, colour, art)


def shared_manifest(name):
    owner, region, (w, h), _, y, _ = SHARED[name]
    lines = ["# The %s of the floor NPC %s, drawn from its atlas (written by tools/tables/npc_skeletons.py)." % (region, owner),
             "size %dx%d" % (w + 8, h + 8),
             "atlas %s shared" % owner,
             "bone root",
             "bone %s parent=root y=%d" % (region, y),
             "slot %s bone=%s attachment=%s" % (region, region, region),
             shared_region(name),
             "animation idle 1.0"]
    return "\n".join(lines) + "\n"


# Figures no tile fits, drawn by the painter instead (a kind of tools/common/ArtPainter).
PAINTS = {"role_npc_ghostisland_boat": "boat",
          # The tavern's record player: a cabinet, its disc and a brass horn.
          "pub_ecord_player": "furniture side=gramophone"}
# Painted pieces of furniture that stand still through their animations.
STILL = {"pub_ecord_player"}


def manifest(base, spec):
    w, h, colour, caption, named, skin = spec
    width, height = w * TILE, h * TILE + 40
    lines = ["# Placeholder figure of the floor NPC %s (written by tools/tables/npc_skeletons.py)." % base,
             "size %dx%d" % (width, height + 60),
             "bone root",
             "bone body parent=root y=%d%s" % (height // 2, " sway=0" if base in STILL else "")]
    if base in DUNGEON_PAGE:
        lines.insert(1, "page dungeon_skeletons")
    if named:
        lines.append("bone npc_name parent=root y=%d" % (height + 30))
    lines.append("slot body bone=body attachment=body")
    # A figure under a name label carries no caption of its own.
    label = 'caption=""' if named or not caption else 'caption="%s"' % caption
    tile = " tile=" + TILES[base] if base in TILES else ""
    if base in PAINTS:
        label, tile = 'caption=""', " paint=" + PAINTS[base]
    lines.append("region %s body body %dx%d %s shape=circle %s%s" % (skin, width - 8, height - 8, colour, label, tile))
    for name, (owner, region, _, _, _, _) in sorted(SHARED.items()):
        if owner == base:
            lines.insert(lines.index("slot body bone=body attachment=body") + 1, "slot %s bone=root" % region)
            lines.append(shared_region(name))
    lines += ["animation %s 1.0" % name for name in ANIMATIONS]
    return "\n".join(lines) + "\n"


def main():
    for base, spec in sorted(NPCS.items()):
        with open(os.path.join(SKELETONS, base + ".skel"), "w") as f:
            f.write(manifest(base, spec))
    for name in sorted(SHARED):
        with open(os.path.join(SKELETONS, name + ".skel"), "w") as f:
            f.write(shared_manifest(name))


if __name__ == "__main__":
    import tool_args
    tool_args.parse(__doc__)
    main()
