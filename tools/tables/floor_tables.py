#!/usr/bin/env python3
"""Writes the floor content of every mode and difficulty: level, monster, elite, map-object,
map-configuration, style and treasure tables.

Rules:
- depth: floor n of 1-100 is depth n, boss floor 1000+k is depth 20k, rest floor 2000+k is
  depth 10k-9; mode 3 and 5 floors count as depth 1-5 and 20;
- the first content set's level rows (mode 1, difficulty 1, floors 1-20 with its boss and rest
  floors) and its elite rows are hand tuned and kept as they stand; everything else is generated
  here, the first set's monster rows too (their names, icons, speeds and weak points are kept);
- the monster ladder 1001-1020 puts monster 1000+n at level n; an ordinary floor of depth D meets
  the three ladder monsters just below level 1 + 19(D-1)/99, the newest one most often;
- monster values of level n at difficulty 1: hp 20 + 12n, attack 1 + 1.2n to 2 + 1.8n, defence
  2 + 2n, experience 5 + 3n, gold 3 + 2n (a fight costs a level-1 hero about a fifth of its health
  and every few fights need a potion); difficulty d multiplies them by 1, 1.5, 2.2 and 3.2,
  the second mode's tables by another 1.15; grades 1 and 2 are 1.6 and 2.4 times grade 0;
- boss floor k of difficulties 1-2 holds boss 5000+k, of difficulties 3-4 boss 5100+k, one each,
  with a chest and a golden box; a boss has eight times the hp of its depth's monster; the last
  mode-1 boss floor of difficulties 1-2 also holds the guards 1058-1060 of its template;
- rest floors hold the shopkeeper 6001;
- every ordinary floor has items (2001, 2002), coins (3001) and crystals (4000); chests (2003)
  from depth 6, golden boxes (2004) from depth 11; monsters grow by one every 20 floors;
- elites: rarity 1 on 3-5 floors of every 20, rarity 2 on 2 floors of every 20 from floor 6,
  one more floor each per difficulty step;
- the daily dungeon (mode 3) and the ruins (mode 5) draw their monsters from the style's list
  (event monsters 300001-300005) and their boss from the style: style s has boss 5000 + (s-1)%5+1;
- treasure rows come from treasure_tables.floor_entry, with drops for every monster the floor
  tables name;
- rune limits: every floor group of every difficulty ("1-10" .. "91-100", "1001-1005",
  "2001-2010") lets crystals be made up to hero level 99;
- the fixed floor 9999 and the special random floors 10000-10004 have level rows in every mode
  that builds them (modes 1, 2, 3 and 5): 9999 that of depth 100, 10000 + k that of depth
  20k + 1 (modes 3 and 5: their own floors' row, with two or three of each style monster and a
  rule for every style boss, which the style sets to one); the fixed floor's guard 1034 is drawn like
  monster 1017 at ladder level 20 and 1.3 times as tough;
- map elements: difficulty 1 keeps its hand-tuned rows (floors 1-20) and gets the generated
  bands of floors 21-100, with main stories 150003-150005 one in each of the last three quarters
  of the descent (floors 26-49, 51-74 and 76-99; two back rooms each); difficulties 2-4 get, for each band of 20 floors, one golden touch and one fish pond in each half of the band, one
  explorer and three side stories (two in the first half, one in the second), and one main story
  every 20 floors (main stories 150001-150005, never on
  a floor that closes a band of 20), each with a back room and one more back room in its band;
- stories: main stories 150001-150005, side stories 160001-160003 (the first set) and
  160004-160015, two chapters of papers in the catalogue (the main story, the side stories);
  each story's title and content text numbers are its id times ten plus 1 and plus 2;
- traps: the second mode and the daily dungeon and ruins read the first set's trap objects,
  which hold the fixed floor's fire patch 97101 (a visible fire trap of type 2, 40 damage);
- repair: equipment of level L (1-40) and quality Q (1-7) costs 2L + Q of the common material
  and Q - 2 (none below 3) of the fine one, and is drawn again from award pool list 8000011
  up to level 10 and 8000012 above it (lists with numbered groups, see treasure_tables.py).
Run from the project root after treasure_tables.py: python3 tools/tables/floor_tables.py
"""
import copy
import os
import plistlib
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import treasure_tables  # noqa: E402

ROOT = treasure_tables.ROOT

LADDER = [1000 + n for n in range(1, 21)]
GUARDS = [1058, 1059, 1060]
DIFFICULTY_SCALE = {1: 1.0, 2: 1.5, 3: 2.2, 4: 3.2}
SECOND_MODE_SCALE = 1.15
GRADE_SCALE = [1.0, 1.6, 2.4]
BOSS_HP = 8  # a boss has this many times the hp of its depth's monster
ORDINARY = list(range(1, 101))
BOSS_FLOORS = list(range(1001, 1006))
REST_FLOORS = list(range(2001, 2011))
FIXED_FLOOR = 9999
SPECIAL_FLOORS = list(range(10000, 10005))
FIXED_FLOOR_GUARD = 1034
FIXED_FLOOR_TRAP = {"97101": {"heroeffect": 1, "monsterseffect": 0, "type": 2, "value1": 40, "value2": 3}}
EVENT_MONSTERS = [300001, 300002, 300003, 300004, 300005]
SPECIAL_FLOOR_MONSTERS = (2, 3)  # each style monster on the fixed and special floors of modes 3 and 5
STYLES = range(1, 11)
ENDLESS_LEVELS = range(1, 31)
BAND = 20  # floors of one band of map elements
MAIN_STORIES = [150001 + k for k in range(5)]
FIRST_SIDE_STORIES = [160001, 160002, 160003]
RUNE_LEVEL_LIMIT = 99
EQUIPMENT_LEVELS = range(1, 41)
QUALITIES = range(1, 8)
KEPT_ELITE_LAST = 21  # the first set's elite rows end on this floor
BOSS_LOOKS = {5001: "idolum", 5002: "giant_worm", 5003: "kraken", 5004: "satan", 5005: "nobody"}
# Guard skeletons reuse the shapes of these ladder monsters.
GUARD_LOOKS = {1058: ("sky_sword", "biting_warrior"), 1059: ("halfgod", "demon"), 1060: ("light_dragon", "walking_bird"),
               FIXED_FLOOR_GUARD: ("hunter", "biting_warrior")}


def load(name):
    with open(os.path.join(ROOT, name), "rb") as source:
        return plistlib.load(source)


def write(name, value):
    with open(os.path.join(ROOT, name), "wb") as out:
        plistlib.dump(value, out, sort_keys=True)


def depth_of(floor):
    if 1000 <= floor < 2000:
        return (floor % 1000) * 20
    if 2000 <= floor < 4000:
        return (floor % 2000) * 10 - 9
    return floor


def ladder_level(depth):
    return 1 + (19 * (min(depth, 100) - 1)) // 99


def count(low, high):
    return {"min": str(low), "max": str(high)}


def map_block(depth):
    deep = depth > 10
    return {"backRoomCategory": 1, "basicTurningChance": 20, "categoryLevel": 2 if deep else 1,
            "extendingTime": 9 if deep else 6, "increasingTurningChance": 10,
            "max": 60 if deep else 50, "min": 40 if deep else 35}


# --- level rows ---

def ordinary_row(depth):
    top = ladder_level(depth)
    extra = depth // 20
    element = {}
    for rank, (low, high) in enumerate([(4 + extra, 6 + extra), (2, 3), (1, 2)]):
        level = max(1, top - rank)
        key = str(LADDER[level - 1])
        if key in element:
            continue
        element[key] = count(low, high)
    element.update({"2001": count(1, 2), "2002": count(0, 1), "3001": count(3, 5), "4000": count(1, 2)})
    if depth >= 3:
        element["11001"] = count(1, 2)
    if depth >= 8:
        element["11002"] = count(0, 1)
    if depth >= 6:
        element["2003"] = count(1, 1)
    if depth >= 11:
        element["11003"] = count(1, 1)
        element["2004"] = count(0, 1)
    return {"element": element, "map": map_block(depth)}


def boss_id(difficulty, floor):
    return (5000 if difficulty <= 2 else 5100) + floor - 1000


def boss_row(difficulty, floor):
    element = {str(boss_id(difficulty, floor)): count(1, 1), "2003": count(1, 1), "2004": count(1, 1)}
    block = map_block(20)
    block.update({"extendingTime": 6, "max": 50, "min": 30})
    return {"element": element, "map": block}


def rest_row():
    block = map_block(1)
    block.update({"extendingTime": 4, "max": 50, "min": 30})
    return {"element": {"6001": count(1, 1)}, "map": block}


def level_table(difficulty, keep=None):
    table = {}
    for floor in ORDINARY:
        table[str(floor)] = ordinary_row(floor)
    for floor in BOSS_FLOORS:
        table[str(floor)] = boss_row(difficulty, floor)
    for floor in REST_FLOORS:
        table[str(floor)] = rest_row()
    table[str(FIXED_FLOOR)] = ordinary_row(100)
    for k, floor in enumerate(SPECIAL_FLOORS):
        table[str(floor)] = ordinary_row(20 * k + 1)
    if keep:
        table.update(keep)
    return table


# --- monster rows ---

def monster_values(level, scale, boss=False):
    """Grade-0 values of a ladder level; bosses are BOSS_HP times as tough and pay 12 times as much."""
    hp = (20 + 12 * level) * (BOSS_HP if boss else 1)
    atk_min = 1 + 1.2 * level
    atk_max = 2 + 1.8 * level
    defence = 2 + 2 * level
    exp = 5 + 3 * level
    coin = 3 + 2 * level
    if boss:
        atk_min, atk_max, defence, exp, coin = atk_min * 1.3, atk_max * 1.3, defence * 1.3, exp * 12, coin * 12
    return {"hp": hp * scale, "atk_min": atk_min * scale, "atk_max": atk_max * scale,
            "defence": defence * scale, "exp": exp * scale, "coin": coin * scale}


def monster_row(monster_id, level, scale, name, icon, boss=False, speed="1.1", weakpoint="0"):
    values = monster_values(level, scale, boss)
    row = {"name": name, "des1": str(int(name) + 1000), "icon": icon, "speed": speed, "weakpoint": weakpoint,
           "level": [str(level + g) for g in range(3)]}
    for key, value in values.items():
        row[key] = [str(max(1, round(value * GRADE_SCALE[g]))) for g in range(3)]
    for element in ("fire", "water", "wood", "light", "dark"):
        row["atk_" + element] = ["0"] * 3
        row["def_" + element] = ["0"] * 3
    return row


def monster_table(difficulty, scale, first_set):
    table = {}
    for level, monster in enumerate(LADDER, start=1):
        base = first_set[str(monster)]
        table[str(monster)] = monster_row(monster, level, scale, base["name"], base["icon"],
                                          speed=base["speed"], weakpoint=base["weakpoint"])
    for floor in BOSS_FLOORS:
        boss = boss_id(difficulty, floor)
        level = ladder_level(depth_of(floor))
        table[str(boss)] = monster_row(boss, level, scale, str(600100 + floor - 1000),
                                       "icon_monster_%d.png" % (5000 + floor - 1000), boss=True, speed="1.0")
    guards = (GUARDS if difficulty <= 2 else []) + [FIXED_FLOOR_GUARD]
    for guard in guards:
        source = guard_source(guard)
        table[str(guard)] = monster_row(guard, 20, scale * 1.3, first_set[str(source)]["name"],
                                        first_set[str(source)]["icon"])
    return table


def monster_skeleton_base(monster):
    names = {1001: "mouse", 1002: "bat", 1003: "thief", 1004: "ghostfire", 1005: "rock", 1006: "elftree",
             1007: "demon", 1008: "slime", 1009: "box_a", 1010: "lantern", 1011: "spider", 1012: "ghost",
             1013: "worm", 1014: "biting_mage", 1015: "flytrap", 1016: "lice", 1017: "biting_warrior",
             1018: "wood_elf", 1019: "walking_bird", 1020: "biting_assassin"}
    return names[monster]


def guard_skeletons():
    """The guards' skeletons: copies of a ladder monster's manifest under the guard's own name."""
    folder = os.path.join(ROOT, "manifests", "skeletons")
    for guard, (name, look) in GUARD_LOOKS.items():
        with open(os.path.join(folder, "monster_%s.skel" % look)) as source:
            lines = source.read().splitlines()
        body = [re.sub(r'caption="[^"]*"', 'caption="%s"' % name.replace("_", " "), line) for line in lines[1:]]
        where = "the fixed floor" if guard == FIXED_FLOOR_GUARD else "the last boss floor"
        text = ["# Guard %d of %s, drawn like monster_%s (written by floor_tables.py)." % (guard, where, look)]
        with open(os.path.join(folder, "monster_%s.skel" % name), "w") as out:
            out.write("\n".join(text + body) + "\n")


# --- elites ---

def rare_table(difficulty, keep=None):
    step = difficulty - 1
    table = {"1": [], "2": []}
    for band in range(5):
        first, last = band * 20 + 1, band * 20 + 20
        if keep:
            if last <= KEPT_ELITE_LAST:
                continue
            first = max(first, KEPT_ELITE_LAST + 1)  # the kept rows reach floor 21
        table["1"].append({"startLevel": first, "endLevel": last, "makeLevelCount": "%d-%d" % (3 + step, 5 + step),
                           "countPerLevel": "1-2"})
        table["2"].append({"startLevel": max(first, 6), "endLevel": last, "makeLevelCount": str(2 + step),
                           "countPerLevel": "1"})
    if keep:
        for rarity, rows in keep.items():
            kept = [copy.deepcopy(r) for r in rows if r["endLevel"] <= KEPT_ELITE_LAST]
            table[rarity] = kept + table.get(rarity, [])
    return table


def role_rare_table(last_floor):
    return {"1": [{"startLevel": 1, "endLevel": last_floor, "makeLevelCount": "1", "countPerLevel": "1"}]}


# --- modes 3 and 5 ---

def role_level_table(floors):
    table = {}
    for floor in floors:
        element = {"2001": count(1, 2), "2003": count(1, 1), "3001": count(3, 5), "4000": count(1, 2)}
        table[str(floor)] = {"element": element, "map": map_block(floor)}
    boss = {str(5000 + k): count(0, 0) for k in range(1, 6)}
    boss.update({"2003": count(1, 1), "2004": count(1, 1)})
    block = map_block(20)
    block.update({"extendingTime": 6, "max": 50, "min": 30})
    table["1001"] = {"element": boss, "map": block}
    # The fixed and special floors count as boss floors of the style: no style monsters are drawn
    # for them, so their rows name the style's monsters and hold every style boss for the style to set.
    last = str(max(floors))
    for floor in [FIXED_FLOOR] + SPECIAL_FLOORS:
        row = copy.deepcopy(table[last])
        row["element"].update({str(m): count(*SPECIAL_FLOOR_MONSTERS) for m in EVENT_MONSTERS})
        row["element"].update({str(5000 + k): count(0, 0) for k in range(1, 6)})
        table[str(floor)] = row
    return table


def style_table(low, high):
    return {str(s): {"boss": 5000 + (s - 1) % 5 + 1, "monster": [str(m) for m in EVENT_MONSTERS], "min": low,
                     "max": high} for s in STYLES}


def map_objects(first_set, ranges):
    """The first set's objects, spawned over the given (first floor, last floor, objects) ranges in
    every style (the daily dungeon and the ruins key objects and atlas flags by style)."""
    spawn = []
    for first, last, objects in ranges:
        spawn.append({"startLevel": first, "endLevel": last, "objects": {str(s): objects for s in STYLES},
                      "useGroundObjectAtlas": [True for _ in STYLES], "useWallObjectAtlas": [True for _ in STYLES]})
    return {"object": copy.deepcopy(first_set["object"]), "spawn": spawn}


def map_configs(existing):
    table = dict(existing)
    for style in range(1, 11):
        table.setdefault("map%d" % style, {"backRoomCategory": 1 + (style % 2), "terrainCategoryLevel": 2})
    table.setdefault("map4b", {"backRoomCategory": 2, "terrainCategoryLevel": 2})
    table.setdefault("pubmap0", {"backRoomCategory": 1, "terrainCategoryLevel": 1})
    return table


# --- map elements, rune limits, stories, traps, repair ---

def group_keys():
    keys = ["%d-%d" % (first, first + 9) for first in range(1, 101, 10)]
    return keys + ["%d-%d" % (BOSS_FLOORS[0], BOSS_FLOORS[-1]), "%d-%d" % (REST_FLOORS[0], REST_FLOORS[-1]),
                   "%d-%d" % (FIXED_FLOOR, FIXED_FLOOR), "%d-%d" % (SPECIAL_FLOORS[0], SPECIAL_FLOORS[-1])]


def rune_limits(existing):
    table = copy.deepcopy(existing)
    for difficulty in DIFFICULTY_SCALE:
        row = table.setdefault(str(difficulty), {})
        for key in group_keys():
            row.setdefault(key, RUNE_LEVEL_LIMIT)
    return table


def side_stories(band):
    """Three side stories of a band of 20: the first set's in band 0, then 160004 on."""
    if band == 0:
        return FIRST_SIDE_STORIES
    first = 160004 + 3 * (band - 1)
    return [first, first + 1, first + 2]


def element_rows(first_band):
    """Rows of every element but the main story for the bands from first_band on."""
    rows = {"goldenTouch": [], "fishpond": [], "explorer": [], "subDrama": []}
    for band in range(first_band, 100 // BAND):
        start, end = band * BAND + 1, band * BAND + BAND
        stories = side_stories(band)
        rows["goldenTouch"].append({"startLevel": start, "endLevel": end, "elementCounts": [1, 1]})
        rows["fishpond"].append({"startLevel": start, "endLevel": end, "elementCounts": [1, 1]})
        rows["explorer"].append({"startLevel": start, "endLevel": end, "elementCounts": [1]})
        rows["subDrama"].append({"startLevel": start, "endLevel": end,
                                 "elements": ["%d,%d" % (stories[0], stories[1]), str(stories[2])]})
    return rows


def first_set_elements(kept):
    """Difficulty 1: the hand-tuned rows of floors 1-20, then the generated bands and main stories."""
    rows = {name: [copy.deepcopy(r) for r in kept_rows if r.get("endLevel", BAND) <= BAND]
            for name, kept_rows in kept.items()}
    rows["backRoom"] = rows["backRoom"][:1]
    for name, generated in element_rows(1).items():
        rows[name] += generated
    # A story row spreads its entries over equal segments counted from floor 1, so the later stories
    # take the last three quarters of the descent and the first quarter's entry stays empty.
    later = MAIN_STORIES[2:]
    rows["mainDrama"].append({"startLevel": 1, "endLevel": 100, "elements": [""] + [str(s) for s in later]})
    rows["backRoom"].append({"elementCounts": [0] + [2] * len(later)})
    return rows


def map_elements(existing):
    table = copy.deepcopy(existing)
    table["1"] = first_set_elements(table["1"])
    for difficulty in DIFFICULTY_SCALE:
        key = str(difficulty)
        if key in table:
            continue  # the hand-tuned rows stay as they are
        rows = element_rows(0)
        rows["mainDrama"] = [{"startLevel": 1, "endLevel": 100, "elements": [str(s) for s in MAIN_STORIES]}]
        rows["backRoom"] = [{"elementCounts": [2] * len(MAIN_STORIES)}]
        table[key] = rows
    return table


def all_side_stories():
    return [story for band in range(100 // BAND) for story in side_stories(band)]


def dramas():
    return {str(story): {"title": story * 10 + 1, "content": story * 10 + 2}
            for story in MAIN_STORIES + all_side_stories()}


def drama_catalogue():
    return [{"main": True, "title": 6001500, "dramas": MAIN_STORIES},
            {"main": False, "title": 6001600, "dramas": all_side_stories()}]


def repair_table():
    table = {}
    for level in EQUIPMENT_LEVELS:
        table[str(level)] = {str(quality): {"normal_material": 2 * level + quality, "high_material": max(0, quality - 2),
                                            "prize": 8000011 if level <= 10 else 8000012} for quality in QUALITIES}
    return table


# --- treasure ---

def drops_for(entry, monsters, band):
    """Keeps the drops of the floor's own monsters and adds those the shared rules lack."""
    entry["KEY_MONSTERS"] = {k: v for k, v in entry["KEY_MONSTERS"].items() if int(k) in monsters}
    for monster in monsters:
        key = str(monster)
        if key in entry["KEY_MONSTERS"]:
            continue
        boss = 5000 <= monster < 6000
        slots = [f"800000{band}", f"800000{band}"] if boss else [f"2{band}1", f"800000{band}"]
        entry["KEY_MONSTERS"][key] = {"KEY_PROBABILITY_PLIST_ID": slots}
    return entry


def floor_monsters(row):
    return [int(k) for k in row["element"] if 1000 <= int(k) <= 1999 or 5000 <= int(k) <= 5999]


def treasure_table(levels, extra=()):
    table = {}
    for key, row in levels.items():
        floor = int(key)
        entry = treasure_tables.floor_entry(floor)
        table[key] = drops_for(entry, floor_monsters(row) + list(extra), treasure_tables.band_of(floor))
    return table


def role_treasure_table(levels):
    """Mode 3 keys: floor + 10(E-1) on floors 1-5 and floor + E - 1 on the boss floor, E the endless level."""
    table = {}
    for endless in ENDLESS_LEVELS:
        for key, row in levels.items():
            floor = int(key)
            if floor >= FIXED_FLOOR:
                continue  # keyed by floor alone, they would clash with each other
            target = floor + endless - 1 if floor > 1000 else floor + (endless - 1) * 10
            entry = treasure_tables.floor_entry(min(floor, 20) if floor < 1000 else floor)
            table[str(target)] = drops_for(entry, EVENT_MONSTERS + list(range(5001, 5006)), 1)
    return table


def event_bosses(existing):
    """Adds the style bosses to the event monster table (the daily dungeon and the ruins make every
    monster from it); rows already there stay as they are."""
    table = dict(existing)
    template = existing.get("300001", {})
    for boss in range(5001, 5006):
        if str(boss) in table or not template:
            continue
        row = dict(template)
        row.update({"hp_coefficient": "1500", "atk_coefficient": "130", "defence_coefficient": "130",
                    "icon": "icon_monster_%d.png" % boss, "name": str(600100 + boss - 5000), "award": "0",
                    "model1": "monster_boss_" + BOSS_LOOKS[boss],
                    "model2": "fx_%s_rockfall" % BOSS_LOOKS[boss] if boss != 5005 else "",
                    "model3": "fx_%s_room" % BOSS_LOOKS[boss], "weakpoint": "0"})
        table[str(boss)] = row
    return table


def guard_source(guard):
    look = GUARD_LOOKS[guard][1]
    return next(m for m in LADDER if monster_skeleton_base(m) == look)


def guard_card_drops(existing):
    """A guard drops the card of the ladder monster it is drawn and named like."""
    table = dict(existing)
    for guard in GUARDS + [FIXED_FLOOR_GUARD]:
        source = existing.get(str(guard_source(guard)))
        if source is not None:
            table.setdefault(str(guard), dict(source))
    return table


def guard_treasure_drops(existing):
    """The first set's treasure rows (written by treasure_tables.py) with drops for the guards."""
    table = copy.deepcopy(existing)
    for key, entry in table.items():
        for guard in GUARDS + [FIXED_FLOOR_GUARD]:
            slots = [f"2{treasure_tables.band_of(int(key))}1", f"800000{treasure_tables.band_of(int(key))}"]
            entry["KEY_MONSTERS"].setdefault(str(guard), {"KEY_PROBABILITY_PLIST_ID": slots})
    return table


def main():
    first_levels = load("level_1.plist")
    kept_levels = {k: v for k, v in first_levels.items() if int(k) <= 20 or int(k) >= 1000}
    first_monsters = load("monstersAttribute_1.plist")
    first_objects = load("mapObject_1.plist")
    guard_skeletons()

    for difficulty in (1, 2, 3, 4):
        keep = kept_levels if difficulty == 1 else None
        levels = level_table(difficulty, keep)
        write("level_%d.plist" % difficulty, levels)
        monsters = monster_table(difficulty, DIFFICULTY_SCALE[difficulty], first_monsters)
        write("monstersAttribute_%d.plist" % difficulty, monsters)
        write("rareMonster_%d.plist" % difficulty,
              rare_table(difficulty, load("rareMonster_1.plist") if difficulty == 1 else None))
        if difficulty > 1:
            write("mapObject_%d.plist" % difficulty, copy.deepcopy(first_objects))
            guards = (GUARDS if difficulty <= 2 else []) + [FIXED_FLOOR_GUARD]
            write("treasureAttribute_%d.plist" % difficulty, treasure_table(levels, guards))
        if difficulty <= 2:
            write("level_%d_dl.plist" % difficulty, level_table(difficulty))
            write("monstersAttribute_%d_dl.plist" % difficulty,
                  monster_table(difficulty, DIFFICULTY_SCALE[difficulty] * SECOND_MODE_SCALE, first_monsters))
            write("mapObject_%d_dl.plist" % difficulty, copy.deepcopy(first_objects))
            dl_levels = level_table(difficulty)
            write("treasureAttribute_%d_dl.plist" % difficulty, treasure_table(dl_levels, GUARDS + [FIXED_FLOOR_GUARD]))

    # The second mode's boxes, monsters and walls name the first mode's prize pools; their goods
    # are all in the second mode's item and equipment tables.
    write("prizePoolAttribute_dl.plist", load("prizePoolAttribute.plist"))

    daily = role_level_table(range(1, 6))
    write("dailyDungeonMode_role.plist", daily)
    write("ruinsExplorationLevel.plist", role_level_table([1]))
    write("dailyDungeonStyle.plist", style_table(8, 12))
    write("ruinsExplorationStyle.plist", style_table(14, 18))
    # The daily dungeon draws its style from the index entry's list; its monsters come from the style.
    write("dailyDungeonStyleIndex.plist", {"1": {"monster": [], "style": [str(s) for s in STYLES]}})
    write("dailyDungeonRareMonster_role.plist", role_rare_table(5))
    write("ruinsExplorationRareMonster_role.plist", role_rare_table(1))
    write("dailyDungeonMapObject_role.plist",
          map_objects(first_objects, [(1, 5, [101, 102, 201]), (1001, 1001, [201])]))
    write("dailyDungeonTreasureAttribute_role.plist", role_treasure_table(daily))
    write("mapConfig.plist", map_configs(load("mapConfig.plist")))
    write("makeRuneLimit.plist", rune_limits(load("makeRuneLimit.plist")))
    write("mapElement.plist", map_elements(load("mapElement.plist")))
    write("drama.plist", dramas())
    write("dramaCatalogue.plist", drama_catalogue())
    traps = load("triggerObject.plist")
    traps.update(FIXED_FLOOR_TRAP)
    write("triggerObject.plist", traps)
    write("triggerObject_dl.plist", copy.deepcopy(traps))
    write("triggerObject_el.plist", copy.deepcopy(traps))
    write("repair.plist", repair_table())
    write("vornEventMonster.plist", event_bosses(load("vornEventMonster.plist")))
    write("monsterCardDrop.plist", guard_card_drops(load("monsterCardDrop.plist")))
    treasure_tables.main()  # the first set's treasure rows follow level_1's floors
    write("treasureAttribute_1.plist", guard_treasure_drops(load("treasureAttribute_1.plist")))


if __name__ == "__main__":
    import tool_args
    tool_args.parse(__doc__)
    main()
