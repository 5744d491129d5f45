// The relic ruins' records and rewards: the saved relics over the configuration, two runs a UTC day
// by server time, the reward lists of a run with a seeded random, the pieces drawn by rarity, and
// the settlement of a run: once, in one save, with the next relic and the drawings a win unlocks.
#include "RelicTestSupport.h"

#include "app/GhostRelicWiring.h"
#include "app/RunStepsWiring.h"
#include "dungeon/model/MapManager.h"
#include "dungeon/runtime/GameLogic.h"
#include "ghost/GhostVornManager.h"
#include "battle/BuffData.h"
#include "battle/VornBuffManager.h"
#include "hero/NewGameTables.h"
#include "state/GameReset.h"
#include "ui/LocalString.h"

using namespace ghosttest;

namespace {

constexpr long long kDayStart = kNoon - kNoon % kDay;

// The random's next number in 1..to after seeding, without using up the seeded sequence.
int nextRoll(unsigned seed, int to)
{
  RandomSource::getInstance()->seed(seed);
  const int roll = RandomSource::getInstance()->getRandomNum(1, to);
  RandomSource::getInstance()->seed(seed);
  return roll;
}

TEST_F(RelicTest, AFreshSaveOpensOnlyRelicOneAndTheSavedRowsFollowTheConfiguration)
{
  const auto& list = relics()->getRelics();
  ASSERT_EQ(list.size(), 3u);
  struct Row {
    int id, open, next;
  };
  const Row rows[] = {{1, 1, 2}, {2, 0, 3}, {3, 0, 0}};
  for (size_t i = 0; i < list.size(); ++i) {
    EXPECT_EQ(list[i]->id, rows[i].id);
    EXPECT_EQ(list[i]->isActivation, rows[i].open) << rows[i].id;
    EXPECT_EQ(list[i]->nextId, rows[i].next) << rows[i].id;
  }
  EXPECT_EQ(list[1]->difficultId, 2);
  EXPECT_EQ(list[1]->styleId, 3);
  EXPECT_EQ(list[0]->des, LocalString::getLocalString("5217910")) << "the description is kept localised";

  // Relic 1 stays open whatever its row says; a row of a relic no longer configured is dropped.
  ASSERT_TRUE(DataController::excSqlVec({GhostRelicData::getCreateSql(),
                                         {"insert into ghost_relic_table values (1, 0, 1, 1), (2, 1, 0, 1), (9, 1, 1, 1)", {}}}));
  reload();
  EXPECT_EQ(relics()->getRelic(1)->isActivation, 1);
  EXPECT_EQ(relics()->getRelic(1)->receiveFirstReward, 1);
  EXPECT_EQ(relics()->getRelic(2)->isActivation, 1);
  EXPECT_EQ(relics()->getRelic(2)->isSuccess, 1);
  EXPECT_EQ(relics()->getRelic(9), nullptr);
  ASSERT_TRUE(relics()->saveRelicTable());
  EXPECT_EQ(savedInt("select count(*) from ghost_relic_table"), 3);
  EXPECT_EQ(savedInt("select count(*) from ghost_relic_table where ghost_relic_id = 9"), 0);

  // A relic without configuration keys keeps the defaults.
  GhostRelicData bare;
  bare.setData(7, 0, 0, 0, {{"7", cocos2d::Value(cocos2d::ValueMap{})}});
  EXPECT_EQ(bare.difficultId, 1);
  EXPECT_EQ(bare.styleId, 1);
  EXPECT_EQ(bare.nextId, 0);
}

TEST_F(RelicTest, TwoRunsADayAndTheFirstCheckOfTheNextUtcDayResetsThem)
{
  int called = 0;
  const auto check = [&called] { relics()->checkDailyReset([&called] { ++called; }); };
  DataController::setNetWorkTime(GhostRelicManager::kNoServerTime);
  check();
  EXPECT_EQ(called, 0) << "no server time: neither a reset nor the list";
  EXPECT_EQ(savedInt("select count(*) from ghost_relic_function_table"), 0);

  DataController::setNetWorkTime(kNoon);
  check();
  EXPECT_EQ(called, 1);
  EXPECT_EQ(savedInt("select ghost_relic_function_create_time from ghost_relic_function_table"), kNoon);
  EXPECT_EQ(relics()->runsLeft(), 2);
  ASSERT_TRUE(relics()->addPlayTimes({}));
  ASSERT_TRUE(relics()->addPlayTimes({}));
  EXPECT_EQ(relics()->runsLeft(), 0);
  relics()->playTimes = 3;
  EXPECT_EQ(relics()->runsLeft(), 0) << "never below 0";
  relics()->playTimes = 2;
  relics()->refreshTimes = 4;
  relics()->setGameOverFlag(1);
  reload();
  EXPECT_EQ(relics()->playTimes, 2);
  EXPECT_EQ(relics()->gameOver, 1);

  // The last second of the day keeps the count; the first of the next resets it.
  DataController::setNetWorkTime(kDayStart + kDay - 1);
  check();
  EXPECT_EQ(relics()->playTimes, 2);
  DataController::setNetWorkTime(kDayStart + kDay);
  check();
  EXPECT_EQ(called, 3);
  EXPECT_EQ(relics()->playTimes, 0);
  EXPECT_EQ(relics()->gameOver, 0);
  EXPECT_EQ(relics()->refreshTimes, 0);
  EXPECT_EQ(savedInt("select ghost_relic_function_play_times from ghost_relic_function_table"), 0);
  EXPECT_EQ(savedInt("select ghost_relic_function_create_time from ghost_relic_function_table"), kDayStart + kDay);
}

// Entering a run of the ruins (the loading screen's second step) clears the end the last run left;
// a run of another mode leaves it.
TEST_F(RelicTest, ARelicRunsEntryClearsTheEndTheLastRunLeft)
{
  RunStepsWiring::install();
  GameLogic* logic = GameLogic::getInstance();
  logic->installGameState();
  game()->setCurrentFloor(1);
  for (const int mode : {GhostVornManager::kMode, GhostRelicManager::kMode}) {
    SCOPED_TRACE(mode);
    relics()->setGameOverFlag(1);
    game()->setChooseVornMode(mode);
    (void)logic->prepareDungeon(2);
    const int expected = mode == GhostRelicManager::kMode ? 0 : 1;
    EXPECT_EQ(relics()->gameOver, expected);
    EXPECT_EQ(savedInt("select ghost_relic_function_game_over from ghost_relic_function_table"), expected);
    MapManager::getInstance()->clearFloor();
  }
  game()->setChooseVornMode(GhostRelicManager::kNormalMode);
}

TEST_F(RelicTest, AWinPaysItsListAndTheExtraGroupTheWeightsPickAndALossItsOwnList)
{
  const GhostRelicData first = *relics()->getRelic(1);
  int low = 0;
  int high = 0;
  for (unsigned seed = 1; seed <= 12; ++seed) {
    // Weights 5000;5000: a roll up to 5000 takes the first group (one of rarity 2).
    const int roll = nextRoll(seed, GhostRelicManager::kWeightRoll);
    (roll <= 5000 ? low : high) += 1;
    EXPECT_EQ(relics()->runReward(&first, true), roll <= 5000 ? "1,2;2,1" : "1,2;1,1;1,1") << roll;
  }
  EXPECT_GT(low, 0);
  EXPECT_GT(high, 0);
  EXPECT_EQ(relics()->runReward(&first, false), "") << "a loss pays its list, empty here";
  EXPECT_EQ(relics()->runReward(relics()->getRelic(2), false), "1,1");

  struct Case {
    const char* weight;
    const char* groups;
    const char* numbers;
    const char* reward;
  };
  const Case cases[] = {
      {"0;0", "2;1,1", "1;1,1", "1,2"},        // weights that never reach the roll add nothing
      {"10000", "2;1,1", "1;1,1", "1,2"},      // lists of different lengths are skipped
      {"10000;0", "2,1", "1", "1,2"},          // likewise
      {"10000", "2,1", "1", "1,2"},            // a group whose rarities and counts differ adds nothing
      {"10000", "3,1", "4,5", "1,2;3,4;1,5"},  // the whole group, pair by pair
  };
  for (const Case& c : cases) {
    GhostRelicData relic = first;
    relic.weight = c.weight;
    relic.additionalRewards = c.groups;
    relic.number = c.numbers;
    EXPECT_EQ(relics()->runReward(&relic, true), c.reward) << c.weight << " " << c.groups;
  }
}

TEST_F(RelicTest, TheActivityBonusNeedsTheBuffAndAWin)
{
  GhostRelicData relic = *relics()->getRelic(1);
  relic.weight = "0";
  relic.additionalRewards = "2";
  relic.number = "1";
  auto buff = std::make_shared<BuffData>();
  buff->id = GhostRelicManager::kActivityBuff;
  VornBuffManager::getInstance()->addBuff(buff->id, buff);
  EXPECT_EQ(relics()->runReward(&relic, true), "1,2;2,1;1,2");
  EXPECT_EQ(relics()->runReward(&relic, false), "");
  relic.activityNum = "1";
  EXPECT_EQ(relics()->runReward(&relic, true), "1,2") << "lists of different lengths give nothing";
  VornBuffManager::getInstance()->resetForTests();
  relic.activityNum = "1;2";
  EXPECT_EQ(relics()->runReward(&relic, true), "1,2") << "no bonus without the buff";
}

TEST_F(RelicTest, APiecesEffectOfAPetsBuffAddsItsCountOfItsRarityWhenTheRollIsAtMostItsChance)
{
  // Effect lists: type, chance (target_value), count (target_value2), rarity (target_value3).
  const auto buff = [](std::vector<int> types, std::vector<int> chances, std::vector<int> counts, std::vector<int> rarities) {
    auto made = std::make_shared<BuffData>();
    made->target_type = std::move(types);
    made->target_value = std::move(chances);
    made->target_value2 = std::move(counts);
    made->target_value3 = std::move(rarities);
    return made;
  };
  for (unsigned seed = 1; seed <= 6; ++seed) {
    const int roll = nextRoll(seed, 100);
    EXPECT_EQ(GhostRelicManager::pieceBonus({buff({441}, {roll}, {2}, {3})}), "3,2") << "a chance equal to the roll " << roll;
    nextRoll(seed, 100);
    EXPECT_EQ(GhostRelicManager::pieceBonus({buff({441}, {roll - 1}, {2}, {3})}), "") << "one below the roll " << roll;
  }
  // Other effects add nothing; each effect 441 of each buff adds its own pair, in order.
  EXPECT_EQ(GhostRelicManager::pieceBonus({buff({12, 441}, {100, 100}, {7, 1}, {7, 4}), nullptr, buff({441}, {100}, {5}, {2})}),
            "4,1;2,5");
  EXPECT_EQ(GhostRelicManager::pieceBonus({buff({441}, {0}, {2}, {3})}), "");
}

TEST_F(RelicTest, PiecesAreDrawnWithReplacementAmongTheTypesOfTheirRarity)
{
  const std::vector<int> common = TetrisManager::getInstance()->typesOfRarity(1);
  ASSERT_EQ(common.size(), 3u);
  RandomSource::getInstance()->seed(5);
  std::vector<int> expected;
  for (int i = 0; i < 4; ++i) expected.push_back(common[static_cast<size_t>(RandomSource::getInstance()->getRandomNum(1, 3) - 1)]);
  expected.push_back(11);
  RandomSource::getInstance()->seed(5);
  // Rarity 3 has no types and an entry without a count is skipped.
  EXPECT_EQ(relics()->rollPieces("1,4;3,2;7;2,1;"), expected);
  EXPECT_TRUE(relics()->rollPieces("").empty());
}

TEST_F(RelicTest, AWonRunIsSettledOnceWithItsPiecesTheNextRelicAndItsDrawing)
{
  finishRun(1, true);
  const int roll = nextRoll(3, GhostRelicManager::kWeightRoll);
  int heard = 0;
  relics()->giveRewards([&heard](bool pieces) { heard += pieces ? 1 : 100; });
  EXPECT_EQ(heard, 1);
  // Two of rarity 1, then one of rarity 2 or two of rarity 1 by the extra group.
  EXPECT_EQ(blocks(), roll <= 5000 ? 3 : 4);
  EXPECT_EQ(savedInt("select count(*) from tetris_table where tetris_id = 11"), roll <= 5000 ? 1 : 0);
  EXPECT_EQ(savedInt("select ghost_relic_is_success from ghost_relic_table where ghost_relic_id = 1"), 1);
  EXPECT_EQ(savedInt("select ghost_relic_is_activation from ghost_relic_table where ghost_relic_id = 2"), 1);
  EXPECT_EQ(savedInt("select ghost_relic_is_activation from ghost_relic_table where ghost_relic_id = 3"), 0);
  EXPECT_EQ(savedInt("select drawing_is_activation from drawing_tetris_table where drawing_id = 8000303"), 1);
  EXPECT_EQ(savedInt("select drawing_is_activation from drawing_tetris_table where drawing_id = 8000302"), 0);
  EXPECT_EQ(DrawingManager::getInstance()->getDrawing(kRelicDrawing)->isActivation, 1);
  EXPECT_EQ(relics()->gameOver, 0);
  EXPECT_EQ(game()->getChooseVornMode(), GhostRelicManager::kNormalMode);
  EXPECT_FALSE(game()->getIsKillBoss());

  // The next town entry finds the run settled: nothing is rolled again.
  GhostRelicWiring::settle(GhostRelicManager::kMode);
  EXPECT_EQ(blocks(), roll <= 5000 ? 3 : 4);

  // The last relic opens nothing.
  finishRun(3, true);
  relics()->giveRewards(nullptr);
  EXPECT_EQ(relics()->getRelic(3)->isSuccess, 1);
  EXPECT_EQ(relics()->getRelic(3)->nextId, 0);
}

// The town's entry after a won run opens the relic after it, saved with the settlement, so the
// next load finds it open; a lost run opens nothing.
TEST_F(RelicTest, TheTownsEntryAfterAWinOpensTheNextRelicForTheNextLoad)
{
  ASSERT_EQ(relics()->getRelic(2)->isActivation, 0);
  finishRun(2, false);
  GhostRelicWiring::settle(GhostRelicManager::kMode);
  EXPECT_EQ(relics()->getRelic(3)->isActivation, 0) << "a lost run";
  finishRun(1, true);
  GhostRelicWiring::settle(GhostRelicManager::kMode);
  EXPECT_EQ(relics()->getRelic(2)->isActivation, 1);
  EXPECT_EQ(savedInt("select ghost_relic_is_activation from ghost_relic_table where ghost_relic_id = 2"), 1);
  reload();
  EXPECT_EQ(relics()->getRelic(2)->isActivation, 1) << "reloaded open";
  EXPECT_EQ(relics()->getRelic(3)->isActivation, 0);
}

TEST_F(RelicTest, ALostRunPaysItsLossListOpensNothingAndIsNotSettledAgain)
{
  finishRun(2, false);
  int heard = 0;
  relics()->giveRewards([&heard](bool pieces) { heard += pieces ? 1 : 100; });
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(blocks(), 1);
  EXPECT_EQ(relics()->getRelic(2)->isSuccess, 0);
  EXPECT_EQ(relics()->getRelic(3)->isActivation, 0);

  // A loss paying nothing ends the run all the same: no later entry rolls it again.
  finishRun(1, false);
  relics()->giveRewards([&heard](bool pieces) { heard += pieces ? 1 : 100; });
  EXPECT_EQ(heard, 101);
  EXPECT_EQ(blocks(), 1);
  EXPECT_EQ(relics()->gameOver, 0);
  EXPECT_EQ(savedInt("select ghost_relic_function_game_over from ghost_relic_function_table"), 0);
  EXPECT_EQ(game()->getChooseVornMode(), GhostRelicManager::kNormalMode);

  // A difficulty no relic is played at pays nothing and still ends the run.
  finishRun(9, true);
  relics()->giveRewards(nullptr);
  EXPECT_EQ(blocks(), 1);
  EXPECT_EQ(relics()->getRelic(2)->isActivation, 0);
  EXPECT_EQ(game()->getChooseVornMode(), GhostRelicManager::kNormalMode);
}

TEST_F(RelicTest, AModeFiveBossKillWinsTheRunAndItsEndWaitsForTheSettlement)
{
  game()->setChooseVornMode(1);
  GhostRelicWiring::bossKilled();
  EXPECT_FALSE(game()->getIsKillBoss()) << "only in a relic run";
  GhostRelicWiring::runEnded(1);
  EXPECT_EQ(relics()->gameOver, 0);
  game()->setChooseVornMode(GhostRelicManager::kMode);
  GhostRelicWiring::bossKilled();
  EXPECT_TRUE(game()->getIsKillBoss());
  GhostRelicWiring::runEnded(GhostRelicManager::kMode);
  EXPECT_EQ(savedInt("select ghost_relic_function_game_over from ghost_relic_function_table"), 1);
}

TEST_F(RelicTest, TheResetDropsBothTablesAndANewGameStartsThemAgain)
{
  ASSERT_TRUE(relics()->addPlayTimes({}));
  ASSERT_TRUE(relics()->saveRelicTable());
  GhostWiring::install();
  for (const OrderedSteps::Step& step : GameReset::drops()) {
    if (step.name == "relic ruins") step.run();
  }
  EXPECT_FALSE(DataController::tableIsExist(GhostRelicData::kTable));
  EXPECT_FALSE(DataController::tableIsExist(GhostRelicManager::kStateTable));
  for (const OrderedSteps::Step& step : NewGameTables::steps()) {
    if (step.name == "relic ruins") step.run();
  }
  EXPECT_TRUE(DataController::tableIsExist(GhostRelicManager::kStateTable));
  EXPECT_EQ(GhostRelicManager::getInstance()->playTimes, 0);
}

}  // namespace
