/*
 * Turns game events into achievement progress. A public call either names a row of the operations
 * table, which run expands into its range of ids, or maps a monster, suit or chapter to a single
 * id. Both ways end in runIds, which checks the gate, updates the values in memory and gathers the
 * SQL into one batch. The mapping helpers return 0 for input that has no achievement, and their
 * callers then count nothing.
 */
#include "quests/AchievementManager.h"

#include "data/DataController.h"
#include "services/EventAnalytics.h"
#include "state/GameController.h"

#include "cocos2d/base/Director.h"
#include "cocos2d/base/Scheduler.h"

#include <array>
#include <map>

namespace {

using G = AchievementManager::Gate;
using S = AchievementManager::Step;
using W = AchievementManager::Write;

// Seconds between scheduleAchievement226001 and the count itself.
constexpr float kRateDelay = 2.0f;

// Suit id -> achievement; suits 11 and 12 map crosswise.
const std::map<int, int> kSuits = {{1, 210001},  {2, 210002},  {3, 210003},  {4, 210004},  {5, 210005},  {6, 210006},
                                   {7, 210007},  {8, 210008},  {9, 210009},  {10, 210010}, {11, 210012}, {12, 210011},
                                   {21, 210013}, {22, 210014}, {24, 210015}, {31, 210016}, {32, 210017}, {33, 210018},
                                   {34, 210019}, {35, 210020}};
// Chapter index -> achievement; the fifth chapter reports 216008.
constexpr std::array<int, 8> kChapters = {216001, 216002, 216003, 216004, 216008, 216005, 216006, 216007};

}  // namespace

// Each row gives a name, the first and last id (both included), the gate, how the value changes
// and how it is written. The table is built on the first call and shared afterwards, so pointers
// from findOperation stay valid. Names must match the strings passed to run exactly.
const std::vector<AchievementManager::Operation>& AchievementManager::operations()
{
  static const std::vector<Operation> table = {
      {"updateAchievementGroup201", 201001, 201007, G::A, S::Raise, W::W1},
      {"countAchievementGroup204", 204001, 204005, G::A, S::Count, W::W1},
      {"countAchievementGroup205", 205001, 205005, G::A, S::Count, W::W1},
      {"countAchievementGroup206", 206001, 206005, G::A, S::Count, W::W1},
      {"countAchievement207001", 207001, 207001, G::B, S::Count, W::W1},
      {"countAchievement207002", 207002, 207002, G::B, S::Count, W::W1},
      {"countAchievement207003", 207003, 207003, G::C, S::Count, W::W1},
      {"countAchievement207004", 207004, 207004, G::D, S::Count, W::W1},
      {"countAchievementGroup208001", 208001, 208005, G::A, S::Count, W::W1},
      {"countAchievementGroup208006", 208006, 208010, G::A, S::Count, W::W1},
      {"countAchievementGroup208011", 208011, 208015, G::A, S::Count, W::W1},
      {"countAchievementGroup208016", 208016, 208020, G::A, S::Count, W::W1},
      {"countAchievementGroup208021", 208021, 208025, G::A, S::Count, W::W1},
      {"countAchievementGroup208026", 208026, 208028, G::A, S::Count, W::W1},
      {"countAchievementGroup209001", 209001, 209005, G::A, S::Count, W::W1},
      {"countAchievementGroup209006", 209006, 209010, G::A, S::Count, W::W1},
      {"updateAchievementGroup211", 211001, 211005, G::A, S::Raise, W::W1},
      {"addAchievementGroup212", 212001, 212005, G::A, S::Add, W::W1},
      {"countAchievementGroup213", 213001, 213005, G::A, S::Count, W::W1},
      {"countAchievementGroup214", 214001, 214003, G::A, S::Count, W::W1},
      {"countAchievementGroup215", 215001, 215005, G::A, S::Count, W::W1},
      {"countAchievement216009", 216009, 216009, G::Always, S::Count, W::W2},
      {"countAchievementGroup217", 217001, 217003, G::A, S::Count, W::W2},
      {"updateAchievementGroup218", 218001, 218004, G::A, S::Raise, W::W1},
      {"countAchievementGroup218005", 218005, 218009, G::A, S::Count, W::W1},
      {"countAchievementGroup219", 219001, 219005, G::A, S::Count, W::W1},
      {"countAchievementGroup220", 220001, 220005, G::A, S::Count, W::W1},
      {"countAchievement221001", 221001, 221001, G::Always, S::Count, W::W1},
      {"countAchievement221002", 221002, 221002, G::Always, S::Count, W::W1},
      {"countAchievement222001", 222001, 222001, G::Always, S::Count, W::W1},
      {"countAchievementGroup223", 223001, 223005, G::Always, S::Count, W::W2},
      {"countAchievement224001", 224001, 224001, G::Always, S::Count, W::W2},
      {"countAchievement225001", 225001, 225001, G::Always, S::Count, W::W2},
      {"countAchievement226001", 226001, 226001, G::Always, S::Count, W::W2},
      {"countAchievementGroup227", 227001, 227003, G::C, S::Count, W::W1},
      {"countAchievementGroup200201", 200201, 200203, G::A, S::Count, W::W1},
      // The mapped operations: one id of their range per call.
      {"countAchievementGroup202", 202001, 202020, G::A, S::Count, W::W1},
      {"countAchievement", 202015, 203010, G::A, S::Count, W::W1},
      {"countSuitAchievement", 210001, 210020, G::A, S::Count, W::W1},
      {"countChapterAchievement", 216001, 216008, G::A, S::Count, W::W1},
      {"countMonsterKillAchievements", 200101, 200103, G::Always, S::Count, W::W1},
      {"countSpecialMonsterAchievement", 200104, 200106, G::Always, S::Count, W::W1},
  };
  return table;
}

// Returns null for an unknown name, which run treats as nothing to do.
const AchievementManager::Operation* AchievementManager::findOperation(const std::string& name)
{
  for (const Operation& op : operations()) {
    if (name == op.name) return &op;
  }
  return nullptr;
}

// Decides from the current mode whether progress counts. Mode 2 opens gates A and B, and just
// while the location is not kDungeonScene; gates C and D stay shut in mode 2 wherever the player
// is.
bool AchievementManager::gateOpen(Gate gate)
{
  GameController* game = GameController::getInstance();
  const int mode = game->getChooseVornMode();
  const bool dreamOutside = mode == 2 && game->getLocation() != kDungeonScene;
  switch (gate) {
    case Gate::A: return mode == 1 || mode == 3 || mode == 5 || dreamOutside;
    case Gate::B: return mode == 1 || dreamOutside;
    case Gate::C: return mode == 1;
    case Gate::D: return mode == 1 || mode == 3;
    case Gate::Always: return true;
  }
  return false;
}

void AchievementManager::runIds(const std::vector<int>& ids, Gate gate, Step step, Write write, int value)
{
  // A shut gate stops everything here: neither the values in memory nor the database change.
  if (!gateOpen(gate)) return;
  SqlBatch batch;
  for (int id : ids) {
    AchieveEntity* current = findAchievement(id);
    // Ids that are not loaded are skipped, so the rest of a range still counts.
    if (!current) continue;
    // Count passes -1 in place of a value, Add passes the new total and Raise passes the value as
    // given. With curValue 40 and value 15, Add passes 55 and Raise passes 15.
    const int passed = step == Step::Count ? -1 : step == Step::Add ? current->curValue + value : value;
    AchieveEntity* e = updateAchieveValue(id, passed);
    // W2 queues two statements for each id, one with each flag, whatever _readFromDatabase says.
    // W1 queues one, and none at all when _readFromDatabase is false; the progress then stays in
    // memory.
    if (write == Write::W2) {
      batch.push_back(getUpdateValueSql(e, true));
      batch.push_back(getUpdateValueSql(e, false));
    } else if (_readFromDatabase) {
      batch.push_back(getUpdateValueSql(e, _useTemp));
    }
  }
  // The changed marks are cleared after the batch has succeeded, so a failed write leaves them for
  // a later save. W2 leaves the mark as it was even on success.
  if (!batch.empty() && DataController::excSqlVec(batch)) {
    // Written now: the dungeon's save has nothing left to write for these rows.
    for (int id : ids) {
      if (AchieveEntity* e = findAchievement(id)) e->changed = write == Write::W2 ? e->changed : false;
    }
  }
}

// Expands the row into its ids, both ends included: 201001 to 201007 gives seven ids handled in
// one batch.
void AchievementManager::run(const char* name, int value)
{
  const Operation* op = findOperation(name);
  if (!op) return;
  std::vector<int> ids;
  for (int id = op->firstId; id <= op->lastId; ++id) ids.push_back(id);
  runIds(ids, op->gate, op->step, op->write, value);
}

// Difficulties 1 and 2 use neighbouring ids: monster 5003 at difficulty 2 gives 202005 + 2 - 1 =
// 202006. Difficulties 3 and 4 use blocks five apart: monster 5102 at difficulty 4 gives 202012 +
// 5 = 202017. A monster from the other block, or another difficulty, gives 0.
int AchievementManager::bossKillId(int monsterId, int difficulty)
{
  static const std::map<int, int> first = {{5001, 202001}, {5002, 202003}, {5003, 202005}, {5004, 202007}, {5005, 202009}};
  static const std::map<int, int> deep = {{5101, 202011}, {5102, 202012}, {5103, 202013}, {5104, 202014}, {5105, 202015}};
  if (difficulty == 1 || difficulty == 2) {
    const auto found = first.find(monsterId);
    return found == first.end() ? 0 : found->second + difficulty - 1;
  }
  if (difficulty == 3 || difficulty == 4) {
    const auto found = deep.find(monsterId);
    return found == deep.end() ? 0 : found->second + (difficulty - 3) * 5;
  }
  return 0;
}

int AchievementManager::suitId(int suit)
{
  const auto found = kSuits.find(suit);
  return found == kSuits.end() ? 0 : found->second;
}

// The index starts at 0, so chapter 4 gives 216008 and chapter 5 gives 216005. The range check
// also turns away negative indexes before the cast to size_t.
int AchievementManager::chapterId(int chapter)
{
  return chapter >= 0 && chapter < static_cast<int>(kChapters.size()) ? kChapters[static_cast<size_t>(chapter)] : 0;
}

// Three neighbouring monsters map in order: 1038 gives 200104 + 1 = 200105.
int AchievementManager::specialMonsterId(int monsterId)
{
  return monsterId >= 1037 && monsterId <= 1039 ? 200104 + (monsterId - 1037) : 0;
}

// Counts the one id of this kill rather than the whole range of its table row, which is why it
// does not go through run.
void AchievementManager::countAchievementGroup202(int monsterId, int difficulty)
{
  if (const int id = bossKillId(monsterId, difficulty)) runIds({id}, Gate::A, Step::Count, Write::W1, -1);
}

void AchievementManager::countAchievement(int id) { runIds({id}, Gate::A, Step::Count, Write::W1, -1); }

void AchievementManager::countSuitAchievement(int suit)
{
  if (const int id = suitId(suit)) countAchievement(id);
}

void AchievementManager::countChapterAchievement(int chapter)
{
  if (const int id = chapterId(chapter)) countAchievement(id);
}

// Zero and negative amounts are dropped, so a call cannot lower the total.
void AchievementManager::addAchievementGroup212(int amount)
{
  if (amount > 0) run("addAchievementGroup212", amount);
}

// Monster 1001 alone counts here, and it moves all three ids of the row together.
void AchievementManager::countMonsterKillAchievements(int monsterId)
{
  if (monsterId == 1001) run("countMonsterKillAchievements", -1);
}

void AchievementManager::countSpecialMonsterAchievement(int monsterId)
{
  if (const int id = specialMonsterId(monsterId)) runIds({id}, Gate::Always, Step::Count, Write::W1, -1);
}

// Loads the achievements first if there are none in memory, since runIds skips ids it cannot find.
void AchievementManager::countAchievement225001()
{
  if (_achievements.empty()) reloadData(false);
  run("countAchievement225001", -1);
}

// A repeat count of 0 makes the callback run once after the delay. It captures this, so the
// manager has to outlive the wait.
void AchievementManager::scheduleAchievement226001()
{
  cocos2d::Director::getInstance()->getScheduler()->schedule([this](float dt) { countAchievement226001(dt); }, this, 0.0f, 0,
                                                             kRateDelay, false, "countAchievement226001");
}

// The elapsed time passed by the scheduler is not used. The comment flag and its time are set
// whether or not the count was written to the database.
void AchievementManager::countAchievement226001(float)
{
  run("countAchievement226001", -1);
  logUserAction(AnalyticsCodes::kUserActionComment);
  GameController* game = GameController::getInstance();
  game->setIsGotGiveCommentFlag(true);
  game->setGiveCommentTime(DataController::getNetworkTime());
}
