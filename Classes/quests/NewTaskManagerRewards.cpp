/*
 * Pays out finished tasks and builds a task's description text. A claim first closes the task in
 * the manager's texts, turns that state into a batch of statements, puts the texts back, and hands
 * the batch to the reward grant, so that task and reward are saved together. Only when the grant
 * reports success is the task closed again in memory, the lists refreshed and the caller told. The
 * text helpers give an empty string for an unknown mode, index or monster, so a description loses
 * a word instead of failing.
 */
#include "quests/NewTaskManager.h"

#include "items/MultifunctionControlManager.h"
#include "monsters/MonsterManager.h"
#include "quests/AchievementManager.h"
#include "ui/LocalString.h"
#include "ui/SafeFormat.h"

#include "cocos2d/base/Dictionary.h"
#include "cocos2d/base/String.h"

#include <cstdlib>

namespace {

constexpr int kQualityTexts[] = {521243, 521244, 521245, 521246};
constexpr int kMonsterClassTexts[] = {521221, 521222, 521223, 521224};
constexpr int kTreasureClassTexts[] = {521225, 521226, 521227, 521228, 521229, 521230, 521231};

std::string text(int id) { return LocalString::getLocalString(std::to_string(id)); }

template <size_t N>
std::string textAt(const int (&ids)[N], int index)
{
  return index >= 0 && index < static_cast<int>(N) ? text(ids[index]) : std::string();
}

std::string modeName(int taskMode)
{
  switch (taskMode) {
    case 0: return text(521219);
    case 1: return text(521220);
    case 2: return text(521208);
    case 3: return text(912143);
    case 4: return text(912162);
    case 101: return text(521247);
    default: return {};
  }
}

std::string monsterName(int taskMode, const std::string& targetID)
{
  if (taskMode < 1 || taskMode > 4) return {};
  cocos2d::__Dictionary* table = MonsterManager::getInstance()->getMonsterDictionary(1, taskMode);
  // Going through atoi and back drops leading zeros and trailing text, so a target of "007" looks
  // up the key "7".
  auto* entry = table ? dynamic_cast<cocos2d::__Dictionary*>(table->objectForKey(std::to_string(std::atoi(targetID.c_str()))))
                      : nullptr;
  const cocos2d::__String* name = entry ? entry->valueForKey("name") : nullptr;
  return name && name->length() ? LocalString::getLocalString(name->getCString()) : std::string();
}

}  // namespace

// Rebuilds the saved text of one task type from list, with the claimed task marked received or
// taken out. Nothing is changed unless a finished, unreceived task with that id is found, so a
// false return leaves texts and rewards as they were.
bool NewTaskManager::closeTask(const std::string& taskID, int type, const Records& list, std::string& rewards)
{
  std::string* listText = textOf(type);
  if (!listText) return false;
  bool closed = false;
  Records kept;
  std::string written;
  for (NewTaskData* task : list) {
    std::string entry = task->taskID + ";" + std::to_string(task->progress) + ";" + (task->received ? "1" : "0");
    if (!closed && task->taskID == taskID && task->isFinished() && !task->received) {
      closed = true;
      rewards = task->Rewards;
      // Main and branch tasks leave the list and join the completed ids: "5" becomes "5;7" when
      // task 7 is closed. Tasks of other types stay listed, so task 7 with progress 3 goes from
      // "7;3;0" to "7;3;1".
      if (type == kMain || type == kBranch) {
        std::string& done = type == kMain ? completedMainTasks : completedBranchTasks;
        done += (done.empty() ? "" : ";") + taskID;
        continue;
      }
      entry = task->taskID + ";" + std::to_string(task->progress) + ";1";
    }
    written += (written.empty() ? "" : ",") + entry;
  }
  if (closed) *listText = written;
  return closed;
}

void NewTaskManager::receiveNewTaskRewards(NewTaskData* task, Records list, std::function<void()> callback)
{
  if (!task) return;
  // Id and type are copied because the grant's callback uses them later and must not depend on the
  // task pointer.
  const std::string taskID = task->taskID;
  const int type = task->type;
  // What the reward pays for is saved with the grant: the closed task, in the grant's transaction.
  const std::string keptText = textOf(type) ? *textOf(type) : std::string();
  const std::string keptMain = completedMainTasks;
  const std::string keptBranch = completedBranchTasks;
  const bool alreadyReceived = task->received;
  std::string rewards;
  if (!closeTask(taskID, type, list, rewards)) {
    refreshAllTasks();
    // An unfinished claim still counts toward the task-reward achievements; a received one is refused.
    if (!alreadyReceived) countTaskRewardAchievements();
    return;
  }
  const SqlBatch closing = saveBatch();
  if (rewards.empty()) {
    refreshAllTasks();
    countTaskRewardAchievements();
    return;
  }
  // The batch already holds the closed state, so memory returns to the open one; if the grant is
  // refused the task can still be claimed.
  if (textOf(type)) *textOf(type) = keptText;
  completedMainTasks = keptMain;
  completedBranchTasks = keptBranch;
  MultifunctionControlManager::getInstance()->getRewardAndViewWith(
      rewards,
      [this, taskID, type, callback](bool granted) {
        if (!granted) return;
        // The closing row is saved; the lists may have moved on while the bag was being cleared.
        std::string unused;
        (void)closeTask(taskID, type, _lists[type - 1], unused);
        refreshAllTasks();
        countTaskRewardAchievements();
        if (callback) callback();
      },
      false, MultifunctionControlManager::kGrantAndView, false, closing);
}

void NewTaskManager::countTaskRewardAchievements()
{
  AchievementManager::getInstance()->countAchievementGroup215();
}

std::string NewTaskManager::getTaskDescription(const NewTaskData* task) const
{
  if (!task) return {};
  // Quality counts from 1: quality 1 takes the first prefix, 521243, and a quality outside 1 to 4
  // adds none.
  const std::string format = textAt(kQualityTexts, task->quality - 1) + LocalString::getLocalString(task->des);
  const std::string quantity = std::to_string(task->quantity);
  const std::string mode = modeName(task->taskMode);
  const int target = std::atoi(task->targetID.c_str());
  switch (task->taskTarget) {
    case 1:
      // Checked up front, so a class out of range returns the text unfilled, whereas case 12 fills
      // in an empty name.
      if (target < 0 || target > 3) return format;
      return SafeFormat::fill(format, {quantity, mode, textAt(kMonsterClassTexts, target)});
    case 2: return SafeFormat::fill(format, {quantity, mode, monsterName(task->taskMode, task->targetID)});
    case 3:
    case 6:
    case 8:
    case 9:
    case 10:
    case 11:
    case 13: return SafeFormat::fill(format, {quantity});
    case 4: return SafeFormat::fill(format, {quantity, mode});
    case 5: return SafeFormat::fill(format, {mode, quantity});
    case 7: return SafeFormat::fill(format, {quantity, std::to_string(target)});
    case 12: return SafeFormat::fill(format, {mode, quantity, textAt(kTreasureClassTexts, target)});
    default: return format;
  }
}
