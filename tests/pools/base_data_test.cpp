/*
 * Checks the attribute records that goods are built from: adding them together, setting them from
 * text or table rows, showing them and rolling random ones. Records come from BaseData::create,
 * and most tests compare single fields or the map from getAttrsMap. Roll tests read back which
 * attribute a record received and compare its frequency with the index order of attrToId. They use
 * the zone tables EquipmentManager holds, so the last test swaps those tables and must put them
 * back.
 */
#include "PoolsTestSupport.h"

#include "data/BaseData.h"
#include "data/TextTable.h"
#include "items/EquipmentManager.h"

#include "cocos2d/io/FileUtils.h"
#include "cocos2d/testing/LogGuard.h"

#include "cocos2d/base/Array.h"
#include "cocos2d/base/Dictionary.h"
#include "cocos2d/base/String.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

using poolstest::PoolsTest;

namespace {

// The string is autoreleased; a dictionary it is put into retains it.
cocos2d::__String* text(const std::string& value)
{
  return cocos2d::__String::create(value);
}

std::vector<std::string> lines(cocos2d::__Array* array)
{
  // The cast is unchecked: the array must hold nothing but strings, as the one from makeAttrDesArr
  // does.
  std::vector<std::string> result;
  for (ssize_t i = 0; i < array->count(); ++i) {
    result.push_back(static_cast<cocos2d::__String*>(array->getObjectAtIndex(i))->getCString());
  }
  return result;
}

// The attribute a rolled record received; "" when none.
std::string rolledKey(BaseData* record)
{
  for (const auto& [key, value] : record->getAttrsMap()) {
    // Speed and reform are passed over because they are not rolled attributes. The first other
    // value that is not 0 wins, so the record must have received a single roll; an older one left
    // in it could be reported instead.
    if (key != "speed" && key != "reform" && value.asInt() != 0) {
      return key;
    }
  }
  return {};
}

// One row of the addition table: prepare fills both records, operation changes self by other, and
// check looks at self alone.
struct ArithmeticCase {
  const char* name;
  std::function<void(BaseData& self, BaseData& other)> prepare;
  std::function<void(BaseData& self, BaseData& other)> operation;
  std::function<void(const BaseData& self)> check;
};

}  // namespace

class BaseDataTest : public PoolsTest {};

TEST_F(BaseDataTest, NewRecordIsAllZero)
{
  auto* record = BaseData::create();
  ASSERT_NE(record, nullptr);
  // asBool is false for a zero integer, a zero float and false alike, so one check covers each
  // type in the map.
  for (const auto& [key, value] : record->getAttrsMap()) {
    EXPECT_FALSE(value.asBool()) << key;
  }
  // Pins the number of keys, so an attribute added to the map has to be counted here too.
  EXPECT_EQ(record->getAttrsMap().size(), 31u);
  EXPECT_EQ(record->makeAttrDesArr()->count(), 0);
  // Level, price and base values are not in the map and need their own check. Their sum stands for
  // all three, as a new record has no reason to hold values that cancel out.
  EXPECT_EQ(record->level + record->price + record->base_hp, 0);
}

TEST_F(BaseDataTest, AdditionsFollowTheirOwnRules)
{
  // Binds the factor to addOneData so that the scaled cases fit the same operation signature as
  // the other three.
  const auto scaled = [](float factor) {
    return [factor](BaseData& self, BaseData& other) { self.addOneData(&other, factor); };
  };
  const auto plain = [](BaseData& self, BaseData& other) { self.initOneData(&other); };
  const auto strengthen = [](BaseData& self, BaseData& other) { self.addStrengthen(&other); };
  const auto weaken = [](BaseData& self, BaseData& other) { self.reduceStrengthen(&other); };
  // The first rows pin the rounding: 1 + 3 * 0.5 = 2.5 becomes 2, and -3 * 0.5 = -1.5 becomes -1,
  // where rounding down would give -2. For speed a scaled addition keeps the old value when the
  // other is 0 and otherwise replaces it, without the factor: 0.8 stays 0.8 at factor 2.
  const ArithmeticCase cases[] = {
      {"scaled truncates 2.5", [](BaseData& s, BaseData& o) { s.hp = 1; o.hp = 3; }, scaled(0.5f),
       [](const BaseData& s) { EXPECT_EQ(s.hp, 2); }},
      {"scaled truncates toward zero", [](BaseData&, BaseData& o) { o.hp = -3; }, scaled(0.5f),
       [](const BaseData& s) { EXPECT_EQ(s.hp, -1); }},
      {"scaled spreads atk", [](BaseData& s, BaseData& o) { s.atk_min = 1; s.atk_max = 2; o.atk = 10; }, scaled(1.0f),
       [](const BaseData& s) {
         // The other's atk goes to both ends of the range, 1 + 10 and 2 + 10, and self's own atk
         // stays 0. The plain addition further down does the opposite.
         EXPECT_EQ(s.atk_min, 11);
         EXPECT_EQ(s.atk_max, 12);
         EXPECT_EQ(s.atk, 0);
       }},
      {"scaled keeps speed for zero", [](BaseData& s, BaseData&) { s.speed = 1.5f; }, scaled(1.0f),
       [](const BaseData& s) { EXPECT_FLOAT_EQ(s.speed, 1.5f); }},
      {"scaled replaces speed", [](BaseData& s, BaseData& o) { s.speed = 1.5f; o.speed = 0.8f; }, scaled(2.0f),
       [](const BaseData& s) { EXPECT_FLOAT_EQ(s.speed, 0.8f); }},
      {"scaled keeps larger level and prices",
       [](BaseData& s, BaseData& o) { s.level = 5; o.level = 3; s.price = 2; o.price = 7; o.sell_price = 4; },
       scaled(0.5f),
       [](const BaseData& s) {
         // Level and prices take the larger of the two and ignore the factor: the price becomes 7,
         // not 3. Base values also take the larger but then scale it, so in the next row 21 * 0.5
         // = 10.5 becomes 10.
         EXPECT_EQ(s.level, 5);
         EXPECT_EQ(s.price, 7);
         EXPECT_EQ(s.sell_price, 4);
       }},
      {"scaled base is larger times factor", [](BaseData& s, BaseData& o) { s.base_hp = 10; o.base_hp = 21; },
       scaled(0.5f), [](const BaseData& s) { EXPECT_EQ(s.base_hp, 10); }},
      {"scaled tail and reform", [](BaseData& s, BaseData& o) { s.luck = 4; o.luck = 10; o.atk_speed = 3; o.reform = true; },
       scaled(0.5f),
       [](const BaseData& s) {
         // Luck adds half of 10 to 4, and atk_speed turns 1.5 into 1. Reform is only ever switched
         // on by an addition, as the two rows after this one show.
         EXPECT_EQ(s.luck, 9);
         EXPECT_EQ(s.atk_speed, 1);
         EXPECT_TRUE(s.reform);
       }},
      {"scaled never clears reform", [](BaseData& s, BaseData&) { s.reform = true; }, scaled(1.0f),
       [](const BaseData& s) { EXPECT_TRUE(s.reform); }},
      {"plain never clears reform", [](BaseData& s, BaseData&) { s.reform = true; }, plain,
       [](const BaseData& s) { EXPECT_TRUE(s.reform); }},
      {"plain adds atk only", [](BaseData& s, BaseData& o) { s.atk_min = 1; o.atk = 10; }, plain,
       [](const BaseData& s) {
         // initOneData leaves atk as an attribute of its own and does not spread it over atk_min
         // and atk_max.
         EXPECT_EQ(s.atk, 10);
         EXPECT_EQ(s.atk_min, 1);
       }},
      {"plain takes zero speed", [](BaseData& s, BaseData&) { s.speed = 1.5f; }, plain,
       [](const BaseData& s) { EXPECT_FLOAT_EQ(s.speed, 0.0f); }},
      {"plain keeps larger level and base", [](BaseData& s, BaseData& o) { s.level = 5; o.level = 3; o.base_def = 8; },
       plain,
       [](const BaseData& s) {
         // Level and base values take the larger value here as well, with no factor: max(5, 3) and
         // max(0, 8).
         EXPECT_EQ(s.level, 5);
         EXPECT_EQ(s.base_def, 8);
       }},
      {"conditional skips zero", [](BaseData&, BaseData& o) { o.hp = 10; }, strengthen,
       [](const BaseData& s) { EXPECT_EQ(s.hp, 0); }},
      {"conditional adds on positive", [](BaseData& s, BaseData& o) { s.hp = 5; o.hp = 10; s.speed = 1.0f; o.speed = 0.5f; },
       strengthen,
       [](const BaseData& s) {
         // addStrengthen raises only what self already has above 0: 5 + 10 and 1.0 + 0.5. A field
         // at 0 stays 0, as the row before shows.
         EXPECT_EQ(s.hp, 15);
         EXPECT_FLOAT_EQ(s.speed, 1.5f);
       }},
      {"subtraction below zero then stuck",
       [](BaseData& s, BaseData& o) {
         // 5 - 10 leaves -5, and since only positive fields are raised, adding the same record
         // again changes nothing. Taking a bonus off and putting it back therefore does not
         // restore a value that fell to 0 or below.
         s.hp = 5;
         o.hp = 10;
         s.reduceStrengthen(&o);
       },
       strengthen, [](const BaseData& s) { EXPECT_EQ(s.hp, -5); }},
      {"subtraction on positive", [](BaseData& s, BaseData& o) { s.crit = 7; o.crit = 2; }, weaken,
       [](const BaseData& s) { EXPECT_EQ(s.crit, 5); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Two new records per row, so that no value carries over from the row before.
    auto* self = BaseData::create();
    auto* other = BaseData::create();
    c.prepare(*self, *other);
    c.operation(*self, *other);
    c.check(*self);
  }
}

TEST_F(BaseDataTest, NullOtherRecordChangesNothing)
{
  auto* record = BaseData::create();
  record->hp = 3;
  record->addOneData(nullptr, 2.0f);
  record->initOneData(nullptr);
  record->addStrengthen(nullptr);
  EXPECT_EQ(record->hp, 3);
}

TEST_F(BaseDataTest, ResetKeepsTheGoodsFields)
{
  auto* record = BaseData::create();
  record->hp = 4;
  record->base_def = 2;
  record->reform = true;
  record->pool = 9;
  record->suitId = 3;
  // Clears attributes, base values and reform, and leaves pool and suitId. A record can thus be
  // rolled again without losing which goods it belongs to.
  record->resetData();
  EXPECT_EQ(record->hp + record->base_def, 0);
  EXPECT_FALSE(record->reform);
  EXPECT_EQ(record->pool, 9);
  EXPECT_EQ(record->suitId, 3);
}

TEST_F(BaseDataTest, SettingKeysByText)
{
  auto* record = BaseData::create();
  // A base key fills the base field and the live one together. Once the base is recorded, a later
  // plain hp is ignored, so 200 does not replace 120.
  record->caseKeyToAttr(text("base_hp"), text("120"));
  EXPECT_EQ(record->hp, 120);
  EXPECT_EQ(record->base_hp, 120);
  record->caseKeyToAttr(text("hp"), text("200"));
  EXPECT_EQ(record->hp, 120) << "a recorded base value wins";

  // Numbers are read up to the first character that does not fit, so "7abc" gives 7, and text
  // without a number or empty text gives 0. A plain key does not touch its base field. For reform,
  // "false" and "0" mean false, but any other text tried here, even "no", means true. An unknown
  // key changes nothing in the map.
  const struct {
    const char* key;
    const char* value;
    std::function<void(const BaseData&)> check;
  } cases[] = {
      {"atk_min", "7abc", [](const BaseData& r) { EXPECT_EQ(r.atk_min, 7); EXPECT_EQ(r.base_atk_min, 0); }},
      {"defence", "x", [](const BaseData& r) { EXPECT_EQ(r.defence, 0); }},
      {"speed", "1.25", [](const BaseData& r) { EXPECT_FLOAT_EQ(r.speed, 1.25f); }},
      {"reform", "false", [](const BaseData& r) { EXPECT_FALSE(r.reform); }},
      {"reform", "no", [](const BaseData& r) { EXPECT_TRUE(r.reform); }},
      {"reform", "0", [](const BaseData& r) { EXPECT_FALSE(r.reform); }},
      {"sell_price", "15", [](const BaseData& r) { EXPECT_EQ(r.sell_price, 15); }},
      {"coin_percent", "-4", [](const BaseData& r) { EXPECT_EQ(r.coin_percent, -4); }},
      {"luck", "", [](const BaseData& r) { EXPECT_EQ(r.luck, 0); }},
      {"unknown", "9", [](const BaseData& r) { EXPECT_TRUE(r.getAttrsMap() == BaseData::create()->getAttrsMap()); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + "=" + c.value);
    // Each row needs its own record, because a value kept from an earlier row could satisfy or
    // spoil a later check.
    auto* fresh = BaseData::create();
    fresh->caseKeyToAttr(text(c.key), text(c.value));
    c.check(*fresh);
  }
}

TEST_F(BaseDataTest, ReadsATableRow)
{
  // The row also carries base_hp and price, which analysisData does not take over: both must still
  // be 0 afterwards.
  auto* row = cocos2d::__Dictionary::create();
  row->setObject(text("12"), "hp");
  row->setObject(text("1.5"), "speed");
  row->setObject(text("99"), "base_hp");
  row->setObject(text("99"), "price");
  row->setObject(text("x"), "atk");
  auto* record = BaseData::create();
  // These two values tell an absent key from an unreadable one: mp has no entry in the row and
  // keeps 6, while atk has the entry "x" and drops from 3 to 0.
  record->mp = 6;
  record->atk = 3;
  record->analysisData(row);
  // A null row returns without touching what the first call read.
  record->analysisData(nullptr);
  EXPECT_EQ(record->hp, 12);
  EXPECT_FLOAT_EQ(record->speed, 1.5f);
  EXPECT_EQ(record->base_hp, 0);
  EXPECT_EQ(record->price, 0);
  EXPECT_EQ(record->atk, 0) << "a text without a number reads 0";
  EXPECT_EQ(record->mp, 6) << "a missing key leaves the field";
  EXPECT_EQ(BaseData::getIntFormDic(row, "hp"), 12);
  // The lookup helpers fall back to 0 or empty text, for an absent key as for a null dictionary,
  // so a caller cannot tell a stored 0 from no entry.
  EXPECT_EQ(BaseData::getIntFormDic(row, "none"), 0);
  EXPECT_EQ(BaseData::getStringFormDic(nullptr, "hp"), "");
  EXPECT_FLOAT_EQ(BaseData::getFloatFormDic(row, "speed"), 1.5f);
}

TEST_F(BaseDataTest, DisplayLinesAndNames)
{
  auto* record = BaseData::create();
  record->hp = 3;
  record->crit = 1;
  record->penetrate = 2;
  record->mp = -1;
  record->speed = 2.0f;
  record->exp_percent = 5;
  // Lines come in the method's fixed order, not the order of setting: crit was set before
  // penetrate but follows it. The negative mp gives no line, nor do speed and exp_percent.
  EXPECT_EQ(lines(record->makeAttrDesArr()), (std::vector<std::string>{"HP +3", "Penetrate +2", "Crit +1"}));
  EXPECT_EQ(BaseData::getAttrLocalString("speed"), "");
  EXPECT_EQ(BaseData::getAttrLocalString("mp"), "MP");

  const auto map = record->getAttrsMap();
  // Types matter to readers of the map: speed keeps its fraction only as a float.
  EXPECT_EQ(map.at("speed").getType(), cocos2d::Value::Type::FLOAT);
  EXPECT_EQ(map.at("reform").getType(), cocos2d::Value::Type::BOOLEAN);
  EXPECT_EQ(map.at("penetrate").asInt(), 2);
  // Counts cannot be negative, so a sum of 0 means that none of the three keys is in the map.
  EXPECT_EQ(map.count("base_hp") + map.count("price") + map.count("level"), 0u);
}

// Each attribute's display name is the text of its own id.
TEST_F(BaseDataTest, DisplayNamesAreTheTextsOfTheirIds)
{
  const std::pair<const char*, const char*> names[] = {
      {"hp", "511005"},        {"mp", "511009"},        {"atk", "511030"},       {"atk_min", "511006"},
      {"atk_max", "511007"},   {"defence", "511016"},   {"dodge", "511033"},     {"mage", "511008"},
      {"reply_hp", "511012"},  {"reply_mp", "511013"},  {"atk_fire", "511019"},  {"atk_water", "511020"},
      {"atk_wood", "511021"},  {"atk_light", "511022"}, {"atk_dark", "511023"},  {"def_fire", "511024"},
      {"def_water", "511025"}, {"def_wood", "511026"},  {"def_light", "511027"}, {"def_dark", "511028"},
      {"penetrate", "511017"}, {"crit", "511015"},      {"luck", "511018"},      {"exp_extra", "511031"},
      {"coin_extra", "511032"}, {"steal_hp", "511034"}, {"atk_speed", "511010"},
  };
  for (const auto& [key, id] : names) {
    // Comparing with the text table keeps the test independent of the wording: a changed text
    // passes, a swapped id fails.
    EXPECT_EQ(BaseData::getAttrLocalString(key), TextTable::textOf(id)) << key;
  }
  // Keys without a display name give empty text, whether they are attributes such as speed or
  // goods fields such as price.
  for (const char* none : {"speed", "exp_percent", "coin_percent", "base_hp", "price"}) {
    EXPECT_EQ(BaseData::getAttrLocalString(none), "") << none;
  }
}

TEST_F(BaseDataTest, AttributeIndex)
{
  EXPECT_EQ(BaseData::attrToId(nullptr), 0);
  auto* record = BaseData::create();
  EXPECT_EQ(BaseData::attrToId(record), 0);
  // The fields are filled from the highest index down without clearing. Each new value must take
  // over from the last, which shows that the lowest index that is not 0 is returned.
  record->steal_hp = 1;
  EXPECT_EQ(BaseData::attrToId(record), 26);
  record->atk_max = -1;
  EXPECT_EQ(BaseData::attrToId(record), 4) << "negative values count";
  record->hp = 2;
  EXPECT_EQ(BaseData::attrToId(record), 1);
}

TEST_F(BaseDataTest, ZoneEntries)
{
  // A null argument leaves that key out of the entry, which is how the half-filled zone below is
  // made.
  const auto zone = [](const char* min, const char* max) {
    auto* entry = cocos2d::__Dictionary::create();
    if (min) entry->setObject(text(min), "min");
    if (max) entry->setObject(text(max), "max");
    return entry;
  };
  // Equal ends give that value, and an entry lacking an end, or no entry, gives 0. An upside-down
  // range falls back to its min.
  EXPECT_EQ(BaseData::analysisZone(zone("5", "5")), 5);
  EXPECT_EQ(BaseData::analysisZone(zone("5", nullptr)), 0);
  EXPECT_EQ(BaseData::analysisZone(nullptr), 0);
  EXPECT_EQ(BaseData::analysisZone(zone("8", "3")), 8) << "an upside-down range gives its min";
  std::map<int, int> seen;
  // Both ends are included: -2 to 2 has five values, each expected about 80 times in 400 draws, so
  // all of them should turn up.
  for (int i = 0; i < 400; ++i) {
    ++seen[BaseData::analysisZone(zone("-2", "2"))];
  }
  EXPECT_EQ(seen.size(), 5u);
  EXPECT_EQ(seen.begin()->first, -2);
  EXPECT_EQ(seen.rbegin()->first, 2);
}

TEST_F(BaseDataTest, RandomAttributesKeepToTheirTable)
{
  // What a pet roll must never give. These nine taken from the 25 equipment attributes leave the
  // 16 expected below.
  const std::vector<std::string> petExcluded = {"mage", "exp_extra", "coin_extra", "mp", "reply_hp",
                                                "reply_mp", "crit", "luck", "dodge"};
  std::map<std::string, int> equipment;
  std::map<std::string, int> pet;
  for (int i = 0; i < 3000; ++i) {
    auto* rolled = BaseData::create();
    // The last argument chooses the table, 0 for equipment and 1 for pets; the list of taken
    // attributes is empty, so nothing is skipped.
    rolled->createRendom(10, {}, 0);
    ++equipment[rolledKey(rolled)];
    // Without the reset the equipment attribute would still be in the record and could be reported
    // as the pet's.
    rolled->resetData();
    rolled->createRendom(10, {}, 1);
    ++pet[rolledKey(rolled)];
  }
  EXPECT_EQ(equipment.size(), 25u) << "every index up to 25";
  // steal_hp has index 26, just past the rolled range. The empty key counts rolls that gave
  // nothing, and at level 10 there must be none.
  EXPECT_EQ(equipment.count("steal_hp") + equipment.count("atk_speed") + equipment.count(""), 0u);
  EXPECT_EQ(pet.size(), 16u);
  for (const auto& key : petExcluded) {
    EXPECT_EQ(pet.count(key), 0u) << key;
  }
}

TEST_F(BaseDataTest, RandomAttributeSkipsTakenOnes)
{
  cocos2d::Vector<BaseData*> taken;
  auto* first = BaseData::create();
  first->atk_min = 3;
  // Takes index 3 out of the draw; which attribute a record occupies is what counts, not its value
  // of 3.
  taken.pushBack(first);
  std::map<std::string, int> counts;
  const int draws = 5000;
  for (int i = 0; i < draws; ++i) {
    auto* rolled = BaseData::create();
    rolled->createRendom(10, taken, 0);
    ++counts[rolledKey(rolled)];
  }
  EXPECT_EQ(counts.count("atk_min"), 0u);
  // Index 3 passes its draws to index 4, so atk_max is reached by two of 25 numbers, 0.08, while
  // hp keeps one, 0.04. Drawing again instead would spread the share evenly over the remaining 24.
  EXPECT_NEAR(counts["atk_max"] / double(draws), 2.0 / 25, 0.02) << "a draw of a taken index moves on";
  EXPECT_NEAR(counts["hp"] / double(draws), 1.0 / 25, 0.015);

  auto* unknownLevel = BaseData::create();
  // The tables have nothing for level 11, so the record stays empty.
  unknownLevel->createRendom(11, {}, 0);
  EXPECT_EQ(rolledKey(unknownLevel), "");
}

TEST_F(BaseDataTest, RandomAttributeWithEveryIndexTakenStops)
{
  cocos2d::Vector<BaseData*> taken;
  // The names stand in the index order of attrToId, so the 25 records together occupy the whole
  // range. The assertion in the loop stops the test if the order and the list no longer agree.
  for (int index = 1; index <= 25; ++index) {
    auto* record = BaseData::create();
    record->caseKeyToAttr(text(std::vector<std::string>{
        "hp", "atk", "atk_min", "atk_max", "mage", "exp_extra", "coin_extra", "mp", "reply_hp", "reply_mp", "crit",
        "defence", "penetrate", "luck", "atk_fire", "atk_water", "atk_wood", "atk_light", "atk_dark", "def_fire",
        "def_water", "def_wood", "def_light", "def_dark", "dodge"}[index - 1]),
                          text("1"));
    ASSERT_EQ(BaseData::attrToId(record), index);
    taken.pushBack(record);
  }
  auto* rolled = BaseData::create();
  // With no free index left, moving on to the next one has to end after a full round and leave the
  // record empty, not go on for ever.
  rolled->createRendom(10, taken, 0);
  EXPECT_EQ(rolledKey(rolled), "");
}

// The rolls read the zone tables the goods layer keeps, checked as they were read: a zone beyond the
// bounds of a rolled attribute never reaches a record.
TEST_F(BaseDataTest, RandomAttributesRollFromTheCheckedZoneTable)
{
  auto* files = cocos2d::FileUtils::getInstance();
  // Kept so that the added folder can be taken off again after the rolls.
  const std::vector<std::string> paths = files->getSearchPaths();
  files->addSearchPath(std::string(std::getenv("VORN_TEST_DATA")) + "/pools_zone", true);
  // The manager holds tables it has already read, so the new search path has no effect on rolls
  // until they are read again.
  EquipmentManager::getInstance()->reloadTables();
  int hpRolls = 0;
  {
    // The allowance for refused-value lines ends with this block and does not cover the reload
    // below.
    const cocos2d::testing::LogAllowance refused("is outside");
    for (int i = 0; i < 200; ++i) {
      auto* rolled = BaseData::create();
      rolled->createRendom(12, {}, 0);  // level 12: only hp, with a max of 3000000
      // Most rolls pick one of the 24 attributes that have no zone at this level and leave hp at
      // 0; they say nothing about the bound.
      if (rolled->hp == 0) continue;
      ++hpRolls;
      EXPECT_LE(rolled->hp, 1000000);
    }
  }
  // Paths first, then the reload: the other way round the manager would read the zone folder once
  // more and keep its tables for later tests.
  files->setSearchPaths(paths);
  EquipmentManager::getInstance()->reloadTables();
  // About 8 of the 200 rolls should be hp. Without this check the loop could pass without having
  // tested the bound once.
  EXPECT_GT(hpRolls, 0) << "one draw in 25 is hp";
}
