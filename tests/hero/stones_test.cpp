// Attribute stones: devouring, race slots, the bag's room, gaining and the saved table.
#include "HeroTestSupport.h"
#include "../support/HostileTables.h"
#include "../support/KillChild.h"
#include "../support/LogCapture.h"

#include "battle/BuffData.h"
#include "battle/VornBuffManager.h"
#include "hero/AttributeStoneManager.h"
#include "hero/ZevuziDodOrazeru.h"
#include "items/EquipmentManager.h"
#include "items/GoodsRun.h"
#include "items/ItemData.h"
#include "items/ItemEffects.h"
#include "ui/LocalString.h"

#include <csignal>
#include <unistd.h>

using namespace herotest;
using statetest::queryValue;

namespace {

// One stone as the save holds it.
struct Saved {
  // The stone's own number, haveId in the record; id below is its kind, which several stones can
  // share.
  int uid;
  int id;
  int level;
  int exp;
  // 0 for a loose stone, else the slot's key, which starts with the race: 10100 is the first slot
  // of race 1, 30102 the third of race 3.
  int pos;
  // Compares all five fields, so comparing two lists also checks the order of the stones.
  bool operator==(const Saved&) const = default;
};

// Lets GoogleTest print a stone readably when a comparison fails. It has to stay in the namespace
// of Saved to be found.
std::ostream& operator<<(std::ostream& out, const Saved& s)
{
  return out << "{uid " << s.uid << " id " << s.id << " lv " << s.level << " exp " << s.exp << " pos " << s.pos << "}";
}

// Builds a one-effect buff row; the list columns hold one entry each and must stay equally long.
// The 0 in target_value is a placeholder: the tests expect the stone's level row to supply the
// number, 10, 20 or 30.
cocos2d::ValueMap buffRow(int type)
{
  cocos2d::ValueMap row;
  row["target_type"] = cocos2d::ValueVector{cocos2d::Value(type)};
  row["target_value"] = cocos2d::ValueVector{cocos2d::Value(0)};
  row["target_value2"] = cocos2d::ValueVector{cocos2d::Value(0)};
  row["target_des"] = cocos2d::ValueVector{cocos2d::Value(563001)};
  row["des_type"] = cocos2d::ValueVector{cocos2d::Value(1)};
  row["source"] = 14;
  row["timer_type"] = 0;
  return row;
}

// Gives each test the stones fixture folder, a buff table with the one buff stone 1 grants, and a
// newly loaded stone manager.
class Stones : public HeroTest {
 protected:
  void SetUp() override
  {
    // Chosen before the base set-up and the resets below, so that tables read from then on come
    // from this folder.
    statetest::useFixtureFolder("stones");
    HeroTest::SetUp();
    cocos2d::ValueMap table;
    table["5941101"] = buffRow(81);
    BuffTables::overrideTable("vornEventBuffFour.plist", table);
    ZevuziDodOrazeru::resetInstance();
    AttributeStoneManager::resetInstance();
    stones()->loadFromDb();
    // Level 10 matters for the slot tests: it opens slots asking for 5 and 10 but not 20.
    heroes()->getBaseData()->level = 10;
  }
  void TearDown() override
  {
    AttributeStoneManager::resetInstance();
    BuffTables::clearOverrides();
  }
  static AttributeStoneManager* stones() { return AttributeStoneManager::getInstance(); }

  // Writes the stones straight into the save table and loads them.
  void seed(const std::vector<Saved>& list)
  {
    ASSERT_EQ(DBUtil::initDB(statetest::savePath()), DBUtil::OK);
    // Dropping before creating makes seed replace the whole table, so a test may call it
    // repeatedly. A failing ASSERT here leaves seed, not the calling test.
    for (const SqlStatement& s : AttributeStoneManager::getDropStatements()) ASSERT_TRUE(DBUtil::excSql(s));
    for (const SqlStatement& s : AttributeStoneData::getCreateStatements()) ASSERT_TRUE(DBUtil::excSql(s));
    for (const Saved& s : list) {
      AttributeStoneData record;
      record.id = s.id;
      record.level = s.level;
      record.exp = s.exp;
      record.pos = s.pos;
      record.haveId = s.uid;
      for (const SqlStatement& insert : record.getInsertStatements()) ASSERT_TRUE(DBUtil::excSql(insert));
    }
    // The connection opened above is closed before the manager does its own loading.
    DBUtil::closeDB();
    stones()->loadFromDb();
  }

  static std::vector<Saved> inMemory()
  {
    std::vector<Saved> list;
    for (const AttributeStoneData* s : stones()->getStones()) list.push_back({s->haveId, s->id, s->level, s->exp, s->pos});
    return list;
  }
  // What a fresh manager reads back from the save.
  static std::vector<Saved> reloaded()
  {
    // Dropping the manager discards its memory, so a change that was never written cannot show up
    // in the result.
    AttributeStoneManager::resetInstance();
    stones()->loadFromDb();
    return inMemory();
  }
};

// Stone 1: level rows 0, 100, 200 (cap 3), devourExp 50. Race 1 (the default race) slot keys 101xx.
struct Change {
  const char* name;
  std::vector<Saved> before;
  bool devour;  // else a slot change
  int uid;
  // Used by a devour; slot below is used by a slot change. The other one is left empty or 0 in the
  // table.
  std::vector<int> materials;
  int slot;
  std::vector<Saved> after;
};

// Stones read {uid, id, level, exp, pos}. A devour adds each material's own exp plus its
// devourExp. First case: 150 + 0 + 50 = 200, which meets row 3, so level 3. Second case: stone 2
// brings 60 + 50 and stone 4, of kind 2 without devourExp, brings 5; 115 reaches row 2's 100 but
// not 200.
const Change kChanges[] = {
    {"a devour gives exp plus devourExp and the level its rows reach",
     {{1, 1, 2, 150, 0}, {2, 1, 1, 0, 0}}, true, 1, {2}, 0, {{1, 1, 3, 200, 0}}},
    {"several materials add up; unnamed stones stay",
     {{1, 1, 1, 0, 0}, {2, 1, 1, 60, 0}, {3, 1, 1, 0, 0}, {4, 2, 1, 5, 0}}, true, 1, {2, 4}, 0,
     {{1, 1, 2, 115, 0}, {3, 1, 1, 0, 0}}},
    {"the fed stone named among its materials is not eaten",
     {{1, 1, 1, 0, 0}, {2, 1, 1, 0, 0}}, true, 1, {1, 2}, 0, {{1, 1, 1, 50, 0}}},
    {"a stone in a slot is never a material",
     {{1, 1, 1, 0, 0}, {2, 1, 1, 0, 10100}}, true, 1, {2}, 0, {{1, 1, 1, 0, 0}, {2, 1, 1, 0, 10100}}},
    {"past the cap the exp keeps growing, the level stays",
     {{1, 1, 3, 250, 0}, {2, 1, 1, 0, 0}}, true, 1, {2}, 0, {{1, 1, 3, 300, 0}}},
    {"a negative number devours nothing", {{1, 1, 1, 0, 0}, {2, 1, 1, 0, 0}}, true, -1, {2}, 0,
     {{1, 1, 1, 0, 0}, {2, 1, 1, 0, 0}}},
    {"an unknown fed stone changes nothing", {{1, 1, 1, 0, 0}, {2, 1, 1, 0, 0}}, true, 9, {2}, 0,
     {{1, 1, 1, 0, 0}, {2, 1, 1, 0, 0}}},
    {"into an empty slot only the slot changes", {{1, 1, 1, 20, 0}}, false, 1, {}, 10101, {{1, 1, 1, 20, 10101}}},
    {"into a held slot the newcomer takes the old stone's exp and the old stone goes",
     {{1, 1, 1, 0, 0}, {2, 1, 3, 300, 10100}}, false, 1, {}, 10100, {{1, 1, 3, 300, 10100}}},
    {"a slotted stone moved to another slot keeps its exp", {{1, 1, 2, 120, 10100}}, false, 1, {}, 10101,
     {{1, 1, 2, 120, 10101}}},
};

TEST_F(Stones, DevouringAndSlottingFollowTheRulesAndSurviveAReload)
{
  for (const Change& change : kChanges) {
    SCOPED_TRACE(change.name);
    seed(change.before);
    if (change.devour) {
      stones()->devour(change.uid, change.materials);
    } else {
      EXPECT_TRUE(stones()->setStoneInSlot(change.uid, change.slot));
    }
    // Memory is compared first because reloaded() throws the current manager away.
    EXPECT_EQ(inMemory(), change.after);
    EXPECT_EQ(reloaded(), change.after);
    stones()->dropTable();
  }
}

TEST_F(Stones, RefusedSlotChangesLeaveTheSaveAlone)
{
  seed({{1, 1, 1, 0, 0}});
  // Neither -1 nor 7 is the number of a held stone; both must be refused without touching stone 1.
  EXPECT_FALSE(stones()->setStoneInSlot(-1, 10100));
  EXPECT_FALSE(stones()->setStoneInSlot(7, 10100));
  EXPECT_EQ(reloaded(), (std::vector<Saved>{{1, 1, 1, 0, 0}}));
}

TEST_F(Stones, TheCapTestSumsTheMaterials)
{
  // Stone 1 reaches its cap, level 3, at 200 exp. With 50 devourExp on top of their own exp, stone
  // 2 is worth 70, stone 3 is worth 80 and stone 5 is worth 100.
  seed({{1, 1, 1, 100, 0}, {2, 1, 1, 20, 0}, {3, 1, 1, 30, 0}, {4, 1, 1, 0, 10100}, {5, 1, 1, 50, 0}});
  EXPECT_FALSE(stones()->wouldReachLevelCap(1, {2})) << "100 + 70 < 200";
  EXPECT_TRUE(stones()->wouldReachLevelCap(1, {5})) << "100 + 100 reaches the cap's 200 exactly";
  EXPECT_TRUE(stones()->wouldReachLevelCap(1, {2, 3})) << "100 + 70 + 80 >= 200";
  EXPECT_TRUE(stones()->wouldReachLevelCap(1, {4, 2})) << "the cap test does not look at slots: 100 + 50 + 70";
  EXPECT_FALSE(stones()->wouldReachLevelCap(99, {2, 3}));
}

TEST_F(Stones, TheBagHoldsAHundredLooseStones)
{
  std::vector<Saved> list;
  for (int i = 0; i < 100; ++i) list.push_back({i + 1, 1, 1, 0, 0});
  // One stone more than the bag holds, but in a slot: it must not count against the hundred.
  list.push_back({200, 1, 1, 0, 10100});
  seed(list);
  EXPECT_EQ(stones()->getBagFreeSpace(), 0);
  stones()->devour(1, {2, 3});
  // Both materials were loose, so 98 loose stones remain and 2 places are free.
  EXPECT_EQ(stones()->getBagFreeSpace(), 2);
}

TEST_F(Stones, TableDataFollowsTheLevel)
{
  // Kind 1 has a buff, kind 2 has none, and kind 777 is not in the table.
  seed({{1, 1, 1, 0, 0}, {2, 2, 1, 0, 0}, {3, 777, 4, 9, 0}});
  const AttributeStoneData* first = stones()->getStoneByUid(1);
  ASSERT_TRUE(first->buff);
  EXPECT_EQ(first->buff->target_value.at(0), 10) << "attributeValue of row 1";
  EXPECT_EQ(first->materialDescription, "") << "\"0\" reads as no material line";
  EXPECT_EQ(stones()->getStoneByUid(2)->materialDescription, "more");
  EXPECT_FALSE(stones()->getStoneByUid(2)->buff) << "buffId 0";
  // A saved stone of an unknown kind is kept with its saved level; what the table would supply
  // stays empty, so code using buff must allow for null.
  const AttributeStoneData* unknown = stones()->getStoneByUid(3);
  EXPECT_EQ(unknown->name, "");
  EXPECT_FALSE(unknown->buff);
  EXPECT_EQ(unknown->level, 4);
  stones()->devour(1, {2});  // 0 + 0 + 0: stone 2 gives no devourExp
  EXPECT_EQ(stones()->getStoneByUid(1)->level, 1);
  // Seeded anew because stone 2 was eaten above.
  seed({{1, 1, 1, 100, 0}, {2, 1, 1, 50, 0}});
  stones()->devour(1, {2});  // 100 + 50 + 50 = 200: level 3
  // The buff's number is taken again from the level row after a level change: 10 at level 1, 30 at
  // level 3.
  EXPECT_EQ(stones()->getStoneByUid(1)->buff->target_value.at(0), 30);
}

TEST_F(Stones, StoneValuesOutOfRangeAreRefusedByNameAndNeverHangTheLevelSearch)
{
  // The fixture's stones and two hand-made ones: stone 4 with a level cap of 2147483647 (the search
  // would walk two thousand million levels down), stone 5 devouring for -50, its level 2 asking
  // "soon" and a level row keyed 2147483647 (caps and levels 1 to 100, gifts 0 to 1000000).
  test_support::HostileTables hostile;
  test_support::LogCapture log;
  // Makes the manager read the altered tables, which were put in place after SetUp had already
  // loaded one.
  AttributeStoneManager::resetInstance();
  // Three pairs of a fed stone and its material: 1 eats 2, 3 eats 4, 5 eats 6. Stones 1, 3 and 6
  // are of the altered kinds.
  seed({{1, 4, 1, 0, 0}, {2, 1, 1, 0, 0}, {3, 5, 1, 0, 0}, {4, 1, 1, 70, 0}, {5, 1, 1, 0, 0}, {6, 5, 1, 10, 0}});
  stones()->devour(1, {2});
  EXPECT_EQ(stones()->getStoneByUid(1)->level, 1) << "a cap out of range reads as 1";
  EXPECT_EQ(stones()->getStoneByUid(1)->exp, 50);
  stones()->devour(3, {4});
  // 0 + 70 + 50 = 120. The unreadable requirement is stored as -1, which has to mean unreachable;
  // compared as a plain number, 120 would pass it.
  EXPECT_EQ(stones()->getStoneByUid(3)->level, 1) << "120 reaches no level: level 2's \"soon\" is out of reach";
  stones()->devour(5, {6});
  // 0 + 10 + 0: the material's own exp still counts, while its refused gift of -50 reads as 0.
  EXPECT_EQ(stones()->getStoneByUid(5)->exp, 10) << "no experience is taken for a negative gift";
  for (const char* refused : {", row 4, key levelCap: 2147483647 is outside 1..100; 1 is used",
                              ", row 5, key devourExp: -50 is outside 0..1000000; 0 is used",
                              ", row 5/2, key upgradeExp: \"soon\" is not a whole number; -1 is used",
                              ", stone 5, row 2147483647: the key 2147483647 is outside 1..100"}) {
    EXPECT_TRUE(log.contains(std::string("table attributeStone.plist") + refused)) << refused;
  }
}

TEST_F(Stones, SlotsOpenAtTheirHeroLevels)
{
  RaceData race;
  race.race = 3;
  // One hero level per slot, in slot order, so the number of entries is also the number of slots.
  race.attributeNumbers = "5,10,20";
  // The hero is level 10, and a slot opens at its level exactly: 5 and 10 are open, 20 is closed.
  EXPECT_EQ(stones()->getRaceSlotMap(race, 1), (std::map<int, bool>{{30100, true}, {30101, true}, {30102, false}}));
  // The key's last digits give the slot's place in the list: 30102 is the third entry, 20.
  EXPECT_EQ(stones()->getSlotUnlockLevel(race, 30102), 20);
  heroes()->getBaseData()->level = 4;
  EXPECT_EQ(stones()->getRaceSlotMap(race, 1), (std::map<int, bool>{{30100, false}, {30101, false}, {30102, false}}));
}

TEST_F(Stones, OnlyStonesOfTheRaceInUseActOnTheHero)
{
  // No race set off: the default race (race 1) counts.
  seed({{1, 1, 2, 100, 0}, {2, 1, 1, 0, 30100}, {3, 1, 1, 0, 0}});
  // Stone 2 sits in a slot of race 3 while race 1 counts, so it is neither slotted here nor loose.
  EXPECT_EQ(stones()->getSlottedStones().size(), 0u);
  EXPECT_EQ(stones()->getBagStones().size(), 2u) << "a stone of another race's slot is not in the bag";
  EXPECT_FALSE(VornBuffManager::getInstance()->findBuff(5941101));
  ASSERT_TRUE(stones()->setStoneInSlot(1, 10100));
  ASSERT_EQ(stones()->getSlottedStones().size(), 1u);
  const BuffPtr buff = VornBuffManager::getInstance()->findBuff(5941101);
  ASSERT_TRUE(buff) << "setting a stone gives the hero its buff";
  EXPECT_EQ(buff->target_value.at(0), 20) << "at the stone's level 2";
  stones()->devour(1, {3});  // 100 + 0 + 50 = 150: still level 2
  // An empty material list must leave exp and level as they are.
  stones()->devour(1, {});
  EXPECT_EQ(stones()->getStoneByUid(1)->level, 2);
  // Fed to level 3 in its slot (150 + 0 + 50 = 200): the hero's buff follows at once.
  const auto gained = stones()->addStones({1});
  ASSERT_EQ(gained.size(), 1u);
  // The new stone's number comes from the shared counter, so it is taken from the returned record,
  // not assumed.
  stones()->devour(1, {gained[0]->haveId});
  EXPECT_EQ(stones()->getStoneByUid(1)->level, 3);
  ASSERT_TRUE(VornBuffManager::getInstance()->findBuff(5941101));
  EXPECT_EQ(VornBuffManager::getInstance()->findBuff(5941101)->target_value.at(0), 30);
}

TEST_F(Stones, GainedStonesAreLooseLevelOneAndNumberedAfterTheSharedCounter)
{
  // The counter holds the last number given out, so the next stone gets 42.
  game()->setMaxHaveId(41);
  const auto gained = stones()->addStones({1, 1});
  ASSERT_EQ(gained.size(), 2u);
  EXPECT_EQ(gained[0]->haveId, 42);
  EXPECT_EQ(gained[1]->haveId, 43);
  EXPECT_EQ(game()->getMaxHaveId(), 43);
  // Read back through a new manager: gaining writes the stones at once, without a separate save.
  EXPECT_EQ(reloaded(), (std::vector<Saved>{{42, 1, 1, 0, 0}, {43, 1, 1, 0, 0}}));
}

TEST_F(Stones, AGainBeforeTheFirstLoadKeepsTheSavedStones)
{
  seed({{5, 1, 2, 120, 0}});
  // Leaves a manager that has not loaded. addStones has to load the saved stones before it adds
  // one, or the write could lose stone 5.
  AttributeStoneManager::resetInstance();
  (void)stones()->addStones({2});
  EXPECT_EQ(reloaded().size(), 2u);
}

TEST_F(Stones, TheStoneItemGainsItsStoneWhileTheBagHasRoom)
{
  AttributeStoneManager::installItemEffect();
  const ItemEffects::Effect* effect = ItemEffects::find(AttributeStoneManager::kStoneItemType);
  ASSERT_NE(effect, nullptr);
  auto* item = dynamic_cast<ItemData*>(EquipmentManager::getInstance()->createGoodsData(1, 90014, false, true));
  ASSERT_NE(item, nullptr);
  // cocos2d objects are reference counted; this hold keeps the item alive until the release at the
  // end.
  item->retain();
  // An empty reason means the item may be used.
  EXPECT_EQ(effect->check(item).reason, "");
  effect->apply(item);
  ASSERT_EQ(stones()->getStones().size(), 1u);
  // Which stone is gained is named by the item's reward value, read as a number.
  EXPECT_EQ(stones()->getStones()[0]->id, std::atoi(item->getRewardValue().c_str()));
  std::vector<Saved> full;
  for (int i = 0; i < 100; ++i) full.push_back({i + 1, 1, 1, 0, 0});
  seed(full);
  EXPECT_EQ(effect->check(item).reason, LocalString::getLocalString("5193022")) << "no room: refused before the item is used";
  item->release();
  // Effects are registered globally, so the entry is removed to keep it from reaching later tests.
  ItemEffects::uninstall(AttributeStoneManager::kStoneItemType);
}

// Child: moves a stone in and out of a slot until it is killed.
[[noreturn]] void moveForever(int readyPipe)
{
  for (int round = 0;; ++round) {
    (void)AttributeStoneManager::getInstance()->setStoneInSlot(2, round % 2 ? 0 : 10100);
    // Written after the first move is complete, so the parent's kill falls into a running series
    // of moves.
    if (round == 0) {
      const char ready = 'r';
      if (write(readyPipe, &ready, 1) != 1) _exit(3);
    }
  }
}

TEST_F(Stones, AKilledSlotChangeLeavesEveryStoneInTheSave)
{
  seed({{1, 1, 1, 0, 0}, {2, 1, 1, 0, 0}, {3, 1, 1, 0, 0}});
  for (const int delayMs : {3, 17, 41}) {
    SCOPED_TRACE(delayMs);
    ASSERT_TRUE(killWriterAfter(delayMs, moveForever));
    EXPECT_EQ(queryValue("pragma integrity_check"), "ok");
    EXPECT_EQ(queryValue("select count(*) from attribute_stone_table"), "3");
    // The moved stone may be found loose or in its slot, depending on the moment of the kill, but
    // nowhere else.
    EXPECT_EQ(queryValue("select count(*) from attribute_stone_table where attribute_stone_pos not in (0, 10100)"), "0");
  }
}


constexpr int kStoneItem = 90014;
// Kept below the bag's hundred places, so that even using up the whole stack is never refused for
// lack of room.
constexpr int kStoneItemsHeld = 90;

// Child: uses the bag's stone items one after another until killed; the first use says ready.
[[noreturn]] void useStoneItemsForever(int readyPipe)
{
  for (int round = 0;; ++round) {
    // Once the stack is used up no item is found, and the loop idles until the kill.
    if (ItemData* item = EquipmentManager::getInstance()->findUsableItem(kStoneItem)) item->use(nullptr, false);
    if (round == 0) {
      const char ready = 'r';
      if (write(readyPipe, &ready, 1) != 1) _exit(3);
    }
  }
}

// Child: dies inside the stone item's effect, after the item is taken and before its stone is saved.
[[noreturn]] void dieWhileTheStoneIsGained(int readyPipe)
{
  // A copy, because install below replaces the registered entry. Its check is kept so that the use
  // gets as far as the effect.
  const ItemEffects::Effect real = *ItemEffects::find(AttributeStoneManager::kStoneItemType);
  ItemEffects::install(AttributeStoneManager::kStoneItemType, {real.check, [readyPipe](ItemData*) {
                         const char ready = 'r';
                         if (write(readyPipe, &ready, 1) != 1) _exit(3);
                         // SIGKILL cannot be caught, so nothing after this point runs: no
                         // destructors, no rollback by the program itself.
                         raise(SIGKILL);
                       }});
  if (ItemData* item = EquipmentManager::getInstance()->findUsableItem(kStoneItem)) item->use(nullptr, false);
  // Reached when the effect was not run; the exit makes that differ from the expected death by
  // signal.
  _exit(5);
}

TEST_F(Stones, AKilledStoneItemUseKeepsTheItemOrItsStone)
{
  ASSERT_TRUE(goodsrun::openTables());
  AttributeStoneManager::installItemEffect();
  GoodsData* stack = EquipmentManager::getInstance()->createGoodsData(1, kStoneItem, true, false);
  ASSERT_NE(stack, nullptr);
  stack->setHaveNumRaw(kStoneItemsHeld);
  ASSERT_TRUE(EquipmentManager::getInstance()->addGoods(1, stack, true));
  ItemData* held = EquipmentManager::getInstance()->findUsableItem(kStoneItem);
  ASSERT_NE(held, nullptr);
  ASSERT_EQ(held->getHaveNum(), kStoneItemsHeld);
  const std::string itemTable = ItemData::tableName(false, held->getLocation());
  const auto itemsSaved = [&itemTable] {
    // sum over no rows is null in SQL; coalesce turns a missing stack into 0 so that stoi can read
    // it.
    return queryValue("select coalesce(sum(have_num), 0) from " + itemTable + " where goods_id = " + std::to_string(kStoneItem));
  };
  const auto stonesSaved = [] {
    // Without its table the count query would fail, so a missing table counts as no stones.
    return DataController::tableIsExist("attribute_stone_table") ? queryValue("select count(*) from attribute_stone_table") : "0";
  };
  struct Death {
    const char* name;
    // 0 marks the child that kills itself inside the effect; the others are killed from outside
    // after this many milliseconds.
    int delayMs;
    std::function<void(int)> child;
  };
  const Death deaths[] = {{"inside the effect", 0, dieWhileTheStoneIsGained},
                          {"after 1 ms", 1, useStoneItemsForever},
                          {"after 3 ms", 3, useStoneItemsForever},
                          {"after 7 ms", 7, useStoneItemsForever},
                          {"after 17 ms", 17, useStoneItemsForever}};
  for (const Death& death : deaths) {
    SCOPED_TRACE(death.name);
    seed({});
    // Writes the full stack back for the next death. held still says 90, because the children
    // spend items in their own memory.
    ASSERT_TRUE(DataController::excSqlVec(held->getInsertSql(false)));
    ASSERT_EQ(itemsSaved(), std::to_string(kStoneItemsHeld));
    ASSERT_TRUE(killWriterAfter(death.delayMs, death.child));
    EXPECT_EQ(queryValue("pragma integrity_check"), "ok");
    // Spending an item and saving its stone must be one write. With 12 items used, 78 items and 12
    // stones are saved; a kill between two writes would make the sum 89 or 91.
    EXPECT_EQ(std::stoi(itemsSaved()) + std::stoi(stonesSaved()), kStoneItemsHeld) << "every item spent is a saved stone";
    if (death.delayMs == 0) {
      // The sum alone would also accept 89 items and one stone; here the effect never saved a
      // stone, so all 90 items must remain.
      EXPECT_EQ(itemsSaved(), std::to_string(kStoneItemsHeld)) << "the item is kept";
    }
  }
  ItemEffects::uninstall(AttributeStoneManager::kStoneItemType);
}

}  // namespace
