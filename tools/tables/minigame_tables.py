#!/usr/bin/env python3
"""Writes the games of chance's tables and pictures: the dungeon events that open the flip cards,
the wheel and the jigsaw (rows added to vornEvent, vornEventCreate, vornPlotTrend and
vornPlotResult; other rows are kept), the three games' tables (flipPokerGame, turnTableGame,
spellGame), the camp spinner's tier tables (turntableAttribute_1..4) and the bonus lamp's prize
pool (turntableBingoAttribute), and the sheets and skeletons their screens draw.

Rules:
- each game has one event NPC on floors 1 to 300 of every difficulty (bits 15), weight 6: "play"
  opens the game (refresh types 6 flip cards, 7 wheel, 8 jigsaw), "leave" keeps the NPC;
- a game's outcome shows its text with the leave button, and leaving carries it out and takes the
  NPC off its cell (step 11); prizes are gold (step 36) or health (step 43);
- flip cards: six gold prizes of 10, 20, 30, 40, 60 and 80; 0-2 pairs pay 0 more gold, 3-5 pay 30,
  six pay 100;
- wheel: ten sectors, thresholds 20, 38, 54, 68, 80, 88, 94, 97, 99, 100 (falling chances), gold
  10 to 300 and two heals;
- jigsaw: two pictures of nine pieces; solving pays 120 gold, failing 0;
- spinner tiers: one tier per ten floors up to floor 300 (tiers 0 to 29) in each difficulty's
  file; zone1 common items (potions, scrolls), zone2 equipment of quality up to 3, zone3 the best
  equipment, zone4 the stat pluses; deeper difficulties draw from the same zones;
- lamp pool: gold 500/1000, diamonds 20/50, items (potions, scrolls) 3 or 5;
- ids: events 2000101-2000103, options 2100101-2100199, results 3100101-3100199; texts
  700114-700118 and 907200-907239.
Run from the project root: python3 tools/tables/minigame_tables.py
"""
import os
import plistlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
RES = os.path.join(ROOT, "Resources")
MAN = os.path.join(RES, "manifests")

EVENTS = {"flip": (2000101, 6, "npc_event_2"), "wheel": (2000102, 7, "npc_event_3"), "jigsaw": (2000103, 8, "npc_event_6")}
STEP_REMOVE_NPC, STEP_GOLD, STEP_HEAL = 11, 36, 43
FLIP_GOLD = [10, 20, 30, 40, 60, 80]
WHEEL = [(STEP_GOLD, 10), (STEP_GOLD, 20), (STEP_GOLD, 30), (STEP_HEAL, 50), (STEP_GOLD, 50), (STEP_GOLD, 80),
         (STEP_HEAL, 150), (STEP_GOLD, 120), (STEP_GOLD, 200), (STEP_GOLD, 300)]
WHEEL_THRESHOLDS = [20, 38, 54, 68, 80, 88, 94, 97, 99, 100]
TEXTS = {
    700114: ("Turn two cards: a matching pair wins its prize.", "翻开两张牌：相同的一对赢得奖品。"),
    700115: ("Swap two pieces to restore the picture.", "交换两块拼图，还原整幅画。"),
    700116: ("Flips left", "剩余次数"),
    700117: ("Give up the game?", "要放弃这个游戏吗？"),
    700118: ("Tries left", "剩余次数"),
    907200: ("A gambler shuffles twelve cards. \"Find the pairs, keep the prizes.\"", "一个赌徒洗着十二张牌。“找出成对的牌，奖品归你。”"),
    907201: ("Play", "来玩"),
    907202: ("Leave", "离开"),
    907203: ("A painted wheel creaks on its stand. \"One spin, one prize.\"", "一个彩绘转盘在架子上吱吱作响。“转一次，得一份奖。”"),
    907204: ("A broken mosaic lies on the floor. \"Put it back together and it is yours.\"", "地上散落着一幅破碎的拼图。“拼好它，奖赏归你。”"),
    907205: ("The gambler gathers the cards and leaves.", "赌徒收起纸牌离开了。"),
    907206: ("\"Not bad.\" The gambler pays 30 gold and leaves.", "“还不错。”赌徒付了30金币后离开了。"),
    907207: ("\"Every pair!\" The gambler pays 100 gold and leaves.", "“全都配对了！”赌徒付了100金币后离开了。"),
    907208: ("The wheel creaks to a stop and the keeper packs it away.", "转盘吱吱停下，看守把它收了起来。"),
    907209: ("The mosaic glows and 120 gold spills out of it.", "拼图发出光芒，120金币从中洒落。"),
    907210: ("The pieces crumble to dust.", "拼图碎成了粉末。"),
    907211: ("You walk on.", "你继续前行。"),
}
for k, gold in enumerate(FLIP_GOLD):
    TEXTS[907220 + k] = ("%d gold" % gold, "%d金币" % gold)


def load(name):
    path = os.path.join(RES, name)
    if not os.path.exists(path):
        return {}
    with open(path, "rb") as f:
        return plistlib.load(f)


def save(name, data):
    with open(os.path.join(RES, name), "wb") as f:
        plistlib.dump(data, f, sort_keys=True)


def result(description, refresh, steps):
    return {"button_type": 1, "description": str(description), "refresh_type": refresh,
            "result_type_list": [s for s, _ in steps], "result_value_list": [v for _, v in steps]}


def option(description, result_id):
    return {"description": str(description), "probability_list": [100], "result_list": [result_id], "trigger": 0,
            "trigger_value": 0}


def event_tables():
    events, create, trends, results = load("vornEvent.plist"), load("vornEventCreate.plist"), load("vornPlotTrend.plist"), load("vornPlotResult.plist")
    intro = {"flip": 907200, "wheel": 907203, "jigsaw": 907204}
    for g, (event, refresh, npc) in EVENTS.items():
        base = 2100101 + 20 * list(EVENTS).index(g)
        rbase = 3100101 + 20 * list(EVENTS).index(g)
        events[str(event)] = {"description": str(intro[g]), "object": npc, "option_list": [base, base + 1]}
        create[str(event)] = {"condition": 0, "difficulty": 15, "event_list": [str(event)], "event_type": 1, "floor": [1, 300],
                              "needLevel": 1, "room_num": 0, "weight": 6}
        trends[str(base)] = option(907201, rbase)
        trends[str(base + 1)] = option(907202, rbase + 1)
        results[str(rbase)] = result(intro[g], refresh, [])
        results[str(rbase + 1)] = result(907211, 0, [])
    # Outcomes the games apply (options) and the prizes they grant (plot results).
    flip_outcomes = [(907205, 0), (907206, 30), (907207, 100)]
    for k, (text, gold) in enumerate(flip_outcomes):
        trends[str(2100111 + k)] = option(text, 3100111 + k)
        results[str(3100111 + k)] = result(text, 1, ([(STEP_GOLD, gold)] if gold else []) + [(STEP_REMOVE_NPC, 0)])
    for k, gold in enumerate(FLIP_GOLD):
        results[str(3100114 + k)] = result(907220 + k, 0, [(STEP_GOLD, gold)])
    trends["2100131"] = option(907208, 3100131)
    results["3100131"] = result(907208, 1, [(STEP_REMOVE_NPC, 0)])
    for k, (step, value) in enumerate(WHEEL):
        results[str(3100160 + k)] = result(907208, 0, [(step, value)])
    trends["2100151"] = option(907209, 3100151)
    trends["2100152"] = option(907210, 3100152)
    results["3100151"] = result(907209, 1, [(STEP_GOLD, 120), (STEP_REMOVE_NPC, 0)])
    results["3100152"] = result(907210, 1, [(STEP_REMOVE_NPC, 0)])
    save("vornEvent.plist", events)
    save("vornEventCreate.plist", create)
    save("vornPlotTrend.plist", trends)
    save("vornPlotResult.plist", results)


FLIP_ICONS = ["mg_prize_%d.png" % (k + 1) for k in range(6)]
WHEEL_ICONS = ["mg_wheel_%d.png" % (k + 1) for k in range(10)]


def game_tables():
    save("flipPokerGame.plist", {"award_pool": [3100114 + k for k in range(6)], "icon_pool": FLIP_ICONS,
                                 "text": [907220 + k for k in range(6)], "result": [2100111, 2100112, 2100113]})
    save("turnTableGame.plist", {"icon_pool": WHEEL_ICONS, "probability": WHEEL_THRESHOLDS,
                                 "award_pool": [3100160 + k for k in range(10)], "result": [2100131]})
    save("spellGame.plist", {str(p): {"picture": ["ui_spell_%d_%d.png" % (p, k) for k in range(9)], "result": [2100151, 2100152]}
                             for p in range(2)})


def spinner_tables():
    equipment = load("equipmentAttribute.plist")
    items = load("itemsAttribute.plist")
    def quality(row):
        return int(row.get("quality", row.get("rare", 1)) or 1)
    gear = sorted(int(k) for k, row in equipment.items() if isinstance(row, dict) and str(k).isdigit())
    good = [g for g in gear if quality(equipment[str(g)]) <= 3] or gear
    best = sorted(gear, key=lambda g: (-quality(equipment[str(g)]), g))[:4] or gear
    usable = sorted(int(k) for k, row in items.items() if isinstance(row, dict) and str(k).isdigit() and int(k) // 10000 == 9
                    and int(row.get("type", 0)) == 1)
    common = usable[:4] or usable
    pluses = usable[4:8] or usable
    tier = {"zone1": {"rewardID": [str(i) for i in common]}, "zone2": {"rewardID": [str(i) for i in good[:6]]},
            "zone3": {"rewardID": [str(i) for i in best]}, "zone4": {"rewardID": [str(i) for i in pluses]}}
    for d in range(1, 5):
        save("turntableAttribute_%d.plist" % d, {str(t): tier for t in range(-1, 30)})
    lamp = [(101, 500, 0), (101, 1000, 0), (102, 20, 0), (102, 50, 0)] + [(103, 3 + 2 * (k % 2), i) for k, i in enumerate(common[:2])]
    save("turntableBingoAttribute.plist", {str(k + 1): {"type": str(t), "num": str(n), "id": str(i)} for k, (t, n, i) in enumerate(lamp)})
    return common


def grid(cols, rows, cells):
    return "[%dx%d]" % (cols, rows) + ";".join(cells[(r * cols + c) % len(cells)] for r in range(rows) for c in range(cols))


WOOD = ["floor.png:9,4", "floor.png:12,4"]
DARK = ["wall.png:30,10", "wall.png:31,10"]
LIGHT = ["floor.png:15,7", "floor.png:16,7"]
# Prize pictures show what they pay: the tile set's gold piles, from a few coins to a heap, and the
# health symbol of the hero's bars for a heal; the wheel's sectors also carry the amount.
GOLD_PILES = ["main.png@%d,689,32,32" % x for x in (206, 270, 302, 334, 366, 398)]
HEAL_ICON = "gui.png@196,32,28,28"


def prize_picture(step, value, amounts, size, labelled):
    """A prize's frame: the larger of a game's gold amounts get the larger heaps."""
    if step == STEP_GOLD:
        ranked = sorted(set(amounts))
        tile, colour, label = GOLD_PILES[ranked.index(value) * len(GOLD_PILES) // len(ranked)], "#ffd54f", "%d" % value
    else:
        tile, colour, label = HEAL_ICON, "#e53935", "+%d" % value
    return "%dx%d %s shape=circle caption=\"\" tile=%s%s" % (size, size, colour, tile, ' label="%s"' % label if labelled else "")


def sheet(name, note, lines):
    with open(os.path.join(MAN, "sheets", name + ".sheet"), "w", encoding="utf-8") as f:
        f.write("# %s (written by tools/tables/minigame_tables.py).\nformat 3\n" % note)
        for line in lines:
            f.write(line + "\n")


def sheets():
    sheet("ui_minigame_common", "The event games' board, panels and selection mark", [
        "ui_minigame_board.png 640x840 #5d4037 shape=box caption=\"\" tile=" + grid(10, 13, DARK),
        "ui_minigame_deep.png 590x578 #3e2723 shape=box caption=\"\" tile=" + grid(9, 9, ["floor.png:13,10", "floor.png:14,10"]),
        "ui_minigame_upper.png 600x200 #6d4c41 shape=box caption=\"\" tile=" + grid(9, 3, DARK),
        "ui_minigame_lower.png 600x110 #6d4c41 shape=box caption=\"\" tile=" + grid(9, 2, DARK),
        "ui_minigame_yellow.png 220x100 #d7c39a shape=box caption=\"\" tile=" + grid(4, 2, LIGHT),
        "ui_minigame_box.png 84x84 #8d6e63 shape=box caption=\"\" tile=wall.png:10,10",
        "ui_minigame_selection.png 186x186 #ffd54f shape=ring caption=\"\" paint=ring",
    ])
    sheet("ui_minigame", "The flip-card game's cards and prize icons", [
        "ui_minigame_cardback.png 110x150 #1565c0 shape=box caption=\"\" paint=cardback",
        "ui_minigame_cardface1.png 110x150 #fff8e1 shape=box caption=\"\" tile=" + grid(2, 3, LIGHT),
        "ui_minigame_cardback2.png 110x150 #ffb30040 shape=ring caption=\"\" paint=frame",
    ] + ["%s %s" % (f, prize_picture(STEP_GOLD, FLIP_GOLD[k], FLIP_GOLD, 64, False)) for k, f in enumerate(FLIP_ICONS)])
    sheet("ui_turn_table", "The event wheel: frame, disc, hub, pointer and sector icons", [
        "ui_minigame_turntable_wall.png 600x600 #4e342e shape=circle caption=\"\" tile=" + grid(6, 6, DARK),
        "ui_minigame_turntable_circular3.png 540x540 #a1887f paint=wheel",
        "ui_minigame_turntable_circular2.png 120x120 #ffb300 shape=circle caption=\"\" tile=wall.png:25,10",
        "ui_minigame_turntable_circular1.png 60x60 #ffe082 shape=circle caption=\"\" tile=main.png@884,595,28,30",
        "ui_minigame_turntable_pointer.png 60x90 #e53935 shape=arrow caption=\"\" tile=gui.png@869,540,19,18",
    ] + ["%s %s" % (f, prize_picture(step, value, [v for s, v in WHEEL if s == STEP_GOLD], 72, True))
         for f, (step, value) in zip(WHEEL_ICONS, WHEEL)])
    pieces = []
    for p, (x0, y0) in enumerate([(0, 0), (96, 96)]):
        for k in range(9):
            pieces.append("ui_spell_%d_%d.png 180x180 #795548 shape=box caption=\"\" tile=feat.png@%d,%d,32,32" % (p, k, x0 + 32 * (k % 3), y0 + 32 * (k // 3)))
    sheet("ui_spell", "The jigsaw's two pictures, nine pieces each (a 3x3 block of the feature tiles)", pieces)
    sheet("camp_shop_spin", "The camp spinner: wheel, blocks, cover, pointer, titles and digits", [
        "ui_spin_bg.png 600x810 #4e342e shape=box caption=\"\" tile=" + grid(9, 11, DARK),
        # The titles and the count's badge cover the background, drawn at its centre: the title
        # in the band along its top, the badge where the day's purchases left are written.
        "ui_spin_title.png 600x810 #ffb300 text=907230 band=90,16,90,714 tile=" + grid(6, 1, WOOD),
        "ui_spin_title_andriod2.png 600x810 #ffb300 text=907231 band=130,16,130,724 tile=" + grid(6, 1, WOOD),
        "ui_spin_title_andriod3.png 600x810 #c62828 shape=circle caption=\"\" margin=475,64,49,670 paint=dot",
        "ui_spin_btn_tips2.png 420x50 #6d4c41 text=907232 tile=" + grid(6, 1, DARK),
        "ui_spin_cover.png 540x540 #ffb30070 shape=ring caption=\"\" paint=halo",
        "ui_spin_bg_black.png 500x500 #00000090 shape=circle caption=\"\" paint=dot",
        "ui_spin_pointer.png 50x80 #e53935 shape=arrow caption=\"\" tile=gui.png@869,540,19,18",
        "ui_spin_block.png 160x250 #ffffff shape=diamond caption=\"\" paint=wedge",
        "ui_spin_icon_again.png 64x64 #4caf50 text=907233 tile=wall.png:12,7",
    ] + ["ui_spin_title_andriod2_%d.png 24x32 #ffc107 paint=glyph margin=7,2,7,2 caption=\"%d\"" % (d, d) for d in range(10)])
    sheet("camp_shop_spin_btn", "The camp spinner's buy and video buttons", [
        # One plate each, so no seam runs under the words or the price. The words keep to the left
        # of the currency icon (x 205) and the price (from x 236).
        "ui_spin_btn_again.png 340x80 #2e7d32 text=907234 textbox=14,8,164,8 plate=wall.png:12,7 slice=3",
        "ui_spin_btn_again_disable.png 340x80 #757575 text=907234 textbox=14,8,164,8 plate=wall.png:28,7 slice=3",
        "ui_spin_btn_again3.png 340x80 #b71c1c text=907235 plate=wall.png:30,10 slice=6",
        "ui_spin_btn_free.png 300x80 #1565c0 text=907236 plate=wall.png:12,7 slice=3",
        "ui_spin_btn_free_disable.png 300x80 #757575 text=907236 plate=wall.png:28,7 slice=3",
        "icon_9028_money.png 64x64 #ffd54f shape=circle caption=\"\" tile=main.png@884,595,28,30",
        "icon_9028_money_disable.png 64x64 #9e9e9e shape=circle caption=\"\" tile=main.png@884,595,28,30",
        "icon_9030_lottery.png 64x64 #ce93d8 shape=box caption=\"\" tile=main.png@25,658,27,24",
        "icon_9030_lottery_disable.png 64x64 #9e9e9e shape=box caption=\"\" tile=main.png@25,658,27,24",
    ])
    sheet("ui_goldenfinger_banner", "The golden touch's banner and slot", [
        "ui_goldenfinger_banner.png 620x330 #6d4c41 shape=box caption=\"\" tile=" + grid(9, 5, WOOD),
        "ui_goldenfinger_banner_highlight.png 620x330 #ffb300 shape=box caption=\"\" tile=" + grid(9, 5, LIGHT),
        # A gold rim the goods is laid in, open to the wooden banner: no grate of the lamp's unlit lights.
        "ui_goldenfinger_banner_slot.png 120x120 #ffb300 caption=\"\" paint=frame",
    ])
    sheet("ui_goldenfinger_btn_goldenfinger", "The golden touch's button", [
        "ui_goldenfinger_btn_goldenfinger.png 240x70 #ffb300 text=907237 tile=" + grid(4, 1, ["wall.png:12,7"]),
        "ui_goldenfinger_btn_goldenfinger_disable.png 240x70 #757575 text=907237 tile=" + grid(4, 1, ["wall.png:28,7"]),
    ])


SKELETONS = {
    "spell_anime": ("The jigsaw's end flash", "size 590x578\nbone root\nslot flash bone=root attachment=flash\n"
                    "region default flash flash 560x560 #fff59d60 shape=ring caption=\"\" paint=halo\nanimation spell_complete 1.0\n"),
    "flipcard_anime": ("The flip-card game's turn, match and prize flashes", "size 130x170\nbone root\nslot flash bone=root attachment=flash\n"
                       "region default flash flash 120x160 #fff59d60 shape=ring caption=\"\" paint=halo\nanimation flipcard_back_front 0.33\n"
                       "animation flipcard_front_back 0.28\nanimation flipcard_match 0.6\nanimation flipcard_prize 0.5\n"),
    "fx_goldenfinger": ("The golden touch's flash on the slot", "size 200x200\nbone root\nslot flash bone=root attachment=flash\n"
                        "region default flash flash 180x180 #ffd54f80 shape=star caption=\"\" paint=rays\nevent showresult\n"
                        "animation animation 1.2 events=showresult@0.6\n"),
    "fx_spinresult": ("The camp spinner's result: a glowing frame that holds the prize", "size 300x300\nbone root\nbone item parent=root\n"
                      "slot glow bone=root attachment=glow\nslot item bone=item attachment=\n"
                      "region default glow glow 280x280 #ffd54f80 shape=star caption=\"\" paint=rays\nanimation show 0.5\nanimation loop 1.0\n"),
}


def skeletons():
    for name, (note, body) in SKELETONS.items():
        with open(os.path.join(MAN, "skeletons", name + ".skel"), "w", encoding="utf-8") as f:
            f.write("# %s (written by tools/tables/minigame_tables.py).\n%s" % (note, body))
    # The row keeps clear of the spinner's purchases-left badge at its right end (Chinese).
    lights = ["bone root"] + ["bone l%d parent=root x=%d y=300" % (k, -222 + 58 * k) for k in range(7)]
    lights += ["slot l%d bone=l%d attachment=off" % (k, k) for k in range(7)]
    # An unlit light is a dark bead, the same round lamp as a lit one.
    lights += ["region default l%d off 52x52 #5d4037 shape=circle caption=\"\" paint=dot" % k for k in range(7)]
    lights += ["region default l%d on 52x52 #ffd54f shape=circle caption=\"\" tile=main.png@884,595,28,30" % k for k in range(7)]
    # The tray the lamp's prize stands on (shown by the prize holder, which shares this atlas).
    lights += ["slot tray bone=root attachment=", "region default tray tray 100x100 #6d4c41 caption=\"\" paint=panel"]
    # The glow behind a prize ready to collect (shown by the prize holder as well).
    lights += ["slot glow bone=root attachment=", "region default glow glow 210x210 #ffd54f shape=star caption=\"\" paint=rays"]
    # Every clip sets all seven lights, so a clip never keeps a light of the one before it.
    def lit(c):
        return "show=" + ",".join("l%d:%s" % (k, "on" if k < c else "off") for k in range(7))
    anims = ["animation idle 0.5 " + lit(0), "animation disappear 0.5 " + lit(0)]
    for c in range(1, 8):
        shown = lit(c)
        anims.append("animation idle%d 0.5 %s" % (c, shown))
        anims.append("animation light%d 0.5 %s" % (c, shown))
    with open(os.path.join(MAN, "skeletons", "fx_dailybonus_light.skel"), "w", encoding="utf-8") as f:
        f.write("# The bonus lamp's seven lights (written by tools/tables/minigame_tables.py).\nsize 560x300\n" + "\n".join(lights + anims) + "\n")
    # The holder stands above the skeleton's origin, its tray clear of the buy button below it.
    item = ["atlas fx_dailybonus_light shared", "bone root", "bone holder parent=root y=40", "slot glow bone=holder attachment=", "slot tray bone=holder attachment=tray",
            "slot dailybonus_item bone=holder attachment=", "slot touch bone=holder attachment=item",
            "region default glow glow 210x210 #ffd54f shape=star caption=\"\" paint=rays",
            "region default tray tray 100x100 #6d4c41 caption=\"\" paint=panel",
            # A full lamp's prize glows and hops until it is collected.
            "box default touch item 140x140", "animation idle 1.0 show=glow:", "animation getable 1.0 show=glow:glow hop=holder",
            "animation itemchange 0.5 show=glow:"]
    with open(os.path.join(MAN, "skeletons", "fx_dailybonus_item.skel"), "w", encoding="utf-8") as f:
        f.write("# The bonus lamp's prize holder and its touch area (written by tools/tables/minigame_tables.py).\nsize 160x160\n" + "\n".join(item) + "\n")


TEXTS.update({
    907230: ("Lucky Wheel", "幸运转盘"), 907231: ("Lucky Wheel: 10 buys a day", "幸运转盘：每天可购买10次"),
    907232: ("Flick the wheel to spin it", "拨动转盘开始旋转"), 907233: ("+1", "+1"), 907234: ("Spin again", "再转一次"),
    907235: ("No buys left today", "今日次数已用完"), 907236: ("Free spin", "免费一次"), 907237: ("Golden touch", "点金"),
})


def strings():
    path = os.path.join(RES, "texts", "strings.tsv")
    with open(path, encoding="utf-8") as f:
        lines = f.read().splitlines()
    have = {line.split("\t")[0] for line in lines}
    for tid, (en, zh) in sorted(TEXTS.items()):
        if str(tid) not in have:
            lines.append("%d\t%s\t%s\t\t\t\t\t" % (tid, en, zh))
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    event_tables()
    game_tables()
    spinner_tables()
    sheets()
    skeletons()
    strings()
