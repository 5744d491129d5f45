/*
 * Turns game events into task progress. handleTaskEvent passes an event to updateTaskList for each
 * of the four lists, which advances the matching records and rewrites the list's text; then the
 * state is saved, unless the player is in the dungeon, and the screens are told. updateTaskStates
 * works without an event: it sets progress that can be read from the player's present state, such
 * as the deepest floor or hero level.
 */
#include "quests/NewTaskManager.h"

#include "actors/MonsterBase.h"
#include "dungeon/views/TreasureItem.h"
#include "hero/HeroManager.h"
#include "items/EquipmentManager.h"
#include "items/GoodsData.h"
#include "state/GameController.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kMaxDeepestFloor = 100;
constexpr int kFirstBox = 2001;
constexpr int kLastBox = 2007;

// Targets a kind advances.
bool advances(int kind, int target)
{
  // Picks which targets an event may touch; how far they advance is decided by the switch in
  // updateTaskList. A new target needs an entry here, or no event reaches it.
  switch (kind) {
    case NewTaskManager::kMonsterKilled: return target == 1 || target == 2;
    case NewTaskManager::kGoldenTouch: return target == 3;
    case NewTaskManager::kFloorReached: return target == 4 || target == 5;
    case NewTaskManager::kStrengthened: return target == 6 || target == 7;
    case NewTaskManager::kEnchanted: return target == 8;
    case NewTaskManager::kSpinnerReward: return target == 9;
    case NewTaskManager::kUnraised: return target == 10;
    case NewTaskManager::kHeroLevel: return target == 11;
    case NewTaskManager::kTreasureOpened: return target == 12;
    case NewTaskManager::kFishCaught: return target == 13;
    default: return false;
  }
}

// Kills count in mode 1 at the task's difficulty, or in mode 3 for the modes 0 and 101.
bool modeRuleHolds(int taskMode, int mode, int difficulty)
{
  // A task with taskMode 2 counts a kill in mode 1 at difficulty 2 only, while taskMode 0 ignores
  // the difficulty.
  if (taskMode == 0) return mode == 1 || mode == 3;
  if (taskMode >= 1 && taskMode <= 4) return mode == 1 && difficulty == taskMode;
  if (taskMode == 101) return mode == 3;
  return false;
}

// The classes can overlap: a boss with a nonzero grade counts for both 2 and 3, but a boss never
// counts for 1.
bool monsterOfClass(const MonsterBase& monster, int monsterClass)
{
  switch (monsterClass) {
    case 0: return true;
    case 1: return monster.grade == 0 && !monster.isBoss();
    case 2: return monster.grade != 0;
    case 3: return monster.isBoss();
    default: return false;
  }
}

// Class 0 takes any box from 2001 to 2007; classes 1 to 6 divide those same seven ids among them
// without overlap.
bool treasureOfClass(int objectId, int treasureClass)
{
  switch (treasureClass) {
    case 0: return objectId >= kFirstBox && objectId <= kLastBox;
    case 1: return objectId == 2003;
    case 2: return objectId == 2004 || objectId == 2005;
    case 3: return objectId == 2007;
    case 4: return objectId == 2002;
    case 5: return objectId == 2001;
    case 6: return objectId == 2006;
    default: return false;
  }
}

int strengthenedCount(int level)
{
  int count = 0;
  for (GoodsData* goods : EquipmentManager::getInstance()->getGoodsVec(0)) {
    if (goods && goods->getStrengthenLevel() >= level) ++count;
  }
  return count;
}

// Kept outside the manager, so an installed refresher survives NewTaskManager::clear.
std::function<void()>& panelRefresher()
{
  static std::function<void()> refresher;
  return refresher;
}

}  // namespace

void NewTaskManager::setPanelRefresher(std::function<void()> refresher) { panelRefresher() = std::move(refresher); }

void NewTaskManager::handleTaskEvent(int kind, MonsterBase* monster, TreasureItem* treasure)
{
  GameController* game = GameController::getInstance();
  const int mode = game->getChooseVornMode();
  // Mode 2 has no difficulty to read here, and updateTaskList advances nothing in that mode.
  const int difficulty = mode == 2 ? 0 : game->getChooseDifficulty(mode);
  // The list is copied, but its pointers lead to the same records, so the progress made reaches
  // _lists.
  for (int type = kMain; type <= kWeekly; ++type) updateTaskList(kind, type, _lists[type - 1], monster, treasure, mode, difficulty);
  if (!playerInDungeon()) (void)save();
  postEvent(kTownsEvent);
  if (panelRefresher()) panelRefresher()();
}

void NewTaskManager::updateTaskList(int kind, int type, Records list, MonsterBase* monster, TreasureItem* treasure, int mode,
                                    int difficulty)
{
  GameController* game = GameController::getInstance();
  if (mode == 2) return;
  // Targets 1 and 2 are reached only by kMonsterKilled, and 12 only by kTreasureOpened, so these
  // two checks cover the dereferences below.
  if (kind == kMonsterKilled && !monster) return;
  if (kind == kTreasureOpened && !treasure) return;
  for (NewTaskData* task : list) {
    if (!advances(kind, task->taskTarget)) continue;
    switch (task->taskTarget) {
      case 1:
        if (modeRuleHolds(task->taskMode, mode, difficulty) && monsterOfClass(*monster, std::atoi(task->targetID.c_str())))
          ++task->progress;
        break;
      case 2:
        if (modeRuleHolds(task->taskMode, mode, difficulty) && monster->monsterId == std::atoi(task->targetID.c_str()))
          ++task->progress;
        break;
      case 4:
        if (task->taskMode == 0 || task->taskMode == difficulty) ++task->progress;
        break;
      case 5: {
        const int floor = game->getCurrentFloor();
        // Keeps the deepest floor: with progress 12, reaching floor 9 leaves 12 and floor 15 makes
        // it 15. Floors above 100 are ignored.
        if (mode == 1 && task->taskMode == difficulty && floor <= kMaxDeepestFloor)
          task->progress = std::max(task->progress, floor);
        break;
      }
      // Counted afresh rather than added to, so the progress can also fall when fewer goods
      // qualify.
      case 7: task->progress = strengthenedCount(std::atoi(task->targetID.c_str())); break;
      case 11: task->progress = HeroManager::getInstance()->nowLevel; break;
      case 12:
        if (treasureOfClass(treasure->getObjectId(), std::atoi(task->targetID.c_str()))) ++task->progress;
        break;
      // Targets 3, 6, 8, 9, 10 and 13 simply gain one per event.
      default: ++task->progress; break;
    }
  }
  const std::string text = writeList(list);
  // An empty list must not overwrite the text: after load the texts are filled while the lists are
  // still empty, and writing would wipe the stored tasks.
  if (!text.empty()) *textOf(type) = text;
}

// Gives newly offered tasks credit for what the player has already reached. Call it after
// rebuildList: unlike updateTaskList, it also writes back an empty list, which clears the text.
void NewTaskManager::updateTaskStates(int type, Records list)
{
  GameController* game = GameController::getInstance();
  for (NewTaskData* task : list) {
    switch (task->taskTarget) {
      case 5:
        task->progress = task->taskMode >= 1 && task->taskMode <= 4 ? game->getMaxFloor(1, task->taskMode) : 0;
        break;
      case 7:
        // Only a count still at 0 is filled in, so progress already recorded is kept.
        if (task->progress == 0) task->progress = strengthenedCount(std::atoi(task->targetID.c_str()));
        break;
      case 11: task->progress = HeroManager::getInstance()->nowLevel; break;
      default: break;
    }
  }
  if (std::string* text = textOf(type)) *text = writeList(list);
}
