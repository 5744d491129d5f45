// Level rewards: ids from the configuration, the received flag across a relaunch, the next reward
// of a difficulty, the reach rule and the floor bands reported.
#include "../bag/BagTestSupport.h"

#include "data/HeaderStringConstants.h"
#include "dungeon/runtime/LevelRewardSource.h"
#include "dungeon/views/LevelRewardNode.h"
#include "quests/LevelRewardManager.h"

#include "cocos2d/io/FileUtils.h"

#include <filesystem>
#include <fstream>

USING_NS_CC;

namespace {

// Writes a configuration into the writable folder, found before the bundle's.
void writeConfig(const ValueMap& config)
{
  // Putting the writable folder at the front makes the lookup reach this file before a bundled one
  // of the same name.
  FileUtils::getInstance()->addSearchPath(FileUtils::getInstance()->getWritablePath(), true);
  // An ASSERT in a helper returns from the helper alone, so a failed write is reported but the
  // calling test still runs on.
  ASSERT_TRUE(FileUtils::getInstance()->writeValueMapToFile(config, FileUtils::getInstance()->getWritablePath() + LevelRewardManager::kConfigFile));
  // The file utilities remember resolved paths; without the purge a lookup made earlier could
  // still lead to the previous file.
  FileUtils::getInstance()->purgeCachedEntries();
}

// One configured reward for reaching floor target. Its content is a list of two single-entry maps:
// the given amount under 101, which the claim test sees arrive as gold, and two of item 90001.
Value entry(int target, int gold)
{
  return Value(ValueMap{{"targetLevel", Value(target)},
                        {"desc", Value("5830001")},
                        {"rewards", Value(ValueVector{Value(ValueMap{{"101", Value(gold)}}), Value(ValueMap{{"90001", Value(2)}})})}});
}

// Keys "1" and "2" hold the lists of the two difficulties. Only the first varies in length: entry
// i targets floor 20 * (i + 1) and pays 100 * (i + 1), so config(3) gives floors 20, 40 and 60
// with 100, 200 and 300 gold, and config(4) adds floor 80 with 400.
ValueMap config(int entriesOfFirst)
{
  ValueVector first;
  for (int i = 0; i < entriesOfFirst; ++i) first.push_back(entry(20 * (i + 1), 100 * (i + 1)));
  return {{"maxLevel", Value(60)}, {"1", Value(first)}, {"2", Value(ValueVector{entry(20, 7), entry(40, 8), entry(60, 9)})}};
}

class LevelRewards : public bagtest::BagTest {
 protected:
  void SetUp() override
  {
    BagTest::SetUp();
    writeConfig(config(3));
    // The configuration is in place before the old manager goes, so the instance made by the next
    // call can only meet the new file.
    LevelRewardManager::destroyInstance();
    // loadRewardData() builds its rows only when the table is absent, so each test has to start
    // without one.
    rewards()->dropTables();
  }
  void TearDown() override
  {
    // A file left in the writable folder would shadow the bundled configuration for tests that run
    // afterwards.
    std::filesystem::remove(FileUtils::getInstance()->getWritablePath() + LevelRewardManager::kConfigFile);
    FileUtils::getInstance()->purgeCachedEntries();
    LevelRewardManager::destroyInstance();
  }
  static LevelRewardManager* rewards() { return LevelRewardManager::getInstance(); }
  // Ids in the order of the manager's in-memory list, which can differ from what is stored.
  static std::vector<int> ids()
  {
    std::vector<int> list;
    for (LevelRewardData* r : rewards()->getRewardList()) list.push_back(r->rewardId);
    return list;
  }
  // Reads the table itself as id:received pairs, so a test can tell a stored flag from one set
  // only in memory. The inner select puts the rows in id order before they are joined.
  static std::string storedRows() { return query("select group_concat(rewardId || ':' || received, ',') from (select * from levelReward order by rewardId)"); }
};

TEST_F(LevelRewards, AFirstPlayBuildsTheTableWithIdsByDifficultyAndIndex)
{
  rewards()->loadRewardData();
  // An id is difficulty * 10000 plus the index in that difficulty's list: the second entry of
  // difficulty 2 is 2 * 10000 + 1 = 20001.
  EXPECT_EQ(ids(), (std::vector<int>{10000, 10001, 10002, 20000, 20001, 20002}));
  EXPECT_EQ(storedRows(), "10000:0,10001:0,10002:0,20000:0,20001:0,20002:0");
  EXPECT_EQ(rewards()->getMaxLevel(), 60);
  // With the table present the list stays empty and nothing is written.
  ASSERT_TRUE(DataController::excSqlVec({{"update levelReward set received = 1 where rewardId = 10000", {}}}));
  rewards()->loadRewardData();
  EXPECT_TRUE(ids().empty());
  EXPECT_EQ(storedRows(), "10000:1,10001:0,10002:0,20000:0,20001:0,20002:0");
}

TEST_F(LevelRewards, AnEmptyConfigurationMakesNoTable)
{
  writeConfig({{"maxLevel", Value(60)}});
  // SetUp() already created a manager under the three-entry configuration; it is discarded so that
  // the load starts from the replaced file.
  LevelRewardManager::destroyInstance();
  rewards()->loadRewardData();
  EXPECT_FALSE(DataController::tableIsExist(LevelRewardManager::kTable));
  EXPECT_EQ(rewards()->getNextReward(1), nullptr);
}

TEST_F(LevelRewards, EachRewardPaysOncePerFloorAndDifficultyAcrossARelaunch)
{
  rewards()->loadRewardData();
  game()->setChooseVornMode(1);
  game()->setChooseDifficulty(1, 1);
  // Deepest floor 25 lies between the first two targets, so the reward for floor 20 is reached and
  // the one for floor 40 is not.
  game()->setMaxFloor(1, 25, 1);
  LevelRewardSource& source = LevelRewardSource::get();
  std::optional<LevelReward> next = source.getNextReward(1);
  ASSERT_TRUE(next);
  EXPECT_EQ(next->id, 10000);
  EXPECT_TRUE(next->reached);
  ASSERT_EQ(next->content.size(), 2u);
  EXPECT_EQ(next->content[0].at("101"), 100);
  // receiveSql() only hands back the statement. The caller runs it, and calls noteReceived() after
  // the write has succeeded, so memory does not run ahead of the table.
  const std::optional<SqlStatement> mark = source.receiveSql(*next);
  ASSERT_TRUE(mark);
  ASSERT_TRUE(DataController::excSqlVec({*mark}));
  source.noteReceived(*next);
  // The next of difficulty 1 is floor 40, not reached; difficulty 2 is untouched.
  next = source.getNextReward(1);
  ASSERT_TRUE(next);
  EXPECT_EQ(next->id, 10001);
  EXPECT_FALSE(next->reached);
  EXPECT_EQ(source.getNextReward(2)->id, 20000);
  // A relaunch reads the flag back and joins the configuration again.
  LevelRewardManager::destroyInstance();
  rewards()->loadFromDatabase();
  EXPECT_TRUE(rewards()->getRewardList().at(0)->received);
  EXPECT_EQ(rewards()->getRewardList().at(0)->desc, "5830001");
  EXPECT_EQ(source.getNextReward(1)->id, 10001) << "floor 20 of difficulty 1 is not paid twice";
  // These flags are set in memory only, which is enough here because getNextReward() picks from
  // the loaded list.
  for (LevelRewardData* r : rewards()->getRewardList()) {
    if (r->difficulty == 2) r->received = true;
  }
  EXPECT_EQ(rewards()->getNextReward(2), nullptr) << "all received";
}

TEST_F(LevelRewards, TheBoxGrantsNothingWhenTheReceivedMarkCannotBeStored)
{
  rewards()->loadRewardData();
  game()->setChooseVornMode(1);
  game()->setChooseDifficulty(1, 1);
  game()->setMaxFloor(1, 25, 1);
  const int gold = game()->getGold(1);
  // The goods as stored: the bag read back from the save.
  const auto storedItems = [] {
    // Reloads the model from the save first, so the count is the stored one and drops anything
    // held only in memory.
    goodsModel()->updateData(1, false);
    return goodsModel()->getItemCount(90001);
  };
  const int items = storedItems();
  // The mark's write fails; the claim's other writes go back with it.
  ASSERT_TRUE(DataController::excSqlVec(
      {{"create trigger refuse_mark before update on levelReward begin select raise(abort, 'refused'); end", {}}}));
  LevelRewardNode* box = LevelRewardNode::create();
  ASSERT_TRUE(box);
  ASSERT_TRUE(box->isReady());
  box->receiveReward();
  EXPECT_TRUE(box->isReady()) << "still claimable";
  EXPECT_FALSE(rewards()->getRewardList().at(0)->received);
  EXPECT_EQ(game()->getGold(1), gold);
  // This must come before storedItems(), whose reload would wipe out an item wrongly left in the
  // in-memory bag.
  EXPECT_EQ(goodsModel()->getItemCount(90001), items) << "none in the bag";
  EXPECT_EQ(storedItems(), items) << "none stored";
  EXPECT_EQ(storedRows(), "10000:0,10001:0,10002:0,20000:0,20001:0,20002:0");

  // Once the mark can be stored the same claim pays once, all together.
  ASSERT_TRUE(DataController::excSqlVec({{"drop trigger refuse_mark", {}}}));
  // The same box is claimed again, so the failed attempt must have left it usable. It pays the
  // floor 20 entry: 100 gold and two of item 90001.
  box->receiveReward();
  EXPECT_FALSE(box->isReady());
  EXPECT_TRUE(rewards()->getRewardList().at(0)->received);
  EXPECT_EQ(game()->getGold(1), gold + 100);
  EXPECT_EQ(storedItems(), items + 2);
  EXPECT_EQ(storedRows(), "10000:1,10001:0,10002:0,20000:0,20001:0,20002:0");
}

TEST_F(LevelRewards, AConfigurationUpdateAddsOnlyTheNewReward)
{
  rewards()->loadRewardData();
  ASSERT_TRUE(DataController::excSqlVec({{"update levelReward set received = 1 where rewardId = 10001", {}}}));
  writeConfig(config(4));
  LevelRewardManager::destroyInstance();
  // The stored rows are loaded first, then compared with the configuration. Only 10003 is
  // inserted, and 10001 keeps its received flag; the list becomes 4 + 3 = 7.
  rewards()->loadFromDatabase();
  rewards()->loadConfigFromDatabase();
  EXPECT_EQ(storedRows(), "10000:0,10001:1,10002:0,10003:0,20000:0,20001:0,20002:0");
  EXPECT_EQ(rewards()->getRewardList().size(), 7u);
}

TEST_F(LevelRewards, TheFinalFloorNeedsTheFinishedDifficulty)
{
  rewards()->loadRewardData();
  game()->setChooseVornMode(1);
  game()->setChooseDifficulty(1, 1);
  game()->setMaxFloor(1, 60, 1);
  // Index 2 is the third entry of difficulty 1, whose target 60 equals maxLevel and therefore
  // falls under the final-floor rule.
  LevelRewardData* last = rewards()->getRewardList().at(2);
  ASSERT_EQ(last->targetLevel, 60);
  EXPECT_TRUE(rewards()->getRewardList().at(1)->isReached());
  EXPECT_EQ(last->isReached(), game()->isDifficultyFinished(1, 1));
  EXPECT_FALSE(last->isReached()) << "deep enough but not finished";
  // Below the final floor the deepest floor decides, at the target itself.
  LevelRewardData* middle = rewards()->getRewardList().at(1);
  // The middle target is 40, so floor 39 fails and floor 40 passes: the comparison includes the
  // target.
  game()->setMaxFloor(1, middle->targetLevel - 1, 1);
  EXPECT_FALSE(middle->isReached()) << "one floor short";
  game()->setMaxFloor(1, middle->targetLevel, 1);
  EXPECT_TRUE(middle->isReached());
  // The final reward follows the finished difficulty alone, whatever the floor.
  game()->setMaxFloor(1, 1, 1);
  game()->updateFinishDifficulty(1, 1);
  EXPECT_TRUE(last->isReached());
  last->received = true;
  EXPECT_FALSE(last->isReached()) << "received";
}

TEST_F(LevelRewards, ReceivingReportsTheFloorBand)
{
  // Each row is a target floor, a difficulty and the expected code. On difficulty 1 the codes step
  // through 14, 15, 16 and 17 as the floor passes 21, 41, 61 and 81; floors 20 and 100 fall
  // outside and give -1. A target equal to maxLevel is decided before the bands, so 60 gives 22
  // and not 15.
  struct Case {
    int target;
    int difficulty;
    int code;
  };
  // maxLevel 60 in the fixture: 60 is the end band even though it lies in 41-60.
  const Case cases[] = {{20, 1, -1}, {21, 1, 14}, {21, 2, 18}, {40, 1, 14}, {41, 1, 15}, {60, 1, 22},
                        {60, 3, 23}, {61, 2, 20}, {80, 1, 16}, {81, 1, 17}, {99, 2, 21}, {100, 1, -1}};
  for (const Case& c : cases) {
    EXPECT_EQ(LevelRewardData::analyticsCode(c.target, 60, c.difficulty), c.code) << c.target << " on " << c.difficulty;
  }
}

}  // namespace
