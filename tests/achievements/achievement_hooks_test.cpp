// Every counted achievement: the event that feeds it (through the game's own port where the game
// has the place), its mode gate and its write rule.
#include "AchievementTestSupport.h"

#include "actors/ActorDeeds.h"
#include "app/StoryWiring.h"
#include "app/TaskWiring.h"
#include "dungeon/events/VornEventManager.h"
#include "app/RunStepsWiring.h"
#include "dungeon/runtime/RunSteps.h"
#include "dungeon/runtime/TreasureItemManager.h"
#include "items/EquipmentData.h"
#include "items/ItemData.h"
#include "town/CampSmithLayer.h"


#include <functional>

using namespace achievetest;

namespace {

// Plays a table of game events and checks what each makes of one achievement value, in memory and
// in the two database tables. A row pairs an event with an id, the value expected after one play
// from 0, the gate that decides in which modes it counts, and the rule that decides when it is
// written. Three tests run the whole table: across game situations, outside a run and during a
// run. The others follow single stories such as a resumed run, a completed suit or the worn score.
// Between plays the fixture resets tables, memory and bag, because the rows share ids.
enum class Gate { A, B, C, D, Always };
// W1 writes the table in use at once outside a run and waits for the save point during one; W2
// writes the main table and the run's copy at once in both cases.
enum class Rule { W1, W2 };

// One row of the table. A row that expects 0 states that its event must leave this id alone even
// where the gate is open, such as boss 5104 on difficulty 1 for id 202014.
struct Hook {
  const char* event;
  std::function<void()> play;
  int id;       // the id looked at
  int expected;  // its value after one play from 0
  Gate gate;
  Rule write;
};

// Looked up on every call, since the fixture destroys the manager between tests while the table of
// lambdas is static and lives on; a stored pointer would dangle.
AchievementManager* m() { return AchievementManager::getInstance(); }
EquipmentManager* goods() { return EquipmentManager::getInstance(); }

// A new equipment of the quality joins the bag of mode 1.
void addEquipment(int goodsId, int quality)
{
  GoodsData* piece = goods()->createGoodsData(1, goodsId, true, false);
  ASSERT_TRUE(piece);
  // The quality has to be set before the piece joins the bag, because joining is the event that
  // counts it.
  piece->setRare(quality);
  piece->changeHaveNum(1);
  // A failed ASSERT leaves only this helper; the calling test carries on with the failure
  // recorded.
  ASSERT_TRUE(goods()->addGoods(1, piece, true));
}

// An item of the goods id is bought into the bag and used up.
void useItem(int goodsId)
{
  GoodsData* item = goods()->createGoodsData(1, goodsId, true, false);
  ASSERT_TRUE(item);
  item->changeHaveNum(1);
  ASSERT_TRUE(goods()->addGoods(1, item, true));
  // The item is looked up again by its goods id, so what gets used is the bag's own entry.
  ItemData* owned = goods()->findUsableItem(goodsId);
  ASSERT_TRUE(owned);
  // The callback writes to a local, and the check below expects the answer by the time use()
  // returns.
  bool used = false;
  owned->use([&used](bool ok) { used = ok; }, false);
  ASSERT_TRUE(used) << ItemEffects::lastRefusal();
}

// Id of the made-up plot result; its text form is the key in the table handed to setTables.
constexpr int kComicResult = 4999107;

// A camp event's plot result that shows the comic page 80107.
void showComicInCamp()
{
  // Only the fourth table is filled. Its two lists run in parallel: the single type 37 goes with
  // the single value 80107.
  VornEventManager* events = VornEventManager::getInstance();
  events->setTables({}, {}, {}, {{std::to_string(kComicResult), cocos2d::Value(cocos2d::ValueMap{
                                     {"result_type_list", cocos2d::Value(cocos2d::ValueVector{cocos2d::Value(37)})},
                                     {"result_value_list", cocos2d::Value(cocos2d::ValueVector{cocos2d::Value(80107)})}})}},
                    {});
  GameController* game = GameController::getInstance();
  // The event is played in town whatever the situation under test, and the old location is put
  // back so that the rows after this one still see that situation's place.
  const int location = game->getLocation();
  game->setLocation(kTownLocation);
  events->analysisPlotResult(cocos2d::Vec2(3, 3), kComicResult);
  game->setLocation(location);
}

// Written from the counting table: who calls, the id, what one event makes of 0, gate, rule.
const std::vector<Hook>& hooks()
{
  // Built once and shared by the tests; the lambdas capture nothing. Counting events expect 1,
  // while events that raise a value expect the value itself, such as 12 for hero level 12 or 35
  // for gold. One event may fill two rows: strengthening to 14 leaves 218009 at 0 but brings
  // 218004 to 14.
  static const std::vector<Hook> table = {
      {"hero level 12", [] { ActorDeeds::get().heroLevelReached(12); }, 201003, 12, Gate::A, Rule::W1},
      {"town at level 60", [] { ActorDeeds::get().heroLevelReached(60); }, 201007, 60, Gate::A, Rule::W1},
      {"boss 5003 dies on difficulty 1", [] { ActorDeeds::get().countBossKill(5003); }, 202005, 1, Gate::A, Rule::W1},
      {"boss 5104 dies on difficulty 1 (no pair)", [] { ActorDeeds::get().countBossKill(5104); }, 202014, 0, Gate::A, Rule::W1},
      {"boss 5003 on difficulty 2", [] { m()->countAchievementGroup202(5003, 2); }, 202006, 1, Gate::A, Rule::W1},
      {"boss 5102 on difficulty 4", [] { m()->countAchievementGroup202(5102, 4); }, 202017, 1, Gate::A, Rule::W1},
      {"boss 5001 on difficulty 3 (no pair)", [] { m()->countAchievementGroup202(5001, 3); }, 202001, 0, Gate::A, Rule::W1},
      {"boss 5101 on difficulty 1 (no pair)", [] { m()->countAchievementGroup202(5101, 1); }, 202011, 0, Gate::A, Rule::W1},
      {"boss dies: bosses beaten", [] { ActorDeeds::get().countBossKill(5001); }, 200201, 1, Gate::A, Rule::W1},
      {"boss feat 203001", [] { ActorDeeds::get().countAchievement(203001); }, 203001, 1, Gate::A, Rule::W1},
      {"last boss phase", [] { ActorDeeds::get().countAchievement(202015); }, 202015, 1, Gate::A, Rule::W1},
      {"floor descended", [] { ActorDeeds::get().floorReached(); }, 205005, 1, Gate::A, Rule::W1},
      {"floor left (counted once the next is set up)", [] { ActorDeeds::get().floorLeft(); }, 205005, 0, Gate::A, Rule::W1},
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
      {"equipment of quality 3 added", [] { addEquipment(10000, 3); }, 209005, 1, Gate::A, Rule::W1},
      {"equipment of quality 4 added", [] { addEquipment(10000, 4); }, 209006, 1, Gate::A, Rule::W1},
      {"equipment of quality 2 added", [] { addEquipment(10000, 2); }, 209001, 0, Gate::A, Rule::W1},
      {"suit 11 complete", [] { m()->countSuitAchievement(11); }, 210012, 1, Gate::A, Rule::W1},
      {"suit 12 complete", [] { m()->countSuitAchievement(12); }, 210011, 1, Gate::A, Rule::W1},
      {"suit 35 complete", [] { m()->countSuitAchievement(35); }, 210020, 1, Gate::A, Rule::W1},
      {"equipment score 700", [] { m()->updateAchievementGroup211(700); }, 211002, 700, Gate::A, Rule::W1},
      {"gold gained", [] { GameController::getInstance()->addGold(1, 35); }, 212004, 35, Gate::A, Rule::W1},
      {"back room revealed", [] { ActorDeeds::get().backRoomOpened(); }, 213001, 1, Gate::A, Rule::W1},
      {"skill item used", [] { goods()->reportItemUsed(3); }, 214003, 1, Gate::A, Rule::W1},
      {"dream unlock item used", [] { useItem(90021); }, 207001, 1, Gate::B, Rule::W1},
      {"second clear item used", [] { goods()->reportItemUsed(17); }, 207002, 1, Gate::B, Rule::W1},
      {"third clear item used", [] { goods()->reportItemUsed(18); }, 207003, 1, Gate::C, Rule::W1},
      {"difficulty 2 unlock item used", [] { goods()->reportItemUsed(16); }, 207001, 0, Gate::B, Rule::W1},
      {"task reward collected", [] { m()->countTaskRewardAchievements(); }, 215002, 1, Gate::A, Rule::W1},
      {"chapter 4 complete", [] { m()->countChapterAchievement(4); }, 216008, 1, Gate::A, Rule::W1},
      {"chapter 5 complete", [] { m()->countChapterAchievement(5); }, 216005, 1, Gate::A, Rule::W1},
      {"chapter 8 complete", [] { m()->countChapterAchievement(8); }, 216007, 0, Gate::A, Rule::W1},
      {"comic 80107 shown in the camp", showComicInCamp, 216009, 1, Gate::Always, Rule::W2},
      {"hero dies", [] { ActorDeeds::get().heroDied(); }, 217002, 1, Gate::A, Rule::W2},
      {"strengthened to 12", [] { m()->updateAchievementGroup218(12); }, 218004, 12, Gate::A, Rule::W1},
      {"strengthened above 14", [] { m()->countAchievementGroup218005(); }, 218009, 1, Gate::A, Rule::W1},
      {"the smithy strengthens to 15", [] { CampSmithLayer::installedHooks().strengthened(15); }, 218009, 1, Gate::A, Rule::W1},
      {"the smithy strengthens to 14", [] { CampSmithLayer::installedHooks().strengthened(14); }, 218009, 0, Gate::A, Rule::W1},
      {"the smithy strengthens to 14, its level", [] { CampSmithLayer::installedHooks().strengthened(14); }, 218004, 14, Gate::A, Rule::W1},
      {"enchanted", [] { m()->countAchievementGroup219(); }, 219001, 1, Gate::A, Rule::W1},
      {"gilded", [] { m()->countAchievementGroup220(); }, 220005, 1, Gate::A, Rule::W1},
      {"dream cleared on 1", [] { m()->countAchievement221001(); }, 221001, 1, Gate::Always, Rule::W1},
      {"dream cleared on 2", [] { m()->countAchievement221002(); }, 221002, 1, Gate::Always, Rule::W1},
      {"expedition with pet 103", [] { ActorDeeds::get().expeditionStarted({101, 103}); }, 222001, 1, Gate::Always, Rule::W1},
      {"expedition without pet 103", [] { ActorDeeds::get().expeditionStarted({102}); }, 222001, 0, Gate::Always, Rule::W1},
      {"spinner reward", [] { m()->countAchievementGroup223(); }, 223003, 1, Gate::Always, Rule::W2},
      {"store purchase", [] { ActorDeeds::get().purchaseSucceeded(); }, 224001, 1, Gate::Always, Rule::W2},
      {"fishing pool cleared", [] { m()->countAchievementGroup227(); }, 227002, 1, Gate::C, Rule::W1},
  };
  return table;
}

// A mode and place together with the gates expected to be open there.
struct Situation {
  const char* name;
  int mode;
  int location;
  // One flag for each of the gates A to D; Gate::Always needs none. In the endless dungeon, for
  // example, only a and d are set, so clearing difficulty 4 counts and clearing difficulty 3 does
  // not.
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

// Looks up the expectation in the situation's flags; it does not ask the game.
bool opens(Gate gate, const Situation& s)
{
  switch (gate) {
    case Gate::A: return s.a;
    case Gate::B: return s.b;
    case Gate::C: return s.c;
    case Gate::D: return s.d;
    case Gate::Always: return true;
  }
  // Reached only by a value outside the enumerators. Without a default label, a compiler can warn
  // when a new gate lacks its case.
  return false;
}

class AchievementHooks : public AchievementTest {
 protected:
  void SetUp() override
  {
    // The base makes the fresh save and tables first; the wiring and the difficulties below build
    // on it.
    AchievementTest::SetUp();
    // The launch's task and story tables: the smithy's events reach the tasks, a run copies the story.
    TaskWiring::setUpTable();
    StoryWiring::setUpTables();
    // Rows such as "boss 5003 dies on difficulty 1" pass no difficulty and rely on this choice.
    // Modes 1 and 2 both get it.
    game()->setChooseDifficulty(1, 1);
    game()->setChooseDifficulty(2, 1);
    dreamUnlocked = game()->getUnlockDifficulty(2);
    // saveRun() and enterRun() go through these installed steps, as a run of the game does.
    RunStepsWiring::install();
  }
  // The achievements' share of a run's save point, and of its start (a copy of the main table,
  // the new descent counted) or of a resume (its copy read back).
  static bool saveRun() { return RunSteps::run({RunSteps::Id::AchievementSave}, 1); }
  // A resumed run loads the copy and has no copying step, since the copy already holds the run's
  // counts. A new run loads the main table and copies it over. Both end with the copy in use and
  // database reading off.
  static void enterRun(bool resumed)
  {
    if (resumed) {
      RunSteps::run({RunSteps::Id::AchievementReloadCopy, RunSteps::Id::AchievementTempOn,
                     RunSteps::Id::AchievementReadOff},
                    1);
    } else {
      RunSteps::run({RunSteps::Id::AchievementReloadMain, RunSteps::Id::AchievementTempOn,
                     RunSteps::Id::AchievementReadOff, RunSteps::Id::AchievementCopyToTemp},
                    1);
    }
  }
  // The dream unlock item raises the dream mode's unlocked difficulty in the game state's memory.
  void TearDown() override
  {
    game()->setUnlockDifficulty(2, dreamUnlocked);
    AchievementTest::TearDown();
  }
  // The dream mode's unlocked difficulty as SetUp found it, kept for TearDown.
  int dreamUnlocked = 0;
  void zeroAll()
  {
    // Both tables are cleared, because a W2 event of the previous row has left its value in each.
    ASSERT_TRUE(DataController::excSqlVec({{"update table_Achievement set _achieveCurValue = 0", {}},
                                           {"update table_Achievement_temp set _achieveCurValue = 0", {}}}));
    // Brings memory in line with the cleared tables; otherwise the next event would count on from
    // the old value.
    achievements()->reloadData(false);
    // The goods events add to the bag: each play starts from an empty one.
    for (GoodsData* owned : goodsModel()->getGoodsVec(1000)) ASSERT_TRUE(goodsModel()->removeGoods(owned));
  }
};

// Plays every row in every situation and looks at the value in memory. A closed gate must leave 0:
// "difficulty 1 cleared" has gate B, so it gives 1 for the dream mode in town and 0 in the dream
// dungeon.
TEST_F(AchievementHooks, EachEventCountsItsIdOnlyWhereItsGateOpens)
{
  for (const Situation& situation : kSituations) {
    game()->setChooseVornMode(situation.mode);
    game()->setLocation(situation.location);
    for (const Hook& hook : hooks()) {
      SCOPED_TRACE(std::string(situation.name) + ": " + hook.event);
      // Needed before each play because rows share ids: 207001 is looked at by three of them, and
      // without the reset the second would read 2.
      zeroAll();
      hook.play();
      EXPECT_EQ(value(hook.id), opens(hook.gate, situation) ? hook.expected : 0) << hook.id;
    }
  }
}

// Uses mode 1, where every gate is open, so hook.expected applies without asking opens(). The
// fixture's flags stand for a game outside a run: the main table is in use and is read.
TEST_F(AchievementHooks, OutsideARunW1WritesTheCurrentTableAndW2BothAtOnce)
{
  game()->setChooseVornMode(1);
  for (const Hook& hook : hooks()) {
    SCOPED_TRACE(hook.event);
    zeroAll();
    hook.play();
    EXPECT_EQ(storedValue(hook.id, false), hook.expected) << "written at once";
    // The run's copy stays at 0 for W1 rows, which write only the table in use.
    EXPECT_EQ(storedValue(hook.id, true), hook.write == Rule::W2 ? hook.expected : 0);
  }
}

// Looks at both tables before and after the save point. "gold gained" (W1) leaves 0 in both, then
// 35 in the copy alone; "hero dies" (W2) shows 1 in both from the start.
TEST_F(AchievementHooks, DuringARunW1WaitsForTheSavePointAndW2ReachesBothTables)
{
  game()->setChooseVornMode(1);
  for (const Hook& hook : hooks()) {
    SCOPED_TRACE(hook.event);
    zeroAll();
    // These two flags alone put the manager into its run state. They are set after zeroAll(),
    // whose reload still belongs to the state outside a run.
    achievements()->setReadFromDatabase(false);
    achievements()->setUseTempTable(true);
    hook.play();
    // What the tables must hold before the save point: W1 rows are still only in memory.
    const int w2 = hook.write == Rule::W2 ? hook.expected : 0;
    EXPECT_EQ(storedValue(hook.id, true), w2);
    EXPECT_EQ(storedValue(hook.id, false), w2) << "a thrown-away run keeps only W2 rows";
    ASSERT_TRUE(saveRun());
    EXPECT_EQ(storedValue(hook.id, true), hook.expected) << "the run's save point writes the copy";
    // The save point must not touch the main table, otherwise an abandoned run would keep its W1
    // counts.
    EXPECT_EQ(storedValue(hook.id, false), w2);
    // Back to the state outside a run before the next row's zeroAll() reloads.
    achievements()->setReadFromDatabase(true);
    achievements()->setUseTempTable(false);
  }
}

TEST_F(AchievementHooks, ARunStartsFromACopyOfTheMainTableAndSavesItsCountsThere)
{
  game()->setChooseVornMode(1);
  // Counted outside a run, so the 1 goes straight to the main table and gives the new run
  // something to copy.
  ActorDeeds::get().floorReached();
  ASSERT_EQ(storedValue(205001, false), 1);
  enterRun(false);
  EXPECT_TRUE(achievements()->getUseTempTable());
  EXPECT_FALSE(achievements()->getReadFromDatabase());
  EXPECT_EQ(storedValue(205001, true), 1) << "copied into the run";
  EXPECT_EQ(value(204001), 0) << "a new run counts when its dungeon screen has come up";
  ActorDeeds::get().floorReached();
  ASSERT_TRUE(saveRun());
  // The 1 copied at the start plus the floor reached in the run.
  EXPECT_EQ(storedValue(205001, true), 2);
  // A resumed run reads its copy back.
  AchievementManager::destroyInstance();
  enterRun(true);
  // A fresh manager can get the 2 only from the copy; the main table still holds the 1 from before
  // the run.
  EXPECT_EQ(value(205001), 2);
}

TEST_F(AchievementHooks, RaisedValuesKeepTheBestAndGoldNeverFalls)
{
  game()->setChooseVornMode(1);
  m()->updateAchievementGroup211(900);
  // Updating keeps the larger value, so 400 after 900 changes neither memory nor table.
  m()->updateAchievementGroup211(400);
  EXPECT_EQ(value(211001), 900);
  EXPECT_EQ(storedValue(211001, false), 900);
  GameController::getInstance()->addGold(1, 100);
  // Spending 60 must not be taken off the gold gained, and adding 0 or -5 directly is ignored as
  // well, which leaves the 100.
  GameController::getInstance()->addGold(1, -60);
  m()->addAchievementGroup212(0);
  m()->addAchievementGroup212(-5);
  EXPECT_EQ(value(212001), 100);
  EXPECT_EQ(achievements()->getAchievement212005Value(), 100) << "read from the table outside runs";
  // Turning database reading off switches the getter to memory, where 100 + 20 gives 120.
  achievements()->setReadFromDatabase(false);
  m()->addAchievementGroup212(20);
  EXPECT_EQ(achievements()->getAchievement212005Value(), 120) << "read from memory in runs";
}

TEST_F(AchievementHooks, SharingAndRatingCountNothingWhileTheirSwitchesAreOff)
{
  // The two ids are left out of memory while their rows exist: the lookup gives null, yet the
  // stored value is 0 rather than the -1 of a missing row.
  ASSERT_EQ(achievements()->findAchievement(AchievementManager::kShareAchievement), nullptr);
  ASSERT_EQ(achievements()->findAchievement(AchievementManager::kRateAchievement), nullptr);
  EXPECT_EQ(storedValue(AchievementManager::kShareAchievement, false), 0) << "the row is there";
  // With no entry in memory, both calls have to pass without counting or writing.
  m()->countAchievement225001();
  m()->countAchievement226001(0.0f);
  EXPECT_EQ(storedValue(AchievementManager::kShareAchievement, false), 0);
  EXPECT_EQ(storedValue(AchievementManager::kRateAchievement, false), 0);
  // An id without an entry reads as not collected.
  EXPECT_FALSE(achievements()->isAchievementGot(AchievementManager::kShareAchievement));
}

TEST_F(AchievementHooks, ACompletedSuitCountsOnceItsLastPieceJoinsTheBag)
{
  game()->setChooseVornMode(1);
  // Suit 3 has two pieces; a piece of quality 5 counts the suit when the bag then holds both.
  addEquipment(10010, 5);
  EXPECT_EQ(value(210003), 0);
  // The second piece completes the pair, so the count goes from 0 to 1 on this call.
  addEquipment(30010, 5);
  EXPECT_EQ(value(210003), 1);
  EXPECT_EQ(storedValue(210003, false), 1);
  // Pieces of lower quality count as goods, not as the suit.
  addEquipment(10010, 4);
  EXPECT_EQ(value(210003), 1);
  // Only the quality 4 piece has fed this id; the two of quality 5 before it have not.
  EXPECT_EQ(value(209006), 1);
  // A list of goods counts each piece as it joins, once the list is saved.
  cocos2d::Vector<GoodsData*> list;
  for (int id : {10010, 30010}) {
    GoodsData* piece = goods()->createGoodsData(1, id, true, false);
    piece->setRare(3);
    // Set before the list is added, since quality 3 is what makes both pieces count for 209001.
    piece->changeHaveNum(1);
    list.pushBack(piece);
  }
  ASSERT_TRUE(goods()->addGoodsList(1, list, true));
  // Two pieces joined in one call, and each counts: 2 in memory and, after the save, 2 in the
  // table.
  EXPECT_EQ(value(209001), 2);
  EXPECT_EQ(storedValue(209001, false), 2);
}

TEST_F(AchievementHooks, TheWornScoreIsReportedWhenWornAndWhenLoaded)
{
  game()->setChooseVornMode(1);
  // Loading the goods reports the score of what is already worn, so the value taken next is the
  // starting point.
  goods()->updateData(1, false);
  const int before = value(211001);
  addEquipment(10010, 4);
  EquipmentData* piece = nullptr;
  for (GoodsData* owned : goods()->getGoodsVec(0)) {
    // Skips a worn piece of the same id, because wearing needs one that still lies in the bag.
    if (owned->getGoodsId() == 10010 && !owned->isWorn()) piece = dynamic_cast<EquipmentData*>(owned);
  }
  ASSERT_TRUE(piece);
  ASSERT_TRUE(goods()->wearEquipment(piece, 0));
  const int score = goods()->getWornEquipmentScore();
  // The achievement keeps its best value, so the checks below show something only if the new score
  // is higher.
  ASSERT_GT(score, before) << "the piece adds to the score";
  EXPECT_EQ(value(211001), score);
  EXPECT_EQ(storedValue(211001, false), score);
  // A load reports the score of what is worn; a lower one never lowers the value.
  ASSERT_TRUE(DataController::excSqlVec({{"update table_Achievement set _achieveCurValue = 0 where _achieveId = 211001", {}}}));
  achievements()->reloadData(false);
  // The worn state has to be stored first, because updateData() reads it back and reports the
  // score from it.
  ASSERT_TRUE(goods()->saveWornEquipment(1));
  goods()->updateData(1, false);
  EXPECT_EQ(value(211001), goods()->getWornEquipmentScore());
  ASSERT_TRUE(goods()->takeOffEquipment(piece));
  // Taking the piece off changes the worn score but leaves the recorded best.
  EXPECT_EQ(value(211001), score);
}

}  // namespace
