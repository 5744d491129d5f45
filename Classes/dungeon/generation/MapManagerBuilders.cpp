// The floor builders of the floor model: random and template floors, run plans and per-floor rules.
#include "dungeon/model/MapManager.h"
#include "dungeon/model/FloorConstants.h"

#include "data/RandomSource.h"
#include "dungeon/generation/FloorContentPlanner.h"
#include "dungeon/generation/FloorGenerator.h"
#include "dungeon/generation/FloorPlacer.h"
#include "dungeon/model/FloorTables.h"
#include "dungeon/generation/FloorTemplates.h"

#include "cocos2d/base/Log.h"

#include <algorithm>

using cocos2d::Value;
using cocos2d::ValueMap;

namespace {

// One shared generator serves the draws here, apart from those of the map elements, so an extra or
// missing draw anywhere shifts the results that follow it.
RandomSource& floorRandom() { return *RandomSource::getInstance(); }

constexpr uint64_t kElementStreamSalt = 0x656C656D656E7473ULL;

// The floor after a floor in a mode (the dungeon rules' floor sequence).
int nextFloorOf(int mode, int floor)
{
  // The default sequence puts special floors between the numbered ones: 10 leads to 2002 and then
  // 11, while 20 leads to 1001, then 2003, then 21. Mode 3 goes from 5 to 1001 and otherwise
  // counts up by one.
  switch (mode) {
  case 3:
    return floor % 5 == 0 ? floor / 5 + 1000 : floor + 1;
  case 5:
    return floor > 0 ? FloorConstants::kFirstBossFloor : floor + 1;
  case 4:
    return floor + 1;
  default:
    // The two range tests come before the divisibility tests, because special floors can be
    // multiples of ten as well: 2010 must lead to 91, not be treated as the end of a block of ten.
    if (floor >= 1000 && floor <= 1999) {
      return (floor % 1000) * 20 / 10 + 2001;
    }
    if (floor >= 2000 && floor <= 3999) {
      return (floor % 2000) * 10 - 9;
    }
    // Twenty is tested before ten, since a multiple of 20 would also pass the test below and skip
    // its floor in the 1000s.
    if (floor % 20 == 0) {
      return floor / 20 + 1000;
    }
    if (floor % 10 == 0) {
      return floor / 10 + 2001;
    }
    return floor + 1;
  }
}

} // namespace

// The floor number comes from current.floor, so that must already hold the floor to be built when
// a generate method is called.
FloorBuildInputs MapManager::getBuildInputs()
{
  return FloorBuildInputs{gameState(), tables, getVornMode(), current.floor};
}

// Map data and lists are moved out of the builder's result, so current becomes their holder
// without a copy. The other fields of current, its floor number among them, stay as they are.
void MapManager::keepBuiltFloor(BuiltFloor built, const MapConfig& floorConfig)
{
  current.config = floorConfig;
  current.mapData = std::move(built.mapData);
  current.carvedSize = built.carvedSize;
  current.lists = std::move(built.lists);
  current.backRoomMode = built.backRoomMode;
}

// The previous floor record goes before the new one is made.
void MapManager::generateRandomFloor(MapConfig floorConfig)
{
  replaceMapData(nullptr);
  const FloorBuildInputs inputs = getBuildInputs();
  // The config is passed on by reference, so keepBuiltFloor reads it only after the generator has
  // returned.
  keepBuiltFloor(FloorGenerator(inputs, floorRandom()).generateRandomFloor(floorConfig), floorConfig);
}

// Follows the same order as generateRandomFloor: drop the old record, gather the inputs, build,
// keep. Only the generator call differs, taking the layout from the given template.
void MapManager::generateMap(const std::string& floorTemplate, MapConfig floorConfig)
{
  replaceMapData(nullptr);
  const FloorBuildInputs inputs = getBuildInputs();
  keepBuiltFloor(FloorGenerator(inputs, floorRandom()).generateMap(floorTemplate, floorConfig), floorConfig);
}

std::string MapManager::getBossFloorTemplate(int floor)
{
  // Takes the highest key among the ghost dungeon rows, whatever their order: rows 3, 7 and 5 give
  // 7. Without rows it stays 0.
  int ghostLastFloor = 0;
  for (const auto& row : gameState().getGhostDungeonRows()) {
    ghostLastFloor = std::max(ghostLastFloor, row.first);
  }
  return FloorTemplates::getBossFloorTemplate(getVornMode(), getChosenDifficulty(), floor, ghostLastFloor);
}

std::string MapManager::getRestFloorTemplate() { return FloorTemplates::getRestFloorTemplate(getVornMode()); }

std::string MapManager::getTavernTemplate() { return FloorTemplates::FLOOR_100000_MAP; }

std::string MapManager::getGhostIslandTemplate() { return FloorTemplates::FLOOR_200000_MAP; }

// Unlike getBossFloorTemplate, which passes on the highest ghost dungeon floor, this passes on the
// number of rows; the two differ when the keys have gaps.
std::pair<int, int> MapManager::getLevelGroup(int floor) const
{
  return FloorContentPlanner::getLevelGroup(getVornMode(), floor,
                                            static_cast<int>(gameState().getGhostDungeonRows().size()));
}

void MapManager::makeRareMonsterMakers()
{
  FloorContentPlanner planner(floorRandom());
  const int mode = gameState().getChooseVornMode();
  planner.makeRareMonsterMakers(tables.rareMonster, mode, gameState().getChooseDifficulty(mode));
  // The planner lives only for this call, so its result has to be stored in the plan, where it
  // replaces the former makers and where assignFloorContent looks for it.
  plan.rareMonsterMakers = planner.getRareMonsterMakers();
}

// The planner is temporary, so its memory of used events is loaded from the plan first and written
// back afterwards. A field left out on either side would be forgotten between calls.
void MapManager::makeEventMakers()
{
  const FloorGameState& state = gameState();
  EventPlanInputs inputs;
  inputs.language = state.getLanguage();
  inputs.mode = state.getChooseVornMode();
  inputs.difficulty = state.getChooseDifficulty(inputs.mode);
  // Planning starts with the floor after the current one: outside modes 3, 4 and 5, a current
  // floor of 10 gives 2002.
  inputs.firstFloor = nextFloorOf(inputs.mode, state.getCurrentFloor());
  inputs.heroLevel = state.getHeroLevel();
  inputs.chainMapKeys = state.getEventIntList("chain_map_key");
  inputs.chainMapValues = state.getEventIntList("chain_map_value");
  inputs.fulfilledConditions = state.getEventIntList("event_condition");
  FloorContentPlanner planner(floorRandom());
  planner.setUsedEvents(plan.usedEventIds, plan.usedChainEventIds, plan.canResetUsedEvents);
  planner.setEventMakers(plan.eventMakers);
  planner.makeEventMakers(tables.vornEventCreate, inputs);
  plan.eventMakers = planner.getEventMakers();
  plan.usedEventIds = planner.getUsedEventIds();
  plan.usedChainEventIds = planner.getUsedChainEventIds();
  plan.canResetUsedEvents = planner.canResetUsedEvents();
}

// The map elements draw from a stream of their own, so rows added to the element table leave the
// run's later draws (the floors themselves) as they were.
void MapManager::makeElementMakers()
{
  // Declared ahead of the planner that draws from it, so it is destroyed after the planner.
  RandomSource elementRandom(floorRandom().derivedSeed(kElementStreamSalt));
  FloorContentPlanner planner(elementRandom);
  // The planner sees the event makers as they stand now; a makeEventMakers call made later has no
  // effect on these element makers.
  planner.setEventMakers(plan.eventMakers);
  planner.makeElementMakers(tables.mapElement, gameState().getChooseDifficulty(gameState().getChooseVornMode()));
  plan.elementMakers = planner.getElementMakers();
}

// Builds the configs of the whole range, both ends included, before any content is assigned. The
// makers come from the plan, so the three make methods must have run by then for their content to
// appear.
void MapManager::assignFloorContent(int firstFloor, int lastFloor)
{
  for (int floor = firstFloor; floor <= lastFloor; ++floor) {
    buildFloorConfig(floor);
  }
  // Only the first floor's kind is tested and it decides for the whole range, so a range should
  // not mix kinds.
  if (getMapKind(firstFloor) != 0) {
    return;
  }
  const int difficulty = getChosenDifficulty();
  for (int floor = firstFloor; floor <= lastFloor; ++floor) {
    // A floor that got no config is passed over without stopping the rest of the range.
    if (MapConfig* floorConfig = plan.findConfig(floor)) {
      FloorContentPlanner::assignFloorContent(plan.rareMonsterMakers, plan.elementMakers, plan.eventMakers, difficulty,
                                              floor, *floorConfig);
    }
  }
}

// Both ends are included. Floors without a config are skipped by buildMapObjectLists, so
// assignFloorContent has to come first.
void MapManager::buildMapObjectListsInRange(int firstFloor, int lastFloor)
{
  for (int floor = firstFloor; floor <= lastFloor; ++floor) {
    buildMapObjectLists(floor);
  }
}

void MapManager::setFloorNpcFlagsInRange(int firstFloor, int lastFloor)
{
  for (int floor = firstFloor; floor <= lastFloor; ++floor) {
    setFloorNpcFlags(floor);
  }
}

void MapManager::setFloorNpcFlags(int floor)
{
  const auto found = plan.floorConfigs.find(floor);
  if (found == plan.floorConfigs.end()) {
    return;
  }
  const int mode = getVornMode();
  // Written in every mode, so an earlier true is cleared in modes 3 and 5. The smith flag below is
  // touched only in mode 2, where floors 14 and 17 get it and floor 15 gets the enchant flag
  // instead.
  found->second.hasEnchantNpc = floor % 5 == 0 && mode != 3 && mode != 5;
  if (mode == 2) {
    found->second.hasSmithNpc = floor % 10 == 4 || floor % 10 == 7;
  }
}

namespace {

// Appends the ids of the matching spawn entries of a map-object table to lists by tile kind.
// style 0: plain "objects" arrays; otherwise arrays keyed by style number. Returns the last matching entry.
const ValueMap* appendSpawnIds(const ValueMap& table, int level, int style, bool needType,
                               std::map<int, std::vector<int>>& lists)
{
  // Without both blocks nothing is appended and the result is null, the same answer as when no
  // entry matches.
  const cocos2d::ValueVector* spawn = FloorTables::findVector(table, "spawn");
  const ValueMap* objects = FloorTables::findMap(table, "object");
  if (spawn == nullptr || objects == nullptr) {
    return nullptr;
  }
  const ValueMap* last = nullptr;
  for (const auto& entryValue : *spawn) {
    if (entryValue.getType() != Value::Type::MAP) {
      continue;
    }
    const ValueMap& entry = entryValue.asValueMap();
    int start = 0;
    int end = 0;
    // Both level bounds are inclusive, and an entry lacking either one never matches.
    if (!FloorTables::readInt(entry, "startLevel", start) || !FloorTables::readInt(entry, "endLevel", end) ||
        level < start || level > end) {
      continue;
    }
    const cocos2d::ValueVector* ids = nullptr;
    if (style == 0) {
      ids = FloorTables::findVector(entry, "objects");
    } else if (const ValueMap* byStyle = FloorTables::findMap(entry, "objects")) {
      ids = FloorTables::findVector(*byStyle, std::to_string(style));
    }
    // Set before the ids are checked, so an entry that covers the level but has no list for this
    // style still counts as the last match.
    last = &entry;
    if (ids == nullptr) {
      continue;
    }
    for (const auto& idValue : *ids) {
      const ValueMap* row = FloorTables::findMap(*objects, idValue.asString());
      int type = 0;
      // The read must stay to the left of needType: the other way round, the type would not be
      // read when needType is false, and those ids would all land under type 0.
      if (row == nullptr || (!FloorTables::readInt(*row, "type", type) && needType)) {
        continue;
      }
      // Ids are not made unique: one named twice, or by two entries that both cover the level,
      // appears twice in the list.
      lists[type].push_back(idValue.asInt());
    }
  }
  return last;
}

bool readFlag(const ValueMap& entry, const std::string& key, int style)
{
  const Value* value = FloorTables::find(entry, key);
  if (value == nullptr) {
    return false;
  }
  if (style == 0) {
    return value->asBool();
  }
  if (value->getType() != Value::Type::VECTOR) {
    return false;
  }
  const auto& flags = value->asValueVector();
  // Styles count from 1 while the list counts from 0, so style 3 reads flags[2]. A style beyond
  // the list's end gives false rather than reading past it.
  return style >= 1 && style <= static_cast<int>(flags.size()) && flags[style - 1].asBool();
}

} // namespace

void MapManager::buildMapObjectLists(int floor)
{
  const auto found = plan.floorConfigs.find(floor);
  if (found == plan.floorConfigs.end()) {
    return;
  }
  MapConfig& c = found->second;
  // appendSpawnIds only adds, so without this a second build of the same floor would double the
  // ids.
  c.mapObjectIdsByType.clear();
  // Special random floors are looked up by an equivalent level: the first counts as level 1, the
  // next as 21 and the third as 41. Other floors use their own number.
  const int level = floor >= FloorConstants::kFirstSpecialRandomFloor && floor <= FloorConstants::kLastSpecialRandomFloor ? (floor - FloorConstants::kFirstSpecialRandomFloor) * 20 + 1 : floor;
  const int mode = getVornMode();
  const int style = mode == 3 || mode == 5 ? getStyleIndex() : 0;
  // Every matching entry sets the atlas flags, so the last one wins.
  const cocos2d::ValueVector* spawn = FloorTables::findVector(tables.mapObject, "spawn");
  for (size_t i = 0; spawn != nullptr && i < spawn->size(); ++i) {
    if ((*spawn)[i].getType() != Value::Type::MAP) {
      continue;
    }
    const ValueMap& entry = (*spawn)[i].asValueMap();
    int start = 0;
    int end = 0;
    if (FloorTables::readInt(entry, "startLevel", start) && FloorTables::readInt(entry, "endLevel", end) &&
        start <= level && level <= end) {
      // An entry that lacks a flag sets it to false, even if an earlier matching entry had it
      // true. When no entry matches, both flags keep their former values.
      c.useGroundObjectAtlas = readFlag(entry, "useGroundObjectAtlas", style);
      c.useWallObjectAtlas = readFlag(entry, "useWallObjectAtlas", style);
    }
  }
  appendSpawnIds(tables.mapObject, level, style, false, c.mapObjectIdsByType);
  if (mode == 2) {
    appendSpawnIds(tables.mapObjectDl, level, 0, true, c.mapObjectIdsByTypeDl);
  } else if (mode == 3 || mode == 5) {
    appendSpawnIds(tables.roleMapObject, level, style, true, c.mapObjectIdsByTypeRole);
  }
}

// Changes the row in place, and only in modes 3 and 5; in other modes it returns before any random
// draw, leaving the shared stream untouched.
void MapManager::applyStyleToLevelRow(ValueMap& row, int floor)
{
  const int mode = getVornMode();
  if (mode != 3 && mode != 5) {
    return;
  }
  // Held in a local because style points into it for the rest of the method.
  const ValueMap styles = FloorTables::load(mode == 3 ? "dailyDungeonStyle.plist" : "ruinsExplorationStyle.plist");
  const ValueMap* style = FloorTables::findMap(styles, std::to_string(getStyleIndex()));
  auto elementIt = row.find("element");
  if (style == nullptr || elementIt == row.end() || elementIt->second.getType() != Value::Type::MAP) {
    cocos2d::log("style rules: no style %d or no element block for floor %d", getStyleIndex(), floor);
    return;
  }
  ValueMap& elements = elementIt->second.asValueMap();
  if (floor > 1000) {
    int boss = 0;
    FloorTables::readInt(*style, "boss", boss);
    const auto rule = elements.find(std::to_string(boss));
    // Setting min and max alike fixes the count at one. The rule must already be in the row; it is
    // not added here, only its absence logged.
    if (boss > 5000 && rule != elements.end() && rule->second.getType() == Value::Type::MAP) {
      rule->second.asValueMap()["min"] = Value("1");
      rule->second.asValueMap()["max"] = Value("1");
    } else if (boss > 5000) {
      cocos2d::log("style rules: the level row of floor %d has no rule for the style's boss %d", floor, boss);
    }
    return;
  }
  // An empty list would give the draw below an upper bound of -1.
  if (tables.styleMonsters.empty()) {
    return;
  }
  std::map<std::string, int> picks;
  const int n = floorRandom().getRandomNum(tables.styleMonsterMin, tables.styleMonsterMax);
  for (int i = 0; i < n; ++i) {
    const int k = floorRandom().getRandomNum(0, static_cast<int>(tables.styleMonsters.size()) - 1);
    // Repeated picks add up: drawing a, b, a yields one rule with min and max 2 for a, and one
    // with 1 for b.
    ++picks[tables.styleMonsters[k].asString()];
  }
  for (const auto& [id, count] : picks) {
    // A monster the row already lists keeps its own rule, and the picks that fell on it are
    // dropped, so fewer than n may be added.
    if (!elements.count(id)) {
      ValueMap rule;
      rule["min"] = Value(std::to_string(count));
      rule["max"] = Value(std::to_string(count));
      elements[id] = Value(std::move(rule));
    }
  }
}

bool MapManager::placeStoryObject(TileData* tile, int dramaId, bool keepOccupyType)
{
  return FloorPlacer::placeStoryObject(gameState(), tile, dramaId, keepOccupyType, current.lists.dramaTiles);
}

void MapManager::placeRerolledMonster(const cocos2d::Vec2& cell, int objectId)
{
  TileData* tile = getTileData(cell);
  if (!tile) {
    return;
  }
  const FloorGameState& state = gameState();
  tile->rare = state.getChooseDifficulty(state.getChooseVornMode());
  tile->occupyType = OCCUPY_MONSTER;
  tile->objectID = objectId;
  tile->isEventMonster = true;
  // Comes last, once the tile already carries its monster; without a current map it does nothing.
  linkGuardZone(tile, objectId);
}

void MapManager::linkGuardZone(TileData* tile, int monsterId)
{
  if (current.mapData) {
    FloorPlacer::linkGuardZone(*current.mapData, tile, monsterId);
  }
}
