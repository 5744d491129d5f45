#!/usr/bin/env python3
"""Writes the pet expedition tables (petExpedition.plist, petExpeditionBuff.plist), their drop lists
(added to dropList.plist under "explore_*"), the expedition keys of generalConfig.plist and the
pets' expedition buffs ("petExpeditionbuff" of petList.plist).

Rules:
- two sites (type 1): 1000 the mossy ruins and 1001 the frozen lake; each carries gold and pet
  skill books and rolls two drop lists; two boxes (type 2): 1101 the hardwood box (weight 70) and
  1102 the golden box (weight 30), each with its own drop lists, gold and books;
- an expedition takes 240 minutes; a pet makes 2 a day; a refreshed site gets a box with chance
  5000/10000; paid refreshes cost 20, 40 and 60 diamonds;
- buffs: 3001 the fox's quick paws (10 minutes shorter), 3002 its gold nose (+50 % gold at the
  mossy ruins), 3003 the ice spirit's stamina (one more trip a day, not listed), 3004 its book
  sense (+50 % books), 3005 the candle's box sense (+10 % box chance), 3006 its golden glow (+20
  weight of the golden box, not listed), 3007 the demon's luck (+10 % on drop lists of position 1);
- text ids 731023-731050 are the screens' texts, 731100-731149 the sites', boxes' and buffs' names
  and descriptions.
Run from the project root after pet_tables.py and stair_tables.py: python3 tools/tables/expedition_tables.py
"""
import os
import plistlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "Resources")

SITES = {
    "1000": dict(type=1, name="731100", description="731101", probability="6000;3000", boxDrop="explore_1;explore_2",
                 dropNum="1;1", gold=200, petSkillBook=2, dropList="90001;90002;90003", resource="ui_explore_site",
                 spine="pet_expedition_sitechest", boxProbability=0),
    "1001": dict(type=1, name="731102", description="731103", probability="5000;4000", boxDrop="explore_2;explore_3",
                 dropNum="1;1", gold=300, petSkillBook=3, dropList="90001;90002;90003", resource="ui_explore_site",
                 spine="pet_expedition_sitechest", boxProbability=0),
    "1101": dict(type=2, name="731104", description="731105", probability="8000", boxDrop="explore_1", dropNum="2",
                 gold=100, petSkillBook=0, dropList="90001;90002", resource="ui_explore_box_wood",
                 spine="pet_expedition_hardwoodbox", boxProbability=70),
    "1102": dict(type=2, name="731106", description="731107", probability="8000;5000", boxDrop="explore_2;explore_3",
                 dropNum="1;1", gold=0, petSkillBook=3, dropList="90001;90002;90003", resource="ui_explore_box_gold",
                 spine="pet_expedition_goldenbox", boxProbability=30),
}

BUFFS = {  # id: mode, influence, position, quality, value, mapIcon, mapLimit, description
    "3001": (1, 0, 0, 0, 10, 1, 0, "731120"),
    "3002": (5, 1000, 0, 0, 5000, 1, 1000, "731121"),
    "3003": (2, 0, 0, 0, 1, 0, 0, "731122"),
    "3004": (6, 0, 0, 0, 5000, 1, 1001, "731123"),
    "3005": (3, 0, 0, 0, 1000, 1, 0, "731124"),
    "3006": (4, 1102, 0, 0, 20, 0, 0, "731125"),
    "3007": (7, 0, 1, 0, 1000, 1, 0, "731126"),
}

PET_BUFFS = {"101": "3001;3002", "102": "3003;3004", "104": "3005;3006", "113": "3007"}

DROP_LISTS = {  # id: type, position, quality, goods, low, high, rates
    "explore_1": (1, 1, 1, "90001;90002;90003", "1;1;1", "2;2;1", "50;30;20"),
    "explore_2": (1, 2, 2, "90001;90002;93002", "2;2;5", "3;3;10", "40;40;20"),
    "explore_3": (2, 1, 3, "90003;93002", "1;10", "1;20", "50;50"),
}

CONFIG = {"adventureTime": 240, "adventureLimit": 2, "boxGenerateRate": 5000, "adventurePayRefresh": "20;40;60"}

TEXTS = {
    "731023": ("At war", "出战中"),
    "731027": ("Expedition reward", "探险奖励"),
    "731028": ("Possible drops", "可能掉落"),
    "731031": ("No trips left today", "今日次数已用完"),
    "731032": ("The sites were refreshed", "探险地点已刷新"),
    "731033": ("Every site has pets out", "所有地点都在探险中"),
    "731034": ("Sites with pets out keep their expedition. Refresh the others?", "探险中的地点不会刷新，是否刷新其他地点？"),
    "731035": ("Expeditions", "宠物探险"),
    "731036": ("Back in", "剩余时间"),
    "731037": ("Free refresh", "免费刷新"),
    "731038": ("Video refresh", "看视频刷新"),
    "731039": ("Set out", "出发"),
    "731045": ("No box here", "没有宝箱"),
    "731050": ("Expedition skills", "探险技能"),
    "734009": ("No expedition skill", "没有探险技能"),
    "700167": ("Call every pet back? Their expeditions end without reward.", "召回所有宠物？探险将结束且没有奖励。"),
    "731100": ("Mossy ruins", "苔藓遗迹"),
    "731101": ("Old walls where coins hide under the moss.", "长满苔藓的古老城墙，金币藏在苔藓下。"),
    "731102": ("Frozen lake", "冰封湖"),
    "731103": ("A lake of ice; lost packs lie frozen in it.", "结冰的湖面，冻着遗失的行囊。"),
    "731104": ("Hardwood box", "硬木宝箱"),
    "731105": ("A sturdy box of potions and coins.", "装着药水和金币的结实木箱。"),
    "731106": ("Golden box", "黄金宝箱"),
    "731107": ("A rare box with diamonds and books.", "装着钻石和技能书的稀有宝箱。"),
    "731120": ("Quick paws: -10 min", "快爪：缩短10分钟"),
    "731121": ("Gold nose: +50% gold", "金鼻子：金币+50%"),
    "731122": ("Stamina: +1 trip a day", "耐力：每日+1次"),
    "731123": ("Book sense: +50% books", "书香：技能书+50%"),
    "731124": ("Box sense: +10% boxes", "寻宝：宝箱+10%"),
    "731125": ("Golden glow: gold boxes", "金光：黄金宝箱"),
    "731126": ("Luck: +10% drops", "好运：掉落+10%"),
}


def load(name):
    with open(os.path.join(ROOT, name), "rb") as source:
        return plistlib.load(source)


def dump(name, table):
    with open(os.path.join(ROOT, name), "wb") as out:
        plistlib.dump(table, out, sort_keys=True)


def main():
    dump("petExpedition.plist", SITES)
    dump("petExpeditionBuff.plist", {bid: dict(mode=b[0], influence=b[1], position=b[2], quality=b[3], value=b[4],
                                               mapIcon=b[5], mapLimit=b[6], description=b[7])
                                     for bid, b in BUFFS.items()})
    lists = load("dropList.plist")
    for lid, (kind, position, quality, goods, low, high, rates) in DROP_LISTS.items():
        lists[lid] = dict(mode=1, type=kind, position=position, quality=quality, dropid=goods, dropNumLow=low,
                          dropNumUp=high, dropRate=rates)
    dump("dropList.plist", lists)
    config_path = os.path.join(ROOT, "generalConfig.plist")
    config = load("generalConfig.plist")
    config.update(CONFIG)
    with open(config_path, "wb") as out:
        plistlib.dump(config, out, sort_keys=False)
    pets = load("petList.plist")
    for pid, buffs in PET_BUFFS.items():
        if pid in pets:
            pets[pid]["petExpeditionbuff"] = buffs
    dump("petList.plist", pets)


if __name__ == "__main__":
    import tool_args
    given = tool_args.parse(__doc__, [("--texts", "print the text rows the tables name, write nothing")])
    if "--texts" in given:
        for tid, (en, zh) in TEXTS.items():
            print("\t".join([tid, en, zh, "", "", "", "", ""]))
    else:
        main()
