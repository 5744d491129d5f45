// A run works on the hero tables' copies: taken at the start, given back when the run is kept.
#include "HeroTestSupport.h"
#include "../support/KillChild.h"

#include "../support/CreationTables.h"
#include "data/DataController.h"
#include "dungeon/runtime/GameLogic.h"
#include "dungeon/runtime/HeroRecords.h"
#include "pets/PetRun.h"
#include "hero/NagaSkillManager.h"
#include "ui/RunRewardInfo.h"

#include <unistd.h>

using namespace herotest;
using statetest::queryValue;

namespace {

class RunCycle : public HeroTest {
 protected:
  void SetUp() override
  {
    HeroTest::SetUp();
    makeCreationTables();  // a made character's tables, which the run copies
    ASSERT_TRUE(petrun::openTables());
    HeroRecords::createTables();
    HeroRecords::loadForTown();
  }
  void TearDown() override
  {
    GameLogic::getInstance()->finishRun();
    HeroTest::TearDown();
  }
  // The loading screen's first dungeon step: a start, or a resume after a kill.
  static void enterRun(int mode, bool resumed)
  {
    game()->setChooseVornMode(mode);
    DataController::setIsCrash(resumed);
    (void)GameLogic::getInstance()->prepareDungeon(1);
  }
};

TEST_F(RunCycle, AKeptRunGivesItsCopiesBackAndAnAbandonedOneDoesNot)
{
  HeroManager* hero = heroes();
  enterRun(1, false);
  EXPECT_TRUE(hero->useTempTable);
  ASSERT_TRUE(hero->addExp(60));  // level 2, written to the copy at once
  ASSERT_TRUE(hero->addHeroPlus(4, 3));
  EXPECT_EQ(queryValue("select now_level from hero_attr_temp"), "2");
  EXPECT_EQ(queryValue("select now_level from hero_attr"), "1") << "the main table waits for the end of the run";
  HeroRecords::leaveRun(1, false);
  HeroRecords::loadForTown();
  EXPECT_EQ(hero->nowLevel, 1) << "an abandoned run brings nothing back";
  EXPECT_FALSE(hero->useTempTable);

  enterRun(1, false);
  ASSERT_TRUE(hero->addExp(60));
  ASSERT_TRUE(hero->addHeroPlus(4, 3));
  HeroRecords::leaveRun(1, true);
  HeroRecords::loadForTown();
  EXPECT_EQ(hero->nowLevel, 2);
  EXPECT_EQ(hero->getCompareData()->defence, 3);
  EXPECT_EQ(queryValue("select defence from hero_plus"), "3");
}

TEST_F(RunCycle, AResumedRunContinuesFromItsCopyAndADreamRunLeavesNothingBehind)
{
  HeroManager* hero = heroes();
  enterRun(1, false);
  ASSERT_TRUE(hero->addExp(60));
  hero->nowLevel = 0;  // as after a kill: memory gone
  enterRun(1, true);
  EXPECT_EQ(hero->nowLevel, 2);
  HeroRecords::leaveRun(1, true);

  game()->setChooseVornMode(2);
  enterRun(2, false);
  ASSERT_TRUE(hero->addExp(20));
  EXPECT_EQ(queryValue("select count(*) from hero_attr_dl_temp"), "1");
  HeroRecords::leaveRun(2, true);
  EXPECT_EQ(queryValue("select count(*) from hero_attr_dl"), "0");
  game()->setChooseVornMode(1);
}

// A dream run writes its hero into its copy at once: the dream's main tables keep nothing, so
// without that save a kill before the first floor change would resume without a hero row.
TEST_F(RunCycle, ADreamRunWritesItsHeroIntoItsCopyAtItsStart)
{
  HeroManager* hero = heroes();
  ASSERT_TRUE(DataController::excSqlVec({{"delete from hero_attr_dl", {}}}));
  enterRun(2, false);
  EXPECT_EQ(queryValue("select count(*) from hero_attr_dl_temp"), "1");
  EXPECT_EQ(queryValue("select now_level from hero_attr_dl_temp"), std::to_string(hero->nowLevel));
  HeroRecords::leaveRun(2, false);
  game()->setChooseVornMode(1);
}

// The run's summary: what the hero and the gold gained since the run began, read against the main
// tables the run leaves alone, so a resumed run still counts from its start; nothing outside a floor.
TEST_F(RunCycle, TheRunSummaryCountsFromTheStartOfTheRunAlsoAfterAResume)
{
  HeroManager* hero = heroes();
  const int startGold = game()->getGold(1);
  const int startExp = hero->nowExp;
  const int startLevel = hero->nowLevel;
  game()->loadCachedValues(1, false);
  game()->setWhriteToDb(false);
  game()->setUseTempTable(true);
  ASSERT_TRUE(game()->copyValuesToTemp(1));
  enterRun(1, false);
  ASSERT_TRUE(hero->addExp(60));
  ASSERT_TRUE(hero->addHeroPlus(3, 2));
  ASSERT_TRUE(hero->addHeroPlus(5, 1));
  game()->addGold(1, 40);
  hero->nowLevel = 0;  // as after a kill: memory gone
  enterRun(1, true);

  const RunRewardInfo run = hero->runRewardInfo(true);
  EXPECT_EQ(run.experienceGained, hero->nowExp - startExp);
  EXPECT_EQ(run.experienceGained, 60);
  EXPECT_EQ(run.levelsGained, hero->nowLevel - startLevel);
  EXPECT_GT(run.levelsGained, 0);
  EXPECT_EQ(run.goldGained, 40);
  EXPECT_EQ(game()->getGold(1), startGold + 40);
  EXPECT_EQ(run.attack, 2);
  EXPECT_EQ(run.intelligence, 1);
  EXPECT_EQ(run.defence, 0);

  const RunRewardInfo inTown = hero->runRewardInfo(false);
  EXPECT_EQ(inTown.experienceGained, 0);
  EXPECT_EQ(inTown.goldGained, 0);
  EXPECT_EQ(inTown.attack, 0);
  HeroRecords::leaveRun(1, false);
  game()->setUseTempTable(false);
  game()->setWhriteToDb(true);
}

// Child: saves the run state generation after generation until it is killed.
[[noreturn]] void saveForever(int readyPipe)
{
  HeroManager* hero = HeroManager::getInstance();
  for (int generation = 1;; ++generation) {
    hero->nowExp = generation;
    hero->nowHp = generation;
    hero->getCompareData()->hp = generation;
    if (!hero->saveInVornStatus(1)) {
      _exit(2);
    }
    if (generation == 1) {
      const char ready = 'r';
      if (write(readyPipe, &ready, 1) != 1) {
        _exit(3);
      }
    }
  }
}

TEST_F(RunCycle, AKilledRunSaveLeavesOneWholeSave)
{
  heroes()->setUseTempTable(true);
  for (const int delayMs : {2, 11, 29}) {
    SCOPED_TRACE(delayMs);
    ASSERT_TRUE(killWriterAfter(delayMs, saveForever));
    EXPECT_EQ(queryValue("pragma integrity_check"), "ok");
    EXPECT_EQ(queryValue("select count(*) from hero_attr_temp"), "1");
    EXPECT_EQ(queryValue("select count(*) from hero_plus_temp"), "1");
    // The row and the bonus of one generation, never of two.
    EXPECT_EQ(queryValue("select now_exp from hero_attr_temp"), queryValue("select hp from hero_plus_temp"));
    EXPECT_EQ(queryValue("select now_exp = now_hp from hero_attr_temp"), "1");
  }
  heroes()->setUseTempTable(false);
}

} // namespace
