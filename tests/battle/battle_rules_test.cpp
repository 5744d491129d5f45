// The loading screen's battle steps: tables set up, a run's working copies, and what comes back.
#include "SkillTestSupport.h"

#include "../support/CreationTables.h"

#include "battle/BattleRules.h"
#include "data/DataController.h"
#include "state/GameController.h"
#include "dungeon/runtime/GameLogic.h"
#include "pets/PetRun.h"

using namespace battletest;

namespace {

// Fixture for cases that go through a whole run. The base set-up comes first, then the tables a
// run needs.
class BattleRunCopy : public SkillTest {
 protected:
  void SetUp() override
  {
    SkillTest::SetUp();
    makeCreationTables();  // a made character's tables, which the run copies
    ASSERT_TRUE(petrun::openTables());
  }
  void TearDown() override
  {
    // The game logic is a singleton, so the run is ended here, before the base class tears down,
    // and does not reach the next test.
    GameLogic::getInstance()->finishRun();
    SkillTest::TearDown();
  }
  // The loading screen's first dungeon step of a new run.
  static void enterRun(int mode)
  {
    GameController::getInstance()->setChooseVornMode(mode);
    DataController::setIsCrash(false);
    (void)GameLogic::getInstance()->prepareDungeon(1);
  }
};

TEST_F(BattleRunCopy, ARunLearnsInItsCopyAndOnlyAFinishedMainRunKeepsIt)
{
  install({{1001, 10, 0, 0, 9, 1, {{1, 0, 0}}}}, {});
  testHero.level = 9;
  putRows({{5000700, Row{0, 0, 0, 0, {54}, {3}}}});
  manager().addBuff(5000700);
  ASSERT_TRUE(manager().saveBuffs());
  // Empties the list in memory, so the buff found after setUpSaveData can only come from the saved
  // rows.
  manager().resetForTests();
  BattleRules::setUpSaveData();
  EXPECT_NE(manager().findBuff(5000700), nullptr);
  ASSERT_NE(skills().getSkillData(1001), nullptr);

  // Mode, whether the run was finished, and the level expected afterwards. The first element
  // spells out its type, which the other two braced ones take on.
  for (const auto& [mode, finished, kept] : {std::tuple{1, false, 0}, {1, true, 1}, {2, true, 0}}) {
    SCOPED_TRACE(std::to_string(mode) + (finished ? " finished" : " left"));
    // The finished main run leaves level 1 behind, so both skill tables are emptied each round.
    // Otherwise the round of mode 2, which expects 0, would start from it.
    ASSERT_TRUE(DataController::excSqlVec({{"delete from skill", {}}, {"delete from skill_dl", {}}}));
    skills().setUseTempTable(false);
    skills().reloadForMode(mode, false);
    enterRun(mode);
    EXPECT_TRUE(skills().getUseTempTable());
    skills().refreshSkillPoints();
    ASSERT_TRUE(skills().upgradeSkill(mode, skills().getSkillData(1001)));
    BattleRules::leaveRun(mode, finished);
    EXPECT_FALSE(skills().getUseTempTable());
    EXPECT_EQ(skills().getSkillData(1001)->getLevel(), kept);
  }
}

}  // namespace
