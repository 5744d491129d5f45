// The hero home's rules: paying by resource id, deliveries, levels, daily tasks, decorations, racks.
#include "HomeTestSupport.h"
#include "cocos2d/testing/LogGuard.h"
#include "../support/LogCapture.h"

#include "data/DataController.h"
#include "home/HeroHomeInTheRoomRootLayer.h"
#include "home/HomeEquipmentViewCell.h"
#include "home/HomeIds.h"
#include "home/HomePayment.h"

#include <deque>

using namespace hometest;

namespace {

// Sets what the player owns of a resource by its own add operation.
void own(int id, int amount)
{
  // Brings the amount to the wanted value whatever was there before. The add operations take a
  // difference: with 5 owned and 7 wanted it adds 2, with 7 owned and 4 wanted it adds -3. Gems
  // are set outright. An id outside 93001 to 93011 changes nothing and tells nothing; bag items
  // are added with addItem() instead.
  GameController* game = GameController::getInstance();
  using C = GameController::Currency;
  const std::map<int, C> currencies = {{93001, C::Gold},           {93004, C::Ermn},
                                       {93005, C::Erms},           {93006, C::RunesScore},
                                       {93007, C::PetBook},        {93008, C::SlotMachine},
                                       {93009, C::HugeGoldCoin},   {93010, C::StrengtheningStone},
                                       {93011, C::ModificationHammer}};
  if (const auto found = currencies.find(id); found != currencies.end()) {
    game->addCurrency(found->second, 1, amount - game->getCurrency(found->second, 1));
  } else if (id == 93002) {
    game->setGems(amount);
  } else if (id == 93003) {
    game->addEndlessScore(amount - game->getEndlessScore());
  }
}

// Joins the ordinary fixture with a parameter interface, so the same payment test runs with
// HomeTest's manager for each resource id.
class Payment : public HomeTest, public ::testing::WithParamInterface<int> {};

// Writes the row and has the manager load it.
void loadRow(HomeManager& home, const HomeState& row)
{
  // Goes through the database on purpose: the manager replaces its state by what it reads back.
  // Fields the caller left alone are written with HomeState's defaults. A failed assertion here
  // only leaves this helper, not the test that called it.
  ASSERT_TRUE(DataController::excSqlVec(row.saveSql()));
  home.loadFromDatabase();
}

}  // namespace

TEST_P(Payment, AllOrNothingByResourceId)
{
  const int id = GetParam();
  // Ids 93001 to 93011 are values counted by the game; anything else in the list is a goods stack
  // in the bag and has to be added as one.
  const bool item = id < 93001 || id > 93011;
  if (item) {
    ASSERT_NE(addItem(id, 7), nullptr);
  } else {
    own(id, 7);
  }
  ASSERT_EQ(HomePayment::count(id), 7);
  // 8 is one more than the 7 owned. The payment is refused whole and does not take the 7 that are
  // there.
  EXPECT_FALSE(home->consumeResource(id, 8));
  EXPECT_EQ(HomePayment::count(id), 7);
  if (!item) {
    EXPECT_TRUE(home->consumeResource(id, 0));
    EXPECT_EQ(HomePayment::count(id), 7);
  }
  // A write that fails takes the payment back with it.
  {
    // The failing statement writes this message to the log. The allowance lives only as long as
    // the block, so it does not cover the payments that follow.
    const cocos2d::testing::LogAllowance failedWrite("no such table: no_such_table");
    // The extra statements belong to the payment: if one fails, the amount already taken is given
    // back, and the count stays 7 instead of falling to 4.
    EXPECT_FALSE(HomePayment::pay(id, 3, {{"insert into no_such_table values (1)", {}}}));
  }
  EXPECT_EQ(HomePayment::count(id), 7);
  // Two payments empty the rest exactly: 7 - 3 = 4, then 4 - 4 = 0. Paying the full amount owned
  // is allowed.
  EXPECT_TRUE(home->consumeResource(id, 3));
  EXPECT_EQ(HomePayment::count(id), 4);
  EXPECT_TRUE(home->consumeResource(id, 4));
  EXPECT_EQ(HomePayment::count(id), 0);
  if (item) {
    EXPECT_EQ(EquipmentManager::getInstance()->findItemData(1, id, false), nullptr) << "the emptied stack goes";
  }
}

INSTANTIATE_TEST_SUITE_P(EveryKind, Payment,
                         ::testing::Values(93001, 93002, 93003, 93004, 93005, 93006, 93007, 93008, 93009, 93010,
                                           93011, 90001));

TEST_F(HomeTest, AnIdNeitherValueNorOwnedItemCountsZeroAndCannotPay)
{
  EXPECT_EQ(home->getResourceCount(90002), 0);
  EXPECT_FALSE(home->consumeResource(90002, 1));
  // Paying nothing fails here, although it succeeds for a value such as gold: for goods there must
  // be a stack to pay from.
  EXPECT_FALSE(home->consumeResource(90002, 0));
}

TEST_F(HomeTest, DeliveriesAddUpPerResourceAndAreSavedWithTheirPayment)
{
  setGold(100);
  own(93004, 5);
  // Progress is kept as text, "id,amount" entries joined by semicolons in the order in which the
  // resources were first given. A repeated resource raises its own entry: 50 + 30 makes 80, and
  // gold falls from 100 to 20.
  ASSERT_TRUE(home->donateHouseUnlock(93001, 50));
  EXPECT_EQ(home->state().unlockRate, "93001,50");
  ASSERT_TRUE(home->donateHouseUnlock(93001, 30));
  ASSERT_TRUE(home->donateHouseUnlock(93004, 2));
  EXPECT_EQ(home->state().unlockRate, "93001,80;93004,2");
  EXPECT_EQ(gold(), 20);
  EXPECT_EQ(saved().unlockRate, "93001,80;93004,2");

  // Rows 101 and 103 both ask for gold and show the same progress.
  const auto list = home->getHouseUnlockDeliverVec();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].progress, 80);
  EXPECT_EQ(list[1].progress, 2);
  EXPECT_EQ(list[2].progress, 80);
  // value is the amount asked for and progress the amount given, so the first delivery stands at
  // 80 of 1000.
  EXPECT_EQ(list[0].value, 1000);
  EXPECT_EQ(list[1].itemID, 93004);

  // Too little, or nothing, records nothing.
  EXPECT_FALSE(home->donateHouseUnlock(93001, 21));
  EXPECT_FALSE(home->donateHouseUnlock(93001, 0));
  EXPECT_EQ(saved().unlockRate, "93001,80;93004,2");
  EXPECT_EQ(gold(), 20);

  // The dock keeps its own list.
  own(93010, 4);
  ASSERT_TRUE(home->donateDockUnlock(93010, 4));
  EXPECT_EQ(home->getDockUnlockDeliverVec().at(0).progress, 4);
  EXPECT_EQ(home->state().unlockRate, "93001,80;93004,2");

  // Of several entries of one resource the last counts.
  HomeState twice;
  // The entries are not summed: gold reads 9, not 5 + 9 = 14. Only donations add up, and they do
  // so when the text is written.
  twice.unlockRate = "93001,5;93004,1;93001,9";
  loadRow(*home, twice);
  EXPECT_EQ(home->getHouseUnlockDeliverVec().at(0).progress, 9);
  EXPECT_EQ(home->getHouseUnlockDeliverVec().at(1).progress, 1);
}

TEST_F(HomeTest, UnlockingTheHouseAndTheDock)
{
  EventCount house(HomeIds::kHouseUnlockEvent);
  EventCount dock(HomeIds::kDockUnlockEvent);
  EXPECT_FALSE(home->isUnlockHouse());
  HomeState locked;
  // Experience and an empty decoration choice are set so that the unlock has something visible to
  // change.
  locked.exp = 7;
  locked.furnitureShowView.clear();
  loadRow(*home, locked);
  // On a locked house the first level-up only unlocks it. The level stays 1, the experience goes
  // from 7 to 0, and one event is posted.
  ASSERT_TRUE(home->levelUp(HomeIds::kBuildHouse));
  EXPECT_TRUE(home->isUnlockHouse());
  EXPECT_EQ(home->getLevel(1), 1);
  EXPECT_EQ(home->getExp(1), 0);
  EXPECT_EQ(house.count, 1);
  EXPECT_EQ(saved().isUnlock, 1);
  EXPECT_EQ(saved().exp, 0);
  EXPECT_EQ(saved().furnitureShowView, "1,1,1;2,1,1;3,1,1;11,1,1;12,1,1;13,1,1") << "an empty choice gets the start text";

  // A choice that is there is kept by the unlock.
  locked.furnitureShowView = "2,2,2";
  // Loading the locked row again puts the same manager back to a locked house, so the unlock can
  // run a second time with a choice already made.
  loadRow(*home, locked);
  ASSERT_TRUE(home->levelUp(HomeIds::kBuildHouse));
  EXPECT_EQ(home->state().furnitureShowView, "2,2,2");

  ASSERT_TRUE(home->unlockDockHouse());
  ASSERT_TRUE(home->unlockDockHouse());
  EXPECT_EQ(dock.count, 2) << "an unlocked dock posts again";
  EXPECT_TRUE(saved().dockIsUnlock);
}

TEST_F(HomeTest, LevelsStopAtFiveAndTheStageTellsItsListener)
{
  EventCount house(HomeIds::kHouseUnlockEvent);
  std::vector<int> told;
  home->setStageLevelListener([&told](int level) { told.push_back(level); });
  ASSERT_TRUE(home->levelUp(1));  // unlock
  // The donation before each step leaves experience other than zero, which makes the reset
  // visible. With the unlock above, the four steps from 2 to 5 bring the event count to 1 + 4 = 5.
  for (int level = 2; level <= 5; ++level) {
    setGold(level);
    ASSERT_TRUE(home->donateExp(1, 93001, level));
    ASSERT_TRUE(home->levelUp(1));
    EXPECT_EQ(home->getLevel(1), level);
    EXPECT_EQ(home->getExp(1), 0) << "each level starts its experience again";
  }
  EXPECT_EQ(house.count, 5);
  EXPECT_FALSE(home->levelUp(1));
  EXPECT_EQ(home->getLevel(1), 5);
  EXPECT_EQ(house.count, 5) << "level 5 posts nothing";

  setGold(30);
  // Kind 2 is the stage, with its own level and experience. It has no unlock step, so two
  // level-ups lead from 1 to 3, where the house needs three.
  ASSERT_TRUE(home->donateExp(2, 93001, 10));
  EXPECT_EQ(home->getExp(2), 10);
  ASSERT_TRUE(home->levelUp(2));
  ASSERT_TRUE(home->levelUp(2));
  EXPECT_EQ(home->getLevel(2), 3);
  EXPECT_EQ(home->getExp(2), 0);
  // The listener is told the new level, not the old one.
  EXPECT_EQ(told, (std::vector<int>{2, 3}));
  ASSERT_TRUE(home->levelUp(2));
  ASSERT_TRUE(home->levelUp(2));
  EXPECT_FALSE(home->levelUp(2));
  EXPECT_EQ(saved().stageLevel, 5);
  EXPECT_EQ(house.count, 5) << "the stage posts no house event";
  // Kinds other than 1 and 2 have no level to raise.
  EXPECT_FALSE(home->levelUp(3));
}

TEST_F(HomeTest, DonatedExperienceIsPaidOneForOne)
{
  setGold(10);
  // Ten gold become ten experience. The refusals that follow, for lack of gold, for a zero amount
  // and for an unknown kind, must leave the saved 10 untouched.
  ASSERT_TRUE(home->donateExp(1, 93001, 10));
  EXPECT_EQ(home->getExp(1), 10);
  EXPECT_EQ(gold(), 0);
  EXPECT_FALSE(home->donateExp(1, 93001, 1));
  EXPECT_FALSE(home->donateExp(1, 93001, 0)) << "nothing given, nothing saved";
  EXPECT_FALSE(home->donateExp(3, 93001, 1));
  EXPECT_EQ(saved().exp, 10);
}

namespace {

// 2026-12-27 23:59:59 UTC and the second after it.
constexpr long long kLastSecond = 1798415999;
// Divided by 86400 this gives exactly 20815, so it is the first second of a UTC day, and
// kLastSecond belongs to the day before.
constexpr long long kMidnight = kLastSecond + 1;

// The armour skin "3306" is dressed as "3019" in simplified Chinese only.
TEST(HomeSkins, TheArmour3306IsShownAs3019InSimplifiedChineseOnly)
{
  EXPECT_EQ(HomeEquipmentViewCell::armourSkin("3306", true), "3019");
  EXPECT_EQ(HomeEquipmentViewCell::armourSkin("3306", false), "3306");
  EXPECT_EQ(HomeEquipmentViewCell::armourSkin("3305", true), "3305");
}

}  // namespace

TEST_F(HomeTest, BuildTasksAreDrawnOncePerUtcDay)
{
  // Weights 3,1: draws 1..3 give key 203, 4 gives 204; r = random % 4 + 1.
  std::deque<uint32_t> draws = {0, 3, 2, 7, 3, 0, 1, 9};
  // Hands out the prepared numbers in order. The list must be long enough, since front() on an
  // empty deque is undefined. A refresh takes four: three for the house, then one for the stage.
  home->setRandom([&draws] {
    const uint32_t next = draws.front();
    draws.pop_front();
    return next;
  });

  // A time that is absent and the kNoNetworkTime mark are treated alike: no day is known, so
  // nothing is drawn and no number is used up.
  networkTime = std::nullopt;
  home->refreshBuildTask();
  networkTime = HomeIds::kNoNetworkTime;
  home->refreshBuildTask();
  EXPECT_TRUE(home->state().buildTask.empty()) << "no draw without a server time";

  networkTime = kLastSecond - 3600;
  home->refreshBuildTask();
  // 201 and 202 are fixed, the other three drawn. 0 gives r = 1 and key 203, 3 gives r = 4 and key
  // 204, 2 gives r = 3 and key 203. The stage then uses the 7.
  EXPECT_EQ(home->state().buildTask, "201,0;202,0;203,0;204,0;203,0");
  EXPECT_EQ(home->state().stageBuildTask, "301,0;302,0");
  EXPECT_EQ(home->state().buildTime, std::to_string(kLastSecond - 3600));
  EXPECT_EQ(saved().buildTask, home->state().buildTask);

  networkTime = kLastSecond;
  home->refreshBuildTask();
  EXPECT_EQ(home->state().buildTime, std::to_string(kLastSecond - 3600)) << "the same UTC day draws nothing";

  // Only an hour and a second after the first draw, but on a new UTC day: the date decides, not
  // the time elapsed. The draws 3, 0 and 1 give r = 4, 1 and 2, hence 204, 203, 203.
  networkTime = kMidnight;
  home->refreshBuildTask();
  EXPECT_EQ(home->state().buildTask, "201,0;202,0;204,0;203,0;203,0");
  EXPECT_EQ(saved().buildTime, std::to_string(kMidnight));
  // An empty list shows that the refreshes without a time and on the same day consumed no numbers.
  EXPECT_TRUE(draws.empty());
}

TEST_F(HomeTest, ALevelNamingAMissingGroupEmptiesTheTasksInMemoryOnly)
{
  HomeTables tables = smallTables();
  // House and stage are both pointed at groups that do not exist. The tables are changed before
  // the manager is built from them.
  tables.villaLevel["1"].asValueMap()["donateGroupID"] = cocos2d::Value(99);
  tables.songVenue["1"].asValueMap()["donateGroupID"] = cocos2d::Value(98);
  HomeManager manager(tables);
  manager.setGoodsSource(&fakeGoods);
  manager.setHomeBuffsRefresh({});
  manager.setNetworkTime([] { return std::optional<long long>(kMidnight); });
  HomeState row;
  row.buildTask = "201,1";
  // Dated the day before kMidnight, so the refresh below is due and does not stop at the same-day
  // check.
  row.buildTime = std::to_string(kLastSecond);
  loadRow(manager, row);
  manager.refreshBuildTask();
  EXPECT_TRUE(manager.state().buildTask.empty());
  // The time moves on in memory although nothing was drawn, while the saved row keeps both the old
  // task and the old time.
  EXPECT_EQ(manager.state().buildTime, std::to_string(kMidnight));
  EXPECT_EQ(manager.state().stageBuildTime, std::to_string(kMidnight));
  EXPECT_EQ(saved().buildTask, "201,1") << "not saved";
  EXPECT_EQ(saved().buildTime, std::to_string(kLastSecond));
}

TEST_F(HomeTest, TheDrawFollowsItsWeights)
{
  struct Case {
    std::string weights;
    std::string expected;
  };
  // A key of weight 0 is never drawn. With "0,0" the total is 0, there is nothing to choose from,
  // and only the fixed keys 201 and 202 remain.
  for (const Case& c : {Case{"0,0", "201,0;202,0"}, Case{"1,0", "201,0;202,0;203,0;203,0;203,0"},
                        Case{"0,5", "201,0;202,0;204,0;204,0;204,0"}}) {
    HomeTables tables = smallTables();
    tables.donateGroup["10"] = cocos2d::Value(group("201,202", 3, "203,204", c.weights));
    HomeManager manager(tables);
    manager.setGoodsSource(&fakeGoods);
    manager.setNetworkTime([] { return std::optional<long long>(kMidnight); });
    // The numbers change with each call, so three equal keys come from the weights and not from a
    // constant draw. For "0,5" the first three are 12352, 12359 and 12366, which give r = 3, 5 and
    // 2, each of them key 204.
    uint32_t next = 12345;
    manager.setRandom([&next] { return next += 7; });
    manager.refreshBuildTask();
    EXPECT_EQ(manager.state().buildTask, c.expected) << c.weights;
  }
}

TEST_F(HomeTest, CompletingATaskMarksEveryEntryOfItsKeyAndGrantsOnce)
{
  home->setRandom([] { return 0u; });  // always key 203
  networkTime = kMidnight;
  home->refreshBuildTask();
  // A copy taken before anything is completed. The reference into it below stays valid and keeps
  // its old values while the manager's own list changes.
  const auto tasks = home->getBuildTaskVec(1);
  ASSERT_EQ(tasks.size(), 5u);
  const HomeUnlockDeliverData& task = tasks[2];
  EXPECT_EQ(task.donateId, "203");
  EXPECT_EQ(task.itemID, 93005);
  EXPECT_EQ(task.value, 2);
  EXPECT_EQ(task.completion, 10);
  EXPECT_FALSE(task.isComplete);

  own(93005, 1);
  // One of the two needed is not enough: no entry is marked, no experience is granted, and the
  // saved text stays as drawn.
  EXPECT_FALSE(home->completeBuildTask(task, 1));
  EXPECT_EQ(home->getExp(1), 0);
  EXPECT_EQ(saved().buildTask, "201,0;202,0;203,0;203,0;203,0");

  own(93005, 2);
  ASSERT_TRUE(home->completeBuildTask(task, 1));
  // The key was drawn three times, and one payment of 2 marks all three entries. The reward of 10
  // comes once, not as 30.
  EXPECT_EQ(home->state().buildTask, "201,0;202,0;203,1;203,1;203,1");
  EXPECT_EQ(home->getExp(1), 10);
  EXPECT_EQ(HomePayment::count(93005), 0);
  EXPECT_EQ(saved().exp, 10);
  EXPECT_TRUE(home->getBuildTaskVec(1)[4].isComplete);

  // Another kind still pays the task and saves, marking nothing and granting nothing.
  own(93005, 2);
  ASSERT_TRUE(home->completeBuildTask(task, 3));
  EXPECT_EQ(HomePayment::count(93005), 0);
  EXPECT_EQ(saved().buildTask, "201,0;202,0;203,1;203,1;203,1");
  EXPECT_EQ(saved().exp, 10);
  EXPECT_EQ(saved().stageExp, 0);
}

TEST_F(HomeTest, DecorationsRiseNoHigherThanTheHouse)
{
  setGold(10000);
  EXPECT_FALSE(home->upgradeDecoration(HomeIds::kFence)) << "house level 1";
  // The first of these calls only unlocks the house, so three calls lead to level 3.
  ASSERT_TRUE(home->levelUp(1));
  ASSERT_TRUE(home->levelUp(1));
  ASSERT_TRUE(home->levelUp(1));  // level 3
  // addDecorationLevel() raises without payment. The gold check below therefore shows the price of
  // the step from 2 to 3 alone, which is 300.
  ASSERT_TRUE(home->addDecorationLevel(HomeIds::kFence));
  ASSERT_EQ(home->getDecorationLevel(HomeIds::kFence), 2);
  ASSERT_TRUE(home->upgradeDecoration(HomeIds::kFence));
  EXPECT_EQ(home->getDecorationLevel(HomeIds::kFence), 3);
  EXPECT_EQ(gold(), 10000 - 300);
  EXPECT_EQ(saved().fenceLevel, 3);
  // The fence now stands at 3, level with the house, so the next step has to wait although there
  // is gold enough.
  EXPECT_FALSE(home->upgradeDecoration(HomeIds::kFence)) << "until the house reaches level 4";
  ASSERT_TRUE(home->levelUp(1));
  EXPECT_TRUE(home->upgradeDecoration(HomeIds::kFence));
  EXPECT_FALSE(home->upgradeDecoration(HomeIds::kSofa)) << "no table rows for the sofa";

  // Too little gold: nothing bought.
  ASSERT_TRUE(home->levelUp(1));
  // The step from 4 to 5 costs 500. One short buys nothing, and the exact amount goes through and
  // leaves 0.
  setGold(499);
  EXPECT_FALSE(home->upgradeDecoration(HomeIds::kFence));
  EXPECT_EQ(home->getDecorationLevel(HomeIds::kFence), 4);
  setGold(500);
  EXPECT_TRUE(home->upgradeDecoration(HomeIds::kFence));
  EXPECT_EQ(home->getDecorationLevel(HomeIds::kFence), 5);
  EXPECT_EQ(saved().fenceLevel, 5);
  EXPECT_EQ(gold(), 0);
  setGold(10000);
  EXPECT_FALSE(home->upgradeDecoration(HomeIds::kFence)) << "5 is the top";
  EXPECT_EQ(gold(), 10000);
  EXPECT_TRUE(home->addDecorationLevel(99)) << "another type only saves";
  // The call succeeds at the top too, but the level stays at 5.
  ASSERT_TRUE(home->addDecorationLevel(HomeIds::kFence));
  EXPECT_EQ(home->getDecorationLevel(HomeIds::kFence), 5);
  EXPECT_EQ(home->getDecorationLevel(99), 1);
}

TEST_F(HomeTest, ADecorationRowWithoutPriceOrAboveTheTopBuysNothing)
{
  HomeTables tables = smallTables();
  // Builds one price row. level is the level the step leads to, so the rows for level 2 apply to a
  // decoration standing at 1.
  const auto entry = [](int type, int level, int item, int number) {
    return cocos2d::Value(row({{"type", cocos2d::Value(type)}, {"level", cocos2d::Value(level)},
                               {"unlockItem", cocos2d::Value(item)}, {"number", cocos2d::Value(number)}}));
  };
  tables.villaDecoration["132"] = entry(HomeIds::kBed, 2, 93001, 0);
  tables.villaDecoration["112"] = entry(HomeIds::kSofa, 2, 0, 10);
  tables.villaDecoration["36"] = entry(HomeIds::kFence, 6, 93001, 10);
  HomeManager manager(tables);
  manager.setGoodsSource(&fakeGoods);
  manager.setHomeBuffsRefresh({});
  setGold(1000);
  HomeState row;
  row.isUnlock = 1;
  // House level 2 would permit the step from 1 to 2, so the refusals below come from the rows
  // themselves and not from the house.
  row.level = 2;
  loadRow(manager, row);
  EXPECT_FALSE(manager.upgradeDecoration(HomeIds::kBed)) << "amount 0";
  EXPECT_FALSE(manager.upgradeDecoration(HomeIds::kSofa)) << "resource 0";
  EXPECT_EQ(manager.getDecorationLevel(HomeIds::kBed), 1);
  EXPECT_EQ(manager.getDecorationLevel(HomeIds::kSofa), 1);

  // A house stored above 5 still stops a decoration at 5.
  row.level = 6;
  row.fenceLevel = 5;
  loadRow(manager, row);
  EXPECT_FALSE(manager.upgradeDecoration(HomeIds::kFence));
  EXPECT_EQ(manager.getDecorationLevel(HomeIds::kFence), 5);
  EXPECT_EQ(gold(), 1000);
}

TEST_F(HomeTest, ChoosingADecorationStyle)
{
  EventCount changed(HomeIds::kDecorationEvent);
  // Style 2 needs decoration level 2. The refused choice posts no event; after the level is
  // raised, the same call succeeds.
  EXPECT_FALSE(home->changeDecoration(HomeIds::kStreetLamp, 2, 2)) << "level 1 has only style 1";
  EXPECT_EQ(changed.count, 0);
  ASSERT_TRUE(home->addDecorationLevel(HomeIds::kStreetLamp));
  ASSERT_TRUE(home->changeDecoration(HomeIds::kStreetLamp, 2, 2));
  // Each entry is a type followed by its two values. Only the entry of type 2 is rewritten, and
  // its place in the text is kept.
  EXPECT_EQ(home->state().furnitureShowView, "1,1,1;2,2,2;3,1,1;11,1,1;12,1,1;13,1,1");
  EXPECT_EQ(changed.count, 1);
  EXPECT_EQ(home->getEntryValue1(2), 2);
  EXPECT_EQ(home->getEntryValue2(2), 2);
  // Type 5 has no entry in the text, and both values then read as 1.
  EXPECT_EQ(home->getEntryValue1(5), 1);
  EXPECT_EQ(home->getEntryValue2(5), 1);
  EXPECT_EQ(saved().furnitureShowView, "1,1,1;2,2,2;3,1,1;11,1,1;12,1,1;13,1,1");
}

TEST_F(HomeTest, RacksFollowTheDisplayPlacesAndCompleteSetsGrantBuffs)
{
  EventCount rebuilt(HomeIds::kRackEvent);
  // The key is rack kind and goods id, the value is the piece on display there. Kind 2 is
  // equipment, kind 1 weapons.
  fakeGoods.displayed[{2, 10}] = 501;
  fakeGoods.unworn = {11};
  home->refreshRackData(2);
  EXPECT_EQ(rebuilt.count, 1);
  ASSERT_EQ(home->equipmentRackVec.size(), 2u);
  // Picked by id, as the order of the list is not assumed. The shared pointer also keeps this
  // record alive after later refreshes put new ones in the list.
  const auto rack = home->equipmentRackVec[0]->id == 2 ? home->equipmentRackVec[0] : home->equipmentRackVec[1];
  EXPECT_TRUE(rack->hasEquipment);
  EXPECT_TRUE(rack->showAttribute.empty());
  // Each goods of the rack has an entry, with 0 where no piece is displayed. Goods 11 is unworn
  // and its place is free, which is what makes canPlace true.
  EXPECT_EQ(rack->equipMap, (std::map<int, int>{{10, 501}, {11, 0}}));
  EXPECT_TRUE(rack->canPlace);
  EXPECT_TRUE(home->getShowAttributeIds().empty());
  EXPECT_EQ(home->getShownEquipmentRackCount(), 1);
  EXPECT_FALSE(home->isNewEquipmentRack(11)) << "its rack holds a piece already";
  EXPECT_FALSE(home->isNewEquipmentRack(12)) << "no rack has it";
  home->refreshRackData(1);
  EXPECT_FALSE(home->isNewEquipmentRack(10000)) << "weapon racks are not looked at";

  // A goods whose piece is displayed already cannot be placed on that rack.
  fakeGoods.unworn = {10};
  home->refreshRackData(2);
  for (const auto& r : home->equipmentRackVec) EXPECT_FALSE(r->canPlace) << r->id;
  fakeGoods.unworn = {11};

  // The second piece completes it; the empty rack 3 is never complete. Weapons come after.
  fakeGoods.displayed[{2, 11}] = 502;
  fakeGoods.displayed[{1, 10000}] = 503;
  home->refreshRackData(2);
  home->refreshRackData(1);
  // With 501 and 502 both of rack 2's places are filled. The equipment rack's buffs 7002 and 7003
  // come first, then the weapon rack's 7001, although the weapon rack has the lower id.
  EXPECT_EQ(home->getShowAttributeIds(), (std::vector<int>{7002, 7003, 7001}));
  EXPECT_EQ(rack->equipMap.at(11), 0) << "an earlier record is left as it was";
  EXPECT_EQ(home->getShownWeaponRackCount(), 1);
}

TEST_F(HomeTest, LoadingRebuildsBothRackListsFromTheSavedChoice)
{
  EventCount rebuilt(HomeIds::kRackEvent);
  fakeGoods.displayed[{2, 10}] = 501;
  HomeState row;
  row.suitShowView = "2";
  row.weaponShowView = "1";
  loadRow(*home, row);
  // One event for each of the two lists that a load rebuilds.
  EXPECT_EQ(rebuilt.count, 2);
  ASSERT_EQ(home->equipmentRackVec.size(), 2u);
  ASSERT_EQ(home->weaponRackVec.size(), 1u);
  EXPECT_TRUE(home->weaponRackVec[0]->isShow);
  for (const auto& rack : home->equipmentRackVec) {
    // The two flags have different sources that happen to agree here: isShow comes from the saved
    // choice, hasEquipment from the goods on display.
    EXPECT_EQ(rack->isShow, rack->id == 2) << rack->id;
    EXPECT_EQ(rack->hasEquipment, rack->id == 2) << rack->id;
  }
}

TEST_F(HomeTest, ARackIsHungWhenEitherKindsListNamesIt)
{
  // (equipment list, weapon list): which of weapon rack 1 and equipment racks 2, 3 are hung.
  struct Case {
    std::string suits, weapons;
    bool weapon1, suit2, suit3;
  };
  // The first case names weapon rack 1 in the equipment list and the second names equipment rack 3
  // in the weapon list; both are hung. Rack ids are distinct across the kinds, so the two lists
  // can be read as one.
  const std::vector<Case> cases = {{"1", "", true, false, false},
                                   {"", "3", false, false, true},
                                   {"2;1", "3", true, true, true},
                                   {"", "", false, false, false}};
  for (const Case& c : cases) {
    HomeState row;
    row.suitShowView = c.suits;
    row.weaponShowView = c.weapons;
    loadRow(*home, row);
    ASSERT_EQ(home->weaponRackVec.size(), 1u);
    EXPECT_EQ(home->weaponRackVec[0]->isShow, c.weapon1) << c.suits << " | " << c.weapons;
    for (const auto& rack : home->equipmentRackVec) {
      EXPECT_EQ(rack->isShow, rack->id == 2 ? c.suit2 : c.suit3) << rack->id << ": " << c.suits << " | " << c.weapons;
    }
  }
}

TEST_F(HomeTest, AFullDisplayRefusesANewEquipmentRackAndEveryWeapon)
{
  using Room = HeroHomeInTheRoomRootLayer;
  // House level 1: one equipment rack, two weapon racks may hold pieces.
  HomeTables tables = smallTables();
  // Two more racks are made by copying rows and changing their goods: rack 4 for equipment 40 and
  // 41, rack 5 for weapon 10001. Without them no further rack could be started at the limit.
  tables.villaShow["4"] = tables.villaShow["2"];
  tables.villaShow["4"].asValueMap()["equipID"] = cocos2d::Value("40;41");
  tables.villaShow["5"] = tables.villaShow["1"];
  tables.villaShow["5"].asValueMap()["equipID"] = cocos2d::Value("10001");
  HomeManager manager(tables);
  manager.setGoodsSource(&fakeGoods);
  // The counts are taken from the rack lists, so both lists must be refreshed after each change to
  // the displayed goods, or the tip would be judged by the old ones.
  const auto refresh = [&] {
    manager.refreshRackData(HomeIds::kEquipmentRack);
    manager.refreshRackData(HomeIds::kWeaponRack);
  };
  refresh();
  // A result of 0 means that there is no tip and the limit does not stand in the way.
  EXPECT_EQ(Room::displayFullTip(manager, 40, false), 0) << "no rack holds anything";
  fakeGoods.displayed[{2, 10}] = 501;
  refresh();
  ASSERT_EQ(manager.getShownEquipmentRackCount(), manager.getEquipmentShowNum());
  EXPECT_EQ(Room::displayFullTip(manager, 11, false), 0) << "its rack holds a piece already";
  EXPECT_EQ(Room::displayFullTip(manager, 40, false), Room::kEquipmentFullTip) << "it would start a second rack";
  EXPECT_EQ(Room::displayFullTip(manager, 99, false), 0) << "a goods of no rack";

  fakeGoods.displayed[{1, 10000}] = 601;
  refresh();
  EXPECT_EQ(Room::displayFullTip(manager, 10001, true), 0) << "one of two weapon racks used";
  fakeGoods.displayed[{1, 10001}] = 602;
  refresh();
  // Two of two weapon racks are used. Equipment may still be added to a rack already begun, but
  // for weapons the limit stops each further piece.
  ASSERT_EQ(manager.getShownWeaponRackCount(), manager.getWeaponShowNum());
  EXPECT_EQ(Room::displayFullTip(manager, 10000, true), Room::kWeaponsFullTip) << "even for a rack that holds pieces";
}

TEST_F(HomeTest, ShowingAtMostThreeRacks)
{
  ASSERT_TRUE(home->changeShowView(3, 2));
  ASSERT_TRUE(home->changeShowView(7, 2));
  ASSERT_TRUE(home->changeShowView(9, 2));
  // The fourth rack is refused, and the list stays at three.
  EXPECT_FALSE(home->changeShowView(12, 2));
  EXPECT_EQ(home->state().suitShowView, "3;7;9");
  // Naming a rack that is already shown takes it out, and the others keep their order. That frees
  // a place.
  ASSERT_TRUE(home->changeShowView(7, 2));
  EXPECT_EQ(home->state().suitShowView, "3;9");
  EXPECT_TRUE(home->state().weaponShowView.empty());
  // 4 is no rack kind; rack 3 stays in the list, which is not toggled by the call.
  EXPECT_FALSE(home->changeShowView(3, 4));
  EXPECT_TRUE(saved().suitShowView.empty()) << "the room saves the choice";
}

TEST_F(HomeTest, SortingShownThenPlaceableThenFilledThenById)
{
  // (id, isShow, canPlace, hasEquipment)
  const std::vector<std::tuple<int, bool, bool, bool>> racks = {
      {5, false, false, true}, {6, true, false, true}, {2, true, false, false}, {8, false, true, false},
      {1, false, false, false}};
  for (const auto& [id, show, place, filled] : racks) {
    auto rack = std::make_shared<HomeEquipmentDisplayRackData>();
    rack->id = id;
    rack->isShow = show;
    rack->canPlace = place;
    rack->hasEquipment = filled;
    // The records go into the list directly, so the sort is tested on flags that no refresh has
    // worked out.
    home->weaponRackVec.push_back(rack);
  }
  home->sortWeaponRackVec();
  std::vector<int> order;
  for (const auto& rack : home->weaponRackVec) order.push_back(rack->id);
  // 2 and 6 are shown and come first; 2 leads by id although only 6 is filled, so being filled
  // does not count among shown racks. 8 follows as placeable, then 5, which is filled, before 1,
  // which has nothing despite the lowest id.
  EXPECT_EQ(order, (std::vector<int>{2, 6, 8, 5, 1}));
}

TEST_F(HomeTest, RackLimitsComeFromTheHouseLevel)
{
  EXPECT_EQ(home->getEquipmentShowNum(), 1);
  EXPECT_EQ(home->getWeaponShowNum(), 2);
  // The first call unlocks and the second reaches level 2, where the limits go from 1 and 2 to 2
  // and 3.
  ASSERT_TRUE(home->levelUp(1));
  ASSERT_TRUE(home->levelUp(1));
  EXPECT_EQ(home->getEquipmentShowNum(), 2);
  EXPECT_EQ(home->getWeaponShowNum(), 3);

  // A level that is not positive (not reached by the rules) allows 9 without a row.
  HomeState row;
  row.level = 0;
  loadRow(*home, row);
  EXPECT_EQ(home->getEquipmentShowNum(), 9);
  EXPECT_EQ(home->getWeaponShowNum(), 9);
}

// The rows the rules need are looked up by key; one that is missing is told in the log.
TEST_F(HomeTest, ALevelOrDeliveryRowThatIsMissingIsTold)
{
  HomeTables tables = smallTables();
  tables.villaLevel.erase("1");
  tables.songVenue.erase("1");
  tables.donate.erase("202");
  HomeManager manager(tables);
  manager.setGoodsSource(&fakeGoods);
  manager.setHomeBuffsRefresh({});
  manager.setNetworkTime([] { return std::optional<long long>(kMidnight); });
  HomeState row;
  // Task 202 stays in the saved list although its row is gone. The list of tasks must still have
  // two entries, with the missing row only told in the log.
  row.buildTask = "201,0;202,0";
  row.buildTime = std::to_string(kLastSecond);
  loadRow(manager, row);
  // Each case pairs a message with the call that must cause it. The order counts:
  // refreshBuildTask() comes last because it empties the tasks that getBuildTaskVec() has to find.
  // A missing level row gives a limit of 0, unlike a level that is not positive, which gives 9.
  const struct {
    const char* said;
    std::function<void()> ask;
  } cases[] = {
      {"home: house level 1 not found", [&] { EXPECT_EQ(manager.getEquipmentShowNum(), 0); }},
      {"home: house level 1 not found", [&] { EXPECT_EQ(manager.getWeaponShowNum(), 0); }},
      {"home: build task '202' not found", [&] { EXPECT_EQ(manager.getBuildTaskVec(HomeIds::kBuildHouse).size(), 2u); }},
      {"home: level 1 of the house levels not found", [&] { manager.refreshBuildTask(); }},
  };
  for (const auto& c : cases) {
    // The allowance lets the expected message through, and the capture proves that it was really
    // written. Both are made before the call and end with each round, so one case cannot satisfy
    // the next.
    const cocos2d::testing::LogAllowance expected(c.said);
    test_support::LogCapture log;
    c.ask();
    EXPECT_TRUE(log.contains(c.said)) << c.said;
  }
  EXPECT_TRUE(manager.state().buildTask.empty()) << "no group, no tasks";
}
