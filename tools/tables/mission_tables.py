#!/usr/bin/env python3
"""Writes the camp NPCs' mission index (missionIndex.plist) and adds the missions' events, options
and results to vornEvent.plist, vornPlotTrend.plist and vornPlotResult.plist (other rows are kept).

Rules:
- each mission has an opening event (take it or not) and a completion event (hand it in);
- every outcome shows its text with the leave button, and leaving carries it out;
- taking a mission runs its NPC's take step with the mission key and closes the opening chain;
  handing it in runs the NPC's hand-in step (which opens the mission's feature) and closes the
  completion chain, so a mission that needs the previous one finished can follow;
- options are 2820000 + 10 x m + k and results 3820000 + 10 x m + k (m the mission's place, k 1-4),
  inside the range whose results leave the camp's saved event alone;
- handing in the first mission (floor 10) also shows the camp's comic 80107 (step 37; the comic
  unlocks when shown and completes its achievement);
- the daily event 2810001 of NPC 1 pays 10 endless points once per UTC day (step 105);
- the rebirth pool's event 2800501 restores health and mana to the full (step 58) and dries up
  (step 11 takes the NPC off its cell), or is left alone;
- the hero home's dock event 2990391 (the pier walk once the dock house is built) tells of the dock;
  its leave button walks the hero back; its one option (2990392, result 3990392) sails to the ghost
  island's hub (step 150);
- the ghost island's boat event 2990401 (the boat on the island's hub) sails back to camp (option
  2990411, result 3990411, step 151);
- the camp's first crack event 2990001 (the first tap on the crack) tells of the endless halls; its
  one option (2990011, result 3990011) ends the pending camp event (step 12), so the crack goes on
  to the day's events or its countdown;
- the tiger tamer's event 2990421 (the tiger on the shop street) lets the hero play with her tiger
  (option 2990431, result 4990421: step 12 marks the tiger's task done, which opens the fireworks)
  or leave it for now (option 2990432, result 3990432, no step);
- text ids 907010 + 10 x m (+0 to +7), 907090-907092 (daily event), 907093-907097 (pool),
  907098 (dock), 907068-907069 (the dock's sailing), 907099 and 907104-907105 (the island's boat),
  907060-907062 (first crack event) and 907063-907067 (the tiger tamer).
Run from the project root: python3 tools/tables/mission_tables.py (--texts prints the text rows).
"""
import os
import plistlib
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "Resources")
STEP_CLOSE_CHAIN = 57
STEP_ENDLESS_SCORE = 105
STEP_COMIC = 37

# npc, key, opening, completion, premise (kind, operand), goal (kind, operand), award (slot, amount),
# take step, hand-in step, texts (en, zh): opening, take, decline, taken, declined, done, hand in, handed in
MISSIONS = [
    dict(npc=1, key="1001", open=2800101, done=2800102, premise=(1, 1), goal=(1, 10), award=(0, 500), take=101, hand=102,
         comic=80107,
         en=["The dungeon grows restless. Reach floor 10 and I will reward you.", "I'll do it", "Not now",
             "Sartos writes your name in his book.", "Come back when you are ready.",
             "Floor 10! You kept your word.", "Hand in", "Here is your reward. The daily dungeon is open to you now."],
         zh=["地下城越来越不安分了。到达第10层，我会奖励你。", "交给我吧", "以后再说", "萨托斯把你的名字写进了册子。",
             "准备好了再来找我。", "第10层！你说到做到。", "交付", "这是你的奖励。每日地下城已向你开放。"]),
    dict(npc=1, key="1002", open=2800103, done=2800104, premise=(4, 2800102), goal=(1, 25), award=(1, 20), take=103,
         hand=104,
         en=["Deeper still: floor 25 holds old runes.", "I'll go", "Not now", "Sartos marks floor 25 on your map.",
             "The runes will wait.", "You found the runes' floor.", "Hand in", "The runes are yours to use now."],
         zh=["再深一些：第25层藏着古老的符文。", "我去", "以后再说", "萨托斯在你的地图上标出了第25层。", "符文会等你的。",
             "你找到了符文所在的楼层。", "交付", "现在你可以使用符文了。"]),
    dict(npc=2, key="1009", open=2800201, done=2800202, premise=(1, 30), goal=(3, 1), award=(1, 30), take=131, hand=136,
         en=["The crack beyond the camp calls. Finish its first difficulty.", "I'll try", "Not now",
             "Amanda gives you a charm for the crack.", "The crack is patient.", "You came back from the crack.",
             "Hand in", "Your pets can explore on their own now."],
         zh=["营地外的裂隙在呼唤。通过它的第一个难度。", "我试试", "以后再说", "阿曼达给了你一枚裂隙护符。", "裂隙很有耐心。",
             "你从裂隙回来了。", "交付", "现在你的宠物可以自己去探险了。"]),
    dict(npc=3, key="1005", open=2800301, done=2800302, premise=(2, 5), goal=(2, 5001), award=(0, 2000), take=137,
         hand=134,
         en=["A great beast rules the lower floors. Bring me word of its fall.", "I'll hunt it", "Not now",
             "The keeper wishes you luck.", "Stay safe, then.", "The beast has fallen!", "Hand in",
             "The camp is in your debt."],
         zh=["一头巨兽统治着下层。带来它倒下的消息。", "我去猎杀它", "以后再说", "店主祝你好运。", "那就保重。", "巨兽倒下了！",
             "交付", "营地欠你一个人情。"]),
    dict(npc=4, key="1007", open=2800401, done=2800402, premise=(1, 50), goal=(1, 100), award=(1, 50), take=139, hand=140,
         en=["Only the brave see floor 100.", "I'll see it", "Not now", "Merlin nods slowly.",
             "Few ever go.", "You have seen floor 100.", "Hand in", "The monster cards answer to you now."],
         zh=["只有勇者才能见到第100层。", "我会见到的", "以后再说", "梅林缓缓点头。", "很少有人去。", "你见到了第100层。",
             "交付", "现在怪物卡片听你差遣了。"]),
]
DAILY = dict(event=2810001, option=2820091, result=3820091, points=10,
             en=["The daily dungeon is open today.", "Enter", "You return with 10 endless points."],
             zh=["今天的每日地下城开放了。", "进入", "你带着10点无尽积分回来了。"])

POOL = dict(event=2800501, options=(2820501, 2820502), results=(3820501, 3820502),
            en=["A pool of clear water glows softly.", "Bathe", "Leave it", "You feel whole again. The pool dries up.",
                "You walk on."],
            zh=["一汪清水泛着柔光。", "沐浴", "离开", "你恢复如初。泉水干涸了。", "你继续前行。"])
DOCK = dict(event=2990391, en="Your boat rocks gently at the dock. The sea is calm today.",
            zh="你的小船在码头边轻轻摇晃。今天的海面很平静。")
FIRST_CRACK = dict(event=2990001, option=2990011, result=3990011,
                   en=["The crack at the camp's heart breathes fire. Far below, endless halls echo with footsteps.",
                       "Listen", "The echoes fade. The crack stirs again each day, and its keepers can lead you below."],
                   zh=["营地中央的裂隙吐着火焰。在遥远的深处，无尽的殿堂回荡着脚步声。", "倾听",
                       "回声渐渐消散。裂隙每天都会再次苏醒，守在一旁的人能带你下去。"])
TIGER = dict(event=2990421, options=(2990431, 2990432), results=(4990421, 3990432),
             en=["Lisette scratches her tiger behind the ears. \"He is bored. Will you play with him a little?\"",
                 "Play with the tiger", "Not now",
                 "The tiger rolls over and purrs. Lisette laughs: \"He likes you. The fireworks are yours now.\"",
                 "The tiger yawns and lies down again."],
             zh=["莉塞特挠着老虎的耳后。“它闷坏了。你愿意陪它玩一会儿吗？”", "陪老虎玩", "以后再说",
                 "老虎打了个滚，发出满足的呼噜声。莉塞特笑了：“它喜欢你。烟花现在归你了。”", "老虎打了个哈欠，又趴下了。"])
SAIL_OUT = dict(event=DOCK["event"], option=2990392, result=3990392, step=150, texts=("907068", "907069"),
                en=["Sail to the ghost island", "You untie the boat and row into the mist. A grey island rises from the water."],
                zh=["驶向幽灵岛", "你解开小船，划进了雾中。一座灰色的岛屿从水面升起。"])
SAIL_BACK = dict(event=2990401, option=2990411, result=3990411, step=151, texts=("907104", "907105"),
                 say=("Your boat waits at the island's pier. The camp lies beyond the mist.", "你的小船停在岛上的码头边。营地就在雾的那一边。"),
                 en=["Sail back to camp", "You row back through the mist to the camp's pier."],
                 zh=["返回营地", "你划船穿过雾气，回到了营地的码头。"])
STEP_CLOSE_CAMP_EVENT = 12
STEP_REMOVE_NPC = 11
STEP_FULL_RESTORE = 58


def text_rows():
    rows = []
    for m, mission in enumerate(MISSIONS):
        for k, (en, zh) in enumerate(zip(mission["en"], mission["zh"])):
            rows.append((907010 + 10 * m + k, en, zh))
    for k, (en, zh) in enumerate(zip(DAILY["en"], DAILY["zh"])):
        rows.append((907090 + k, en, zh))
    for k, (en, zh) in enumerate(zip(POOL["en"], POOL["zh"])):
        rows.append((907093 + k, en, zh))
    rows.append((907098, DOCK["en"], DOCK["zh"]))
    for sail in (SAIL_OUT, SAIL_BACK):
        rows.extend((int(t), en, zh) for t, en, zh in zip(sail["texts"], sail["en"], sail["zh"]))
    rows.append((907099, SAIL_BACK["say"][0], SAIL_BACK["say"][1]))
    for k, (en, zh) in enumerate(zip(FIRST_CRACK["en"], FIRST_CRACK["zh"])):
        rows.append((907060 + k, en, zh))
    for k, (en, zh) in enumerate(zip(TIGER["en"], TIGER["zh"])):
        rows.append((907063 + k, en, zh))
    return rows


def load(name):
    with open(os.path.join(ROOT, name), "rb") as f:
        return plistlib.load(f)


def save(name, table):
    with open(os.path.join(ROOT, name), "wb") as f:
        plistlib.dump(table, f, sort_keys=True)


def main():
    if "--texts" in sys.argv:
        for row in text_rows():
            print("%d\t%s\t%s" % row)
        return
    index = {str(npc): {} for npc in range(1, 5)}
    events, trends, results = load("vornEvent.plist"), load("vornPlotTrend.plist"), load("vornPlotResult.plist")
    for m, mission in enumerate(MISSIONS):
        text = lambda k: str(907010 + 10 * m + k)
        option = lambda k: 2820000 + 10 * m + k
        result = lambda k: 3820000 + 10 * m + k
        index[str(mission["npc"])][mission["key"]] = {
            "event_0": str(mission["open"]), "event_1": mission["done"], "premise_type": mission["premise"][0],
            "premise": mission["premise"][1], "type": mission["goal"][0], "condition": mission["goal"][1],
            "coin_type": mission["award"][0], "num": mission["award"][1], "text": text(0)}
        events[str(mission["open"])] = {"description": text(0), "option_list": [option(1), option(2)]}
        events[str(mission["done"])] = {"description": text(5), "option_list": [option(3)]}
        for k, label, steps in ((1, 1, [(mission["take"], int(mission["key"])), (STEP_CLOSE_CHAIN, mission["open"])]),
                                (2, 2, []),
                                (3, 6, [(mission["hand"], int(mission["key"])), (STEP_CLOSE_CHAIN, mission["done"])] +
                                 ([(STEP_COMIC, mission["comic"])] if "comic" in mission else []))):
            trends[str(option(k))] = {"description": text(label), "probability_list": [100], "result_list": [result(k)],
                                      "trigger": 0, "trigger_value": 0}
            said = {1: 3, 2: 4, 3: 7}[k]
            results[str(result(k))] = {"button_type": 1, "description": text(said), "refresh_type": 1,
                                       "result_type_list": [s[0] for s in steps],
                                       "result_value_list": [s[1] for s in steps]}
    events[str(DAILY["event"])] = {"description": "907090", "option_list": [DAILY["option"]]}
    trends[str(DAILY["option"])] = {"description": "907091", "probability_list": [100], "result_list": [DAILY["result"]],
                                    "trigger": 0, "trigger_value": 0}
    results[str(DAILY["result"])] = {"button_type": 1, "description": "907092", "refresh_type": 1,
                                     "result_type_list": [STEP_ENDLESS_SCORE], "result_value_list": [DAILY["points"]]}
    events[str(POOL["event"])] = {"description": "907093", "option_list": list(POOL["options"])}
    for k, (steps, label, said) in enumerate((([(STEP_FULL_RESTORE, 0), (STEP_REMOVE_NPC, 0)], "907094", "907096"),
                                              ([], "907095", "907097"))):
        trends[str(POOL["options"][k])] = {"description": label, "probability_list": [100],
                                           "result_list": [POOL["results"][k]], "trigger": 0, "trigger_value": 0}
        results[str(POOL["results"][k])] = {"button_type": 1, "description": said, "refresh_type": 1,
                                            "result_type_list": [t for t, _ in steps],
                                            "result_value_list": [v for _, v in steps]}
    events[str(DOCK["event"])] = {"description": "907098", "option_list": [SAIL_OUT["option"]]}
    events[str(SAIL_BACK["event"])] = {"description": "907099", "option_list": [SAIL_BACK["option"]]}
    for sail in (SAIL_OUT, SAIL_BACK):
        trends[str(sail["option"])] = {"description": sail["texts"][0], "probability_list": [100],
                                       "result_list": [sail["result"]], "trigger": 0, "trigger_value": 0}
        results[str(sail["result"])] = {"button_type": 1, "description": sail["texts"][1], "refresh_type": 1,
                                        "result_type_list": [sail["step"]], "result_value_list": [0]}
    events[str(FIRST_CRACK["event"])] = {"description": "907060", "option_list": [FIRST_CRACK["option"]]}
    trends[str(FIRST_CRACK["option"])] = {"description": "907061", "probability_list": [100],
                                          "result_list": [FIRST_CRACK["result"]], "trigger": 0, "trigger_value": 0}
    results[str(FIRST_CRACK["result"])] = {"button_type": 1, "description": "907062", "refresh_type": 1,
                                           "result_type_list": [STEP_CLOSE_CAMP_EVENT], "result_value_list": [0]}
    events[str(TIGER["event"])] = {"description": "907063", "option_list": list(TIGER["options"])}
    for k, (steps, label, said) in enumerate((([(STEP_CLOSE_CAMP_EVENT, 0)], "907064", "907066"), ([], "907065", "907067"))):
        trends[str(TIGER["options"][k])] = {"description": label, "probability_list": [100],
                                            "result_list": [TIGER["results"][k]], "trigger": 0, "trigger_value": 0}
        results[str(TIGER["results"][k])] = {"button_type": 1, "description": said, "refresh_type": 1,
                                             "result_type_list": [t for t, _ in steps],
                                             "result_value_list": [v for _, v in steps]}
    save("missionIndex.plist", index)
    save("vornEvent.plist", events)
    save("vornPlotTrend.plist", trends)
    save("vornPlotResult.plist", results)


if __name__ == "__main__":
    import tool_args
    tool_args.parse(__doc__, [("--texts", "print the text rows the missions name, write nothing")])
    main()
