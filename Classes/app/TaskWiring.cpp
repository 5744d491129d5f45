/*
 * Connects the two task systems to the dungeon, the town, the new game and the reset. Dungeon
 * events reach NewTaskManager through one TaskEvents object that filters opened treasures, and the
 * manager refreshes the notes panel through a callback. The notes tasks have tables of their own,
 * dropped and built by the same two helpers wherever that is needed; failures there are logged and
 * the game goes on.
 */
#include "app/TaskWiring.h"

#include "actors/TaskEvents.h"
#include "data/DataController.h"
#include "dungeon/views/DungeonNotesPanel.h"
#include "dungeon/views/GameLayer.h"
#include "dungeon/views/TreasureItem.h"
#include "hero/NewGameTables.h"
#include "quests/NewTaskManager.h"
#include "quests/NotesTaskManager.h"
#include "quests/NotesRootLayer.h"
#include "quests/NotesTaskVorn.h"
#include "state/GameReset.h"
#include "town/TownScreens.h"
#include "town/TownsRootLayer.h"

#include "cocos2d/base/Log.h"

namespace {

constexpr int kResetOrder = GameReset::kSecondGroup + 22;
constexpr int kNotesResetOrder = GameReset::kFirstGroup + 14;
constexpr int kBoardZOrder = 999;

class TaskEventsForTasks : public TaskEvents {
 public:
  void taskEvent(int kind, MonsterBase* monster, TreasureItem* treasure) override
  {
    // Only the floor's treasure boxes count as opened treasures.
    if (kind == kTreasureOpened &&
        (!treasure || treasure->getType() != TreasureItem::BOX || treasure->getObjectId() < kFirstBox ||
         treasure->getObjectId() > kLastBox))
      return;
    // Other kinds arrive here unfiltered, with or without a treasure; an opened treasure must be a
    // box with an id from kFirstBox to kLastBox, both included.
    NewTaskManager::getInstance()->handleTaskEvent(kind, monster, treasure);
  }
  bool saveTasks() override { return NewTaskManager::getInstance()->save(); }
};

void dropNotesTables()
{
  if (!NotesTaskManager::getInstance()->dropTables()) cocos2d::log("tasks: the notes-task tables were not dropped");
}

void initNotesTables()
{
  if (!NotesTaskManager::getInstance()->initDatabase()) cocos2d::log("tasks: the notes-task tables were not made");
}

void openBoardOnTown()
{
  TownsRootLayer* hub = TownsRootLayer::getInstance();
  // The board is made only when the town's layer exists to hold it; otherwise the opener does
  // nothing.
  NotesRootLayer* board = hub ? NotesRootLayer::create() : nullptr;
  if (board) hub->addChild(board, kBoardZOrder);
}

}  // namespace

namespace TaskWiring {

void install()
{
  // Static, since the address given to the port must stay valid after install returns.
  static TaskEventsForTasks events;
  TaskEvents::install(&events);
  DungeonNotesPanel::setMaker([]() -> DungeonNotesPanel* { return NotesTaskVorn::create(); });
  NewTaskManager::getInstance()->setPanelRefresher([] {
    // The layer and panel are looked up at each refresh, so a change of tasks outside the dungeon
    // simply refreshes nothing.
    if (GameLayer* layer = GameLayer::getInstance(); layer && layer->getNotesPanel()) layer->getNotesPanel()->refreshTaskList();
  });
  TownScreens::setOpener(TownScreen::Tasks, openBoardOnTown);
  NewGameTables::add(NewGameTables::kTasks, "tasks", [] {
    NewTaskManager::getInstance()->dropTable();
    if (!NewTaskManager::getInstance()->createTable()) cocos2d::log("tasks: the task table was not made");
  });
  GameReset::addDrop(kResetOrder, "tasks", [] { NewTaskManager::getInstance()->dropTable(); });
  // Drop and build are registered as separate steps, each under its own order.
  NewGameTables::add(NewGameTables::kNotesTasksDropped, "notes tasks dropped", dropNotesTables);
  NewGameTables::add(NewGameTables::kNotesTasks, "notes tasks", initNotesTables);
  GameReset::addDrop(kNotesResetOrder, "notes tasks", dropNotesTables);
}

void tableStep(int step)
{
  // Step 1 turns the notes tasks back to their main table; other steps do nothing.
  if (step == 1) NotesTaskManager::getInstance()->setUseTempTable(false);
}

void dropFirstGameTables() { dropNotesTables(); }

void makeFirstGameTables() { initNotesTables(); }

void setUpTable()
{
  if (!NewTaskManager::getInstance()->ensureTable()) cocos2d::log("tasks: the task table was not made");
  // A start killed between the drop and the build of the notes tasks builds them now.
  if (!DataController::tableIsExist(NotesTaskManager::kTable)) initNotesTables();
}

void leaveRun() { NotesTaskManager::getInstance()->setUseTempTable(false); }

void loadForTown()
{
  NewTaskManager* tasks = NewTaskManager::getInstance();
  (void)tasks->load();
  // Runs whatever the load returned, and after it, so that it works on the loaded tasks.
  tasks->refreshAllTasks();
}

}  // namespace TaskWiring
