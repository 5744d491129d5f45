/*
 * Holds the current floor with its tile lists, the tables it is built from and the events about
 * it. The mode tables follow the chosen mode and difficulty, while the general ones are read at
 * construction. An event posted here goes to the engine's dispatcher, comes back through the
 * listeners set up at construction and is handed to the registered callbacks. Replacing the floor
 * record clears the tile lists in the same step, because they hold plain pointers into it.
 */
#include "dungeon/model/MapManager.h"
#include "dungeon/events/EventTableRanges.h"
#include "dungeon/model/FloorRecords.h"

#include "dungeon/model/FloorTables.h"

#include "cocos2d/base/Director.h"
#include "data/HeaderStringConstants.h"
#include "cocos2d/event/EventCustom.h"
#include "cocos2d/event/EventDispatcher.h"
#include "cocos2d/event/EventListenerCustom.h"
#include "cocos2d/io/FileUtils.h"

#include <algorithm>

MapManager* MapManager::sharedInstance = nullptr;

MapManager* MapManager::getInstance()
{
  if (!sharedInstance) {
    sharedInstance = new MapManager();
  }
  return sharedInstance;
}

void MapManager::destroyInstance()
{
  delete sharedInstance;
  sharedInstance = nullptr;
}

MapManager::MapManager(FloorGameState* gameState) : externalState(gameState)
{
  loadModeTables();
  tables.mapConfig = FloorTables::load("mapConfig.plist");
  tables.mapElement = FloorTables::load("mapElement.plist");
  tables.vornEvent = FloorTables::load("vornEvent.plist");
  tables.vornEventCreate = eventtables::checkedEventRows("vornEventCreate.plist", FloorTables::load("vornEventCreate.plist"));
  tables.makeRuneLimit = FloorTables::load("makeRuneLimit.plist");
  tables.triggerType = FloorTables::load("triggerType.plist");
  tables.mapObjectDl = FloorTables::load("mapObject_dl.plist");
  tables.roleMapObject = FloorTables::load("dailyDungeonMapObject_role.plist");
  setUpEventListeners();
}

MapManager::~MapManager()
{
  current.mapData.reset();
  events.listeners.clear();
  auto* dispatcher = cocos2d::Director::getInstance()->getEventDispatcher();
  // The engine listeners capture this manager, so they leave the dispatcher before it goes. If the
  // director has a different dispatcher by now, there is nothing to remove from it. The release
  // matches the retain in setUpEventListeners in both cases.
  for (auto* listener : events.engineListeners) {
    if (dispatcher == events.engineDispatcher) {
      dispatcher->removeEventListener(listener);
    }
    listener->release();
  }
}

// The per-mode tables follow the installed state: a model made before it (the shared one) read the
// defaults, and a restore reads them before any floor is entered.
void MapManager::setGameState(FloorGameState* gameState)
{
  // Set before the load, since loadModeTables reads the mode through gameState. The state is not
  // deleted here and has to stay alive while installed; null brings back defaultState.
  externalState = gameState;
  loadModeTables();
}

const FloorGameState& MapManager::gameState() const { return externalState ? *externalState : defaultState; }

// Both are zero before a floor is loaded.
cocos2d::Vec2 MapManager::getEntrance() const
{
  if (!current.mapData) {
    return cocos2d::Vec2::ZERO;
  }
  return cocos2d::Vec2(static_cast<float>(current.mapData->entranceX), static_cast<float>(current.mapData->entranceY));
}

cocos2d::Size MapManager::getTileSize() const
{
  if (!current.mapData) {
    return cocos2d::Size::ZERO;
  }
  return cocos2d::Size(static_cast<float>(current.mapData->tileWidth), static_cast<float>(current.mapData->tileHeight));
}

// The mode of the loaded tables comes first, so a choice made since then does not show until
// loadModeTables runs.
int MapManager::getVornMode() const { return tables.loadedMode != 0 ? tables.loadedMode : gameState().getChooseVornMode(); }

int MapManager::getChosenDifficulty() const
{
  const FloorGameState& state = gameState();
  return state.getChooseDifficulty(state.getChooseVornMode());
}

// --- Floor event bus ---

void MapManager::setUpEventListeners()
{
  auto* dispatcher = cocos2d::Director::getInstance()->getEventDispatcher();
  events.engineDispatcher = dispatcher;
  for (const std::string& name : {MapUpdate, TileOccupyUpdate, AtlasMapUpdate}) {
    // Held by the floor model too: a director reset frees the dispatcher's listeners first.
    auto* listener = dispatcher->addCustomEventListener(
        name, [this, name](cocos2d::EventCustom* event) { deliverFloorEvent(name, event->getUserData()); });
    listener->retain();
    events.engineListeners.push_back(listener);
  }
}

void MapManager::deliverFloorEvent(const std::string& event, void* userData)
{
  // Works on a copy, so callbacks may add or remove listeners while it runs. Such changes count
  // from the next event on.
  const auto listeners = events.listeners[event];
  if (!userData) {
    return;
  }
  // The cast is unchecked: whoever dispatches one of these events must attach a MapEventUserData.
  auto* payload = static_cast<MapEventUserData*>(userData);
  for (const auto& [listener, callbacks] : listeners) {
    for (const FloorCallback& callback : callbacks) {
      FloorCallback copy = callback;
      copy(payload);
    }
  }
}

void MapManager::addFloorEventListener(const std::string& event, FloorCallback callback, cocos2d::Ref* listener)
{
  // One listener can hold several callbacks for an event, kept in order of adding. Events other
  // than the three in setUpEventListeners have no engine listener to deliver them.
  events.listeners[event][listener].push_back(std::move(callback));
}

void MapManager::removeFloorEventListener(cocos2d::Ref* listener)
{
  for (const std::string& name : {MapUpdate, TileOccupyUpdate, AtlasMapUpdate}) {
    const auto it = events.listeners.find(name);
    if (it != events.listeners.end()) {
      it->second.erase(listener);
    }
  }
}

void MapManager::postFloorEvent(const std::string& event, std::vector<TileData*>* tiles, bool fadeIn, float fadeDuration)
{
  // The payload lives on the stack and the dispatch finishes before it goes, so callbacks must not
  // keep the pointer.
  MapEventUserData payload{tiles, fadeIn, fadeDuration};
  cocos2d::EventCustom custom(event);
  custom.setUserData(&payload);
  cocos2d::Director::getInstance()->getEventDispatcher()->dispatchEvent(&custom);
}

// --- Lifecycle ---

void MapManager::clearFloor()
{
  current.heroCell = cocos2d::Vec2(-1, -1);
  current.floor = 0;
  replaceMapData(nullptr);
  plan.rareMonsterMakers.clear();
  plan.elementMakers.clear();
  plan.eventMakers.clear();
  plan.floorConfigs.clear();
}

// The tile lists point into the tiles being replaced: they go with them.
void MapManager::replaceMapData(std::unique_ptr<MapData> data)
{
  current.lists.elementTiles.clear();
  current.lists.monsterTiles.clear();
  current.lists.dramaTiles.clear();
  current.mapData = std::move(data);
  forgetSavedRows();
}

void MapManager::listTile(TileData* tile, bool isMonster)
{
  (isMonster ? current.lists.monsterTiles : current.lists.elementTiles).push_back(tile);
}

void MapManager::unlistTile(const TileData* tile)
{
  // All occurrences go, since listTile does not check for duplicates.
  for (auto* list : {&current.lists.elementTiles, &current.lists.monsterTiles, &current.lists.dramaTiles}) {
    list->erase(std::remove(list->begin(), list->end(), tile), list->end());
  }
}

void MapManager::setTables(const FloorTableSet& replacement)
{
  // Copies of the record maps are taken first because the assignment overwrites them. The loaded
  // mode and difficulty come from the replacement and decide whether the next loadModeTables reads
  // files.
  cocos2d::Map<int, TriggerObjectData*> triggerRecords = tables.triggerObjectDatas;
  cocos2d::Map<int, MapObjectData*> objectRecords = tables.mapObjectDatas;
  tables = replacement;
  tables.triggerObjectDatas = triggerRecords;
  tables.mapObjectDatas = objectRecords;
}

// --- Map configuration ---

std::vector<std::string> MapManager::modeTableFiles(int mode, int difficulty)
{
  // loadModeTables reads the names by position: rare monsters, map objects, levels, trigger
  // objects. Mode 2 with difficulty 3 gives rareMonster_3, mapObject_3_dl, level_3_dl and
  // triggerObject_dl; modes 3 and 5 do not use the difficulty.
  const std::string d = std::to_string(difficulty);
  if (mode == 3) {
    return {"dailyDungeonRareMonster_role.plist", "dailyDungeonMapObject_role.plist", "dailyDungeonMode_role.plist",
            "triggerObject_el.plist"};
  }
  if (mode == 5) {
    return {"ruinsExplorationRareMonster_role.plist", "dailyDungeonMapObject_role.plist", "ruinsExplorationLevel.plist",
            "triggerObject_el.plist"};
  }
  const std::string dl = mode == 2 ? "_dl" : "";
  return {"rareMonster_" + d + ".plist", "mapObject_" + d + dl + ".plist", "level_" + d + dl + ".plist",
          "triggerObject" + dl + ".plist"};
}

int MapManager::tableDifficulties(int mode)
{
  constexpr int kMostDifficulties = 100;
  auto* files = cocos2d::FileUtils::getInstance();
  const auto present = [files](const std::vector<std::string>& names) {
    return std::all_of(names.begin(), names.end(), [files](const std::string& name) { return files->isFileExist(name); });
  };
  // The files of modes 3 and 5 carry no difficulty, so when they exist the count of mode 2 is
  // used; that call takes the loop below and recurses no further.
  if (mode == 3 || mode == 5) return present(modeTableFiles(mode, 1)) ? tableDifficulties(2) : 0;
  // Counts up from 1 and stops at the first gap: with full sets for 1, 2 and 4 the result is 2.
  int count = 0;
  while (count < kMostDifficulties && present(modeTableFiles(mode, count + 1))) ++count;
  return count;
}

void MapManager::loadModeTables()
{
  const int mode = gameState().getChooseVornMode();
  const int difficulty = gameState().getChooseDifficulty(mode);
  // Mode 3 is read again on each call, even when nothing changed.
  if (difficulty == tables.loadedDifficulty && mode == tables.loadedMode && mode != 3) {
    return;
  }
  tables.loadedDifficulty = difficulty;
  tables.loadedMode = mode;
  const auto files = modeTableFiles(mode, difficulty);
  tables.rareMonster = FloorTables::load(files[0]);
  tables.mapObject = FloorTables::load(files[1]);
  tables.level = FloorTables::load(files[2]);
  tables.triggerObject = FloorTables::load(files[3]);
  // Clearing a cocos2d::Map releases its objects, so record pointers taken before a reload stay
  // valid just for holders that retained them.
  tables.triggerObjectDatas.clear();
  tables.mapObjectDatas.clear();
  ++tables.modeTableLoads;
}

// --- Records ---

MapObjectData* MapManager::getMapObjectData(int id) const { return FloorRecords::makeMapObjectData(tables, id); }

MapObjectData* MapManager::getCachedMapObjectData(int id) { return FloorRecords::getCachedMapObjectData(tables, id); }

TriggerObjectData* MapManager::getTriggerObjectData(int id) { return FloorRecords::getTriggerObjectData(tables, id); }
