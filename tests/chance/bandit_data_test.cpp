// The bandit's draws as seeded tables (the walk, pity, a jackpot passed over), the weekly reset's
// edge on server time, the weekly boxes and what a reload keeps.
#include "ChanceTestSupport.h"

#include "data/RandomSource.h"

using namespace chancetest;

namespace {

using BanditData = ChanceTest;

// The reel the rules pick for a roll over the fixture's running sums 1, 4, 10.
std::string reelOfRoll(int roll, bool excludeJackpot)
{
  // A passed-over jackpot is neither rolled again nor taken out of the sums: its roll falls to the
  // next reel. With it excluded, "2" wins on rolls 1 to 4 and "3" keeps 5 to 10.
  if (roll <= 1) return excludeJackpot ? "2" : "1";
  return roll <= 4 ? "2" : "3";
}

// A second generator with the same seed foretells the rolls, one from 1 to 10 for each pull in
// pull order. An extra draw inside spin() would shift the later pulls and fail this test.
TEST_F(BanditData, PullsFollowTheWeightedWalkOfTheSeededRolls)
{
  struct Case {
    uint64_t seed;
    int count;
    bool excludeJackpot;
  };
  for (const Case& c : {Case{1, 5, false}, Case{2, 5, true}, Case{3, 1, false}, Case{99, 5, false}, Case{7, 5, true}}) {
    SCOPED_TRACE("seed " + std::to_string(c.seed));
    // The count is cleared because the case before left its own behind, while the expected count
    // below starts from 0.
    bandit()->getRecord()->lucky = 0;
    RandomSource expected(c.seed);
    std::vector<std::string> want;
    int lucky = 0;
    for (int i = 0; i < c.count; ++i) {
      want.push_back(reelOfRoll(expected.getRandomNum(1, 10), c.excludeJackpot));
      // The jackpot sets the count back to 0 and another reel adds 1: the pulls "3", "1", "2"
      // would leave 1.
      lucky = want.back() == "1" ? 0 : lucky + 1;
    }
    // Seeded right before the spin, so that nothing else draws from the shared generator in
    // between. The expected rolls came from a separate object and did not move it.
    RandomSource::getInstance()->seed(c.seed);
    EXPECT_EQ(bandit()->spin(c.count, c.excludeJackpot), want);
    EXPECT_EQ(bandit()->getRecord()->lucky, lucky);
  }
}

TEST_F(BanditData, TheRollsOfOneSeedReplayTheSamePulls)
{
  RandomSource::getInstance()->seed(5);
  const std::vector<std::string> first = bandit()->spin(5, false);
  // Without seeding again the second spin would go on from where the first stopped. The pity count
  // does carry over, but ten pulls at most stay far below the 229 that would force a jackpot.
  RandomSource::getInstance()->seed(5);
  EXPECT_EQ(bandit()->spin(5, false), first);
}

TEST_F(BanditData, PityGivesTheJackpotAfter229PullsWithoutIt)
{
  // Only the jackpot's weight is 0: the walk never lands on it.
  cocos2d::ValueMap reels = fixtureReels();
  // The running sums become 0, 3, 9. The lowest roll is 1, so a jackpot seen below can come from
  // the pity rule alone.
  reels["1"] = reel(93009, 2, 0, 0);
  bandit()->useTables(reels, {}, {});
  // At 228 the next pull is still an ordinary one and lifts the count to 229; the pull after that
  // is forced.
  bandit()->getRecord()->lucky = 228;
  EXPECT_NE(bandit()->spin(1, false).front(), "1") << "the 229th pull still rolls";
  EXPECT_EQ(bandit()->getRecord()->lucky, 229);
  // Taken after the first pull, which already counted toward the week, so the five pulls below are
  // measured alone.
  const int weekBefore = bandit()->getRecord()->weekOrder;
  const std::vector<std::string> five = bandit()->spin(5, true);
  // The forced jackpot takes the place of one of the five pulls and is not an extra one. The
  // assert also guards front(), which must not be called on an empty vector.
  ASSERT_EQ(five.size(), 5u);
  EXPECT_EQ(five.front(), "1") << "the 230th pull is the jackpot, also when paid with money";
  EXPECT_EQ(bandit()->getRecord()->lucky, 4) << "reset, then four ordinary pulls";
  EXPECT_EQ(bandit()->getRecord()->weekOrder, weekBefore + 5);
}

TEST_F(BanditData, AJackpotPassedOverAsTheLastReelWinsNothing)
{
  // Reel "1" only: paid with money its roll is passed over and nothing comes after it.
  bandit()->useTables({{"1", reel(93009, 2, 0, 5)}}, {}, {});
  // A count other than 0 shows both ways it could go wrong: a reset would give 0, and counting the
  // three empty pulls would give 10.
  bandit()->getRecord()->lucky = 7;
  EXPECT_TRUE(bandit()->spin(3, true).empty());
  // A spin without wins still has something to write, since the week's count has gone up by 3.
  EXPECT_TRUE(bandit()->lastSpinSaved());
  EXPECT_EQ(bandit()->getRecord()->lucky, 7);
  EXPECT_EQ(bandit()->getRecord()->weekOrder, 3) << "every pull counts toward the boxes";
  EXPECT_EQ(bandit()->getLastReward(), "");
}

TEST_F(BanditData, WinsAreGrantedAndSavedWithTheRecord)
{
  RandomSource::getInstance()->seed(3);
  // Starting from nothing, the stored gold further down is exactly what the pulls won.
  setBalances(0, 0, 0, 0);
  const std::vector<std::string> won = bandit()->spin(5, true);
  std::string text;
  int gold = 0;
  int potions = 0;
  for (const std::string& id : won) {
    // Two ids are enough here: the jackpot is excluded and the pity count starts at 0. Wins are
    // listed pull by pull and not merged, so two potion reels in a row read "90001,2;90001,2".
    text += (text.empty() ? "" : ";") + std::string(id == "2" ? "93001,100" : "90001,2");
    (id == "2" ? gold : potions) += id == "2" ? 100 : 2;
  }
  EXPECT_EQ(bandit()->getLastReward(), text);
  EXPECT_EQ(storedGold(), gold);
  EXPECT_EQ(storedBagCount(shoptest::kPotion), potions);
  EXPECT_EQ(queryInt("select count(*) from table_reward_due"), 0) << "nothing is left owed";
  EXPECT_EQ(queryInt("select weekOrder from one_arm_bandit where id = 1"), 5);
  // The stored count is held against the one in memory, which shows that the save was written
  // after the pulls had changed it.
  EXPECT_EQ(queryInt("select lucky from one_arm_bandit where id = 1"), bandit()->getRecord()->lucky);
}

TEST_F(BanditData, APaymentInTheSaveIsTakenWithTheWins)
{
  // Adding the difference brings the balance to 7 whatever it was before.
  game()->addSlotMachine(1, 7 - game()->getSlotMachine(1));
  // Gives the statement that takes 5, which is handed to spin() to run with its own save. It can
  // come back empty, so it is checked before it is dereferenced.
  const auto spend = game()->grantSql(GameController::GrantKind::SlotMachine, -5);
  ASSERT_TRUE(spend);
  RandomSource::getInstance()->seed(4);
  (void)bandit()->spin(5, true, {*spend});
  ASSERT_TRUE(bandit()->lastSpinSaved());
  // 7 - 5 = 2, read from the save, which proves that the statement passed in was run.
  EXPECT_EQ(storedSlotMoney(), 2);
}

TEST_F(BanditData, TheRecordSurvivesAReload)
{
  bandit()->getRecord()->lucky = 12;
  bandit()->getRecord()->weekOrder = 40;
  bandit()->getRecord()->resetTime = "1700000000";
  bandit()->getRecord()->rewardBoxId = "1;2";
  ASSERT_TRUE(bandit()->save());
  // Dropping the manager loses the record in memory, so the values checked after the load can only
  // come from the table.
  OneArmBanditManager::purgeInstance();
  EXPECT_EQ(bandit()->getRecord()->weekOrder, 0) << "a new manager starts zeroed";
  ASSERT_TRUE(bandit()->loadFromTable(1));
  EXPECT_EQ(bandit()->getRecord()->lucky, 12);
  EXPECT_EQ(bandit()->getRecord()->weekOrder, 40);
  EXPECT_EQ(bandit()->getRecord()->resetTime, "1700000000");
  EXPECT_EQ(bandit()->getRecord()->rewardBoxId, "1;2");
  EXPECT_EQ(queryInt("select count(*) from one_arm_bandit"), 1);
}

TEST_F(BanditData, TheWeekEndsWhenSunday0000UtcBegins)
{
  // Wednesday 2023-11-15 12:00:00 UTC; the week ends at Sunday 2023-11-19 00:00:00 UTC.
  const long long wednesday = 1700049600;
  const long long sunday = 1700352000;
  struct Case {
    long long now;
    bool reset;
  };
  // The edge lies one second before midnight: at 1700351998 the week still runs, at 1700351999 it
  // is over. The last case, an hour after the week's start, shows that passing time alone resets
  // nothing.
  for (const Case& c : {Case{sunday - 2, false}, Case{sunday - 1, true}, Case{sunday, true}, Case{wednesday + 3600, false}}) {
    SCOPED_TRACE(c.now);
    // The record is overwritten whole for each case, so a reset in one case does not reach the
    // next.
    OneArmBanditRecord* record = bandit()->getRecord();
    *record = OneArmBanditRecord{9, 30, std::to_string(wednesday), "1"};
    DataController::setNetWorkTime(c.now);
    bandit()->checkWeeklyReset();
    EXPECT_EQ(record->weekOrder, c.reset ? 0 : 30);
    EXPECT_EQ(record->rewardBoxId, c.reset ? "" : "1");
    // The new week is stamped with the moment of the check, not with the Sunday it began on.
    EXPECT_EQ(record->resetTime, c.reset ? std::to_string(c.now) : std::to_string(wednesday));
    EXPECT_EQ(record->lucky, 9) << "lucky runs across weeks";
  }
  // The last case put 30 into the record in memory without a reset or a save, so the row still
  // holds the 0 written by the Sunday case.
  EXPECT_EQ(queryInt("select weekOrder from one_arm_bandit where id = 1"), 0) << "the reset is saved";
}

TEST_F(BanditData, NoResetWithoutAServerTime)
{
  OneArmBanditRecord* record = bandit()->getRecord();
  *record = OneArmBanditRecord{1, 30, "", ""};
  // A clock this early counts as not synchronised, and the check leaves the 30 pulls alone instead
  // of starting a week from it.
  DataController::setNetWorkTime(1400000000);
  bandit()->checkWeeklyReset();
  EXPECT_EQ(record->weekOrder, 30);
  DataController::setNetWorkTime(1700049600);
  bandit()->checkWeeklyReset();
  EXPECT_EQ(record->weekOrder, 0) << "a fresh record starts its week at the first synchronised check";
  EXPECT_EQ(record->resetTime, "1700049600");
}

TEST_F(BanditData, AWeeklyBoxOpensAtItsPullsAndIsClaimedOnce)
{
  OneArmBanditRecord* record = bandit()->getRecord();
  // Box "1" asks for 2 pulls, so 1 and 2 are the values on either side of its edge; reaching the
  // amount is enough.
  record->weekOrder = 1;
  EXPECT_FALSE(bandit()->canRewardWeekBox("1")) << "one pull below the box's amount";
  record->weekOrder = 2;
  EXPECT_TRUE(bandit()->canRewardWeekBox("1"));
  EXPECT_FALSE(bandit()->canRewardWeekBox("9")) << "no such box";
  ASSERT_TRUE(bandit()->save());
  setBalances(0, 0, 0, 0);
  int done = 0;
  // The callback has run by the time the call returns: no frame is stepped before done is checked.
  bandit()->rewardWeekBox("1", [&done] { ++done; });
  EXPECT_EQ(done, 1);
  EXPECT_EQ(storedGold(), 50);
  EXPECT_TRUE(bandit()->isWeekBoxRewarded("1"));
  EXPECT_EQ(query("select rewardBoxId from one_arm_bandit where id = 1"), "1");
  // A second claim ends early, with neither goods nor callback, so a caller must not wait for the
  // callback after asking for a claimed box.
  bandit()->rewardWeekBox("1", [&done] { ++done; });
  EXPECT_EQ(done, 1) << "a claimed box is left alone";
  EXPECT_EQ(storedGold(), 50);
  record->weekOrder = 5;
  // The callback may be null. Claimed ids are joined with ";" in the order they were claimed.
  bandit()->rewardWeekBox("2", nullptr);
  EXPECT_EQ(record->rewardBoxId, "1;2");
}

TEST_F(BanditData, ABoxGivenUpForAFullBagStaysClaimable)
{
  bandit()->getRecord()->weekOrder = 5;
  ASSERT_TRUE(bandit()->save());
  // One page keeps the filling short. The assert in the loop ends the test if a sword cannot be
  // added, where the loop would otherwise run on for ever.
  game()->setBagPageCount(1);
  while (bag()->hasBagSpace(1)) ASSERT_NE(add(shoptest::kSword), nullptr);
  int done = 0;
  // Box "2" is the one to use here, since it holds two goods that need room in the bag.
  bandit()->rewardWeekBox("2", [&done] { ++done; });
  auto* dialog = dynamic_cast<TipsLayer*>(cocos2d::Director::getInstance()->getRunningScene()->getChildByName("RewardBagFullDialog"));
  ASSERT_NE(dialog, nullptr) << "the bag-full dialog offers to make room";
  auto* cancel = dynamic_cast<cocos2d::MenuItem*>(driver.findNode("CancelButton"));
  ASSERT_NE(cancel, nullptr);
  cancel->activate();
  driver.step(2);
  // The callback tells that the claim is over, not that it succeeded: it also runs when the player
  // gives up.
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(bandit()->isWeekBoxRewarded("2"));
  EXPECT_TRUE(bandit()->canRewardWeekBox("2"));
  EXPECT_EQ(query("select rewardBoxId from one_arm_bandit where id = 1"), "");
}

// The fixture is not needed, as the statements are compared as text and not run. Mode 1 names the
// table, mode 4 its "_temp" twin, and mode 2 gives an empty list.
TEST(BanditTables, TheDropStatementCoversTheRunModesOnly)
{
  EXPECT_EQ(OneArmBanditManager::getDropTableSql(1, false), std::vector<std::string>{"drop table if exists one_arm_bandit"});
  EXPECT_EQ(OneArmBanditManager::getDropTableSql(4, true), std::vector<std::string>{"drop table if exists one_arm_bandit_temp"});
  EXPECT_TRUE(OneArmBanditManager::getDropTableSql(2, false).empty());
}

}  // namespace
