/*
 * Holds the floor in play, the configuration tables for the chosen mode and difficulty, and the
 * plans made for coming floors. Game state comes in through FloorGameState, which decides the
 * tables to load. Floor events leave through postFloorEvent(), pass the engine's dispatcher and
 * return through deliverFloorEvent() to the registered callbacks. Records are built from the
 * tables on request and cached until the mode tables are loaded again.
 */
#include "dungeon/MapManager.h"

#include "dungeon/FloorTables.h"

#include "cocos2d/base/Director.h"
#include "data/HeaderStringConstants.h"
#include "cocos2d/event/EventCustom.h"
#include "cocos2d/event/EventDispatcher.h"
#include "cocos2d/event/EventListenerCustom.h"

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
  // Reads the mode from externalState, which the initializer has already set. The tables below do
  // not depend on mode or difficulty.
  loadModeTables();
  mapConfigTable = FloorTables::load("mapConfig.plist");
  mapElementTable = FloorTables::load("mapElement.plist");
  vornEventConfig = FloorTables::load("vornEvent.plist");
  vornEventCreateTable = FloorTables::load("vornEventCreate.plist");
  makeRuneLimitTable = FloorTables::load("makeRuneLimit.plist");
  triggerTypeTable = FloorTables::load("triggerType.plist");
  mapObjectDlTable = FloorTables::load("mapObject_dl.plist");
  roleMapObjectTable = FloorTables::load("dailyDungeonMapObject_role.plist");
  setUpEventListeners();
}

MapManager::~MapManager()
{
  mapData.reset();
  floorEventListeners.clear();
  auto* dispatcher = cocos2d::Director::getInstance()->getEventDispatcher();
  for (auto* listener : engineListeners) {
    // After a director reset the current dispatcher may be another one that never knew these
    // listeners, so removal is skipped then. The release matches the retain in
    // setUpEventListeners() and is due in both cases.
    if (dispatcher == engineDispatcher) {
      dispatcher->removeEventListener(listener);
    }
    listener->release();
  }
}

// The state is not owned and must outlive its use here; null brings back defaultState. Tables
// already loaded stay until loadModeTables() runs again.
void MapManager::setGameState(FloorGameState* gameState) { externalState = gameState; }

const FloorGameState& MapManager::gameState() const { return externalState ? *externalState : defaultState; }

// Both are zero before a floor is loaded.
cocos2d::Vec2 MapManager::getEntrance() const
{
  if (!mapData) {
    return cocos2d::Vec2::ZERO;
  }
  return cocos2d::Vec2(static_cast<float>(mapData->entranceX), static_cast<float>(mapData->entranceY));
}

cocos2d::Size MapManager::getTileSize() const
{
  if (!mapData) {
    return cocos2d::Size::ZERO;
  }
  return cocos2d::Size(static_cast<float>(mapData->tileWidth), static_cast<float>(mapData->tileHeight));
}

// The mode whose tables are loaded wins over the chosen one, so rules and tables agree even if the
// choice has changed since. Zero means that no mode is loaded.
int MapManager::getVornMode() const { return loadedMode != 0 ? loadedMode : gameState().getChooseVornMode(); }

int MapManager::getChosenDifficulty() const
{
  const FloorGameState& state = gameState();
  return state.getChooseDifficulty(state.getChooseVornMode());
}

// --- Floor event bus ---

void MapManager::setUpEventListeners()
{
  auto* dispatcher = cocos2d::Director::getInstance()->getEventDispatcher();
  engineDispatcher = dispatcher;
  for (const std::string& name : {MapUpdate, TileOccupyUpdate, AtlasMapUpdate}) {
    // Held by the floor model too: a director reset frees the dispatcher's listeners first.
    auto* listener = dispatcher->addCustomEventListener(
        name, [this, name](cocos2d::EventCustom* event) { deliverFloorEvent(name, event->getUserData()); });
    listener->retain();
    engineListeners.push_back(listener);
  }
}

void MapManager::deliverFloorEvent(const std::string& event, void* userData)
{
  // Works on a copy, so a callback may add or remove listeners during delivery; such changes count
  // from the next event on.
  const auto listeners = floorEventListeners[event];
  if (!userData) {
    return;
  }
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
  // Registering a listener twice for an event makes both callbacks run. The listener serves as the
  // key for removal and is not retained here.
  floorEventListeners[event][listener].push_back(std::move(callback));
}

void MapManager::removeFloorEventListener(cocos2d::Ref* listener)
{
  for (const std::string& name : {MapUpdate, TileOccupyUpdate, AtlasMapUpdate}) {
    const auto it = floorEventListeners.find(name);
    if (it != floorEventListeners.end()) {
      it->second.erase(listener);
    }
  }
}

void MapManager::postFloorEvent(const std::string& event, std::vector<TileData*>* tiles, bool fadeIn, float fadeDuration)
{
  // The payload lives on this stack frame and dispatch is synchronous, so callbacks must not keep
  // the pointer. Other MapManager instances on the same dispatcher receive the event as well.
  MapEventUserData payload{tiles, fadeIn, fadeDuration};
  cocos2d::EventCustom custom(event);
  custom.setUserData(&payload);
  cocos2d::Director::getInstance()->getEventDispatcher()->dispatchEvent(&custom);
}

// --- Lifecycle ---

void MapManager::clearFloor()
{
  // No cell has these coordinates, so the hero counts as being nowhere. The mode tables and the
  // lists of used events survive this reset.
  heroCell = cocos2d::Vec2(-1, -1);
  currentFloor = 0;
  replaceMapData(nullptr);
  rareMonsterMakers.clear();
  elementMakers.clear();
  eventMakers.clear();
  floorConfigs.clear();
}

// Frees the previous floor, and with it the tiles that callers may still point to.
void MapManager::replaceMapData(std::unique_ptr<MapData> data) { mapData = std::move(data); }

// --- Map configuration ---

std::vector<std::string> MapManager::modeTableFiles(int mode, int difficulty)
{
  // loadModeTables() reads the result by position: rare monsters, map objects, levels, triggers.
  // Mode 2 with difficulty 3 gives rareMonster_3, mapObject_3_dl, level_3_dl and triggerObject_dl;
  // modes 3 and 5 ignore the difficulty.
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

void MapManager::loadModeTables()
{
  const int mode = gameState().getChooseVornMode();
  const int difficulty = gameState().getChooseDifficulty(mode);
  // Unchanged mode and difficulty keep the tables, except in mode 3, which loads them on every
  // call.
  if (difficulty == loadedDifficulty && mode == loadedMode && mode != 3) {
    return;
  }
  loadedDifficulty = difficulty;
  loadedMode = mode;
  const auto files = modeTableFiles(mode, difficulty);
  rareMonsterTable = FloorTables::load(files[0]);
  mapObjectTable = FloorTables::load(files[1]);
  levelTable = FloorTables::load(files[2]);
  triggerObjectTable = FloorTables::load(files[3]);
  // Cached records were built from the old tables, where the same id may mean something else.
  triggerObjectDatas.clear();
  mapObjectDatas.clear();
  ++modeTableLoads;
}

// --- Records ---

MapObjectData* MapManager::getMapObjectData(int id) const
{
  const std::string key = std::to_string(id);
  // The first table holding the id wins, so the mode's own table hides equal ids in the other two.
  // Each call builds a new record.
  for (const cocos2d::ValueMap* table : {&mapObjectTable, &mapObjectDlTable, &roleMapObjectTable}) {
    const cocos2d::ValueMap* objects = FloorTables::findMap(*table, "object");
    const cocos2d::ValueMap* row = objects ? FloorTables::findMap(*objects, key) : nullptr;
    if (row) {
      MapObjectData* record = MapObjectData::create(*row);
      if (record) {
        record->id = id;
      }
      return record;
    }
  }
  return nullptr;
}

MapObjectData* MapManager::getCachedMapObjectData(int id)
{
  if (MapObjectData* cached = mapObjectDatas.at(id)) {
    return cached;
  }
  MapObjectData* record = getMapObjectData(id);
  // A missing id is not cached, so it is searched for again on the next call.
  if (record) {
    mapObjectDatas.insert(id, record);
  }
  return record;
}

TriggerObjectData* MapManager::getTriggerObjectData(int id)
{
  if (TriggerObjectData* cached = triggerObjectDatas.at(id)) {
    return cached;
  }
  const cocos2d::ValueMap* ownRow = FloorTables::findMap(triggerObjectTable, std::to_string(id));
  if (!ownRow) {
    return nullptr;
  }
  // A trigger record joins two rows: its own row names a type, and that type's row supplies the
  // rest. If either is missing, the result is null.
  const cocos2d::Value* type = FloorTables::find(*ownRow, "type");
  const cocos2d::ValueMap* typeRow = type ? FloorTables::findMap(triggerTypeTable, type->asString()) : nullptr;
  if (!typeRow) {
    return nullptr;
  }
  TriggerObjectData* record = TriggerObjectData::createFromRow(*ownRow, *typeRow);
  if (record) {
    record->id = id;
    triggerObjectDatas.insert(id, record);
  }
  return record;
}
