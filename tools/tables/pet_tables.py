#!/usr/bin/env python3
"""Writes the pet tables (petList.plist, petExp.plist, petSkill.plist) and the pets' skeleton
manifests (three views per pet, with the animations and events the pet actor asks for).

Rules:
- pets: 101 the fox (plain physical skills), 102 the ice spirit (water skills), 104 the arson
  candle (fire; its bomb and strengthen skills), 113 the demon apostle (the demon form); and the later
  ones: 103 the chimera rabbit (wood, 1021-1023), 105 the diamond apostle (light, 1041-1043), 106 the
  weird doll (its curse skills 1051-1053), 107 the moss turtle, 108 the seasa (1081-1083; its silver
  coat 10801 is the skeleton pet_silver_seasa with skin "normal"), 109 the lucky cat (no skill bar),
  110 the war hound (1101, 1102 and the hero attack share 1105), 111 the little drake and 112 the
  jade drake (the licence's gifts; 1121-1123), 114 the tank tortoise (the energy tank, 1145) and
  115 the honey bee;
- levels 1-30; level L: attack min 4 + 2(L-1), max 6 + 3(L-1), defence 2 + (L-1), health 40 + 12(L-1);
  the element pet adds 3 + (L-1) of its element; the experience to reach L is 20 x (L-1);
- each pet has five skills in slot order; slot 1 is its first active skill (learnt at level 1),
  slots 4 and 5 its passives; a skill's values grow by its growth per level;
- text ids 906000-906099 name the pets, 906100-906299 name and describe the skills (the later
  pets' skills after the first ones);
- the second and third skill of a list unlock at pet levels 5 and 10 (a skill in two lists takes
  the lower); raising a skill to level L costs 5 L pet books ("petskillupgrade.plist");
- skins ("petfashion.plist"): the fox has an autumn coat (one costume, 90017) and a night coat (one
  costume, or the achievement 222001), the ice spirit a frost coat (one costume); every pet also has
  its default skin "normal";
- every pet's obtain performance (id 1) tells two story lines before the reveal;
- the hero house's performances 1001-1005 (1000 + the house level reached) show the house of that
  level after one line, 910090 + level - 1;
- text ids 910020-910099 are the pets' descriptions, obtain hints and story lines (the later pets'
  descriptions from 910060, their obtain hints from 910075), 910100-910149 the skin names;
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
    103: dict(spine="pet_chimera_rabbit", speed=1.2, beans=3, element="wood", colour="#aed581", tile=(608, 742),
              skills=[1021, 1022, 1023, 1005, 1035], name="906004"),
    105: dict(spine="pet_diamond_apostle", speed=1.1, beans=4, element="light", colour="#fff59d", tile=(832, 646),
              skills=[1041, 1042, 1043, 1005, 1145], name="906005"),
    106: dict(spine="pet_weird_doll", speed=1.0, beans=3, element="dark", colour="#b39ddb", tile=(96, 774),
              skills=[1051, 1052, 1053, 1005, 1035], name="906006"),
    107: dict(spine="pet_moss_turtle", speed=0.9, beans=3, element="wood", colour="#9ccc65", tile=(0, 774),
              skills=[1001, 1002, 1003, 1005, 1035], name="906007"),
    108: dict(spine="pet_seasa", speed=1.2, beans=3, element="water", colour="#64b5f6", tile=(672, 694),
              skills=[1081, 1082, 1083, 1015, 1145], name="906008"),
    109: dict(spine="pet_lucky_cat", speed=1.1, beans=3, element=None, colour="#78909c", tile=(160, 742),
              skills=[1001, 1002, 1003, 1005, 1035], name="906009"),
    110: dict(spine="pet_war_hound", speed=1.3, beans=3, element="fire", colour="#ff7043", tile=(896, 694),
              skills=[1101, 1102, 1003, 1105, 1035], name="906010"),
    111: dict(spine="pet_little_drake", speed=1.1, beans=3, element="fire", colour="#e57373", tile=(512, 646),
              skills=[1001, 1002, 1003, 1005, 1035], name="906011"),
    112: dict(spine="pet_jade_drake", speed=1.2, beans=4, element="wood", colour="#4db6ac", tile=(544, 646),
              skills=[1121, 1122, 1123, 1005, 1145], name="906012"),
    114: dict(spine="pet_tank_tortoise", speed=0.9, beans=3, element=None, colour="#8d6e63", tile=(32, 774),
              skills=[1001, 1002, 1003, 1145, 1035], name="906013"),
    115: dict(spine="pet_honey_bee", speed=1.4, beans=3, element=None, colour="#ffd54f", tile=(224, 742),
              skills=[1001, 1002, 1003, 1005, 1035], name="906014"),
}
# The silver seasa: the seasa's special coat, drawn as a skeleton of its own with the skin "normal".
SILVER_SEASA = dict(spine="pet_silver_seasa", colour="#eceff1", tile=(640, 694))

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
BASE_SKILLS = {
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
# The skills of the later pets; their text ids follow the first skills' ones.
LATER_SKILLS = {
    1021: (1, 1, [120, 20, 5, 0, 0], [10, 2, 1, 0, 0], [0, 0, 0]),
    1022: (1, 2, [5, 0, 10, 0, 0], [1, 0, 1, 0, 0], [0, 0, 0]),
    1023: (1, 2, [10, 50, 5, 0, 0], [0, 5, 1, 0, 0], [0, 0, 0]),
    1041: (1, 1, [50, 150, 10, 20, 0], [5, 10, 1, 2, 0], [0, 0, 0]),
    1042: (1, 2, [100, 200, 10, 20, 0], [10, 15, 1, 2, 0], [0, 0, 0]),
    1043: (1, 2, [10, 3, 0, 0, 0], [1, 0, 0, 0, 0], [0, 0, 0]),
    1051: (1, 1, [100, 20, 5, 0, 0], [10, 2, 1, 0, 0], [0, 0, 0]),
    1052: (1, 2, [2, 0, 0, 0, 0], [0, 0, 0, 0, 0], [0, 0, 0]),
    1053: (1, 2, [5, 10, 0, 0, 0], [1, 0, 0, 0, 0], [0, 0, 0]),
    1081: (1, 1, [10, 0, 0, 0, 0], [1, 0, 0, 0, 0], [0, 0, 0]),
    1082: (1, 2, [10, 10, 0, 0, 0], [1, 1, 0, 0, 0], [0, 0, 0]),
    1083: (1, 2, [20, 5, 0, 0, 0], [2, 1, 0, 0, 0], [0, 0, 0]),
    1101: (1, 1, [20, 120, 0, 0, 0], [2, 10, 0, 0, 0], [0, 0, 0]),
    1102: (1, 2, [10, 10, 0, 0, 0], [1, 1, 0, 0, 0], [0, 0, 0]),
    1105: (0, 0, [10, 20, 0, 0, 0], [1, 2, 0, 0, 0], [0, 0, 0]),
    1121: (1, 1, [10, 50, 0, 0, 0], [1, 5, 0, 0, 0], [0, 0, 0]),
    1122: (1, 2, [10, 0, 0, 0, 0], [1, 0, 0, 0, 0], [0, 0, 0]),
    1123: (1, 2, [10, 0, 0, 0, 0], [1, 0, 0, 0, 0], [0, 0, 0]),
}
SKILLS = {**BASE_SKILLS, **LATER_SKILLS}
SKILL_ORDER = sorted(BASE_SKILLS) + sorted(LATER_SKILLS)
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

LATER_PET_TEXTS = {  # text id: (en, zh, zh-Hant, de, ru, ko, ja)
    "906004": ("Chimera Rabbit", "奇美拉兔", "奇美拉兔", "Chimärenhase", "Кролик-химера", "키메라 토끼", "キメラウサギ"),
    "906005": ("Diamond Apostle", "钻石使徒", "鑽石使徒", "Diamantapostel", "Алмазный апостол", "다이아몬드 사도", "ダイヤの使徒"),
    "906006": ("Weird Doll", "怪异人偶", "怪異人偶", "Seltsame Puppe", "Странная кукла", "기묘한 인형", "奇妙な人形"),
    "906007": ("Moss Turtle", "苔藓龟", "苔蘚龜", "Moosschildkröte", "Моховая черепаха", "이끼 거북", "コケガメ"),
    "906008": ("Seasa", "海燕", "海燕", "Seasa", "Сиаса", "시아사", "シーサ"),
    "906009": ("Lucky Cat", "幸运猫", "幸運貓", "Glückskatze", "Кот удачи", "행운 고양이", "幸運のネコ"),
    "906010": ("War Hound", "战犬", "戰犬", "Kriegshund", "Боевой пёс", "전투견", "戦犬"),
    "906011": ("Little Drake", "小火龙", "小火龍", "Kleiner Drache", "Дракончик", "꼬마 용", "ちびドラゴン"),
    "906012": ("Jade Drake", "翠玉龙", "翠玉龍", "Jadedrache", "Нефритовый дракон", "비취 용", "翡翠のドラゴン"),
    "906013": ("Tank Tortoise", "坦克龟", "坦克龜", "Panzerschildkröte", "Черепаха-танк", "탱크 거북", "タンクガメ"),
    "906014": ("Honey Bee", "蜜蜂", "蜜蜂", "Honigbiene", "Пчёлка", "꿀벌", "ミツバチ"),
    "910060": ("A rabbit of thorns and leaves that lends the hero the forest's strength.", "荆棘与树叶组成的兔子，把森林之力借给英雄。", "荊棘與樹葉組成的兔子，把森林之力借給英雄。", "Ein Hase aus Dornen und Blättern, der dem Helden die Kraft des Waldes leiht.", "Кролик из шипов и листьев, дающий герою силу леса.", "가시와 잎으로 된 토끼, 영웅에게 숲의 힘을 빌려줍니다.", "いばらと葉のウサギ。英雄に森の力を貸す。"),
    "910061": ("An apostle of light that heals the hero and burns light-weak foes.", "光之使徒，治疗英雄并灼烧惧光的敌人。", "光之使徒，治療英雄並灼燒懼光的敵人。", "Ein Apostel des Lichts, der den Helden heilt und lichtscheue Feinde versengt.", "Апостол света: лечит героя и жжёт врагов, боящихся света.", "영웅을 치유하고 빛에 약한 적을 태우는 빛의 사도.", "英雄を癒やし、光に弱い敵を焼く光の使徒。"),
    "910062": ("A doll that curses its foes, a little more with every hit.", "诅咒敌人的人偶，每次攻击都加深诅咒。", "詛咒敵人的人偶，每次攻擊都加深詛咒。", "Eine Puppe, die ihre Feinde verflucht, mit jedem Treffer mehr.", "Кукла, проклинающая врагов всё сильнее с каждым ударом.", "적을 저주하는 인형, 공격할수록 저주가 깊어집니다.", "敵を呪う人形。攻撃のたびに呪いが深まる。"),
    "910063": ("A slow turtle with a garden on its shell.", "背着花园的慢吞吞的乌龟。", "背著花園的慢吞吞的烏龜。", "Eine langsame Schildkröte mit einem Garten auf dem Panzer.", "Медленная черепаха с садом на панцире.", "등딱지에 정원을 지고 다니는 느린 거북.", "甲羅に庭をのせた、のんびりしたカメ。"),
    "910064": ("A sea bird that marks its prey for the hero.", "为英雄标记猎物的海鸟。", "為英雄標記獵物的海鳥。", "Ein Seevogel, der dem Helden die Beute zeigt.", "Морская птица, отмечающая добычу для героя.", "영웅을 위해 사냥감을 표시하는 바닷새.", "英雄のために獲物に印をつける海鳥。"),
    "910065": ("A black cat that brings luck rather than fights.", "带来好运而不是战斗的黑猫。", "帶來好運而不是戰鬥的黑貓。", "Eine schwarze Katze, die Glück bringt statt zu kämpfen.", "Чёрный кот, который приносит удачу, а не сражается.", "싸움 대신 행운을 가져오는 검은 고양이.", "戦うより幸運を運ぶ黒ネコ。"),
    "910066": ("A hound that fights with a share of the hero's attack.", "分享英雄攻击力作战的猎犬。", "分享英雄攻擊力作戰的獵犬。", "Ein Hund, der mit einem Teil des Heldenangriffs kämpft.", "Пёс, сражающийся частью атаки героя.", "영웅의 공격력 일부로 싸우는 사냥개.", "英雄の攻撃力の一部で戦う猟犬。"),
    "910067": ("A young drake, a gift to adventurers who hold the licence.", "一条幼龙，赠给持有通行证的冒险者。", "一條幼龍，贈給持有通行證的冒險者。", "Ein junger Drache, ein Geschenk für Abenteurer mit Lizenz.", "Юный дракон, подарок искателям приключений с лицензией.", "어린 용, 면허를 가진 모험가에게 주는 선물.", "若いドラゴン。ライセンスを持つ冒険者への贈り物。"),
    "910068": ("A grown drake of jade scales that guards the hero's life.", "长着翠玉鳞片的成年龙，守护英雄的生命。", "長著翠玉鱗片的成年龍，守護英雄的生命。", "Ein ausgewachsener Drache mit Jadeschuppen, der das Leben des Helden schützt.", "Взрослый дракон с нефритовой чешуёй, хранящий жизнь героя.", "영웅의 생명을 지키는 비취 비늘의 성룡.", "英雄の命を守る、翡翠のうろこの成竜。"),
    "910069": ("A tortoise that stores the energy of its hits in its shell.", "把攻击的能量储存在壳里的乌龟。", "把攻擊的能量儲存在殼裡的烏龜。", "Eine Schildkröte, die die Kraft ihrer Treffer im Panzer speichert.", "Черепаха, копящая энергию ударов в панцире.", "공격의 에너지를 등딱지에 모으는 거북.", "攻撃のエネルギーを甲羅にためるカメ。"),
    "910070": ("A busy bee that keeps the hero company at home.", "在家中陪伴英雄的勤劳蜜蜂。", "在家中陪伴英雄的勤勞蜜蜂。", "Eine fleißige Biene, die dem Helden zu Hause Gesellschaft leistet.", "Трудолюбивая пчёлка, составляющая герою компанию дома.", "집에서 영웅의 곁을 지키는 부지런한 꿀벌.", "家で英雄のそばにいる働き者のミツバチ。"),
    "910075": ("Hatches from a rare pet egg.", "从稀有宠物蛋中孵化。", "從稀有寵物蛋中孵化。", "Schlüpft aus einem seltenen Haustierei.", "Вылупляется из редкого яйца питомца.", "희귀한 펫 알에서 부화합니다.", "珍しいペットのタマゴからかえる。"),
    "910076": ("Sold in the shop.", "在商店出售。", "在商店出售。", "Im Laden erhältlich.", "Продаётся в магазине.", "상점에서 판매합니다.", "ショップで売っている。"),
    "910077": ("Found deep in the dungeon.", "在地下城深处找到。", "在地下城深處找到。", "Tief im Verlies zu finden.", "Встречается в глубинах подземелья.", "던전 깊은 곳에서 발견됩니다.", "ダンジョンの奥深くで見つかる。"),
    "910078": ("Found by the island's shore.", "在岛屿的岸边找到。", "在島嶼的岸邊找到。", "Am Ufer der Insel zu finden.", "Встречается на берегу острова.", "섬의 해안에서 발견됩니다.", "島の浜辺で見つかる。"),
    "910079": ("Given for a finished event.", "完成活动后获得。", "完成活動後獲得。", "Belohnung für ein abgeschlossenes Ereignis.", "Награда за завершённое событие.", "이벤트를 완료하면 받습니다.", "イベントを終えるともらえる。"),
    "910080": ("A reward of the daily tasks.", "每日任务的奖励。", "每日任務的獎勵。", "Eine Belohnung der täglichen Aufgaben.", "Награда за ежедневные задания.", "일일 임무의 보상입니다.", "デイリータスクの報酬。"),
    "910081": ("Sold in the camp shop.", "在营地商店出售。", "在營地商店出售。", "Im Lagerladen erhältlich.", "Продаётся в магазине лагеря.", "캠프 상점에서 판매합니다.", "キャンプショップで売っている。"),
    "910082": ("The adventure licence's gift.", "冒险通行证的赠礼。", "冒險通行證的贈禮。", "Das Geschenk der Abenteuerlizenz.", "Подарок лицензии искателя приключений.", "모험 면허의 선물입니다.", "冒険ライセンスの贈り物。"),
    "910083": ("The adventure licence's gift of the second season.", "第二季冒险通行证的赠礼。", "第二季冒險通行證的贈禮。", "Das Geschenk der Abenteuerlizenz der zweiten Saison.", "Подарок лицензии искателя приключений второго сезона.", "두 번째 시즌 모험 면허의 선물입니다.", "第2シーズンの冒険ライセンスの贈り物。"),
    "910084": ("Found in the endless dungeon.", "在无尽地下城中找到。", "在無盡地下城中找到。", "Im endlosen Verlies zu finden.", "Встречается в бесконечном подземелье.", "끝없는 던전에서 발견됩니다.", "無限ダンジョンで見つかる。"),
    "910085": ("Comes with the hero home.", "随英雄之家一同到来。", "隨英雄之家一同到來。", "Kommt mit dem Heldenheim.", "Приходит вместе с домом героя.", "영웅의 집과 함께 옵니다.", "英雄の家と一緒にやって来る。"),
    "910103": ("Silver Coat", "银色外衣", "銀色外衣", "Silbermantel", "Серебряный наряд", "은빛 외투", "銀のコート"),
}
LATER_SKILL_TEXTS = {  # id: ((name in the seven languages), (description in the seven languages))
    1021: (("Thorn Burst", "荆棘迸发", "荊棘迸發", "Dornenstoß", "Взрыв шипов", "가시 폭발", "いばら弾け"),
           ("Wood damage; part of it shields the hero.", "造成木属性伤害，部分化为英雄的护盾。", "造成木屬性傷害，部分化為英雄的護盾。", "Holzschaden; ein Teil schützt den Helden.", "Урон деревом; часть защищает героя.", "나무 피해를 주고 일부는 영웅의 보호막이 됩니다.", "木属性ダメージ。一部が英雄の盾になる。")),
    1022: (("Leaf Guard", "叶之守护", "葉之守護", "Blattschutz", "Лиственный щит", "잎의 수호", "葉の守り"),
           ("Shields the hero more the more health is lost.", "英雄失去的生命越多，护盾越强。", "英雄失去的生命越多，護盾越強。", "Schützt den Helden umso mehr, je mehr Leben fehlt.", "Щит тем крепче, чем больше здоровья потерял герой.", "영웅이 잃은 체력이 많을수록 보호막이 강해집니다.", "英雄の減った体力が多いほど強い盾。")),
    1023: (("Wild Growth", "狂野生长", "狂野生長", "Wildwuchs", "Буйный рост", "야생의 성장", "ワイルドグロウ"),
           ("Lends the hero wood power for a while.", "一段时间内把木之力借给英雄。", "一段時間內把木之力借給英雄。", "Leiht dem Helden eine Weile Holzkraft.", "На время даёт герою силу дерева.", "잠시 영웅에게 나무의 힘을 빌려줍니다.", "しばらく英雄に木の力を貸す。")),
    1041: (("Light Orb", "光球", "光球", "Lichtkugel", "Сфера света", "빛의 구체", "光の玉"),
           ("Heals the hero; burns light-weak foes.", "治疗英雄，灼烧惧光的敌人。", "治療英雄，灼燒懼光的敵人。", "Heilt den Helden, versengt lichtscheue Feinde.", "Лечит героя, жжёт боящихся света.", "영웅을 치유하고 빛에 약한 적을 태웁니다.", "英雄を癒やし、光に弱い敵を焼く。")),
    1042: (("Gem Ray", "宝石光线", "寶石光線", "Edelsteinstrahl", "Луч самоцвета", "보석 광선", "宝石の光線"),
           ("Light damage, more on light-weak foes.", "造成光属性伤害，对惧光的敌人更多。", "造成光屬性傷害，對懼光的敵人更多。", "Lichtschaden, mehr bei lichtscheuen Feinden.", "Урон светом, больше по боящимся света.", "빛 피해, 빛에 약한 적에게 더 큽니다.", "光属性ダメージ。光に弱い敵にはさらに。")),
    1043: (("Radiance", "光辉", "光輝", "Strahlen", "Сияние", "광휘", "輝き"),
           ("Makes foes weak to light and raises the hero.", "让敌人惧光并强化英雄。", "讓敵人懼光並強化英雄。", "Macht Feinde lichtscheu und stärkt den Helden.", "Делает врагов уязвимыми к свету и усиливает героя.", "적을 빛에 약하게 하고 영웅을 강화합니다.", "敵を光に弱くし、英雄を強める。")),
    1051: (("Cursed Strike", "腐蚀打击", "腐蝕打擊", "Fluchschlag", "Проклятый удар", "저주의 일격", "呪いの一撃"),
           ("A hit that grows with the curses on the foe.", "敌人身上的诅咒越多，打击越强。", "敵人身上的詛咒越多，打擊越強。", "Ein Treffer, der mit den Flüchen des Feindes wächst.", "Удар, растущий с проклятиями на враге.", "적에게 걸린 저주가 많을수록 강해지는 공격.", "敵の呪いが多いほど強い一撃。")),
    1052: (("Cursed Throw", "腐蚀投掷", "腐蝕投擲", "Fluchwurf", "Проклятый бросок", "저주 던지기", "呪いの投てき"),
           ("Lays curses on the foe.", "给敌人施加诅咒。", "給敵人施加詛咒。", "Belegt den Feind mit Flüchen.", "Насылает проклятия на врага.", "적에게 저주를 겁니다.", "敵に呪いをかける。")),
    1053: (("Cursed Spray", "腐蚀喷吐", "腐蝕噴吐", "Fluchsprühen", "Проклятый плевок", "저주 분사", "呪いの噴射"),
           ("Spreads the curses and strengthens the hero.", "扩散诅咒并强化英雄。", "擴散詛咒並強化英雄。", "Verbreitet die Flüche und stärkt den Helden.", "Распространяет проклятия и усиливает героя.", "저주를 퍼뜨리고 영웅을 강화합니다.", "呪いを広げ、英雄を強める。")),
    1081: (("Sea Mark", "海之印记", "海之印記", "Meeresmal", "Морская метка", "바다의 표식", "海の印"),
           ("Marks the foe for the hero.", "为英雄标记敌人。", "為英雄標記敵人。", "Markiert den Feind für den Helden.", "Отмечает врага для героя.", "영웅을 위해 적을 표시합니다.", "英雄のために敵に印をつける。")),
    1082: (("Tide Song", "潮汐之歌", "潮汐之歌", "Gezeitenlied", "Песнь прилива", "파도의 노래", "潮の歌"),
           ("Raises the hero's attack and defence.", "提升英雄的攻击和防御。", "提升英雄的攻擊和防禦。", "Erhöht Angriff und Verteidigung des Helden.", "Повышает атаку и защиту героя.", "영웅의 공격력과 방어력을 높입니다.", "英雄の攻撃と防御を上げる。")),
    1083: (("Dive", "俯冲", "俯衝", "Sturzflug", "Пике", "급강하", "急降下"),
           ("Spends the marks for the hero's attack.", "消耗印记，强化英雄的攻击。", "消耗印記，強化英雄的攻擊。", "Verbraucht die Male für den Angriff des Helden.", "Тратит метки на атаку героя.", "표식을 소모해 영웅의 공격을 강화합니다.", "印を使い、英雄の攻撃を強める。")),
    1101: (("Maul", "撕咬", "撕咬", "Zerfleischen", "Растерзать", "물어뜯기", "かみ裂き"),
           ("A bite that grows with the wounds on the foe.", "敌人伤口越多，撕咬越强。", "敵人傷口越多，撕咬越強。", "Ein Biss, der mit den Wunden des Feindes wächst.", "Укус, растущий с ранами врага.", "적의 상처가 많을수록 강해지는 물기.", "敵の傷が多いほど強いかみつき。")),
    1102: (("Battle Howl", "战吼", "戰吼", "Kampfgeheul", "Боевой вой", "전투의 포효", "雄たけび"),
           ("A hit that spurs the hero on.", "一次激励英雄的攻击。", "一次激勵英雄的攻擊。", "Ein Treffer, der den Helden anspornt.", "Удар, воодушевляющий героя.", "영웅을 북돋우는 공격.", "英雄を奮い立たせる一撃。")),
    1105: (("Pack Bond", "同伴之契", "同伴之契", "Rudelbund", "Узы стаи", "무리의 유대", "群れの絆"),
           ("Fights with |value1% of the hero's attack.", "以英雄攻击的|value1%作战。", "以英雄攻擊的|value1%作戰。", "Kämpft mit |value1% des Heldenangriffs.", "Сражается |value1% атаки героя.", "영웅 공격력의 |value1%로 싸웁니다.", "英雄の攻撃の|value1%で戦う。")),
    1121: (("Jade Scales", "翠鳞", "翠鱗", "Jadeschuppen", "Нефритовая чешуя", "비취 비늘", "翡翠のうろこ"),
           ("Lends the hero wood power and weakens the foe.", "把木之力借给英雄并削弱敌人。", "把木之力借給英雄並削弱敵人。", "Leiht dem Helden Holzkraft und schwächt den Feind.", "Даёт герою силу дерева и ослабляет врага.", "영웅에게 나무의 힘을 주고 적을 약하게 합니다.", "英雄に木の力を貸し、敵を弱める。")),
    1122: (("Life Bloom", "生命绽放", "生命綻放", "Lebensblüte", "Цветение жизни", "생명의 개화", "命の花"),
           ("Shields the hero with the drake's health.", "以龙的生命为英雄提供护盾。", "以龍的生命為英雄提供護盾。", "Schützt den Helden mit dem Leben des Drachen.", "Защищает героя здоровьем дракона.", "용의 체력으로 영웅을 보호합니다.", "竜の体力で英雄を守る。")),
    1123: (("Jade Breath", "翠息", "翠息", "Jadeatem", "Нефритовое дыхание", "비취 숨결", "翡翠の息"),
           ("Deals a share of the foe's lost health.", "按敌人失去的生命造成伤害。", "按敵人失去的生命造成傷害。", "Schaden nach dem verlorenen Leben des Feindes.", "Урон долей потерянного врагом здоровья.", "적이 잃은 체력에 비례한 피해를 줍니다.", "敵の減った体力に応じたダメージ。")),
}


# skin id: (pet, Spine skin name, name text id, cost type, goods id, colour)
SKINS = {
    "10101": (101, "autumn", "910100", 1, 90017, "#a1887f"),
    "10102": (101, "night", "910101", 3, 90017, "#5c6bc0"),
    "10201": (102, "frost", "910102", 4, 90017, "#e1f5fe"),
    "10801": (108, "silver", "910103", 1, 90017, "#eceff1"),
}
# The figure each pet and skin draws: the top-left corner of a 32x32 creature of the tile set's
# player.png (a fox, an ice beast, a fire vortex, a winged demon; a hound and a grey wolf for the
# fox's autumn and night coats, a frost wolf for the frost skin).
SKIN_TILES = {"autumn": (864, 694), "night": (960, 694), "frost": (992, 694), "silver": SILVER_SEASA["tile"]}
TRANSFORM_TILE = (928, 646)
LATER_PETS = [103, 105, 106, 107, 108, 109, 110, 111, 112, 114, 115]
DESCRIPTIONS = {101: "910030", 102: "910031", 104: "910032", 113: "910033",
                **{pid: str(910060 + i) for i, pid in enumerate(LATER_PETS)}}
OBTAIN_HINTS = {101: "910040", 102: "910041", 104: "910042", 113: "910043",
                **{pid: str(910075 + i) for i, pid in enumerate(LATER_PETS)}}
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
    index = SKILL_ORDER.index(skill_id)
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
    "effect_diamond_apostle_attack_pugong": ([("begin", 0.4)], "main.png@123,841,31,24"),
    "effect_chimera_rabbit_attack1_muci": ([("begin", 0.5)], "main.png@178,841,31,24"),
    "effect_diamond_apostle_attack1_guangqiu": ([("begin", 0.5)], "main.png@288,904,32,32"),
    "effect_diamond_apostle_attack2_baoshiguangxian": ([("begin", 0.5)], "main.png@209,841,31,24"),
    "effect_weird_doll_attack1_fushidaji": ([("begin", 0.5)], "main.png@0,872,32,32"),
    "effect_weird_doll_attack2_fushitouzhi": ([("begin", 0.5)], "main.png@848,872,32,32"),
    "effect_weird_doll_attack3_fushipentu": ([("begin", 0.5)], "main.png@123,841,31,24"),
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
    for view in ("back", "front", "side"):
        write_text(os.path.join(SKELETONS, "%s_%s.skel" % (SILVER_SEASA["spine"], view)),
                   view_manifest(SILVER_SEASA["spine"], SILVER_SEASA["colour"], view, tile=SILVER_SEASA["tile"]))
    write_text(os.path.join(SKELETONS, "pet_demon_apostle_transform_side.skel"),
               view_manifest("pet_demon_apostle_transform", "#4a148c", "side", demon=True, tile=TRANSFORM_TILE))
    for name, (animations, tile) in EFFECTS.items():
        write_text(os.path.join(SKELETONS, name + ".skel"), effect_manifest(name, animations, tile))
    with open(os.path.join(ROOT, "vornEventBuff.plist"), "rb") as f:
        buffs = plistlib.load(f)
    buffs.update({str(buff): row for buff, row in DEMON_BUFFS.items()})
    write("vornEventBuff.plist", buffs)


def text_rows():
    """The rows of strings.tsv these tables name, in the seven languages where the tool holds them
    (printed; the file is append-only)."""
    rows = [(tid, en, zh, "", "", "", "", "") for tid, (en, zh) in PET_TEXTS.items()]
    for sid in sorted(BASE_SKILLS):
        name, description = skill_text_ids(sid)
        en, zh, den, dzh = SKILL_TEXTS[sid]
        rows += [(name, en, zh, "", "", "", "", ""), (description, den, dzh, "", "", "", "", "")]
    rows += [(tid,) + texts for tid, texts in LATER_PET_TEXTS.items()]
    for sid in sorted(LATER_SKILLS):
        name, description = skill_text_ids(sid)
        names, descriptions = LATER_SKILL_TEXTS[sid]
        rows += [(name,) + names, (description,) + descriptions]
    return rows


def pet_names():
    """(id, English name) of every pet."""
    names = {**{tid: texts[0] for tid, texts in PET_TEXTS.items()},
             **{tid: texts[0] for tid, texts in LATER_PET_TEXTS.items()}}
    return [(pid, names[pet["name"]]) for pid, pet in sorted(PETS.items())]


if __name__ == "__main__":
    import tool_args
    given = tool_args.parse(__doc__, [("--texts", "print the text rows the tables name, write nothing"),
                                      ("--list", "list the pets (id and name), write nothing")])
    if "--texts" in given:
        for row in text_rows():
            print("\t".join(row))
    elif "--list" in given:
        for pid, name in pet_names():
            print("%d %s" % (pid, name))
    else:
        main()
