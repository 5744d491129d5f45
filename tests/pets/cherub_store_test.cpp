// The cherub store on the real keyed save with the small tables of CherubTestSupport.h: creation,
// capacity, battle slots, experience and levels, feeding, star rises, failed saves and a killed save.
#include "CherubTestSupport.h"

#include "../support/KillChild.h"
#include "../support/LogCapture.h"

#include "battle/VornBuffManager.h"
#include "data/DBUtil.h"

#include "cocos2d/base/Director.h"
#include "cocos2d/event/EventCustom.h"
#include "cocos2d/event/EventListenerCustom.h"
#include "cocos2d/event/EventDispatcher.h"

#include <gtest/gtest.h>

#include <unistd.h>

using namespace cherubtest;
using statetest::queryValue;

namespace {

// Runs one statement on the save file past the store, on a connection opened and closed here.
// ASSERT_EQ leaves only this helper, so when the open fails the calling test still goes on. The
// store's memory knows nothing of the change until the next loadFromDb.
void rawExecOnSave(const std::string& sql)
{
  ASSERT_EQ(DBUtil::initDB(statetest::savePath()), DBUtil::OK);
  EXPECT_TRUE(DBUtil::excSql({sql, {}})) << sql;
  DBUtil::closeDB();
}

// Keeps the order of the list, so comparing the result checks the order of the cherubs as well as
// which ones are there.
std::vector<int> haveIdsOf(const std::vector<CherubData*>& cherubs)
{
  std::vector<int> ids;
  for (const CherubData* cherub : cherubs) ids.push_back(cherub->haveId);
  return ids;
}

using CherubStore = CherubTest;

TEST_F(CherubStore, ANewCherubStartsAtLevelOneWithTheNextHaveIdAndIsOnceOwnedOnce)
{
  // The counter holds the last id given out, not the next one: from 40 the cherubs below get 41,
  // 42 and 43.
  game()->setMaxHaveId(40);
  CherubData* first = store()->addCherub(1);
  CherubData* second = store()->addCherub(1);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->haveId, 41);
  EXPECT_EQ(second->haveId, 42);
  EXPECT_EQ(game()->getMaxHaveId(), 42);
  EXPECT_EQ(first->level, 1);
  EXPECT_EQ(first->exp, 0);
  EXPECT_EQ(first->star, 0);
  EXPECT_EQ(first->gotoWar, 0);
  EXPECT_EQ(first->quality, 2);
  EXPECT_EQ(first->levelLimit, kLevelLimit);
  EXPECT_EQ(first->attributeBuffTemplate, "a;b");
  // Two cherubs of id 1 leave a single entry; the list grows only with an id not yet in it, as the
  // 3 below shows.
  EXPECT_EQ(game()->getGashaponOnceOwned(), "1");
  ASSERT_NE(store()->addCherub(3), nullptr);
  EXPECT_EQ(game()->getGashaponOnceOwned(), "1;3");
  EXPECT_TRUE(store()->isOnceOwned(3));
  EXPECT_FALSE(store()->isOnceOwned(2));
  // Saved at once, one row per cherub in creation order.
  EXPECT_EQ(rows(), 3);
  // Rows are looked up by have id: 42 is the second cherub of id 1, 43 the one of id 3.
  EXPECT_EQ(column("cherub_level", 42), "1");
  EXPECT_EQ(column("cherub_id", 43), "3");
  // An id without a template row is kept and saved all the same.
  CherubData* unknown = store()->addCherub(77);
  ASSERT_NE(unknown, nullptr);
  EXPECT_TRUE(unknown->attributeBuffTemplate.empty());
  EXPECT_EQ(rows(), 4);
}

TEST_F(CherubStore, ALoadReadsTheRowsInTableOrderAndTheStoreIsFullFromThreeHundredAndOne)
{
  std::string sql = "insert into cherub_table values ";
  for (int i = 0; i < CherubDataManager::kCapacity; ++i) {
    // The insert names no columns, so the values must follow the table's order, with the cherub id
    // first, the experience third and the have id last. For i = 2 the row has id 1 + 2 % 3 = 3 and
    // have id 1002, which the checks on the third cherub expect.
    sql += (i ? ",(" : "(") + std::to_string(1 + i % 3) + ", 2, 5, 1, 0, " + std::to_string(1000 + i) + ")";
  }
  ASSERT_TRUE(store()->saveToDb());  // creates the empty table
  rawExecOnSave(sql);
  ASSERT_TRUE(store()->loadFromDb());
  ASSERT_EQ(store()->getCherubs().size(), 300u);
  const CherubData* third = store()->getCherubs()[2];
  EXPECT_EQ(third->haveId, 1002);
  EXPECT_EQ(third->id, 3);
  EXPECT_EQ(third->quality, 4) << "the template fields come with the load";
  EXPECT_EQ(third->exp, 5);
  // The argument moves the limit up: with 300 cherubs isFull(0) is true and isFull(1) still false,
  // and the row added below, the 301st, turns isFull(1) true.
  EXPECT_FALSE(store()->isFull(1));
  EXPECT_TRUE(store()->isFull(0));
  rawExecOnSave("insert into cherub_table values (1, 1, 0, 0, 0, 2000)");
  ASSERT_TRUE(store()->loadFromDb());
  EXPECT_TRUE(store()->isFull(1));
  EXPECT_EQ(store()->getCherubByHaveId(2000)->level, 1);
  EXPECT_EQ(store()->getCherubByHaveId(5), nullptr);
  // Losing the table counts as a successful load of nothing, and the 301 cherubs loaded before
  // must be gone from memory too.
  rawExecOnSave("drop table cherub_table");
  EXPECT_TRUE(store()->loadFromDb()) << "no table is an empty store";
  EXPECT_TRUE(store()->getCherubs().empty());
}

TEST_F(CherubStore, SendsTakeTheLowestFreeSlotAndRecallsFreeIt)
{
  std::vector<CherubData*> cherubs;
  for (int i = 0; i < 5; ++i) cherubs.push_back(put(1, 1, 0, 0));
  struct Step {
    int cherub;
    int mode;
    bool changed;
    int slot;  // the cherub's slot afterwards
  };
  // The steps run on the same five cherubs, so each row builds on the slots left by those before
  // it. After the third, slots 1 to 3 belong to cherubs 0, 1 and 2. In the last row slot 3 is
  // free, so cherub 4 is refused for its mode and not for want of room.
  const Step steps[] = {
      {0, CherubDataManager::kSendToBattle, true, 1}, {1, CherubDataManager::kSendToBattle, true, 2},
      {2, CherubDataManager::kSendToBattle, true, 3}, {3, CherubDataManager::kSendToBattle, false, 0},  // all taken
      {1, CherubDataManager::kRecall, true, 0},       {3, CherubDataManager::kSendToBattle, true, 2},   // the gap
      {0, CherubDataManager::kRecall, true, 0},       {2, CherubDataManager::kSendToBattle, true, 1},   // 3 moves to 1
      {4, 0, false, 0},                               {4, 3, false, 0},                                 // no such mode
  };
  for (const Step& step : steps) {
    CherubData* cherub = cherubs[step.cherub];
    SCOPED_TRACE(std::to_string(step.cherub) + " mode " + std::to_string(step.mode));
    EXPECT_EQ(store()->setGotoWar(cherub->haveId, step.mode), step.changed);
    EXPECT_EQ(cherub->gotoWar, step.slot);
    // The saved slot has to match memory after a refused step as well as after a change.
    EXPECT_EQ(column("cherub_goto_war", cherub->haveId), std::to_string(step.slot));
  }
  EXPECT_FALSE(store()->setGotoWar(-1, CherubDataManager::kSendToBattle));
  // Slot 1 holds cherub 2 (last in the list of those at war), slot 2 cherub 3.
  EXPECT_EQ(haveIdsOf(store()->getGotoWarCherubs()), (std::vector<int>{cherubs[2]->haveId, cherubs[3]->haveId}));
  EXPECT_EQ(store()->getFirstSlotCherub(), cherubs[2]);
  // Cherub 3 stays in slot 2 when slot 1 empties: a recall moves nobody up, so the first slot has
  // no cherub although one is still at war.
  ASSERT_TRUE(store()->setGotoWar(cherubs[2]->haveId, CherubDataManager::kRecall));
  EXPECT_EQ(store()->getFirstSlotCherub(), nullptr);
}

TEST_F(CherubStore, EatenCherubsGiveTheirLevelsValuePlusTheirBankedExperience)
{
  struct Case {
    int id;
    int level;
    int exp;
    int gives;
  };
  // The gift is the value of the level, by quality, plus the banked experience taken one for one.
  // The third row gives 200 for each of 3 levels, 600; the last gives 2 + 1 = 3.
  const Case cases[] = {
      {1, 4, 0, 4},         // quality 2: L
      {1, 4, 7, 11},        // plus its banked experience
      {2, 3, 0, 2 * 100 * 3},  // quality 3 of type 7: 200L
      {3, 5, 0, 3 * 5},     // quality 4: 3L
      {4, 2, 1, 2 + 1},     // any other quality reads the first key
  };
  for (const Case& c : cases) {
    CherubData* cherub = put(c.id, c.level, c.exp, 0);
    EXPECT_EQ(store()->getGiveExp(cherub), c.gives) << c.id << " level " << c.level;
  }
  EXPECT_EQ(store()->getGiveExp(nullptr), 0);
}

TEST_F(CherubStore, ExperienceRaisesLevelsUpToTheStarsCapAndBanksTheRest)
{
  struct Case {
    int level, exp, star, added;
    int level_after, exp_after;
  };
  // Quality 2: level L costs 10L; the cap is 3 with no star and 5 with one; two stars use every row.
  const Case cases[] = {
      {1, 0, 0, 9, 1, 9},
      {1, 0, 0, 10, 2, 0},
      {1, 5, 0, 25, 3, 0},                // 10 + 20
      {1, 0, 0, 100, 3, 70},              // capped at 3, the rest banked
      {3, 70, 1, 0, 5, 70 - 30 - 40},     // one star: the banked experience goes on to 5
      {2, 0, 2, 1000, 2, 1000},           // every star row used: the level stays
  };
  // Reads through each row as a start and an addition. In the third, 5 banked + 25 added = 30 pays
  // 10 for level 2 and 20 for level 3 and leaves nothing; in the fourth, 100 - 30 leaves 70 that
  // the cap of 3 keeps from being spent.
  for (const Case& c : cases) {
    CherubData* cherub = put(1, c.level, c.exp, c.star);
    SCOPED_TRACE(std::to_string(c.level) + "/" + std::to_string(c.exp) + "/" + std::to_string(c.star));
    // Both results are worked out from the cherub's starting values, so the first call must only
    // foretell the growth and leave level and experience as they are.
    EXPECT_EQ(store()->getLevelAfterExp(cherub, c.added), c.level_after);
    EXPECT_EQ(store()->getExpAfterExp(cherub, c.added), c.exp_after);
  }
  CherubData* low = put(1, 2, 0, 0);
  EXPECT_EQ(store()->getExpToNextLevel(low), cost(2, 2));
  EXPECT_TRUE(store()->canReachStarCondition(low, {put(1, 4, 16, 0)})) << "4 + 16 reach 20 for level 3";
  // One point less gives 4 + 15 = 19, short of the 20 that level 2 costs.
  EXPECT_FALSE(store()->canReachStarCondition(low, {put(1, 4, 15, 0)}));
  EXPECT_EQ(store()->getLevelAfterExp(nullptr, 5), 1);
}

TEST_F(CherubStore, FeedingRemovesTheEatenAndGrowsTheTargetInOneSave)
{
  CherubData* target = put(1, 1, 3, 0, 2);
  CherubData* a = put(1, 2, 0, 0);
  CherubData* b = put(3, 1, 4, 0);
  CherubData* kept = put(1, 1, 0, 0);
  // Copied before the feed, since the store gives up the eaten cherub and its pointer should not
  // be read afterwards.
  const int eatenA = a->haveId;
  // 2 + (3 + 4) + 3 banked = 12: level 2 with 2 left.
  ASSERT_EQ(store()->upgradeCherub(target->haveId, {a, b}), target);
  EXPECT_EQ(target->level, 2);
  EXPECT_EQ(target->exp, 2);
  // The two eaten cherubs stood between target and kept; the rest close up without changing their
  // order.
  EXPECT_EQ(haveIdsOf(store()->getCherubs()), (std::vector<int>{target->haveId, kept->haveId}));
  EXPECT_EQ(store()->getCherubByHaveId(eatenA), nullptr);
  EXPECT_EQ(rows(), 2);
  EXPECT_EQ(column("cherub_level", target->haveId), "2");
  EXPECT_EQ(column("cherub_exp", target->haveId), "2");
  // The target was put in slot 2 and growing must not cost it that place.
  EXPECT_EQ(column("cherub_goto_war", target->haveId), "2");
  // The target itself is never eaten, nor is a have id that no cherub carries fed.
  EXPECT_EQ(store()->upgradeCherub(target->haveId, {target}), nullptr);
  EXPECT_EQ(store()->upgradeCherub(9999, {kept}), nullptr);
  // Both refusals leave the save alone: the target and kept are still its two rows.
  EXPECT_EQ(rows(), 2);
}

TEST_F(CherubStore, RisingAStarNeedsTheLevelAndEqualStarsAndSpendsBankedExperience)
{
  // Level 3 is the cap without a star, so the 45 points stay banked although level 4 costs only
  // 30. They are spent once the star lifts the cap.
  CherubData* target = put(1, 3, 45, 0);
  EXPECT_TRUE(store()->canRiseStar(target));
  EXPECT_EQ(store()->getRiseStarConsume(target), 1);
  EXPECT_EQ(store()->getRiseStarCost(target), 100);
  CherubData* otherStar = put(1, 1, 0, 1);
  // riseStar returns the target even when nothing rose, where upgradeCherub returns null for a
  // refusal. A caller has to look at the star to know the outcome.
  EXPECT_EQ(store()->riseStar(target->haveId, {otherStar}), target);
  EXPECT_EQ(target->star, 0) << "a cherub of another star count does not rise it";
  EXPECT_NE(store()->getCherubByHaveId(otherStar->haveId), nullptr);

  // The food has another id than the target but the same star count, 0, which is enough for it to
  // be accepted.
  CherubData* food = put(2, 1, 0, 0);
  ASSERT_EQ(store()->riseStar(target->haveId, {food}), target);
  EXPECT_EQ(target->star, 1);
  // The new cap is 5: 45 banked pays 30 for level 4 and leaves 15 (level 4 costs 40).
  EXPECT_EQ(target->level, 4);
  EXPECT_EQ(target->exp, 15);
  // The food is gone; what remains is the target and the cherub with the other star count that was
  // turned down.
  EXPECT_EQ(rows(), 2);
  EXPECT_EQ(column("cherub_star", target->haveId), "1");
  EXPECT_EQ(store()->getRiseStarConsume(target), 2);
  EXPECT_EQ(store()->getRiseStarCost(target), 200);
  EXPECT_FALSE(store()->canRiseStar(target)) << "level 4 is below the second star's 5";
  // This one has the matching star count, but the target is at level 4 where 5 is needed, and one
  // cherub is offered where two are asked for. It must survive the attempt.
  CherubData* sameStar = put(1, 1, 0, 1);
  EXPECT_EQ(store()->riseStar(target->haveId, {sameStar}), target);
  EXPECT_EQ(target->star, 1);
  EXPECT_NE(store()->getCherubByHaveId(sameStar->haveId), nullptr);

  // Set straight in memory, with no save, to reach the end of the star table. Level 5 met the
  // condition of the second star, so the refusal below comes from the absent row.
  target->level = 5;
  target->star = 2;
  EXPECT_FALSE(store()->canRiseStar(target)) << "no third star row";
  EXPECT_EQ(store()->getRiseStarConsume(target), 1);
  EXPECT_EQ(store()->getRiseStarCost(target), 9999);
}

TEST_F(CherubStore, TableValuesOutOfRangeAreRefusedByNameAndNeitherJumpNorOverflow)
{
  // The fixture's tables damaged by hand: level 2 of quality 2 costing -10, level 3 costing "lots",
  // level 1 giving 2147483647 when eaten, a level row keyed 2147483647; the first star asking level
  // 2147483647, the second one eating -1 for a price of -200 (costs 1 to 100000000, gifts 0 to 1000000,
  // conditions 0 to 100, 1 to 10 eaten, prices 0 to 10000000).
  CherubTables tables = fixtureTables();
  // A reference into the local tables, so the edits reach what useTables is given.
  auto& levels = tables.levels;
  levels["2"].asValueMap()["expToNextlevel1"] = cocos2d::Value(-10);
  levels["3"].asValueMap()["expToNextlevel1"] = cocos2d::Value("lots");
  levels["1"].asValueMap()["expGive1"] = cocos2d::Value(2147483647);
  levels["2147483647"] = levels["1"];
  tables.stars["1"].asValueMap()["levelCondition"] = cocos2d::Value(2147483647);
  tables.stars["2"].asValueMap()["consume"] = cocos2d::Value(-1);
  tables.stars["2"].asValueMap()["recourse"] = cocos2d::Value(-200);
  // Has to be in place before useTables, so that refusals logged while the tables are taken over
  // are caught too.
  test_support::LogCapture log;
  store()->useTables(tables.templates, tables.levels, tables.stars);

  CherubData* target = put(1, 1, 0, 0);
  CherubData* food = put(1, 1, 0, 0);
  EXPECT_EQ(store()->getGiveExp(food), 0) << "the gift out of range gives nothing";
  // Level 1 still costs a valid 10, which brings the target to level 2; there the refused cost
  // ends the growth and 1000 - 10 = 990 stay banked. A negative cost taken at its word would add
  // experience with each level.
  EXPECT_EQ(store()->getLevelAfterExp(target, 1000), 2) << "level 2's cost stops the growth";
  EXPECT_EQ(store()->getExpAfterExp(target, 1000), 1000 - cost(2, 1));
  // At the highest level a cherub can have, only the condition itself can still hold the rise
  // back.
  target->level = kLevelLimit;
  EXPECT_FALSE(store()->canRiseStar(target)) << "a condition out of range is out of reach";
  // One star makes the store read the damaged second row. Its values fall back to 1 eaten and a
  // price of 9999, the same answers as when there is no row at all.
  target->star = 1;
  EXPECT_EQ(store()->getRiseStarConsume(target), 1);
  EXPECT_EQ(store()->getRiseStarCost(target), 9999);
  // A refusal names table, row and key with the value found and the range allowed. A bad row key
  // is reported without a column, as it spoils the whole row.
  for (const char* refused : {"littleAngelExp.plist, row 2, key expToNextlevel1: -10 is outside 1..100000000",
                              "littleAngelExp.plist, row 3, key expToNextlevel1: \"lots\" is not a whole number",
                              "littleAngelExp.plist, row 1, key expGive1: 2147483647 is outside 0..1000000",
                              "littleAngelExp.plist, row 2147483647: the key 2147483647 is outside 1..100",
                              "littleAngelStar.plist, row 1, key levelCondition: 2147483647 is outside 0..100",
                              "littleAngelStar.plist, row 2, key consume: -1 is outside 1..10",
                              "littleAngelStar.plist, row 2, key recourse: -200 is outside 0..10000000"}) {
    EXPECT_TRUE(log.contains(std::string("table ") + refused)) << refused;
  }
}

TEST_F(CherubStore, ACherubListedTwiceIsNotRemovedAtAll)
{
  CherubData* a = put(1, 1, 0, 0);
  CherubData* b = put(1, 1, 0, 0);
  // The list is checked before anything goes: b is listed once and still stays, because a is there
  // twice.
  EXPECT_FALSE(store()->removeCherubs({a, b, a}));
  EXPECT_EQ(store()->getCherubs().size(), 2u);
  CherubData* target = put(1, 1, 0, 0);
  // The same check guards a feed, which would otherwise count b's gift twice. The target's
  // experience stays 0, so the refusal comes before any growth is kept.
  EXPECT_EQ(store()->upgradeCherub(target->haveId, {b, b}), nullptr);
  EXPECT_EQ(target->exp, 0);
  EXPECT_EQ(store()->getCherubs().size(), 3u);
  EXPECT_TRUE(store()->removeCherubs({a}));
  EXPECT_EQ(haveIdsOf(store()->getCherubs()), (std::vector<int>{b->haveId, target->haveId}));
}

TEST_F(CherubStore, AFailedSaveTakesTheChangeBackInMemory)
{
  CherubData* target = put(1, 1, 0, 0);
  CherubData* food = put(1, 3, 0, 0);
  CherubData* idle = put(1, 1, 0, 0);
  // A view of the table's name makes the rewrite fail.
  rawExecOnSave("drop table cherub_table");
  rawExecOnSave("create view cherub_table as select 1 as cherub_id");
  EXPECT_EQ(store()->upgradeCherub(target->haveId, {food}), nullptr);
  // The food would have given 3, its level; none of it may remain once the save has failed.
  EXPECT_EQ(target->exp, 0);
  // The very same object is back in the store, so a pointer held by the caller still finds its
  // cherub.
  EXPECT_EQ(store()->getCherubByHaveId(food->haveId), food);
  EXPECT_FALSE(store()->setGotoWar(idle->haveId, CherubDataManager::kSendToBattle));
  EXPECT_EQ(idle->gotoWar, 0);
  EXPECT_EQ(store()->addCherub(2), nullptr);
  // The food is back at its old place between the other two, and the cherub that could not be
  // saved has left no entry.
  EXPECT_EQ(haveIdsOf(store()->getCherubs()), (std::vector<int>{target->haveId, food->haveId, idle->haveId}));
}

TEST_F(CherubStore, SlotChangesAndTheGrowthOfACherubAtWarTellThePetEquipmentPage)
{
  // Compared right after each call, so the count also shows that the event is sent before the
  // store's method returns.
  int told = 0;
  auto* dispatcher = cocos2d::Director::getInstance()->getEventDispatcher();
  auto* listener = dispatcher->addCustomEventListener(CherubDataManager::kRefreshPetEquipmentEvent,
                                                      [&told](cocos2d::EventCustom*) { ++told; });
  CherubData* fighter = put(1, 1, 0, 0);
  CherubData* idle = put(1, 1, 0, 0);
  ASSERT_TRUE(store()->setGotoWar(fighter->haveId, CherubDataManager::kSendToBattle));
  EXPECT_EQ(told, 1);
  ASSERT_NE(store()->upgradeCherub(idle->haveId, {put(1, 1, 0, 0)}), nullptr);
  EXPECT_EQ(told, 1) << "a cherub at rest grows quietly";
  // The food gives 1 and level 2 costs 10, so the fighter gains no level here: banked experience
  // alone is enough to send the event.
  ASSERT_NE(store()->upgradeCherub(fighter->haveId, {put(1, 1, 0, 0)}), nullptr);
  EXPECT_EQ(told, 2);
  ASSERT_TRUE(store()->setGotoWar(fighter->haveId, CherubDataManager::kRecall));
  EXPECT_EQ(told, 3);
  dispatcher->removeEventListener(listener);
}

TEST_F(CherubStore, TheCherubsAtWarGiveThePetTheirLevelsBuffsInListOrder)
{
  // Makes the store a source for the pet's buffs, which getPetBuffs below depends on.
  CherubDataManager::installBuffSource();
  // The names tell the order of sending, not of creation. The list holds third, idle, first, while
  // the slots end as first in 1 and third in 3, so list order and slot order give different
  // results below.
  CherubData* third = put(1, 2, 0, 0);
  CherubData* idle = put(1, 5, 0, 0);
  CherubData* first = put(3, 4, 0, 0);
  ASSERT_TRUE(store()->setGotoWar(first->haveId, CherubDataManager::kSendToBattle));
  ASSERT_TRUE(store()->setGotoWar(idle->haveId, CherubDataManager::kSendToBattle));
  ASSERT_TRUE(store()->setGotoWar(third->haveId, CherubDataManager::kSendToBattle));
  ASSERT_TRUE(store()->setGotoWar(idle->haveId, CherubDataManager::kRecall));
  EXPECT_EQ(third->gotoWar, 3);
  EXPECT_EQ(store()->getAttributeBuffs(third), (std::vector<std::string>{"5941101,2", "5941104,4"}));
  EXPECT_EQ(store()->getBattleBuffTexts(),
            (std::vector<std::vector<std::string>>{{"5941101,2", "5941104,4"}, {"5941103,12"}}));
  // The pet's buff list holds one source-9 buff per text, the value from the text.
  std::vector<std::pair<int, int>> petBuffs;
  // The nested texts arrive as one flat run, three buffs from two cherubs; those of other sources
  // are passed over.
  for (const BuffPtr& buff : VornBuffManager::getInstance()->getPetBuffs()) {
    if (buff->source == 9) petBuffs.push_back({buff->id, buff->target_value.at(0)});
  }
  EXPECT_EQ(petBuffs, (std::vector<std::pair<int, int>>{{5941101, 2}, {5941104, 4}, {5941103, 12}}));
  // Idle 1 below quality 3, 2 at quality 3, 3 from quality 4.
  CherubData* middle = put(2, 1, 0, 0);
  // Pins the quality that the middle animation depends on, with third at 2 and first at 4 on
  // either side of it.
  ASSERT_EQ(middle->quality, 3);
  const struct {
    CherubData* cherub;
    const char* centred;
    const char* below;
  } idles[] = {{third, "center_idle1", "centerdown_idle1"}, {middle, "center_idle2", "centerdown_idle2"},
               {first, "center_idle3", "centerdown_idle3"}};
  for (const auto& c : idles) {
    EXPECT_EQ(store()->getIdleAnimationName(c.cherub, true), c.centred);
    EXPECT_EQ(store()->getIdleAnimationName(c.cherub, false), c.below);
  }
  EXPECT_EQ(store()->getIdleAnimationName(nullptr, true), "");
}

// The child feeds a new cherub to the target again and again; each round is two whole saves.
[[noreturn]] void feedForever(int readyPipe)
{
  CherubDataManager* store = CherubDataManager::getInstance();
  // The target must already be in the store, since front() needs a list that is not empty. Its
  // have id is kept, which is what upgradeCherub asks for.
  const int target = store->getCherubs().front()->haveId;
  for (int round = 0;; ++round) {
    CherubData* food = store->addCherub(1);
    // _exit ends the child at once, without running the exit handlers and static destructors it
    // shares with the test process. Code 5 stands for a failed store call, 3 for a failed write to
    // the pipe.
    if (!food || !store->upgradeCherub(target, {food})) _exit(5);
    // The byte goes out after the first full round, so at least one feed is in the save by the
    // time the child reports itself ready.
    if (round == 0) {
      const char ready = 'r';
      if (write(readyPipe, &ready, 1) != 1) _exit(3);
    }
  }
}

TEST_F(CherubStore, AKilledFeedLeavesTheTargetWithExactlyWhatItAte)
{
  // Different delays let the kill fall at different points of the two saves in a round.
  for (const int delayMs : {2, 9, 25, 60}) {
    SCOPED_TRACE(delayMs);
    CherubDataManager::resetInstance();
    useTables(store());
    rawExecOnSave("drop table if exists cherub_table");
    // Makes the target 101 and the food of round n 101 + n in every pass, which the checks on have
    // ids count on.
    game()->setMaxHaveId(100);
    CherubData* target = put(1, 1, 0, 1);  // one star: the cap is 5
    target->level = 1;
    // Puts the star on disk along with the cherub before the child starts its own saves.
    ASSERT_TRUE(store()->saveToDb());
    ASSERT_TRUE(killWriterAfter(delayMs, feedForever));
    EXPECT_EQ(queryValue("pragma integrity_check"), "ok");
    // A new store has only the save to read from, so nothing left in this process's memory can
    // hide a loss.
    CherubDataManager::resetInstance();
    useTables(store());
    ASSERT_TRUE(store()->loadFromDb());
    const auto cherubs = store()->getCherubs();
    ASSERT_GE(cherubs.size(), 1u);
    // A kill between the two saves of a round leaves the new food beside the target; after the
    // second save the target is alone.
    ASSERT_LE(cherubs.size(), 2u) << "at most the one cherub not yet eaten";
    const CherubData* fed = cherubs.front();
    EXPECT_EQ(fed->haveId, 101);
    // Each eaten cherub gave 1: the experience spent on levels plus the banked rest.
    int eaten = fed->exp;
    // Adds back the price of each level passed. After 37 feeds the target is at level 3 with 7
    // banked: 7 + 10 + 20 = 37.
    for (int level = 1; level < fed->level; ++level) eaten += cost(2, level);
    EXPECT_GE(eaten, 1);
    if (cherubs.size() == 2) {
      // After one feed, food 102 is gone and the next is 101 + 1 + 1 = 103. Any other id would
      // mean a cherub that vanished without feeding the target, or fed it and stayed.
      EXPECT_EQ(cherubs[1]->haveId, 101 + eaten + 1) << "the waiting cherub is the one after the eaten";
      EXPECT_EQ(cherubs[1]->level, 1);
    }
  }
}

}  // namespace
