#!/usr/bin/env python3
"""Writes the achievement table "achievementAttribute.plist" and the level rewards
"levelReward.plist", and keeps their text rows in Resources/texts/strings.tsv.

Rules:
- one achievement per id the game counts; a group of n steps has goals rising with the step;
- an achievement's name text is 5810000 + its position in id order, its description 5820000 + the
  same position; the description states the goal;
- rewards: points 5 per step (10 for single feats), coins 200 x step, gems 5 x step from step 3 on;
  rating and sharing pay gems only;
- level rewards: difficulties 1-4, targets 20, 40, 60, 80 and 100 (the final floor, "maxLevel"),
  each paying gold (101), diamonds (102) from floor 40 on and potions (90001), all growing with the
  floor and the difficulty; their descriptions are texts 5830001 (a floor) and 5830002 (the end).
Run from the project root: python3 tools/tables/achievement_tables.py [--texts]
"""
import os
import plistlib

import tool_args

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "Resources")
TEXTS = os.path.join(ROOT, "texts", "strings.tsv")
NAME_BASE = 5810000
DES_BASE = 5820000
MAX_LEVEL = 100

# (first id, goals, English name, Chinese name, English description, Chinese description); %d is
# the goal.
GROUPS = [
    (200101, [1, 10, 50], "Rat Catcher", "捕鼠人", "Defeat the cave rat %d times", "击败洞穴鼠%d次"),
    (200104, [1], "Red Slime Hunter", "红色史莱姆猎手", "Defeat the red slime", "击败红色史莱姆"),
    (200105, [1], "Blue Slime Hunter", "蓝色史莱姆猎手", "Defeat the blue slime", "击败蓝色史莱姆"),
    (200106, [1], "Green Slime Hunter", "绿色史莱姆猎手", "Defeat the green slime", "击败绿色史莱姆"),
    (200201, [1, 10, 30], "Boss Breaker", "首领克星", "Defeat %d bosses", "击败%d个首领"),
    (201001, [5, 10, 20, 30, 40, 50, 60], "Seasoned Hero", "老练英雄", "Reach hero level %d", "英雄达到%d级"),
]
BOSSES = [5001, 5002, 5003, 5004, 5005]
DEEP_BOSSES = [5101, 5102, 5103, 5104, 5105]
BOSS_NAMES = {5001: ("the Idol", "偶像"), 5002: ("the Giant Worm", "巨虫"), 5003: ("the Kraken", "海妖"),
              5004: ("the Fallen", "堕落者"), 5005: ("the Nameless One", "无名者"),
              5101: ("the Sky Sword", "天空之剑"), 5102: ("the Demigod", "半神"), 5103: ("the Light Dragon", "光龙"),
              5104: ("the Walking Bird", "行走之鸟"), 5105: ("the Ancient", "远古者")}
MORE = [
    (204001, [1, 5, 20, 50, 100], "Delver", "探索者", "Start %d new descents", "开始%d次新的探险"),
    (205001, [10, 50, 200, 500, 1000], "Stair Walker", "阶梯行者", "Descend %d floors", "下行%d层"),
    (206001, [10, 100, 500, 2000, 5000], "Monster Slayer", "怪物杀手", "Defeat %d monsters", "击败%d个怪物"),
    (207001, [1], "First Victory", "初次胜利", "Clear the first difficulty", "通关第一难度"),
    (207002, [1], "Second Victory", "二度胜利", "Clear the second difficulty", "通关第二难度"),
    (207003, [1], "Third Victory", "三度胜利", "Clear the third difficulty", "通关第三难度"),
    (207004, [1], "Final Victory", "最终胜利", "Clear the fourth difficulty", "通关第四难度"),
    (208001, [1, 5, 20, 50, 100], "Bronze Opener", "青铜开箱者", "Open %d bronze chests", "打开%d个青铜宝箱"),
    (208006, [1, 5, 20, 50, 100], "Silver Opener", "白银开箱者", "Open %d silver chests", "打开%d个白银宝箱"),
    (208011, [1, 5, 20, 50, 100], "Wooden Opener", "木箱开启者", "Open %d wooden chests", "打开%d个木宝箱"),
    (208016, [1, 5, 20, 50, 100], "Iron Opener", "铁箱开启者", "Open %d iron chests", "打开%d个铁宝箱"),
    (208021, [1, 5, 20, 50, 100], "Gold Opener", "黄金开箱者", "Open %d golden chests", "打开%d个黄金宝箱"),
    (208026, [1, 5, 20], "Relic Opener", "遗物开启者", "Open %d relic chests", "打开%d个遗物宝箱"),
    (209001, [1, 10, 50, 100, 300], "Rare Finder", "稀有收集者", "Find %d rare goods", "获得%d件稀有物品"),
    (209006, [1, 10, 30, 60, 100], "Epic Finder", "史诗收集者", "Find %d epic goods", "获得%d件史诗物品"),
]
SUITS = [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 11, 21, 22, 24, 31, 32, 33, 34, 35]
LATER = [
    (211001, [100, 500, 1500, 3000, 6000], "Well Equipped", "装备精良", "Reach an equipment score of %d", "装备评分达到%d"),
    (212001, [1000, 10000, 100000, 500000, 1000000], "Gold Gatherer", "聚金者", "Gain %d gold", "获得%d金币"),
    (213001, [1, 5, 20, 50, 100], "Back Room Finder", "密室发现者", "Discover %d back rooms", "发现%d个密室"),
    (214001, [1, 10, 50], "Skill Scroll User", "卷轴使用者", "Use %d skill items", "使用%d个技能道具"),
    (215001, [1, 10, 30, 100, 300], "Task Keeper", "任务达人", "Collect %d task rewards", "领取%d次任务奖励"),
    (216001, [1], "Chapter One", "第一章", "Complete the first story chapter", "集齐第一章故事"),
    (216002, [1], "Chapter Two", "第二章", "Complete the second story chapter", "集齐第二章故事"),
    (216003, [1], "Chapter Three", "第三章", "Complete the third story chapter", "集齐第三章故事"),
    (216004, [1], "Chapter Four", "第四章", "Complete the fourth story chapter", "集齐第四章故事"),
    (216005, [1], "Chapter Six", "第六章", "Complete the sixth story chapter", "集齐第六章故事"),
    (216006, [1], "Chapter Seven", "第七章", "Complete the seventh story chapter", "集齐第七章故事"),
    (216007, [1], "Chapter Eight", "第八章", "Complete the eighth story chapter", "集齐第八章故事"),
    (216008, [1], "Chapter Five", "第五章", "Complete the fifth story chapter", "集齐第五章故事"),
    (216009, [1], "Strange Bargain", "奇异交易", "Accept the stranger's bargain", "接受陌生人的交易"),
    (217001, [1, 10, 50], "Back Again", "卷土重来", "Fall %d times", "倒下%d次"),
    (218001, [5, 10, 15, 20], "Smith's Friend", "铁匠之友", "Strengthen an equipment to +%d", "将装备强化到+%d"),
    (218005, [1, 5, 10, 20, 50], "Master Smith", "强化大师", "Strengthen above +14 %d times", "强化到+14以上%d次"),
    (219001, [1, 5, 20, 50, 100], "Enchanter", "附魔师", "Enchant %d equipments", "附魔%d件装备"),
    (220001, [1, 5, 20, 50, 100], "Golden Touch", "点金手", "Gild %d goods", "点金%d件物品"),
    (221001, [1], "Dreamer", "梦行者", "Clear a dream run on the first dream difficulty", "在梦境第一难度通关"),
    (221002, [1], "Deep Dreamer", "深梦者", "Clear a dream run on the second dream difficulty", "在梦境第二难度通关"),
    (222001, [1], "Pet Explorer", "宠物探险家", "Send the fox on an expedition", "派遣狐狸去探险"),
    (223001, [1, 10, 50, 100, 300], "Lucky Spinner", "幸运转盘", "Take %d spinner rewards", "领取%d次转盘奖励"),
    (224001, [1], "Supporter", "支持者", "Make a purchase in the store", "在商店完成一次购买"),
    (225001, [1], "Messenger", "传信人", "Share the game with a friend", "与好友分享游戏"),
    (226001, [1], "Critic", "评论家", "Rate the game", "为游戏评分"),
    (227001, [1, 5, 20], "Angler", "垂钓者", "Empty the fishing prize pool %d times", "清空钓鱼奖池%d次"),
]
ROMAN = ["I", "II", "III", "IV", "V", "VI", "VII"]
CHINESE_STEPS = ["一", "二", "三", "四", "五", "六", "七"]


def rows():
    """(id, goal, step, steps, en name, zh name, en des, zh des), in id order."""
    out = []

    def group(first, goals, en, zh, en_des, zh_des):
        for step, goal in enumerate(goals):
            suffix = (" " + ROMAN[step]) if len(goals) > 1 else ""
            zh_suffix = ("·" + CHINESE_STEPS[step]) if len(goals) > 1 else ""
            out.append((first + step, goal, step + 1, len(goals), en + suffix, zh + zh_suffix,
                        en_des.replace("%d", str(goal)), zh_des.replace("%d", str(goal))))

    for g in GROUPS:
        group(*g)
    for k, boss in enumerate(BOSSES):
        for difficulty in (1, 2):
            en, zh = BOSS_NAMES[boss]
            group(202001 + 2 * k + difficulty - 1, [1], "Bane of %s %s" % (en, ROMAN[difficulty - 1]),
                  "%s克星·%s" % (zh, CHINESE_STEPS[difficulty - 1]), "Defeat %s on difficulty %d" % (en, difficulty),
                  "在难度%d击败%s" % (difficulty, zh))
    for k, boss in enumerate(DEEP_BOSSES):
        for difficulty in (3, 4):
            en, zh = BOSS_NAMES[boss]
            group(202011 + k + 5 * (difficulty - 3), [1], "Bane of %s %s" % (en, ROMAN[difficulty - 3]),
                  "%s克星·%s" % (zh, CHINESE_STEPS[difficulty - 3]), "Defeat %s on difficulty %d" % (en, difficulty),
                  "在难度%d击败%s" % (difficulty, zh))
    for k, boss in enumerate(BOSSES + DEEP_BOSSES):
        en, zh = BOSS_NAMES[boss]
        group(203001 + k, [1], "Feat against %s" % en, "%s壮举" % zh, "Defeat %s under its own trial" % en,
              "在%s的试炼中击败它" % zh)
    for g in MORE:
        group(*g)
    for k, suit in enumerate(SUITS):
        group(210001 + k, [1], "Full Set %d" % suit, "全套 %d" % suit, "Collect every piece of suit %d" % suit,
              "集齐套装%d的全部部件" % suit)
    for g in LATER:
        group(*g)
    out.sort()
    return out


def table():
    result = {}
    for n, (aid, goal, step, steps, *_texts) in enumerate(rows()):
        single = steps == 1
        gems_only = aid in (225001, 226001)
        result[str(aid)] = {
            "name": NAME_BASE + n,
            "des": DES_BASE + n,
            "goal": goal,
            "rewardPoints": 10 if single else 5 * step,
            "rewardCoins": 0 if gems_only else 200 * step,
            "rewardGems": 20 if gems_only else (5 * step if step >= 3 else 0),
            "type": aid // 1000,
        }
    return result


def level_rewards():
    result = {"maxLevel": MAX_LEVEL}
    for difficulty in range(1, 5):
        entries = []
        for target in (20, 40, 60, 80, 100):
            band = target // 20
            rewards = [{"101": 500 * band * difficulty}]
            if target >= 40:
                rewards.append({"102": 10 * (band - 1) * difficulty})
            rewards.append({"90001": band})
            entries.append({"targetLevel": target, "desc": "5830002" if target == MAX_LEVEL else "5830001",
                            "rewards": rewards})
        result[str(difficulty)] = entries
    return result


def text_rows():
    lines = []
    for n, (_aid, _goal, _step, _steps, en, zh, en_des, zh_des) in enumerate(rows()):
        lines.append("%d\t%s\t%s" % (NAME_BASE + n, en, zh))
        lines.append("%d\t%s\t%s" % (DES_BASE + n, en_des, zh_des))
    lines.append("5830001\tFloor %d\t第%d层")
    lines.append("5830002\tClear %d\t通关%d层")
    lines.append("512007\tAchievement points: \t成就点数：")
    lines.append("512008\tProgress: \t进度：")
    return lines


def merged(old_line, new_line):
    """The row's English and Chinese from the tool, its other languages as they stand."""
    old_cells, new_cells = old_line.split("\t"), new_line.split("\t")
    return "\t".join(new_cells + old_cells[len(new_cells):])


def write_texts(lines):
    """Rows already in the file are replaced where they stand; new ones are appended."""
    given = {line.split("\t", 1)[0]: line for line in lines}
    with open(TEXTS, encoding="utf-8") as source:
        old = [line.rstrip("\n") for line in source]
    have = {line.split("\t", 1)[0] for line in old}
    kept = [merged(line, given[line.split("\t", 1)[0]]) if line.split("\t", 1)[0] in given else line for line in old]
    added = [line for line in lines if line.split("\t", 1)[0] not in have]
    with open(TEXTS, "w", encoding="utf-8") as out:
        out.write("\n".join(kept + added) + "\n")


def main():
    if "--texts" in tool_args.parse(__doc__, [("--texts", "print the text rows, write nothing")]):
        print("\n".join(text_rows()))
        return
    with open(os.path.join(ROOT, "achievementAttribute.plist"), "wb") as out:
        plistlib.dump(table(), out, sort_keys=True)
    with open(os.path.join(ROOT, "levelReward.plist"), "wb") as out:
        plistlib.dump(level_rewards(), out, sort_keys=True)
    write_texts(text_rows())


if __name__ == "__main__":
    main()
