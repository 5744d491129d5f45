/*
 * Turns rows of the monster, event and ghost tables into monster actors, and keeps the list of
 * monsters met, which is stored in table_Monsters. createMonster, createEventMonster and
 * createGhostIslandMonster look up their rows, fill a MonsterRecord on the stack, pass it through
 * keepInRange and end in makeActor, which needs an installed MonsterMaker. The tables are kept by
 * the single manager: four are read in its constructor, the others when first asked for. The
 * monsters met live in _knownMonsters; loadMonsters replaces that list from the save database and
 * saveMonsters writes it back in one transaction. The sorts at the end order arrays of id strings.
 */
#include "monsters/MonsterManager.h"

#include "data/DBUtil.h"
#include "data/DataController.h"
#include "data/HeaderStringConstants.h"
#include "data/SaveDatabaseSession.h"
#include "data/TableRange.h"
#include "monsters/MonsterAIData.h"
#include "monsters/MonsterIdLists.h"
#include "monsters/MonsterMaker.h"
#include "monsters/MonsterRecord.h"
#include "state/GameController.h"
#include "ui/LocalString.h"

#include "cocos2d/base/Array.h"
#include "cocos2d/base/Dictionary.h"
#include "cocos2d/base/Log.h"
#include "cocos2d/base/String.h"
#include "cocos2d/io/FileUtils.h"

#include "sqlite3.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>

namespace {

// On this floor an id without a model keeps its skeleton files unset; on other floors it borrows
// the mouse.
constexpr int kFloorWithoutModels = 9999;
constexpr const char* kMonsterTable = "table_Monsters";
constexpr const char* kEventMonsters = "vornEventMonster.plist";
constexpr const char* kEventAttributes = "vornEventMonsterAttribute.plist";
constexpr const char* kGhostMonsters = "GhostIslandMonsterGenerate.plist";
constexpr const char* kGhostCoefficients = "GhostAttributeCoefficient.plist";

// The base is joined to "monster_" as plain text. A "%s" in it is not filled in here: 1012 stores
// "monster_ghost%s.json", so whoever opens the file has to fill the slot first.
struct MonsterModel {
  int id;
  const char* base;
  const char* chineseBase;  // simplified Chinese variant, or null
};

// Ordinary rows: skeleton "monster_<base>.json" / ".atlas".
const MonsterModel kModels[] = {
    {1001, "mouse", nullptr},
    {1002, "bat", nullptr},
    {1003, "thief", nullptr},
    {1004, "ghostfire", nullptr},
    {1005, "rock", nullptr},
    {1006, "elftree", nullptr},
    {1007, "demon", nullptr},
    {1008, "slime", nullptr},
    {1009, "box_a", nullptr},
    {1010, "lantern", nullptr},
    {1011, "spider", nullptr},
    {1012, "ghost%s", nullptr},
    {1013, "worm%s", nullptr},
    {1014, "biting_mage", nullptr},
    {1015, "flytrap", nullptr},
    {1016, "lice", nullptr},
    {1017, "biting_warrior", nullptr},
    {1018, "wood_elf%s", nullptr},
    {1019, "walking_bird", "walking_bird_cn"},
    {1020, "biting_assassin", nullptr},
    {1021, "bramble_turtle", nullptr},
    {1022, "smelly_flower", nullptr},
    {1023, "box_a", nullptr},
    {1024, "ent%s", nullptr},
    {1025, "murloc%s", nullptr},
    {1026, "Jellyfish%s", nullptr},
    {1027, "mushroom", nullptr},
    {1028, "sea_horse%s", nullptr},
    {1029, "mosasaurs%s", nullptr},
    {1030, "coral%s", nullptr},
    {1031, "box_a", nullptr},
    {1032, "crocodile", nullptr},
    {1033, "water_elf%s", nullptr},
    {1034, "hunter%s", nullptr},
    {1035, "dark_dragon%s", nullptr},
    {1036, "sea_giant%s", nullptr},
    {1037, "blood_demon%s", nullptr},
    {1038, "succubi%s", nullptr},
    {1039, "heretic%s", nullptr},
    {1040, "box_a", nullptr},
    {1041, "eye_demon%s", "eye_demon_cn%s"},
    {1042, "lava%s", nullptr},
    {1043, "pit_lord%s", nullptr},
    {1044, "lost_miner%s", nullptr},
    {1045, "crazy_rabbit%s", nullptr},
    {1046, "fire_lizard%s", nullptr},
    {1047, "light_drake%s", nullptr},
    {1048, "the_death%s", nullptr},
    {1049, "cupid%s", nullptr},
    {1050, "unicorn%s", nullptr},
    {1051, "teddy%s", nullptr},
    {1052, "kappa%s", nullptr},
    {1053, "cactus%s", nullptr},
    {1054, "anyone%s", nullptr},
    {1055, "box_a", nullptr},
    {1056, "harp%s", nullptr},
    {1057, "voodoo%s", nullptr},
    {1058, "sky_sword%s", nullptr},
    {1059, "halfgod%s", nullptr},
    {1060, "light_dragon%s", nullptr},
    {1101, "skeleton_archer%s", nullptr},
    {1102, "raven%s", nullptr},
    {1103, "tomb_digger%s", nullptr},
    {1104, "corpse_crasher%s", nullptr},
    {1105, "nightmare_pumpkin%s", nullptr},
    {1106, "shadow_warrior%s", nullptr},
    {1107, "net_spider%s", nullptr},
    {1108, "skeleton_warrior%s", nullptr},
    {1109, "bellman%s", nullptr},
    {1110, "tortured_soul%s", nullptr},
    {1111, "scavenger%s", nullptr},
    {1112, "box_a", nullptr},
    {1113, "ethereal%s", nullptr},
    {1114, "ocean_spirit%s", nullptr},
    {1115, "crystal_fortress%s", nullptr},
    {1116, "dark_spirit%s", nullptr},
    {1117, "aerolite%s", nullptr},
    {1118, "storm_master%s", nullptr},
    {1119, "flame_spirit%s", nullptr},
    {1120, "nature_spirit%s", nullptr},
    {1121, "feared%s", nullptr},
    {1122, "slipspace_tracker%s", nullptr},
    {1123, "box_a", nullptr},
    {1124, "light_spirit%s", nullptr},
    {1125, "hell_grass%s", nullptr},
    {1126, "awar_scout%s", nullptr},
    {1127, "butcher%s", nullptr},
    {1128, "box_a", nullptr},
    {1129, "eater%s", nullptr},
    {1130, "lightless_sword%s", nullptr},
    {1131, "the_edge%s", nullptr},
    {1132, "corrupt_titan%s", nullptr},
    {1133, "cheater%s", nullptr},
    {1134, "fear_monster%s", nullptr},
    {1135, "awar_warlord%s", nullptr},
    {1136, "dragon_slayer%s", nullptr},
    {1137, "forbidden_warrior%s", nullptr},
    {1138, "smart%s", nullptr},
    {1139, "priest%s", nullptr},
    {1140, "executioner%s", nullptr},
    {1141, "equipment_master%s", nullptr},
    {1142, "colossus%s", nullptr},
    {1143, "unyielding_soul%s", nullptr},
    {1144, "everthing_tree%s", nullptr},
    {1145, "box_a", nullptr},
    {1146, "servant_guard%s", nullptr},
    {1147, "mars%s", nullptr},
    {1148, "holy_monster%s", nullptr},
    {1149, "high_elf%s", nullptr},
    {1150, "cold_dragon%s", nullptr},
    {1151, "box_a", nullptr},
    {1152, "fear_shadow%s", nullptr},
    {1153, "land_dragon%s", nullptr},
    {1154, "dragon_tongue%s", nullptr},
    {1155, "dominate_dragon%s", nullptr},
    {1156, "dragon_speaker%s", nullptr},
    {1157, "red_dragon%s", nullptr},
    {1158, "human_dragon%s", nullptr},
    {1159, "abyss_dragon%s", nullptr},
    {1160, "wind_runner%s", nullptr},
};

// The name builds up to three skeletons: 5004 gives monster_boss_satan, fx_satan_rockfall and
// fx_satan_room. Without rockfall the second one is left unset, as for 5005.
struct BossModel {
  int id;
  const char* name;
  bool rockfall;
};

// Boss rows: main skeleton, rockfall effect and room effect.
const BossModel kBossModels[] = {
    {5001, "idolum", true},  {5002, "giant_worm", true},     {5003, "kraken", true}, {5004, "satan", true},
    {5005, "nobody", false}, {5101, "chimera", true},        {5102, "element_master", true},
    {5103, "awar", true},    {5104, "thor", true},           {5105, "azathoth", true},
};
// Kept out of kBossModels because its main skeleton is "boss_naga", without the "monster_boss_"
// prefix the table adds.
constexpr int kNagaBossId = 5201;

// Three monsters, each under its ordinary id and its event id, which is 299000 higher: 1018 and
// 300018.
constexpr std::array<int, 6> kSpecialMonsterIds = {1018, 1034, 1060, 300018, 300034, 300060};
// For these ids createEventMonster uses the model name of the event table as it stands; other ids,
// chests aside, get "%s" added to it. The declared size must follow the list, since unfilled
// places would hold 0.
constexpr std::array<int, 30> kFixedModelEventMonsterIds = {
    300019, 300032, 300022, 300021, 300020, 300017, 300016, 300014, 300011, 300010,
    300008, 300027, 300007, 300006, 300005, 300004, 300003, 300002, 300001, 5001,
    5002,   5003,   5004,   5005,   5101,   5102,   5103,   5104,   5105,   300104};

// The 17 per-grade keys, in the order creation writes them.
const char* const kGradeKeys[] = {"level",    "hp",       "atk_min",  "atk_max",   "defence",  "exp",
                                  "coin",     "atk_fire", "atk_water", "atk_wood", "atk_light", "atk_dark",
                                  "def_fire", "def_water", "def_wood", "def_light", "def_dark"};
// Must stay in the order of attacksOf and defencesOf: one index picks both the key read from the
// row and the field it is written to.
const char* const kElements[] = {"fire", "water", "wood", "light", "dark"};

template <size_t N>
bool contains(const std::array<int, N>& list, int id)
{
  return std::find(list.begin(), list.end(), id) != list.end();
}

cocos2d::__String* text(const std::string& value) { return cocos2d::__String::create(value); }

// The plist keys are text, so the number is turned into a string first. Null means no such key, or
// a value that is not a map and so must not be read with asValueMap. The result points into the
// table and lasts only as long as that table is unchanged.
const cocos2d::ValueMap* findMap(const cocos2d::ValueMap& table, int key)
{
  const auto found = table.find(std::to_string(key));
  if (found == table.end() || found->second.getType() != cocos2d::Value::Type::MAP) {
    return nullptr;
  }
  return &found->second.asValueMap();
}

// A key that is absent gives an empty Value, which reads as 0 or as empty text. That Value is
// static because a reference to it is returned.
const cocos2d::Value& valueOf(const cocos2d::ValueMap& entry, const std::string& key)
{
  static const cocos2d::Value none;
  const auto found = entry.find(key);
  return found == entry.end() ? none : found->second;
}

int intOf(const cocos2d::ValueMap& entry, const std::string& key) { return valueOf(entry, key).asInt(); }

std::string localized(const std::string& id) { return LocalString::getLocalString(id); }

// Elemental attacks and defences of a monster in table order.
std::array<int*, 5> attacksOf(MonsterRecord* m)
{
  return {&m->atk_fire, &m->atk_water, &m->atk_wood, &m->atk_light, &m->atk_dark};
}
std::array<int*, 5> defencesOf(MonsterRecord* m)
{
  return {&m->def_fire, &m->def_water, &m->def_wood, &m->def_light, &m->def_dark};
}

// A new monster starts at full health, so the current, largest and base values are set together.
void setHealth(MonsterRecord* monster, int value) { monster->maxHp = monster->hp = monster->baseHp = value; }
// The fight values start equal to the table's own values, so both pairs must be written together.
void setAttack(MonsterRecord* monster, int minimum, int maximum)
{
  monster->atkMin = monster->fightAtkMin = minimum;
  monster->atkMax = monster->fightAtkMax = maximum;
}

// An empty second or third name means the monster has no such skeleton; its fields are then not
// touched, rather than set to a bare ".json" or ".atlas".
void setSkeletons(MonsterRecord* monster, const std::string& main, const std::string& second, const std::string& third)
{
  monster->setSkeletonJsonFile(text(main + ".json"));
  monster->setSkeletonAtlasFile(text(main + ".atlas"));
  if (!second.empty()) {
    monster->setSecondSkeletonJsonFile(text(second + ".json"));
    monster->setSecondSkeletonAtlasFile(text(second + ".atlas"));
  }
  if (!third.empty()) {
    monster->setThirdSkeletonJsonFile(text(third + ".json"));
    monster->setThirdSkeletonAtlasFile(text(third + ".atlas"));
  }
}

// Stated bounds of the monster tables, well above the largest value the game's tables hold; a
// value outside is refused by name and the key's default is used.
constexpr TableRange kLevelRange{1, 100, 1};
constexpr TableRange kHealthRange{0, 1000000, 1};
constexpr TableRange kBlowRange{0, 100000, 0};     // attacks, defences, elemental values
constexpr TableRange kRewardRange{0, 20000, 0};    // experience and gold of one kill
constexpr TableRange kWeakPointRange{0, 5, 0};
constexpr TableRange kPercentRange{0, 10000, 0};   // coefficients of the event and ghost forms
// Attack speed, a factor of the normal pace.
constexpr float kLeastSpeed = 0.1f;
constexpr float kMostSpeed = 10.0f;
constexpr float kNormalSpeed = 1.0f;

// The values a table row gave a monster, each kept in its range.
// maxPercent: the largest coefficient the values were scaled by (100 for a table's own row), so a
// scaled value is held to its row's bound raised by that coefficient.
void keepInRange(MonsterRecord& m, const std::string& table, int rowKey, int maxPercent = 100)
{
  // The name, row and key go along with each value so that a refused one can be traced to its
  // cell.
  const std::string row = std::to_string(rowKey);
  auto check = [&](int& value, const TableRange& range, const char* key) {
    // Worked out in long long because the product can pass the range of int: the health bound
    // 1000000 times 10000 is 10000000000 before the division by 100. The raised bound, 100000000
    // here, is then held to the largest int. Only the upper bound is raised; the lower bound and
    // the default stay as they are.
    const long long raised = static_cast<long long>(range.max) * maxPercent / 100;
    const TableRange scaled{range.min, static_cast<int>(std::min<long long>(raised, std::numeric_limits<int>::max())),
                            range.fallback};
    value = scaled.apply(value, table, row, key);
  };
  check(m.level, kLevelRange, "level");
  check(m.baseHp, kHealthRange, "hp");
  // Copied again after the check, or the current and largest health would keep a value the check
  // had refused. The fight attack values below follow their checked values for the same reason.
  m.maxHp = m.hp = m.baseHp;
  check(m.atkMin, kBlowRange, "atk_min");
  check(m.atkMax, kBlowRange, "atk_max");
  m.fightAtkMin = m.atkMin;
  m.fightAtkMax = m.atkMax;
  check(m.defence, kBlowRange, "defence");
  check(m.exp, kRewardRange, "exp");
  check(m.gold, kRewardRange, "coin");
  const std::array<std::pair<int*, const char*>, 10> elements = {{{&m.atk_fire, "atk_fire"}, {&m.atk_water, "atk_water"},
                                                                 {&m.atk_wood, "atk_wood"}, {&m.atk_light, "atk_light"},
                                                                 {&m.atk_dark, "atk_dark"}, {&m.def_fire, "def_fire"},
                                                                 {&m.def_water, "def_water"}, {&m.def_wood, "def_wood"},
                                                                 {&m.def_light, "def_light"}, {&m.def_dark, "def_dark"}}};
  for (const auto& [value, key] : elements) {
    check(*value, kBlowRange, key);
  }
  check(m.weakPoint, kWeakPointRange, "weakpoint");
}

// The attack speed of a row as read: a present cell that is no number in range takes the normal pace.
float speedOf(const cocos2d::ValueMap& entry, const char* key, const std::string& table, int rowKey)
{
  // An absent cell gives 0, without a log line; only a cell that is present is held to the speed
  // range.
  const auto found = entry.find(key);
  if (found == entry.end()) return 0.0f;
  const std::string text = found->second.asString();
  char* end = nullptr;
  // Empty text takes NAN without calling strtod, so end stays null. The isfinite test therefore
  // has to come first in the next condition, as it keeps *end from being read. The test of *end
  // refuses trailing characters: "1.5x" parses as 1.5 but stops at the x, so the normal pace is
  // used.
  const double speed = text.empty() ? NAN : std::strtod(text.c_str(), &end);
  if (std::isfinite(speed) && *end == '\0' && speed >= kLeastSpeed && speed <= kMostSpeed) return static_cast<float>(speed);
  cocos2d::log("table %s, row %d, key %s: \"%s\" is no speed in %g..%g; %g is used", table.c_str(), rowKey, key,
               text.c_str(), static_cast<double>(kLeastSpeed), static_cast<double>(kMostSpeed),
               static_cast<double>(kNormalSpeed));
  return kNormalSpeed;
}

// A number of a row that scales others, in its range.
int percentOf(const cocos2d::ValueMap& entry, const std::string& key, const std::string& table, int rowKey)
{
  // An absent coefficient reads as 0, which is inside the range, so the value it scales becomes 0
  // without a log line.
  return kPercentRange.apply(intOf(entry, key), table, std::to_string(rowKey), key);
}

// A number of a base row, bounded before it is scaled.
int baseOf(const cocos2d::ValueMap& entry, const std::string& key, const std::string& table, int rowKey)
{
  // The range is chosen by the key's name. Any key not named here, such as "atk_min" or
  // "element_def", falls to the attack and defence range, so a new key with larger values needs
  // its own case. With both factors bounded, the largest product is 1000000 * 10000 / 100 =
  // 100000000, which fits an int.
  const TableRange range = key == "level" ? kLevelRange : key == "hp" ? kHealthRange
                           : key == "exp" || key == "gold"          ? kRewardRange
                                                                    : kBlowRange;
  return range.apply(intOf(entry, key), table, std::to_string(rowKey), key);
}

// Ten steps make one block of row keys, and blocks are 100 apart: step 1 gives 101, step 10 gives
// 110, step 11 gives 201. Counting starts at 1, hence the subtraction before dividing.
int rowKeyOfEndless(int endless) { return ((endless - 1) / 10) * 100 + 100 + ((endless - 1) % 10) + 1; }

// Monsters met are recorded, looked up, listed and saved only in these modes. Any number other
// than 2 to 5 counts as normal, 0 included.
bool isNormalMode(int mode) { return mode != 2 && mode != 3 && mode != 4 && mode != 5; }

}  // namespace

// Null for a difficulty outside 1 to 4, so callers test the pointer before they read or write
// through it. The pointer leads into this record and lasts no longer than it does.
int* Struct_KnownMonster::flagOf(int difficulty)
{
  switch (difficulty) {
    case 1: return &difficulty1;
    case 2: return &difficulty2;
    case 3: return &difficulty3;
    case 4: return &difficulty4;
    default: return nullptr;
  }
}

MonsterManager* MonsterManager::getInstance()
{
  // The initialiser of a static local runs once, on the first call. init() is called inside it, so
  // no caller receives the manager before init() has returned.
  static MonsterManager* instance = [] {
    auto* manager = new MonsterManager();
    manager->init();
    return manager;
  }();
  return instance;
}

// Reads the event and ghost tables once, up front; later lookups return pointers into these maps,
// so the maps must not be reloaded while such a pointer is in use. The list of monsters met starts
// empty and is filled by loadMonsters or addKnownMonsterId.
MonsterManager::MonsterManager()
{
  auto* files = cocos2d::FileUtils::getInstance();
  _eventMonsterTable = files->getValueMapFromFile(kEventMonsters);
  _eventMonsterAttributeTable = files->getValueMapFromFile(kEventAttributes);
  _ghostMonsterTable = files->getValueMapFromFile(kGhostMonsters);
  _ghostCoefficientTable = files->getValueMapFromFile(kGhostCoefficients);
  _knownMonsters = cocos2d::__Array::create();
  // create() returns an autoreleased array, which would be gone after the frame without this
  // retain. The destructor gives the reference back.
  _knownMonsters->retain();
}

MonsterManager::~MonsterManager()
{
  // A table that could not be loaded is held as null, hence the test before the release.
  for (auto& [key, table] : _tables) {
    if (table) {
      table->release();
    }
  }
  _knownMonsters->release();
}

// The file name for a mode and difficulty, or empty when there is none. Mode 1 has four
// difficulties, so 3 gives "monstersAttribute_3.plist". Mode 3 has one file whatever the
// difficulty. Every other mode uses the "_dl" files, which exist for 1 and 2 only: 2 gives
// "monstersAttribute_2_dl.plist", while 3 gives an empty name.
std::string MonsterManager::monsterTableName(int mode, int difficulty)
{
  if (mode == 1) {
    return difficulty >= 1 && difficulty <= 4 ? "monstersAttribute_" + std::to_string(difficulty) + ".plist" : "";
  }
  if (mode == 3) {
    return kEventAttributes;
  }
  return difficulty == 1 || difficulty == 2 ? "monstersAttribute_" + std::to_string(difficulty) + "_dl.plist" : "";
}

// Loads a table on first use and then returns the same one. The manager keeps ownership, so
// callers must not release the result; null means there is no table for these arguments or it did
// not load.
cocos2d::__Dictionary* MonsterManager::getMonsterDictionary(int mode, int difficulty)
{
  const std::string file = monsterTableName(mode, difficulty);
  if (file.empty()) {
    return nullptr;
  }
  // The key follows the file name: mode 3 ignores the difficulty and shares one entry, and the
  // modes other than 1 and 3 share the entries under 2. If monsterTableName gains a new case, this
  // line needs it too, or two files would share one entry.
  const std::pair<int, int> key = mode == 1 ? std::pair{1, difficulty} : mode == 3 ? std::pair{3, 0} : std::pair{2, difficulty};
  const auto found = _tables.find(key);
  if (found != _tables.end()) {
    return found->second;
  }
  cocos2d::__Dictionary* table = cocos2d::__Dictionary::createWithContentsOfFile(file.c_str());
  if (table) {
    table->retain();
  }
  // A failed load is stored as well, so the file is not tried again on each call.
  _tables[key] = table;
  return table;
}

// Builds an ordinary monster from its table entry, in which each of the 17 graded keys holds an
// array with one text per grade. The grade is an index counted from 0. Returns null, with a log
// line, when the entry or any graded value is absent, or when no maker is installed.
MonsterBase* MonsterManager::createMonster(int mode, int monsterId, int difficulty, int grade)
{
  cocos2d::__Dictionary* table = getMonsterDictionary(mode, difficulty);
  auto* entry = table ? dynamic_cast<cocos2d::__Dictionary*>(table->objectForKey(std::to_string(monsterId))) : nullptr;
  if (!entry) {
    cocos2d::log("monster %d: no entry in the table of mode %d difficulty %d", monsterId, mode, difficulty);
    return nullptr;
  }
  // All graded values are read before a record is begun, so a row with a gap is refused whole
  // instead of giving a half-filled monster. The positions are those of kGradeKeys.
  std::array<int, std::size(kGradeKeys)> values{};
  for (size_t i = 0; i < std::size(kGradeKeys); ++i) {
    auto* grades = dynamic_cast<cocos2d::__Array*>(entry->objectForKey(kGradeKeys[i]));
    // The bounds are tested before the array is read, so a grade below 0 or past the end counts as
    // an absent value.
    auto* value = grades && grade >= 0 && grade < grades->count()
                      ? dynamic_cast<cocos2d::__String*>(grades->getObjectAtIndex(grade))
                      : nullptr;
    if (!value) {
      cocos2d::log("monster %d: no \"%s\" for grade %d", monsterId, kGradeKeys[i], grade);
      return nullptr;
    }
    values[i] = value->intValue();
  }
  MonsterRecord record;
  MonsterRecord* monster = &record;
  monster->grade = grade;
  monster->monsterId = monsterId;
  monster->setMonsterName(text(localized(entry->valueForKey("name")->getCString())));
  monster->setMonsterDescription(text(localized(entry->valueForKey("des1")->getCString())));
  monster->level = values[0];
  setHealth(monster, values[1]);
  setAttack(monster, values[2], values[3]);
  monster->defence = values[4];
  monster->exp = values[5];
  monster->gold = values[6];
  // Attacks sit at positions 7 to 11 and defences at 12 to 16: i = 2 takes values[9], "atk_wood",
  // and values[14], "def_wood". Moving a key in kGradeKeys shifts these offsets.
  for (size_t i = 0; i < 5; ++i) {
    *attacksOf(monster)[i] = values[7 + i];
    *defencesOf(monster)[i] = values[12 + i];
  }
  monster->speed = entry->valueForKey("speed")->floatValue();
  monster->weakPoint = entry->valueForKey("weakpoint")->intValue();
  if (auto* icon = dynamic_cast<cocos2d::__String*>(entry->objectForKey("icon"))) {
    monster->setMonsterIcon(icon);
  }
  // Must come after the fields are filled and before the actor is made, since the actor gets its
  // own copy of the record. A level cell that is no number reads as 0, for example, and is
  // replaced by 1.
  keepInRange(record, monsterTableName(mode, difficulty), monsterId);
  setMonsterModel(monster);
  return makeActor(record, nullptr);
}

// Makes every monster of one table at its first grade and returns their nodes in rising order of
// id. An id that cannot be made is left out. The array is empty, never null, when there is no
// table.
cocos2d::__Array* MonsterManager::createMonsterList(int mode, int difficulty)
{
  cocos2d::__Array* monsters = cocos2d::__Array::create();
  cocos2d::__Dictionary* table = getMonsterDictionary(mode, difficulty);
  if (!table) {
    return monsters;
  }
  cocos2d::__Array* keys = cocos2d::__Array::create();
  for (cocos2d::DictElement* element = table->getFirstElement(); element; element = element->getNext()) {
    keys->addObject(text(element->getStrKey()));
  }
  // A dictionary is walked in no useful order, so the keys are gathered and sorted first. They
  // compare as numbers: as text, "300001" would come after "1001" but before "5001".
  sortStringArrayByIntValue(keys);
  for (cocos2d::Ref* key : *keys) {
    if (MonsterBase* monster = createMonster(mode, static_cast<cocos2d::__String*>(key)->intValue(), difficulty, 0)) {
      // The maker can be used without a test here, because createMonster returns null when none is
      // installed.
      monsters->addObject(&MonsterMaker::installed()->nodeOf(*monster));
    }
  }
  return monsters;
}

// Chooses the skeleton files from monsterId, which must be set already. The ordinary table is
// searched first, then the bosses, then the naga, and the first match ends the search. Event
// monsters do not come through here; their model names are in their own table.
void MonsterManager::setMonsterModel(MonsterRecord* monster)
{
  if (!monster) {
    return;
  }
  const int id = monster->monsterId;
  for (const MonsterModel& model : kModels) {
    if (model.id == id) {
      // The other variant is used only when the row has one and the language is 1; most rows have
      // null and keep their base name.
      const bool chinese = model.chineseBase && GameController::getLanguage() == 1;
      setSkeletons(monster, std::string("monster_") + (chinese ? model.chineseBase : model.base), "", "");
      return;
    }
  }
  for (const BossModel& boss : kBossModels) {
    if (boss.id == id) {
      const std::string name = boss.name;
      setSkeletons(monster, "monster_boss_" + name, boss.rockfall ? "fx_" + name + "_rockfall" : "",
                   "fx_" + name + "_room");
      return;
    }
  }
  if (id == kNagaBossId) {
    setSkeletons(monster, "boss_naga", "fx_naga_rockfall", "fx_naga_room");
    return;
  }
  // An id found in none of the tables still gets files to draw with, those of the mouse, except on
  // the floor without models.
  if (GameController::getInstance()->getCurrentFloor() != kFloorWithoutModels) {
    setSkeletons(monster, "monster_mouse", "", "");
  }
}

// Both kinds count as hiding: the ones unseen on their cell and the ones that look like a chest.
// For example, 1015 and 1009 both give true.
bool MonsterManager::isHidingMonster(int monsterId)
{
  return MonsterIdLists::isHiddenMonster(monsterId) || MonsterIdLists::isChestMonster(monsterId);
}

bool MonsterManager::isSpecialMonster(int monsterId) { return contains(kSpecialMonsterIds, monsterId); }

// Reads the event table only, so an id without an entry there gives 0, as does an entry without
// the key.
int MonsterManager::getAttackSoundEffect(int monsterId) const
{
  const cocos2d::ValueMap* entry = findMap(_eventMonsterTable, monsterId);
  return entry ? intOf(*entry, "attack_sound_effect") : 0;
}

// Takes a percentage of a base value and rounds up, so a small positive result does not drop to 0:
// coefficient 150 with base 25 gives 37.5 and then 38. The base is divided by 100 first.
int MonsterManager::scaleEventValue(int coefficient, int base)
{
  const float quotient = static_cast<float>(base) / 100.0f;
  const float product = static_cast<float>(coefficient) * quotient;
  return static_cast<int>(std::ceil(product));
}

// The same percentage with the arguments the other way round, and here the coefficient is divided
// first. The order matters in float: rounding can push a product just above a whole number, which
// ceil then lifts by one, so the two functions should not be merged without comparing results.
int MonsterManager::scaleGhostValue(int base, int coefficient)
{
  const float quotient = static_cast<float>(coefficient) / 100.0f;
  const float product = static_cast<float>(base) * quotient;
  return static_cast<int>(std::ceil(product));
}

// Combines two tables: the monster's own entry gives its name, coefficients, speed, icon, award
// and models, and an attribute row chosen by progress gives the level, rewards and base values.
// The rarity is stored as the grade. Returns null, with a log line, when either is absent.
MonsterBase* MonsterManager::createEventMonster(int monsterId, int difficulty, int floor, bool /*flag*/, int rarity)
{
  const cocos2d::ValueMap* entry = findMap(_eventMonsterTable, monsterId);
  if (!entry) {
    cocos2d::log("event monster %d: no entry", monsterId);
    return nullptr;
  }
  GameController* game = GameController::getInstance();
  const int mode = game->getChooseVornMode();
  const bool endless = mode == 3 || mode == 5;
  // Ten floors share a row, and the difficulty picks the hundred: floor 25 at difficulty 2 gives
  // 24 / 10 + 1 + 200 = 203. In the endless modes this key is replaced below.
  int key = (floor - 1) / 10 + 1 + difficulty * 100;
  int endlessDifficulty = 0;
  if (endless) {
    endlessDifficulty = game->getEndlessDifficulty();
    // A monster with a rarity takes its values from two steps further on: at endless difficulty 9
    // it reads step 11, row 201, while a plain one reads row 109.
    key = rowKeyOfEndless(rarity > 0 ? endlessDifficulty + 2 : endlessDifficulty);
  }
  const cocos2d::ValueMap* row = findMap(_eventMonsterAttributeTable, key);
  // Near the end of the table the row two steps on may not exist. The monster then takes the row
  // of the current step instead of not being made; at step 9 that is row 109.
  if (!row && endless && rarity > 0) {
    key = rowKeyOfEndless(endlessDifficulty);
    row = findMap(_eventMonsterAttributeTable, key);
  }
  if (!row) {
    cocos2d::log("event monster %d: no attribute row %d", monsterId, key);
    return nullptr;
  }
  MonsterRecord record;
  MonsterRecord* monster = &record;
  monster->grade = rarity;
  monster->monsterId = monsterId;
  monster->setMonsterName(text(localized(valueOf(*entry, "name").asString())));
  auto percent = [&](const std::string& name) { return percentOf(*entry, name, kEventMonsters, monsterId); };
  // The row's values are bounded before scaling, so one bad cell falls back by itself and cannot
  // overflow the product. The level, exp and gold are taken unscaled.
  auto base = [&](const std::string& name) { return baseOf(*row, name, kEventAttributes, key); };
  monster->level = base("level");
  setHealth(monster, scaleEventValue(percent("hp_coefficient"), base("hp")));
  const int attack = percent("atk_coefficient");
  setAttack(monster, scaleEventValue(attack, base("atk_min")), scaleEventValue(attack, base("atk_max")));
  monster->defence = scaleEventValue(percent("defence_coefficient"), base("defence"));
  monster->exp = base("exp");
  monster->gold = base("gold");
  // The row has one elemental attack and one elemental defence for all five elements; the
  // differences come from the entry's coefficients, such as "atk_fire_coefficient".
  for (size_t i = 0; i < 5; ++i) {
    const std::string element = kElements[i];
    *attacksOf(monster)[i] = scaleEventValue(percent("atk_" + element + "_coefficient"), base("element_atk"));
    *defencesOf(monster)[i] = scaleEventValue(percent("def_" + element + "_coefficient"), base("element_def"));
  }
  monster->speed = valueOf(*entry, "speed").asFloat();
  monster->weakPoint = intOf(*entry, "weakpoint");
  monster->setMonsterIcon(text(valueOf(*entry, "icon").asString()));
  monster->award = intOf(*entry, "award");
  std::string main = valueOf(*entry, "model1").asString();
  // Adds the same open "%s" slot that many names in kModels carry. Chests and the fixed ids keep
  // the name exactly as the table gives it.
  if (!contains(kFixedModelEventMonsterIds, monsterId) && !MonsterIdLists::isChestMonster(monsterId)) {
    main += "%s";
  }
  setSkeletons(monster, main, valueOf(*entry, "model2").asString(), valueOf(*entry, "model3").asString());
  // The values were already scaled by up to 10000 percent, so they are held to bounds raised by
  // that much. With the plain bounds a strong monster's health would be refused and set to 1.
  keepInRange(record, kEventAttributes, key, kPercentRange.max);
  return makeActor(record, nullptr);
}

const cocos2d::ValueMap* MonsterManager::getGhostIslandMonsterEntry(int monsterId) const
{
  return findMap(_ghostMonsterTable, monsterId);
}

// Returns 0 when the level has no entry or no positive map number, so callers can treat 0 as no
// map of its own. Only the second case is logged here. A negative number is also returned as 0.
int MonsterManager::getGhostLevelMapId(const std::string& levelId) const
{
  const auto found = _ghostMonsterTable.find(levelId);
  if (found == _ghostMonsterTable.end() || found->second.getType() != cocos2d::Value::Type::MAP) {
    return 0;
  }
  const cocos2d::ValueMap& entry = found->second.asValueMap();
  const auto map = entry.find("mapID");
  const int mapId = map == entry.end() ? 0 : map->second.asInt();
  if (mapId <= 0) {
    cocos2d::log("%s: ghost level %s has no map number; its floors keep the first map", kGhostMonsters, levelId.c_str());
  }
  return std::max(mapId, 0);
}

// Builds a ghost island monster: base values come from its own entry, and the percentages from the
// row of the ghost difficulty, under the same key names. It gives no experience or gold. Unlike
// the other two ways of creating a monster, this one also hands an AI sheet to the actor.
MonsterBase* MonsterManager::createGhostIslandMonster(int monsterId, int ghostDifficulty, int rarity)
{
  const cocos2d::ValueMap* entry = findMap(_ghostMonsterTable, monsterId);
  const cocos2d::ValueMap* row = findMap(_ghostCoefficientTable, ghostDifficulty);
  if (!entry || !row) {
    cocos2d::log("ghost monster %d: no entry or no coefficients for difficulty %d", monsterId, ghostDifficulty);
    return nullptr;
  }
  MonsterRecord record;
  MonsterRecord* monster = &record;
  auto base = [&](const std::string& key) { return baseOf(*entry, key, kGhostMonsters, monsterId); };
  auto percent = [&](const std::string& key) { return percentOf(*row, key, kGhostCoefficients, ghostDifficulty); };
  // One key serves both tables: "hp" reads the health in the monster's entry and the health
  // percentage in the difficulty row.
  auto scaled = [&](const std::string& key) { return scaleGhostValue(base(key), percent(key)); };
  monster->grade = rarity;
  monster->monsterId = monsterId;
  monster->setMonsterName(text(localized(valueOf(*entry, "name").asString())));
  // Whole-number division rounds the level down, while the scaled values round up: level 33 at 150
  // percent gives 4950 / 100 = 49. Should the result be 0, keepInRange raises it to 1.
  monster->level = base("level") * percent("level") / 100;
  setHealth(monster, scaled("hp"));
  setAttack(monster, scaled("atk_min"), scaled("atk_max"));
  monster->defence = scaled("defence");
  monster->exp = 0;
  monster->gold = 0;
  for (size_t i = 0; i < 5; ++i) {
    const std::string element = kElements[i];
    *attacksOf(monster)[i] = scaled("atk_" + element);
    *defencesOf(monster)[i] = scaled("def_" + element);
  }
  monster->speed = speedOf(*entry, "spd", kGhostMonsters, monsterId);
  monster->weakPoint = intOf(*entry, "weakpoint");
  monster->setMonsterIcon(text(valueOf(*entry, "icon").asString()));
  monster->award = -1;
  keepInRange(record, kGhostMonsters, monsterId, kPercentRange.max);
  setMonsterModel(monster);
  auto ai = std::make_unique<MonsterAIData>();
  // The rows come from a callback that may be unset; the list is then empty and the monster is
  // still made, with a sheet on which no id was set.
  const std::vector<GhostBossRow> rows = _ghostRows ? _ghostRows() : std::vector<GhostBossRow>();
  for (const GhostBossRow& ghostRow : rows) {
    if (ghostRow.bossId != monsterId) {
      continue;
    }
    const auto ids = GameController::split(valueOf(*entry, "mosnsterAI").asString(), ";");
    // The AI ids are split at ";" and the row's rarity counts from 1, so rarity 2 takes ids[1].
    // This is the rarity in the ghost row, not the argument, which only becomes the grade. A
    // rarity outside the list is logged and sets no id.
    const int index = ghostRow.rarity - 1;
    if (index >= 0 && index < static_cast<int>(ids.size())) {
      ai->setMonsterAIData(ids[static_cast<size_t>(index)]);
    } else {
      cocos2d::log("ghost boss %d: no AI id for rarity %d", monsterId, ghostRow.rarity);
    }
    // Only the first row of this boss counts, even if its rarity had no id.
    break;
  }
  return makeActor(record, std::move(ai));
}

// The last step of each way of creating a monster. The record is a local of the caller, so the
// maker has to copy it. Ownership of the AI sheet passes to the maker; without a maker the sheet
// is freed on return.
MonsterBase* MonsterManager::makeActor(const MonsterRecord& record, std::unique_ptr<MonsterAIData> ai)
{
  MonsterMaker* maker = MonsterMaker::installed();
  if (!maker) {
    cocos2d::log("monster %d: no monster maker installed", record.monsterId);
    return nullptr;
  }
  return maker->make(record, std::move(ai));
}

// --- Monsters met ---

Struct_KnownMonster* MonsterManager::findKnown(int monsterId) const
{
  // A plain search, as the list holds one record per id added in play. The array owns the record
  // returned, so the pointer must not be kept across loadMonsters, which empties the array.
  for (cocos2d::Ref* object : *_knownMonsters) {
    auto* record = static_cast<Struct_KnownMonster*>(object);
    if (record->monsterId == monsterId) {
      return record;
    }
  }
  return nullptr;
}

void MonsterManager::addKnownMonster(int mode, const MonsterRecord* monster, int difficulty)
{
  if (monster) {
    addKnownMonsterId(mode, monster->monsterId, difficulty);
  }
}

// Marks a monster as met at one difficulty, in memory only; saveMonsters has to follow for it to
// last. Calling it again for the same monster changes nothing.
void MonsterManager::addKnownMonsterId(int mode, int monsterId, int difficulty)
{
  if (!isNormalMode(mode)) {
    return;
  }
  Struct_KnownMonster* record = findKnown(monsterId);
  if (!record) {
    record = new Struct_KnownMonster();
    record->monsterId = monsterId;
    _knownMonsters->addObject(record);
    // new gives one reference and addObject takes another. Dropping the first leaves the array as
    // the only owner, so the record is freed when it is removed.
    record->release();
  }
  // A difficulty outside 1 to 4 sets no flag, though the record itself has been added by then and
  // will show up in getKnownMonsterIds.
  if (int* flag = record->flagOf(difficulty)) {
    *flag = 1;
  }
}

// Only a flag of exactly 1 counts as met. A monster without a record, a difficulty outside 1 to 4
// or a mode that is not normal gives false.
bool MonsterManager::isKnownMonster(int mode, int monsterId, int difficulty)
{
  if (!isNormalMode(mode)) {
    return false;
  }
  Struct_KnownMonster* record = findKnown(monsterId);
  const int* flag = record ? record->flagOf(difficulty) : nullptr;
  return flag && *flag == 1;
}

// Lists the ids as strings in codex order. The difficulty only selects which hundred of monsters
// and bosses is listed; the flags of the single difficulties are not looked at, so use
// isKnownMonster for those.
cocos2d::__Array* MonsterManager::getKnownMonsterIds(int mode, int difficulty)
{
  cocos2d::__Array* ids = cocos2d::__Array::create();
  if (!isNormalMode(mode) || difficulty < 1 || difficulty > 4) {
    return ids;
  }
  // Difficulties 1 and 2 share one set of monsters, 3 and 4 the other. The bounds are exclusive:
  // difficulty 1 takes 1001 to 1099 and 5001 to 5099, difficulty 3 takes 1101 to 1199 and 5101 to
  // 5199. Event ids such as 300001 fall outside both.
  const int monsterLow = difficulty <= 2 ? 1000 : 1100;
  const int bossLow = difficulty <= 2 ? 5000 : 5100;
  for (cocos2d::Ref* object : *_knownMonsters) {
    const int id = static_cast<Struct_KnownMonster*>(object)->monsterId;
    if ((id > monsterLow && id < monsterLow + 100) || (id > bossLow && id < bossLow + 100)) {
      ids->addObject(text(std::to_string(id)));
    }
  }
  sortStringArrayByCodexOrder(ids);
  return ids;
}

// Writes the whole list in one transaction, so a failure part way leaves the table as it was.
// Other modes keep no list, and for them true means there was nothing to save. Rows whose id is
// not in the list stay in the table.
bool MonsterManager::saveMonsters(int mode)
{
  if (!isNormalMode(mode)) {
    return true;
  }
  // Held until the function returns, so it spans the queries, the commit and the rollback.
  SaveDatabaseSession session;
  bool ok = DBUtil::beginTransaction() == SQLITE_OK;
  for (cocos2d::Ref* object : *_knownMonsters) {
    if (!ok) {
      break;
    }
    auto* record = static_cast<Struct_KnownMonster*>(object);
    const long long id = record->monsterId;
    const long long flags[] = {record->difficulty1, record->difficulty2, record->difficulty3, record->difficulty4};
    int rc = SQLITE_OK;
    // The table has no unique key, so the database would accept a second row for the same id.
    // Counting first decides between update and insert. An empty result counts as 0, which is why
    // the error code is tested before the count is used.
    const auto counted = DBUtil::searchData({"select count(*) as n from table_Monsters where _monsterId = ?", {id}}, &rc);
    const int count = counted.empty() ? 0 : std::atoi(counted.front().begin()->second.c_str());
    if (rc != SQLITE_OK) {
      ok = false;
    } else if (count > 0) {
      std::vector<SqlValue> values;
      for (const long long flag : flags) {
        values.emplace_back(flag);
      }
      // Values are bound to the question marks by position: the id comes last here, for the where
      // clause, and first in the insert below.
      values.emplace_back(id);
      ok = DBUtil::updateData({"update table_Monsters set _monster_diffculty1 = ?, _monster_diffculty2 = ?, "
                               "_monster_diffculty3 = ?, _monster_diffculty4 = ? where _monsterId = ?",
                               values}) == SQLITE_OK;
    } else {
      std::vector<SqlValue> values;
      values.emplace_back(id);
      for (const long long flag : flags) {
        values.emplace_back(flag);
      }
      ok = DBUtil::insertData({"insert into table_Monsters (_monsterId, _monster_diffculty1, _monster_diffculty2, "
                               "_monster_diffculty3, _monster_diffculty4) values (?, ?, ?, ?, ?)",
                               values}) == SQLITE_OK;
    }
  }
  if (ok) {
    // The commit can fail too, so its result decides the return value and leads to the same
    // rollback.
    ok = DBUtil::endTransaction() == SQLITE_OK;
  }
  if (!ok) {
    DBUtil::rollbackTransaction();
    cocos2d::log("monsters met: save failed");
  }
  return ok;
}

// Replaces the list in memory with the saved one. Anything marked since the last save is lost, so
// save first if it must be kept.
void MonsterManager::loadMonsters()
{
  _knownMonsters->removeAllObjects();
  const auto rows = DataController::selectExc({"select * from table_Monsters order by _monsterId asc", {}},
                                              kSaveDatabaseName);
  for (const SqlRow& row : rows) {
    auto number = [&](const char* column) {
      const auto found = row.find(column);
      // An absent column reads as 0, so a table without the fourth flag still loads, with that
      // difficulty not met.
      return found == row.end() ? 0 : std::atoi(found->second.c_str());
    };
    auto* record = new Struct_KnownMonster();
    record->monsterId = number("_monsterId");
    record->difficulty1 = number("_monster_diffculty1");
    record->difficulty2 = number("_monster_diffculty2");
    record->difficulty3 = number("_monster_diffculty3");
    record->difficulty4 = number("_monster_diffculty4");
    _knownMonsters->addObject(record);
    record->release();
  }
}

// Removes the saved table only; the list in memory keeps its records, and a later save would write
// them again once the table exists.
void MonsterManager::dropMonsterTable()
{
  SaveDatabaseSession session;
  if (DBUtil::tableIsExist(kMonsterTable)) {
    if (!DBUtil::excSql({"drop table if exists table_Monsters", {}})) {
      cocos2d::log("MonsterManager: the monsters met were not dropped");
    }
  }
}

// The order matters: creating first would change nothing while the table exists, and the drop
// would then leave no table. The session opened for the drop has ended by the time the table is
// created.
void MonsterManager::recreateMonsterTable()
{
  dropMonsterTable();
  createMonsterTable();
}

// Leaves an existing table and its rows alone. The column names are spelled the same way in the
// insert, the update and loadMonsters, so a change of spelling has to be made in all of them and
// would not fit tables already saved.
void MonsterManager::createMonsterTable()
{
  if (!DataController::excSqlVec({{"create table if not exists table_Monsters (_monsterId integer, "
                                   "_monster_diffculty1 integer, _monster_diffculty2 integer, "
                                   "_monster_diffculty3 integer, _monster_diffculty4 integer)",
                                   {}}})) {
    cocos2d::log("MonsterManager: the monsters met table was not created");
  }
}

// An existing table keeps its columns when createMonsterTable runs, so the fourth flag has to be
// asked for separately.
void MonsterManager::addMissingMonsterColumns()
{
  DataController::alterColumnVec({AlterData{"_monster_diffculty4", "integer", "0"}}, kMonsterTable);
}

// --- Orders ---

void sortStringArrayByIntValue(cocos2d::__Array* array)
{
  if (!array) {
    return;
  }
  // Sorts a copy of the pointers and then refills the array. Items with equal numbers keep their
  // order. Each item must be a __String, as the cast is not checked.
  std::vector<cocos2d::Ref*> items(array->begin(), array->end());
  std::stable_sort(items.begin(), items.end(), [](cocos2d::Ref* a, cocos2d::Ref* b) {
    return static_cast<cocos2d::__String*>(a)->intValue() < static_cast<cocos2d::__String*>(b)->intValue();
  });
  // The array may hold the only reference to an item, and emptying it would free the string. The
  // extra reference keeps each item alive until it is back in the array, and is then dropped.
  for (size_t i = 0; i < items.size(); ++i) {
    items[i]->retain();
  }
  array->removeAllObjects();
  for (cocos2d::Ref* item : items) {
    array->addObject(item);
    item->release();
  }
}

// True when the first id comes before the second in the codex, where bosses are set among the
// monsters. Two of a kind compare by id. The ids should come from one hundred of each kind, as
// getKnownMonsterIds supplies them: with 1060, 1101 and 5001 together the order runs in a circle,
// which std::stable_sort does not allow.
bool compareCodexOrder(int first, int second)
{
  auto isBoss = [](int id) { return id >= 5000 && id <= 9999; };
  if (isBoss(first) == isBoss(second)) {
    return first < second;
  }
  // A boss stands after each dozen monsters, plus one: 5001 gets 1 * 12 + 1 = 13, the same as
  // 1013, and the tie puts it after 1013 and before 1014. 5002 gets 25 and follows 1025.
  auto position = [&](int id) { return isBoss(id) ? (id % 100) * 12 + 1 : id % 100; };
  // A boss and a monster on one position: the monster first.
  return position(first) != position(second) ? position(first) < position(second) : !isBoss(first);
}

// The same copy, retain and refill as in sortStringArrayByIntValue, with the codex order as the
// comparison. Null is accepted and does nothing.
void sortStringArrayByCodexOrder(cocos2d::__Array* array)
{
  if (!array) {
    return;
  }
  std::vector<cocos2d::Ref*> items(array->begin(), array->end());
  std::stable_sort(items.begin(), items.end(), [](cocos2d::Ref* a, cocos2d::Ref* b) {
    return compareCodexOrder(static_cast<cocos2d::__String*>(a)->intValue(),
                             static_cast<cocos2d::__String*>(b)->intValue());
  });
  for (cocos2d::Ref* item : items) {
    item->retain();
  }
  array->removeAllObjects();
  for (cocos2d::Ref* item : items) {
    array->addObject(item);
    item->release();
  }
}
