#!/usr/bin/env python3
"""Writes the pet tables (petList.plist, petExp.plist, petSkill.plist) and the pets' skeleton
manifests (three views per pet, with the animations and events the pet actor asks for).

Rules:
- four pets: 101 the fox (plain physical skills), 102 the ice spirit (water skills), 104 the arson
  candle (fire; its bomb and strengthen skills), 113 the demon apostle (the demon form);
- levels 1-30; level L: attack min 4 + 2(L-1), max 6 + 3(L-1), defence 2 + (L-1), health 40 + 12(L-1);
  the element pet adds 3 + (L-1) of its element; the experience to reach L is 20 x (L-1);
- each pet has five skills in slot order; slot 1 is its first active skill (learnt at level 1),
  slots 4 and 5 its passives; a skill's values grow by its growth per level;
- text ids 906000-906099 name the pets, 906100-906299 name and describe the skills;
- the second and third skill of a list unlock at pet levels 5 and 10 (a skill in two lists takes
  the lower); raising a skill to level L costs 5 L pet books ("petskillupgrade.plist");
- skins ("petfashion.plist"): the fox has an autumn coat (one costume, 90017) and a night coat (one
  costume, or the achievement 222001), the ice spirit a frost coat (one costume); every pet also has
  its default skin "normal";
- every pet's obtain performance (id 1) tells two story lines before the reveal;
- the hero house's performances 1001-1005 (1000 + the house level reached) show the house of that
  level after one line, 910090 + level - 1;
- text ids 910020-910099 are the pets' descriptions, obtain hints and story lines, 910100-910149
  the skin names;
- the demon apostle's Dark Pact (1131) gives the pet the demon buff 5071131 (rows of
  "vornEventBuff.plist"): the demon form (effect 358), +20 % of the pet's attack a stack (effect 51,
  up to 3 stacks, so the form grows from the second), 10 seconds or to the end of the fight; its
  grant (effect 357, kind 1: the hero) is the hero buff 5071132, attack up 10 % for 10 seconds, a
  fight buff (source 10).
Run from the project root: python3 tools/tables/pet_tables.py
"""
import os
import plistlib

from expedition_tables import PET_BUFFS

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "Resources")
SKELETONS = os.path.join(ROOT, "manifests", "skeletons")
LEVELS = 30

PETS = {
    101: dict(spine="pet_fluffy_fox", speed=1.2, beans=3, element=None, colour="#ff8a65", tile=(832, 694),
              skills=[1001, 1002, 1003, 1005, 1035], name="906000"),
    102: dict(spine="pet_ice_spirit", speed=1.0, beans=3, element="water", colour="#4fc3f7", tile=(160, 1030),
              skills=[1011, 1012, 1013, 1015, 1145], name="906001"),
    104: dict(spine="pet_arson_candle", speed=1.1, beans=4, element="fire", colour="#ffb74d", tile=(320, 1030),
              skills=[1031, 1032, 1033, 1035, 1145], name="906002"),
    113: dict(spine="pet_demon_apostle", speed=1.3, beans=3, element="dark", colour="#9575cd", tile=(960, 646),
              skills=[1131, 1001, 1002, 1005, 1035], name="906003"),
}

DEMON_BUFF = 5071131
DEMON_GRANT = 5071132
# The buffs of the demon form: (pet) the form, its attack share and its grant to the hero; (hero) the grant.
DEMON_BUFFS = {
    DEMON_BUFF: {"des_type": [1, 1, 1], "source": 6, "stacking_time": 3, "battle_empty": True,
                 "target_des": [0, 831105, 0], "target_type": [358, 51, 357], "target_value": [0, 20, 1],
                 "target_value2": [0, 0, DEMON_GRANT], "target_value3": [0, 0, 0], "timer_type": 3, "timer_value": 10,
                 "timer_des": 831002, "updown": 0},
    DEMON_GRANT: {"des_type": [1], "icon": "icon_buff_attack.png", "is_icon": True, "source": 10, "stacking_time": 0,
                  "target_des": [831105], "target_type": [51], "target_value": [10], "target_value2": [0],
                  "target_value3": [0], "timer_type": 3, "timer_value": 10, "timer_des": 831002, "updown": 0},
}

# id: (type, cost, values, growth, buffs)
SKILLS = {
    1001: (1, 1, [150, 10, 0, 0, 0], [10, 0, 0, 0, 0], [0, 0, 0]),
    1002: (1, 2, [20, 5, 0, 0, 0], [2, 0, 0, 0, 0], [0, 0, 0]),
    1003: (1, 2, [30, 0, 0, 0, 0], [3, 0, 0, 0, 0], [0, 0, 0]),
    1005: (0, 0, [10, 5, 3, 0, 0], [1, 0, 0, 0, 0], [0, 0, 0]),
    1035: (0, 0, [10, 0, 0, 0, 0], [1, 0, 0, 0, 0], [0, 0, 0]),
    1011: (1, 1, [120, 20, 5, 3, 0], [10, 2, 1, 0, 0], [0, 0, 0]),
    1012: (1, 2, [60, 4, 0, 0, 0], [5, 1, 0, 0, 0], [0, 0, 0]),
    1013: (1, 2, [30, 6, 0, 0, 0], [3, 0, 0, 0, 0], [0, 0, 0]),
    1015: (0, 0, [20, 0, 0, 0, 0], [2, 0, 0, 0, 0], [0, 0, 0]),
    1145: (0, 0, [10, 200, 0, 0, 0], [1, 10, 0, 0, 0], [0, 0, 0]),
    1031: (1, 1, [130, 0, 0, 0, 0], [10, 0, 0, 0, 0], [0, 0, 0]),
    1032: (1, 2, [3, 50, 150, 0, 0], [0, 5, 10, 0, 0], [0, 0, 0]),
    1033: (1, 2, [30, 5, 0, 0, 0], [3, 0, 0, 0, 0], [0, 0, 0]),
    1131: (1, 2, [10, 0, 0, 0, 0], [1, 0, 0, 0, 0], [0, DEMON_BUFF, 0]),
}
SKILL_TEXTS = {  # id: (name en, name zh, description en, description zh)
    1001: ("Pounce", "猛扑", "A leap that deals |value1% of the pet's attack.", "造成宠物攻击|value1%的飞扑。"),
    1002: ("Cheer", "鼓舞", "Gives the hero part of the pet's attack and defence.", "把宠物的部分攻击和防御借给英雄。"),
    1003: ("Lick", "舔舐", "Heals the hero by |value1% of the pet's health.", "按宠物生命的|value1%治疗英雄。"),
    1005: ("Playful", "顽皮", "Normal hits may cheer the hero up.", "普通攻击有几率鼓舞英雄。"),
    1035: ("Eager", "热切", "Hits harder while the foe is weakened.", "敌人被削弱时伤害更高。"),
    1011: ("Snowball", "雪球", "A snowball of water damage.", "造成水属性伤害的雪球。"),
    1012: ("Triple Chill", "三连寒", "Three quick cold strikes.", "三次迅速的寒冷打击。"),
    1013: ("Frost Veil", "霜纱", "Wraps the hero in frost.", "用寒霜包裹英雄。"),
    1015: ("Cold Snap", "骤寒", "More damage on chilled foes.", "对冰冻的敌人造成更多伤害。"),
    1145: ("Gather", "聚能", "Stores energy from the pet's hits.", "从宠物的攻击中积蓄能量。"),
    1031: ("Flare", "火舌", "A burst of flame.", "一团烈焰。"),
    1032: ("Wax Bomb", "蜡弹", "A bomb that grows with the damage dealt.", "随造成的伤害而变强的炸弹。"),
    1033: ("Blaze Up", "燃起", "Every attack becomes a flare for a while.", "一段时间内每次攻击都化为火舌。"),
    1131: ("Dark Pact", "暗契", "Turns the pet into its demon form.", "让宠物化身恶魔形态。"),
}
PET_TEXTS = {"906000": ("Fox", "狐狸"), "906001": ("Ice Spirit", "冰精灵"), "906002": ("Arson Candle", "纵火蜡烛"),
             "906003": ("Demon Apostle", "恶魔使徒")}


# skin id: (pet, Spine skin name, name text id, cost type, goods id, colour)
SKINS = {
    "10101": (101, "autumn", "910100", 1, 90017, "#a1887f"),
    "10102": (101, "night", "910101", 3, 90017, "#5c6bc0"),
    "10201": (102, "frost", "910102", 4, 90017, "#e1f5fe"),
}
# The figure each pet and skin draws: the top-left corner of a 32x32 creature of the tile set's
# player.png (a fox, an ice beast, a fire vortex, a winged demon; a hound and a grey wolf for the
# fox's autumn and night coats, a frost wolf for the frost skin).
SKIN_TILES = {"autumn": (864, 694), "night": (960, 694), "frost": (992, 694)}
TRANSFORM_TILE = (928, 646)
DESCRIPTIONS = {101: "910030", 102: "910031", 104: "910032", 113: "910033"}
OBTAIN_HINTS = {101: "910040", 102: "910041", 104: "910042", 113: "910043"}
STORY_LINES = ["910020", "910021"]
HOUSE_LEVELS = 5


def house_performs():
    return {str(1000 + level): {"type": 2, "text_num": 1, "text": [str(910090 + level - 1)],
                                "image": "ui_outer_build_house%02d.png" % level}
            for level in range(1, HOUSE_LEVELS + 1)}
UPGRADE_LEVELS = 10


def unlock_level(skill_id):
    levels = [[1, 5, 10, 1, 1][pet["skills"].index(skill_id)] for pet in PETS.values() if skill_id in pet["skills"]]
    return min(levels) if levels else 1


def skill_text_ids(skill_id):
    index = sorted(SKILLS).index(skill_id)
    return str(906100 + 2 * index), str(906101 + 2 * index)


def level_row(pet, level):
    n = level - 1
    row = {"min_atk_base": 4 + 2 * n, "max_atk_base": 6 + 3 * n, "def_base": 2 + n, "hp_base": 40 + 12 * n}
    for e in ("fire", "water", "wood", "light", "dark"):
        row["atk_" + e] = 3 + n if pet["element"] == e else 0
        row["def_" + e] = 1 + n // 3
    return row


def pet_list():
    table = {}
    for pid, pet in PETS.items():
        entry = {"name": pet["name"], "spine": pet["spine"], "icon": pet["spine"] + "_icon.png",
                 "speed": pet["speed"], "skillenergy": pet["beans"], "atk_type": 1, "skills": pet["skills"],
                 "perform": 1, "skin": sorted(k for k, v in SKINS.items() if v[0] == pid),
                 "description": DESCRIPTIONS[pid], "description_obtain": OBTAIN_HINTS[pid], "petExpeditionbuff": PET_BUFFS.get(str(pid), "0")}
        for level in range(1, LEVELS + 1):
            entry[str(level)] = level_row(pet, level)
        table[str(pid)] = entry
    return table


def pet_skills():
    table = {}
    for sid, (kind, cost, values, growth, buff_ids) in SKILLS.items():
        name, description = skill_text_ids(sid)
        row = {"type": kind, "icon": "icon_pet_skill_%d.png" % sid, "name": name, "description": description,
               "simpledescription": description,
               "maxlevel": 10, "skillcost": cost, "unlocklevel": unlock_level(sid), "sound": 0}
        for i in range(5):
            row["skillvalue_%d" % (i + 1)] = values[i]
            row["skillgrowvalue_%d" % (i + 1)] = growth[i]
        for i in range(3):
            row["buffid_%d" % (i + 1)] = buff_ids[i]
        table[str(sid)] = row
    return table


ANIMATIONS = [
    ("idle", 1.2, ""), ("idle1", 1.2, ""), ("idle2", 1.0, ""), ("happy", 0.8, ""), ("dead", 0.8, ""),
    ("revive", 0.8, ""), ("attack2_flower", 1.0, ""), ("attack3_flower", 1.0, ""),
]


def figure_tiles(corner):
    """The creature split between the head and body slots: the body its lower part at the body's size
    (2 x 2.67 points a pixel), the head the middle of its upper part at the same scale."""
    x, y = corner
    return "player.png@%d,%d,20,13" % (x + 6, y + 4), "player.png@%d,%d,32,18" % (x, y + 14)


def view_manifest(name, colour, view, demon=False, skins=(), tile=None):
    lines = ["# A pet seen from the %s: body and head, its walk, idle, fight and skill animations." % view,
             "size 96x104", "bone root", "bone body parent=root y=34", "bone head parent=body y=34",
             "slot mount_bottom bone=root", "slot body bone=body attachment=body", "slot head bone=head attachment=head",
             "slot mount_center bone=body"]
    shape = "star" if demon else "circle"
    for skin, skin_colour in [("default", colour), ("normal", colour)] + list(skins):
        head, body = figure_tiles(SKIN_TILES.get(skin, tile))
        lines.append('region %s body body 64x48 %s shape=%s caption=" " tile=%s' % (skin, skin_colour, shape, body))
        lines.append('region %s head head 40x34 %s shape=circle caption=" " tile=%s' % (skin, colour, head))
    steps = {"back": ("pet_move_left", "pet_move_right"), "front": ("hero_move_left", "hero_move_right"),
             "side": ("pet_move_left", "pet_move_right")}[view]
    events = list(steps) + ["attack_event_hurt", "pet_attack_sound", "pet_attack1_sound", "pet_attack2_sound",
                            "pet_attack3_sound"]
    for event in events:
        lines.append("event " + event)
    for anim, seconds, ev in ANIMATIONS:
        lines.append("animation %s %.1f%s" % (anim, seconds, ev))
    lines.append("animation move 0.6 events=%s@0.1,%s@0.4" % steps)
    lines.append("animation attack 0.6 events=pet_attack_sound@0.1,attack_event_hurt@0.3")
    for k in (1, 2, 3):
        lines.append("animation attack%d 0.9 events=pet_attack%d_sound@0.1,attack_event_hurt@0.45" % (k, k))
    lines.append("animation attack3_begin 0.9 events=attack_event_hurt@0.45")
    return "\n".join(lines) + "\n"


EFFECTS = {  # name: animations (seconds), the tile drawn
    "effect_ice_spirit_attack_pugong": ([("begin", 0.4)], "main.png@178,841,31,24"),
    "effect_arson_candle_attack_pugong": ([("begin", 0.4)], "main.png@0,872,32,32"),
    "effect_ice_spirit_attack1_xueqiu": ([("begin", 0.5)], "main.png@288,904,32,32"),
    "effect_ice_spirit_attack2_sanlianji": ([("begin", 0.5)], "main.png@123,841,31,24"),
    "effect_arson_candle_attack2_zhadan": ([("begin", 0.3), ("idle", 0.6), ("end", 0.4)], "main.png@848,872,32,32"),
    "effect_arson_candle_attack3_qianghua": ([("begin", 0.6)], "main.png@209,841,31,24"),
}


def effect_manifest(name, animations, tile):
    lines = ["# A pet skill effect.", "size 64x64", "bone root", "slot fx bone=root attachment=fx",
             'region default fx fx 48x48 #fff59d80 shape=star caption=" " tile=%s' % tile]
    for anim, seconds in animations:
        lines.append("animation %s %.1f" % (anim, seconds))
    return "\n".join(lines) + "\n"


def write(name, value):
    with open(os.path.join(ROOT, name), "wb") as out:
        plistlib.dump(value, out, sort_keys=True)


def write_text(path, text):
    with open(path, "w", encoding="utf-8") as out:
        out.write(text)


def main():
    write("petList.plist", pet_list())
    write("petExp.plist", {str(level): {"exp": 20 * (level - 1)} for level in range(2, LEVELS + 1)})
    write("petSkill.plist", pet_skills())
    write("petskillupgrade.plist", {str(level): {"levelupcost": 5 * level} for level in range(1, UPGRADE_LEVELS + 1)})
    write("petfashion.plist", {sid: {"skin": skin, "name": name, "costtype": cost, "costvalue": goods}
                               for sid, (_, skin, name, cost, goods, _) in SKINS.items()})
    write("petObtainPerform.plist", {"1": {"type": 1, "bg_color": 100, "text_num": len(STORY_LINES), "text": STORY_LINES},
                                     **house_performs()})
    for pid, pet in PETS.items():
        skins = [(v[1], v[5]) for v in SKINS.values() if v[0] == pid]
        for view in ("back", "front", "side"):
            write_text(os.path.join(SKELETONS, "%s_%s.skel" % (pet["spine"], view)),
                       view_manifest(pet["spine"], pet["colour"], view, skins=skins, tile=pet["tile"]))
    write_text(os.path.join(SKELETONS, "pet_demon_apostle_transform_side.skel"),
               view_manifest("pet_demon_apostle_transform", "#4a148c", "side", demon=True, tile=TRANSFORM_TILE))
    for name, (animations, tile) in EFFECTS.items():
        write_text(os.path.join(SKELETONS, name + ".skel"), effect_manifest(name, animations, tile))
    with open(os.path.join(ROOT, "vornEventBuff.plist"), "rb") as f:
        buffs = plistlib.load(f)
    buffs.update({str(buff): row for buff, row in DEMON_BUFFS.items()})
    write("vornEventBuff.plist", buffs)


def text_rows():
    """The rows of strings.tsv these tables name (printed; the file is append-only)."""
    rows = [(tid, en, zh) for tid, (en, zh) in PET_TEXTS.items()]
    for sid in sorted(SKILLS):
        name, description = skill_text_ids(sid)
        en, zh, den, dzh = SKILL_TEXTS[sid]
        rows += [(name, en, zh), (description, den, dzh)]
    return rows


def pet_names():
    """(id, English name) of every pet."""
    return [(pid, PET_TEXTS[pet["name"]][0]) for pid, pet in sorted(PETS.items())]


if __name__ == "__main__":
    import tool_args
    given = tool_args.parse(__doc__, [("--texts", "print the text rows the tables name, write nothing"),
                                      ("--list", "list the pets (id and name), write nothing")])
    if "--texts" in given:
        for tid, en, zh in text_rows():
            print("\t".join([tid, en, zh, "", "", "", "", ""]))
    elif "--list" in given:
        for pid, name in pet_names():
            print("%d %s" % (pid, name))
    else:
        main()
