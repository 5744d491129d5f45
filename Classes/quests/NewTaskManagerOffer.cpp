/*
 * Decides which tasks the player is offered. progressPoint reduces dungeon progress to one number,
 * getAvailableTasks filters the configuration by it, and the refresh methods take the first main
 * task, all open branch tasks, or a weighted draw for the daily and weekly lists. Each writes the
 * list's text first, then calls rebuildList, and calls updateTaskStates when something was added.
 * refreshTask swaps a single daily or weekly task and runs the luck counter.
 */
#include "quests/NewTaskManager.h"

#include "data/DataController.h"
#include "data/RandomSource.h"
#include "data/ValueLookup.h"
#include "state/GameController.h"

#include <algorithm>
#include <cstdlib>
#include <set>

namespace {

int intOf(const cocos2d::ValueMap& entry, const char* key)
{
  const cocos2d::Value* value = ValueLookup::find(&entry, key);
  return value ? ValueLookup::toInt(*value) : 0;
}

std::string entryText(const cocos2d::ValueMap& entry, const char* key)
{
  const cocos2d::Value* value = ValueLookup::find(&entry, key);
  return value ? value->asString() : std::string();
}

// A point "difficulty,floor" on the one scale of the progress point.
int pointOf(const std::string& text)
{
  // "2,35" gives 2 * 100 + 35 - 100 = 135, and "1,1" gives 1. The formula must stay the same as in
  // progressPoint, since getAvailableTasks compares the two.
  const std::vector<std::string> parts = GameController::split(text, ",");
  const int difficulty = parts.size() > 0 ? std::atoi(parts[0].c_str()) : 0;
  const int floor = parts.size() > 1 ? std::atoi(parts[1].c_str()) : 0;
  return difficulty * 100 + floor - 100;
}

bool contains(const std::vector<std::string>& ids, const std::string& id)
{
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// "101;2;0,105;0;0" gives the ids 101 and 105.
std::set<std::string> idsIn(const std::string& listText)
{
  std::set<std::string> ids;
  for (const std::string& entry : GameController::split(listText, ",")) {
    const std::vector<std::string> pieces = GameController::split(entry, ";");
    if (!pieces.empty()) ids.insert(pieces[0]);
  }
  return ids;
}

std::string idOf(const cocos2d::Value& entry) { return entryText(entry.asValueMap(), "taskID"); }

}  // namespace

// Difficulty 3 with deepest floor 20 gives 220. An unlocked difficulty outside 2 to 4 counts as 1
// and floor 0 as 1, so a player who has not started has point 1 and falls in a window that begins
// at "1,1".
int NewTaskManager::progressPoint() const
{
  GameController* game = GameController::getInstance();
  int difficulty = game->getUnlockDifficulty(1);
  if (difficulty < 2 || difficulty > 4) difficulty = 1;
  int floor = game->getMaxFloor(1, difficulty);
  if (floor == 0) floor = 1;
  return difficulty * 100 + floor - 100;
}

cocos2d::ValueVector NewTaskManager::getAvailableTasks(int type) const
{
  const int point = progressPoint();
  const std::vector<std::string> doneMain = GameController::split(completedMainTasks, ";");
  const std::vector<std::string> doneBranch = GameController::split(completedBranchTasks, ";");
  cocos2d::ValueVector available;
  for (const auto& [id, value] : _taskConfig) {
    if (value.getType() != cocos2d::Value::Type::MAP) continue;
    cocos2d::ValueMap entry = value.asValueMap();
    // The id is the configuration's key, not part of the entry, so it is added to a copy for idOf
    // to find later.
    entry["taskID"] = cocos2d::Value(id);
    if (intOf(entry, "type") != type) continue;
    const std::vector<std::string> window = GameController::split(entryText(entry, "layerLimit"), ";");
    // Both ends of the window are included: "1,1;1,50" admits points 1 to 50. An entry without two
    // ends is never offered.
    if (window.size() < 2 || point < pointOf(window[0]) || point > pointOf(window[1])) continue;
    if (type == kMain && contains(doneMain, id)) continue;
    if (type == kBranch) {
      if (contains(doneBranch, id)) continue;
      const std::string predecessor = entryText(entry, "predecessorID");
      // A branch task opens once its predecessor is completed; a missing predecessor or "0" means
      // there is none.
      if (!predecessor.empty() && predecessor != "0" && !contains(doneBranch, predecessor)) continue;
    }
    available.emplace_back(std::move(entry));
  }
  // The map gives no numeric order, and refreshMainTasks relies on the smallest id being first.
  std::sort(available.begin(), available.end(), [](const cocos2d::Value& a, const cocos2d::Value& b) {
    return std::atoll(idOf(a).c_str()) < std::atoll(idOf(b).c_str());
  });
  return available;
}

// Draws without repeats, each candidate weighted by its rate. With fewer candidates than count,
// the result is shorter.
cocos2d::ValueVector NewTaskManager::drawTasks(int count, cocos2d::ValueVector candidates, bool lucky)
{
  if (lucky) {
    candidates.erase(std::remove_if(candidates.begin(), candidates.end(),
                                    [](const cocos2d::Value& entry) {
                                      return intOf(entry.asValueMap(), "quality") != kLuckyQuality;
                                    }),
                     candidates.end());
  }
  cocos2d::ValueVector drawn;
  for (int step = 0; step < count; ++step) {
    // Summed again at each step, because the entry drawn before has left the candidates.
    int total = 0;
    for (const cocos2d::Value& entry : candidates) total += std::max(0, intOf(entry.asValueMap(), "rate"));
    const int r = RandomSource::getInstance()->getRandomNum(1, total);
    int sum = 0;
    for (auto it = candidates.begin(); it != candidates.end(); ++it) {
      sum += std::max(0, intOf(it->asValueMap(), "rate"));
      // With rates 10, 30 and 60, r runs from 1 to 100; r = 35 passes the first sum of 10 and
      // stops at the second, 40.
      if (sum >= r) {
        drawn.push_back(*it);
        candidates.erase(it);
        // The erase makes the iterator invalid, so the loop has to end here.
        break;
      }
    }
  }
  return drawn;
}

void NewTaskManager::refreshAllTasks()
{
  refreshMainTasks();
  refreshBranchTasks();
  refreshDailyTasks();
  refreshWeekTasks();
  (void)save();
}

void NewTaskManager::refreshMainTasks()
{
  bool changed = false;
  // One main task is offered at a time; the next comes only when the text is empty.
  if (mainTasks.empty()) {
    const cocos2d::ValueVector available = getAvailableTasks(kMain);
    if (!available.empty()) {
      mainTasks = idOf(available.front()) + ";0";
      changed = true;
    }
  }
  // Rebuilt even when nothing was added, since a text fresh from load has no records yet.
  rebuildList(kMain);
  if (changed) updateTaskStates(kMain, _lists[0]);
}

void NewTaskManager::refreshBranchTasks()
{
  const std::set<std::string> listed = idsIn(branchTasks);
  bool changed = false;
  for (const cocos2d::Value& entry : getAvailableTasks(kBranch)) {
    const std::string id = idOf(entry);
    // Listed tasks are skipped, so their progress stays and new ones are appended behind them.
    if (listed.count(id)) continue;
    branchTasks += (branchTasks.empty() ? "" : ",") + id + ";0";
    changed = true;
  }
  rebuildList(kBranch);
  if (changed) updateTaskStates(kBranch, _lists[1]);
}

void NewTaskManager::refreshDailyTasks() { (void)refreshTimedList(kDaily); }

void NewTaskManager::refreshWeekTasks() { (void)refreshTimedList(kWeekly); }

// Returns whether a new day or week began. Without a usable server time it leaves at once, with
// the text and list untouched. Saving is left to the caller.
bool NewTaskManager::refreshTimedList(int type)
{
  const std::optional<long long> serverTime = DataController::serverTimeForResets();
  if (!serverTime || *serverTime <= kNoServerTime) return false;
  const long long now = *serverTime;
  const bool daily = type == kDaily;
  std::string& text = daily ? dailyTasks : weekTasks;
  std::string& resetTime = daily ? dailyTaskResetTime : weekTaskResetTime;
  const long long stored = std::atoll(resetTime.c_str());
  const bool reset = daily ? DataController::isLaterUtcDay(stored, now) : DataController::notInTheSameWeek(stored, now);
  if (reset) {
    // Drops the old period's tasks with their progress; the empty text then makes the draw below
    // run.
    text.clear();
    resetTime = std::to_string(now);
  }
  bool changed = false;
  if (text.empty()) {
    for (const cocos2d::Value& entry :
         drawTasks(daily ? dailyTaskCount : weekTaskCount, getAvailableTasks(type), false)) {
      text += (text.empty() ? "" : ",") + idOf(entry) + ";0;0";
      changed = true;
    }
  }
  rebuildList(type);
  if (changed) updateTaskStates(type, _lists[type - 1]);
  // Posted last, so that listeners find the new list already built.
  if (reset) {
    postEvent(kLayerRefreshEvent);
    postEvent(kPanelRefreshEvent);
  }
  return reset;
}

// Replaces one task of the daily list, or of the weekly list for any other type. Returns the new
// record, which the manager owns, or null if there is none to show.
NewTaskData* NewTaskManager::refreshTask(const std::string& taskID, int type)
{
  const bool daily = type == kDaily;
  int& lucky = daily ? dailyTaskLucky : weekTaskLucky;
  std::string& text = daily ? dailyTasks : weekTasks;
  const int listType = daily ? kDaily : kWeekly;
  ++lucky;
  const std::set<std::string> listed = idsIn(text);
  cocos2d::ValueVector candidates;
  for (const cocos2d::Value& entry : getAvailableTasks(listType)) {
    // The task being replaced is still in the text here, so it cannot be drawn again at once.
    if (!listed.count(idOf(entry))) candidates.push_back(entry);
  }
  std::string rewritten;
  std::string drawnId;
  for (const std::string& entry : GameController::split(text, ",")) {
    const std::vector<std::string> pieces = GameController::split(entry, ";");
    if (pieces.empty()) continue;
    std::string written;
    if (pieces[0] == taskID) {
      // The counter has already gone up: at 8, where the luck bar is full, this refresh makes it
      // 9, draws from quality 3 only and starts again from 0.
      const bool luckyDraw = lucky >= kLuckyRefresh;
      if (luckyDraw) lucky = 0;
      const cocos2d::ValueVector drawn = drawTasks(1, candidates, luckyDraw);
      // With nothing to draw, the entry is left out and the list becomes one shorter.
      if (drawn.empty()) continue;
      drawnId = idOf(drawn.front());
      written = drawnId + ";0;0";
    } else {
      // Other entries keep their progress and received mark; missing pieces are written as 0.
      written = pieces[0] + ";" + (pieces.size() > 1 ? pieces[1] : "0") + ";" + (pieces.size() > 2 ? pieces[2] : "0");
    }
    rewritten += (rewritten.empty() ? "" : ",") + written;
  }
  // Must be stored before refreshTimedList, which reads this text. If a new period has begun, that
  // call replaces the whole list, the task just drawn included, and the search below may then find
  // nothing.
  text = rewritten;
  (void)refreshTimedList(listType);
  // The timed list may have been left as it was (no server time): rebuild from the new text.
  rebuildList(listType);
  updateTaskStates(listType, _lists[listType - 1]);
  (void)save();
  if (drawnId.empty()) return nullptr;
  for (NewTaskData* task : _lists[listType - 1]) {
    if (task->taskID == drawnId) return task;
  }
  return nullptr;
}
