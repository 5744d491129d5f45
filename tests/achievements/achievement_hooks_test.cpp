// Every counted achievement: the event that feeds it (through the game's own port where the game
// has the place), its mode gate and its write rule.
#include "AchievementTestSupport.h"

#include "actors/ActorDeeds.h"
#include "dungeon/runtime/RunFeatureTables.h"
#include "dungeon/runtime/TreasureItemManager.h"

#include <functional>

using namespace achievetest;

namespace {

enum class Gate { A, B, C, D, Always };
enum class Rule { W1, W2 };

struct Hook {
  const char* event;
  std::function<void()> play;
  int id;       // the id looked at
  int expected;  // its value after one play from 0
  Gate gate;
  Rule write;
};

AchievementManager* m() { return AchievementManager::getInstance(); }

// Written from the counting table: who calls, the id, what one event makes of 0, gate, rule.
const std::vector<Hook>& hooks()
{
  static const std::vector<Hook> table = {
      {"hero level 12", [] { ActorDeeds::get().heroLevelReached(12); }, 201003, 12, Gate::A, Rule::W1},
      {"town at level 60", [] { ActorDeeds::get().heroLevelReached(60); }, 201007, 60, Gate::A, Rule::W1},
      {"boss 5003 dies on difficulty 1", [] { ActorDeeds::get().bossKilled(5003); }, 202005, 1, Gate::A, Rule::W1},
      {"boss 5104 dies on difficulty 1 (no pair)", [] { ActorDeeds::get().bossKilled(5104); }, 202014, 0, Gate::A, Rule::W1},
      {"boss 5003 on difficulty 2", [] { m()->countAchievementGroup202(5003, 2); }, 202006, 1, Gate::A, Rule::W1},
      {"boss 5102 on difficulty 4", [] { m()->countAchievementGroup202(5102, 4); }, 202017, 1, Gate::A, Rule::W1},
      {"boss 5001 on difficulty 3 (no pair)", [] { m()->countAchievementGroup202(5001, 3); }, 202001, 0, Gate::A, Rule::W1},
      {"boss 5101 on difficulty 1 (no pair)", [] { m()->countAchievementGroup202(5101, 1); }, 202011, 0, Gate::A, Rule::W1},
      {"boss dies: bosses beaten", [] { ActorDeeds::get().bossKilled(5001); }, 200201, 1, Gate::A, Rule::W1},
      {"boss feat 203001", [] { ActorDeeds::get().countAchievement(203001); }, 203001, 1, Gate::A, Rule::W1},
      {"last boss phase", [] { ActorDeeds::get().countAchievement(202015); }, 202015, 1, Gate::A, Rule::W1},
      {"floor descended", [] { ActorDeeds::get().floorLeft(); }, 205005, 1, Gate::A, Rule::W1},
      {"monster dies", [] { ActorDeeds::get().monsterKilled(1002); }, 206001, 1, Gate::A, Rule::W1},
      {"monster 1001 dies", [] { ActorDeeds::get().monsterKilled(1001); }, 200102, 1, Gate::Always, Rule::W1},
      {"monster 1038 dies", [] { ActorDeeds::get().monsterKilled(1038); }, 200105, 1, Gate::Always, Rule::W1},
      {"monster 1040 dies", [] { ActorDeeds::get().monsterKilled(1040); }, 200106, 0, Gate::Always, Rule::W1},
      {"difficulty 1 cleared", [] { ActorDeeds::get().difficultyCleared(1); }, 207001, 1, Gate::B, Rule::W1},
      {"difficulty 2 cleared", [] { ActorDeeds::get().difficultyCleared(2); }, 207002, 1, Gate::B, Rule::W1},
      {"difficulty 3 cleared", [] { ActorDeeds::get().difficultyCleared(3); }, 207003, 1, Gate::C, Rule::W1},
      {"difficulty 4 cleared", [] { ActorDeeds::get().difficultyCleared(4); }, 207004, 1, Gate::D, Rule::W1},
      {"treasure 3/4", [] { TreasureItemManager::getInstance()->countAchievement(208001); }, 208003, 1, Gate::A, Rule::W1},
      {"treasure 3/3", [] { TreasureItemManager::getInstance()->countAchievement(208006); }, 208006, 1, Gate::A, Rule::W1},
      {"treasure 3/1", [] { TreasureItemManager::getInstance()->countAchievement(208011); }, 208015, 1, Gate::A, Rule::W1},
      {"treasure 3/2", [] { TreasureItemManager::getInstance()->countAchievement(208016); }, 208016, 1, Gate::A, Rule::W1},
      {"treasure 4", [] { TreasureItemManager::getInstance()->countAchievement(208021); }, 208021, 1, Gate::A, Rule::W1},
      {"treasure 5", [] { TreasureItemManager::getInstance()->countAchievement(208026); }, 208028, 1, Gate::A, Rule::W1},
      {"goods of quality 3", [] { m()->countAchievementGroup209001(); }, 209005, 1, Gate::A, Rule::W1},
      {"goods of quality 4", [] { m()->countAchievementGroup209006(); }, 209006, 1, Gate::A, Rule::W1},
      {"suit 11 complete", [] { m()->countSuitAchievement(11); }, 210012, 1, Gate::A, Rule::W1},
      {"suit 12 complete", [] { m()->countSuitAchievement(12); }, 210011, 1, Gate::A, Rule::W1},
      {"suit 35 complete", [] { m()->countSuitAchievement(35); }, 210020, 1, Gate::A, Rule::W1},
      {"equipment score 700", [] { m()->updateAchievementGroup211(700); }, 211002, 700, Gate::A, Rule::W1},
      {"gold gained", [] { GameController::getInstance()->addGold(1, 35); }, 212004, 35, Gate::A, Rule::W1},
      {"back room revealed", [] { m()->countAchievementGroup213(); }, 213001, 1, Gate::A, Rule::W1},
      {"skill item used", [] { m()->countAchievementGroup214(); }, 214003, 1, Gate::A, Rule::W1},
      {"task reward collected", [] { m()->countTaskRewardAchievements(); }, 215002, 1, Gate::A, Rule::W1},
      {"chapter 4 complete", [] { m()->countChapterAchievement(4); }, 216008, 1, Gate::A, Rule::W1},
      {"chapter 5 complete", [] { m()->countChapterAchievement(5); }, 216005, 1, Gate::A, Rule::W1},
      {"chapter 8 complete", [] { m()->countChapterAchievement(8); }, 216007, 0, Gate::A, Rule::W1},
      {"plot result 80107", [] { m()->countAchievement216009(); }, 216009, 1, Gate::Always, Rule::W2},
      {"hero dies", [] { ActorDeeds::get().heroDied(); }, 217002, 1, Gate::A, Rule::W2},
      {"strengthened to 12", [] { m()->updateAchievementGroup218(12); }, 218004, 12, Gate::A, Rule::W1},
      {"strengthened above 14", [] { m()->countAchievementGroup218005(); }, 218009, 1, Gate::A, Rule::W1},
      {"enchanted", [] { m()->countAchievementGroup219(); }, 219001, 1, Gate::A, Rule::W1},
      {"gilded", [] { m()->countAchievementGroup220(); }, 220005, 1, Gate::A, Rule::W1},
      {"dream cleared on 1", [] { m()->countAchievement221001(); }, 221001, 1, Gate::Always, Rule::W1},
      {"dream cleared on 2", [] { m()->countAchievement221002(); }, 221002, 1, Gate::Always, Rule::W1},
      {"expedition with pet 103", [] { m()->countAchievement222001(); }, 222001, 1, Gate::Always, Rule::W1},
      {"spinner reward", [] { m()->countAchievementGroup223(); }, 223003, 1, Gate::Always, Rule::W2},
      {"store purchase", [] { m()->countAchievement224001(); }, 224001, 1, Gate::Always, Rule::W2},
      {"fishing pool cleared", [] { m()->countAchievementGroup227(); }, 227002, 1, Gate::C, Rule::W1},
  };
  return table;
}

struct Situation {
  const char* name;
  int mode;
  int location;
  bool a, b, c, d;
};

// Gate A: modes 1, 3, 5 and 2 outside the dungeon; B: 1 and 2 outside; C: 1; D: 1 and 3.
const Situation kSituations[] = {
    {"main descent", 1, kDungeonLocation, true, true, true, true},
    {"dream mode in town", 2, kTownLocation, true, true, false, false},
    {"dream mode in the dungeon", 2, kDungeonLocation, false, false, false, false},
    {"endless dungeon", 3, kDungeonLocation, true, false, false, true},
    {"ghost island levels", 4, kDungeonLocation, false, false, false, false},
    {"relic ruins", 5, kDungeonLocation, true, false, false, false},
};

bool opens(Gate gate, const Situation& s)
{
  switch (gate) {
    case Gate::A: return s.a;
    case Gate::B: return s.b;
    case Gate::C: return s.c;
    case Gate::D: return s.d;
    case Gate::Always: return true;
  }
  return false;
}

class AchievementHooks : public AchievementTest {
 protected:
  void SetUp() override
  {
    AchievementTest::SetUp();
    game()->setChooseDifficulty(1, 1);
    game()->setChooseDifficulty(2, 1);
  }
  void zeroAll()
  {
    ASSERT_TRUE(DataController::excSqlVec({{"update table_Achievement set _achieveCurValue = 0", {}},
                                           {"update table_Achievement_temp set _achieveCurValue = 0", {}}}));
    achievements()->reloadData(false);
  }
};

TEST_F(AchievementHooks, EachEventCountsItsIdOnlyWhereItsGateOpens)
{
  for (const Situation& situation : kSituations) {
    game()->setChooseVornMode(situation.mode);
    game()->setLocation(situation.location);
    for (const Hook& hook : hooks()) {
      SCOPED_TRACE(std::string(situation.name) + ": " + hook.event);
      zeroAll();
      hook.play();
      EXPECT_EQ(value(hook.id), opens(hook.gate, situation) ? hook.expected : 0) << hook.id;
    }
  }
}

TEST_F(AchievementHooks, OutsideARunW1WritesTheCurrentTableAndW2BothAtOnce)
{
  game()->setChooseVornMode(1);
  for (const Hook& hook : hooks()) {
    SCOPED_TRACE(hook.event);
    zeroAll();
    hook.play();
    EXPECT_EQ(storedValue(hook.id, false), hook.expected) << "written at once";
    EXPECT_EQ(storedValue(hook.id, true), hook.write == Rule::W2 ? hook.expected : 0);
  }
}

TEST_F(AchievementHooks, DuringARunW1WaitsForTheSavePointAndW2ReachesBothTables)
{
  game()->setChooseVornMode(1);
  for (const Hook& hook : hooks()) {
    SCOPED_TRACE(hook.event);
    zeroAll();
    achievements()->setReadFromDatabase(false);
    achievements()->setUseTempTable(true);
    hook.play();
    const int w2 = hook.write == Rule::W2 ? hook.expected : 0;
    EXPECT_EQ(storedValue(hook.id, true), w2);
    EXPECT_EQ(storedValue(hook.id, false), w2) << "a thrown-away run keeps only W2 rows";
    ASSERT_TRUE(RunFeatureTables::get().saveRun());
    EXPECT_EQ(storedValue(hook.id, true), hook.expected) << "the run's save point writes the copy";
    EXPECT_EQ(storedValue(hook.id, false), w2);
    achievements()->setReadFromDatabase(true);
    achievements()->setUseTempTable(false);
  }
}

TEST_F(AchievementHooks, ARunStartsFromACopyOfTheMainTableAndCountsTheNewDescent)
{
  game()->setChooseVornMode(1);
  ActorDeeds::get().floorLeft();
  ASSERT_EQ(storedValue(205001, false), 1);
  RunFeatureTables::get().enterRun(false);
  EXPECT_TRUE(achievements()->getUseTempTable());
  EXPECT_FALSE(achievements()->getReadFromDatabase());
  EXPECT_EQ(storedValue(205001, true), 1) << "copied into the run";
  EXPECT_EQ(value(204001), 1);
  ActorDeeds::get().floorLeft();
  ASSERT_TRUE(RunFeatureTables::get().saveRun());
  EXPECT_EQ(storedValue(205001, true), 2);
  EXPECT_EQ(storedValue(204001, true), 1);
  // A resumed run reads its copy back and counts no new descent.
  AchievementManager::destroyInstance();
  RunFeatureTables::get().enterRun(true);
  EXPECT_EQ(value(205001), 2);
  EXPECT_EQ(value(204001), 1);
}

TEST_F(AchievementHooks, RaisedValuesKeepTheBestAndGoldNeverFalls)
{
  game()->setChooseVornMode(1);
  m()->updateAchievementGroup211(900);
  m()->updateAchievementGroup211(400);
  EXPECT_EQ(value(211001), 900);
  EXPECT_EQ(storedValue(211001, false), 900);
  GameController::getInstance()->addGold(1, 100);
  GameController::getInstance()->addGold(1, -60);
  m()->addAchievementGroup212(0);
  m()->addAchievementGroup212(-5);
  EXPECT_EQ(value(212001), 100);
  EXPECT_EQ(achievements()->getAchievement212005Value(), 100) << "read from the table outside runs";
  achievements()->setReadFromDatabase(false);
  m()->addAchievementGroup212(20);
  EXPECT_EQ(achievements()->getAchievement212005Value(), 120) << "read from memory in runs";
}

TEST_F(AchievementHooks, SharingAndRatingCountNothingWhileTheirSwitchesAreOff)
{
  ASSERT_EQ(achievements()->findAchievement(AchievementManager::kShareAchievement), nullptr);
  ASSERT_EQ(achievements()->findAchievement(AchievementManager::kRateAchievement), nullptr);
  EXPECT_EQ(storedValue(AchievementManager::kShareAchievement, false), 0) << "the row is there";
  m()->countAchievement225001();
  m()->countAchievement226001(0.0f);
  EXPECT_EQ(storedValue(AchievementManager::kShareAchievement, false), 0);
  EXPECT_EQ(storedValue(AchievementManager::kRateAchievement, false), 0);
  EXPECT_FALSE(achievements()->isAchievementGot(AchievementManager::kShareAchievement));
}

}  // namespace
