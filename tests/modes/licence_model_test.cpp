// The season pass's rules: levels reached by experience, claims on both tracks paid once and kept
// across a relaunch, tasks fed by the game's events, the season and the day on server time, and
// the extra gift.
#include "LicenceTestSupport.h"

#include "actors/ActorDeeds.h"
#include "hero/NewGameTables.h"
#include "state/GameReset.h"

#include <numeric>

using namespace licencetest;

namespace {

TEST_F(LicenceTest, EveryLevelHasBothTracksAtItsThreshold)
{
  ASSERT_EQ(licence()->normalLevels.size(), 100u);
  ASSERT_EQ(licence()->advancedLevels.size(), 100u);
  for (const auto& record : licence()->normalLevels) {
    EXPECT_EQ(record->exp, kLevelExp * record->level);
    const std::string diamonds = normalDiamonds(record->level) ? ",93002;10" : "";
    EXPECT_EQ(record->rewards, "93001;" + std::to_string(normalGold(record->level)) + diamonds);
  }
}

TEST_F(LicenceTest, ALevelIsClaimableOnceReachedAndThePaidTrackOnlyOnceUnlocked)
{
  struct Case {
    int exp;
    bool normal;
    int level;
    int unlock;
    bool claimed;
  };
  const Case cases[] = {
      {kLevelExp - 1, true, 1, 0, false},       // one short of level 1
      {kLevelExp, true, 1, 0, true},            // exactly its threshold
      {kLevelExp, true, 2, 0, false},           // a level above
      {kLevelExp * 3, false, 2, 0, false},      // the paid track while locked
      {kLevelExp * 3, false, 2, 1, true},
      {kLevelExp * 3, false, 4, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.exp) + (c.normal ? " normal " : " paid ") + std::to_string(c.level));
    ASSERT_TRUE(DataController::excSqlVec({{"drop table if exists table_adventure_license", {}}}));
    relaunch();
    setBalances(0, 0, 0, 0);
    licence()->exp = c.exp;
    licence()->unlock = c.unlock;
    EXPECT_EQ(licence()->hasReceivableReward(), c.exp >= kLevelExp);
    EXPECT_EQ(claim(c.normal, c.level), c.claimed);
    const int gold = c.claimed && c.normal ? normalGold(c.level) : 0;
    const int gems = c.claimed && !c.normal ? kPaidDiamonds : 0;
    EXPECT_EQ(storedGold(), gold);
    EXPECT_EQ(storedDiamonds(), gems);
    EXPECT_EQ(stored(c.normal ? "normalReward" : "payReward"), c.claimed ? std::to_string(c.level) : "");
  }
}

TEST_F(LicenceTest, AClaimPaysOnceAlsoAfterARelaunch)
{
  setBalances(0, 0, 0, 0);
  licence()->exp = kLevelExp * 2;
  licence()->unlock = 1;
  ASSERT_TRUE(claim(true, 2));
  ASSERT_TRUE(claim(false, 1));
  EXPECT_FALSE(claim(true, 2)) << "claimed already";
  relaunch();
  EXPECT_FALSE(claim(true, 2));
  EXPECT_FALSE(claim(false, 1));
  EXPECT_EQ(storedGold(), normalGold(2));
  EXPECT_EQ(storedDiamonds(), kPaidDiamonds);
  EXPECT_EQ(stored("normalReward"), "2");
  EXPECT_EQ(stored("payReward"), "1");
  // What is left: level 1 of the normal track and level 2 of the paid one.
  EXPECT_TRUE(licence()->hasReceivableReward());
  ASSERT_TRUE(claim(true, 1));
  EXPECT_EQ(stored("normalReward"), "2;1");
}

TEST_F(LicenceTest, ClaimingAllSumsBothTracksIntoOneGrant)
{
  setBalances(0, 0, 0, 0);
  bool done = false;
  licence()->receiveAllRewards([&done] { done = true; });
  EXPECT_FALSE(done) << "nothing reached";
  licence()->exp = kLevelExp * 10;
  ASSERT_TRUE(claim(true, 3));
  licence()->receiveAllRewards([&done] { done = true; });
  ASSERT_TRUE(done);
  int gold = 0;
  int gems = 0;
  for (int level = 1; level <= 10; ++level) {
    if (level != 3) gold += normalGold(level);
    gems += normalDiamonds(level);
  }
  EXPECT_EQ(storedGold(), gold + normalGold(3));
  EXPECT_EQ(storedDiamonds(), gems) << "the paid track is locked";
  EXPECT_EQ(stored("normalReward"), "3;1;2;4;5;6;7;8;9;10");
  EXPECT_EQ(stored("payReward"), "");

  licence()->unlock = 1;
  EXPECT_EQ(licence()->getUnreceivedAdvancedRewards(), "10001;11,93002;2000") << "ten sword levels, one of two";
  licence()->receiveAllRewards([&done] { done = true; });
  EXPECT_EQ(storedDiamonds(), gems + 10 * kPaidDiamonds);
  EXPECT_EQ(storedBagCount(shoptest::kSword), paidSwords(10));
  EXPECT_EQ(stored("payReward"), "1;2;3;4;5;6;7;8;9;10");
  EXPECT_EQ(licence()->getUnreceivedAdvancedRewards(), "10001;10,93002;1800");
}

TEST_F(LicenceTest, TheGamesEventsAdvanceTheirTasks)
{
  clock = kStart;
  licence()->checkSeasonReset(false);
  struct Case {
    const char* event;
    int kind;
    std::function<void()> happen;
    int progress;
  };
  const Case cases[] = {
      {"gold spent", AdventureLicenseManager::kTaskGoldSpent, [] { game()->addGold(1, -700); }, 700},
      {"gold gained", AdventureLicenseManager::kTaskGoldSpent, [] { game()->addGold(1, 300); }, 700},
      {"a monster killed", AdventureLicenseManager::kTaskKill, [] { ActorDeeds::get().monsterKilled(1001); }, 1},
      {"a floor left", AdventureLicenseManager::kTaskFloorLeft, [] { ActorDeeds::get().floorLeft(); }, 1},
  };
  setBalances(5000, 0, 0, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event);
    std::map<int, int> before;
    for (const auto& task : licence()->tasks) before[task->type] = task->progress;
    c.happen();
    for (const auto& task : licence()->tasks) {
      EXPECT_EQ(task->progress, task->type == c.kind ? c.progress : before[task->type]) << "task " << task->id;
    }
  }
  relaunch();
  ASSERT_NE(taskOfKind(AdventureLicenseManager::kTaskGoldSpent), nullptr);
  EXPECT_EQ(taskOfKind(AdventureLicenseManager::kTaskGoldSpent)->progress, 700) << "kept in the row";
}

TEST_F(LicenceTest, ATaskPaysItsExperienceOnceWhenCompleteAndItsProgressIsNotCapped)
{
  AdventureLicenseTaskData* floors = taskOfKind(AdventureLicenseManager::kTaskFloorLeft);
  ASSERT_NE(floors, nullptr);
  const int num = floors->num;
  const int exp = floors->exp;
  int calls = 0;
  licence()->receiveTaskReward(floors, [&calls] { ++calls; });
  EXPECT_EQ(calls, 1) << "an open task still calls back";
  EXPECT_EQ(licence()->exp, 0);
  licence()->addTaskProgress(AdventureLicenseManager::kTaskFloorLeft, num - 1, {});
  licence()->addTaskProgress(AdventureLicenseManager::kTaskFloorLeft, 5, {});
  floors = taskOfKind(AdventureLicenseManager::kTaskFloorLeft);
  EXPECT_EQ(floors->progress, num + 4);
  EXPECT_TRUE(licence()->hasReceivableReward());
  licence()->receiveTaskReward(floors, [&calls] { ++calls; });
  licence()->receiveTaskReward(taskOfKind(AdventureLicenseManager::kTaskFloorLeft), [&calls] { ++calls; });
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(licence()->exp, exp);
  EXPECT_EQ(stored("exp"), std::to_string(exp));
  relaunch();
  floors = taskOfKind(AdventureLicenseManager::kTaskFloorLeft);
  EXPECT_TRUE(floors->received);
  licence()->addTaskProgress(AdventureLicenseManager::kTaskFloorLeft, 1, {});
  EXPECT_EQ(taskOfKind(AdventureLicenseManager::kTaskFloorLeft)->progress, num + 4) << "a received task takes no more";
}

// The season and the day follow the server time the game stored last.
TEST_F(LicenceTest, TheSeasonEndsAfterItsDaysOfServerTimeAndKeepsOnlyThePurchaseCount)
{
  licence()->setClock([] { return DataController::serverTimeForResets(); });
  DataController::setNetWorkTime(kStart);
  licence()->checkSeasonReset(false);
  const long long end = kStart + kSeasonDays * kDay;
  EXPECT_EQ(stored("resetTime"), std::to_string(end));
  ASSERT_TRUE(licence()->setAdvancedUnlock(1));
  licence()->exp = kLevelExp * 2;
  ASSERT_TRUE(claim(true, 1));
  licence()->addTaskProgress(AdventureLicenseManager::kTaskKill, 3, {});
  for (const auto& [now, newSeason] : {std::pair{end, false}, std::pair{end + 1, true}}) {
    SCOPED_TRACE(now - end);
    DataController::setNetWorkTime(now);
    licence()->checkSeasonReset(false);
    EXPECT_EQ(licence()->exp == 0, newSeason);
    EXPECT_EQ(licence()->getUnlockState() == 0, newSeason);
    EXPECT_EQ(stored("normalReward").empty(), newSeason);
  }
  EXPECT_EQ(stored("resetTime"), std::to_string(end + 1 + kSeasonDays * kDay));
  EXPECT_EQ(stored("payNum"), "1");
  EXPECT_EQ(licence()->payNum, 1);
  ASSERT_TRUE(licence()->setAdvancedUnlock(0));
  EXPECT_EQ(licence()->payNum, 1) << "locking counts nothing";
}

TEST_F(LicenceTest, TasksStartAgainOnALaterUtcDayOnly)
{
  licence()->checkSeasonReset(false);
  const long long midnight = kStart - kStart % kDay + kDay;
  struct Case {
    long long now;
    bool reset;
  };
  const Case cases[] = {{midnight - 1, false}, {kStart - kDay, false}, {midnight, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.now - midnight);
    licence()->taskResetTime = std::to_string(kStart);
    licence()->addTaskProgress(AdventureLicenseManager::kTaskKill, 2, {});
    const int before = taskOfKind(AdventureLicenseManager::kTaskKill)->progress;
    clock = c.now;
    licence()->checkSeasonReset(false);
    EXPECT_EQ(taskOfKind(AdventureLicenseManager::kTaskKill)->progress, c.reset ? 0 : before);
  }
  clock.reset();
  licence()->addTaskProgress(AdventureLicenseManager::kTaskKill, 2, {});
  licence()->checkSeasonReset(false);
  EXPECT_EQ(taskOfKind(AdventureLicenseManager::kTaskKill)->progress, 2) << "no server time, no reset";
}

TEST_F(LicenceTest, TheExtraGiftUnlocksWithThePaidTrackAndMovesToTheSecondAfterItsClaim)
{
  setBalances(0, 0, 0, 0);
  int calls = 0;
  const auto receive = [&calls] { gift()->receiveAward([&calls](bool granted) { calls += granted ? 1 : 100; }); };
  gift()->refreshUnlockState();
  EXPECT_EQ(gift()->unlockData, "1,0,0");
  receive();
  EXPECT_EQ(calls, 0) << "locked";
  ASSERT_TRUE(licence()->setAdvancedUnlock(1));
  gift()->refreshUnlockState();
  EXPECT_EQ(gift()->unlockData, "1,1,0");
  // A new season before the claim keeps gift 1 unlocked.
  licence()->checkSeasonReset(true);
  EXPECT_EQ(gift()->unlockData, "1,1,0");
  receive();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(storedDiamonds(), 200);
  EXPECT_EQ(storedBagCount(shoptest::kPotion), 5);
  receive();
  EXPECT_EQ(calls, 1) << "claimed already";
  EXPECT_EQ(query("select unlockData from table_adventure_license_extra_reward"), "1,1,1");
  licence()->checkSeasonReset(true);
  EXPECT_EQ(gift()->unlockData, "2,0,0");
  EXPECT_EQ(gift()->numberOfGift, 1);
  EXPECT_EQ(gift()->giftKey, 2);
  ASSERT_TRUE(licence()->setAdvancedUnlock(1));
  gift()->refreshUnlockState();
  receive();
  EXPECT_EQ(storedDiamonds(), 500);
  gift()->advanceGift();
  EXPECT_EQ(gift()->unlockData, "2,1,1") << "gift 2 is the last";
}

TEST_F(LicenceTest, TheResetDropsTheTablesAndANewGameMakesThemAgain)
{
  GameWiring::install();
  for (const OrderedSteps::Step& step : GameReset::drops()) {
    if (step.name == "season pass") step.run();
  }
  EXPECT_FALSE(DataController::tableIsExist(AdventureLicenseManager::kTable));
  EXPECT_FALSE(DataController::tableIsExist(AdventureLicenseExtraRewardManager::kTable));
  bool made = false;
  for (const OrderedSteps::Step& step : NewGameTables::steps()) {
    if (step.name != "season pass") continue;
    step.run();
    made = true;
  }
  ASSERT_TRUE(made);
  EXPECT_TRUE(DataController::tableIsExist(AdventureLicenseManager::kTable));
  EXPECT_TRUE(DataController::tableIsExist(AdventureLicenseExtraRewardManager::kTable));
}

}  // namespace
