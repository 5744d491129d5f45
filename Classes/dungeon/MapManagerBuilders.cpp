// The floor builders of the floor model: random and template floors, run plans and per-floor rules.
#include "dungeon/MapManager.h"
#include "dungeon/FloorConstants.h"

#include "data/RandomSource.h"
#include "dungeon/FloorContentPlanner.h"
#include "dungeon/FloorGenerator.h"
#include "dungeon/FloorObjectPlacer.h"
#include "dungeon/FloorPlacer.h"
#include "dungeon/FloorTables.h"
#include "dungeon/FloorTables.h"
#include "dungeon/FloorTemplates.h"
#include "dungeon/MonsterIdLists.h"

#include "cocos2d/base/Log.h"

#include <algorithm>

using cocos2d::Value;
using cocos2d::ValueMap;
using cocos2d::Vec2;

namespace {

// The builders share this one source, so the order in which they run is part of what a seed
// reproduces. An extra draw in one of them shifts the results of those after it.
RandomSource& floorRandom() { return *RandomSource::getInstance(); }

// The floor after a floor in a mode (the dungeon rules' floor sequence).
int nextFloorOf(int mode, int floor)
{
  switch (mode) {
  case 3:
    // Floor 4 leads to 5, floor 5 to 1001 and floor 10 to 1002.
    return floor % 5 == 0 ? floor / 5 + 1000 : floor + 1;
  case 5:
    return floor > 0 ? FloorConstants::kFirstBossFloor : floor + 1;
  case 4:
    return floor + 1;
  default:
    if (floor >= 1000 && floor <= 1999) {
      // Floor 1001, reached from 20, leads to 1 * 20 / 10 + 2001 = 2003.
      return (floor % 1000) * 20 / 10 + 2001;
    }
    if (floor >= 2000 && floor <= 3999) {
      // Returns to the ordinary floors: 2003 gives 3 * 10 - 9 = 21, and 2002 gives 11.
      return (floor % 2000) * 10 - 9;
    }
    // Has to come before the test for 10, which multiples of 20 would pass too: 20 leads to 1001,
    // while 10 leads to 2002.
    if (floor % 20 == 0) {
      return floor / 20 + 1000;
    }
    if (floor % 10 == 0) {
      return floor / 10 + 2001;
    }
    return floor + 1;
  }
}

void addLink(TileData& tile, const Vec2& cell)
{
  // Linking the same pair again changes nothing, so callers need not check first.
  if (std::find(tile.relatedCoordinates.begin(), tile.relatedCoordinates.end(), cell) == tile.relatedCoordinates.end()) {
    tile.relatedCoordinates.push_back(cell);
  }
}

} // namespace

// The generator lives for this call only; it works on this MapManager and takes its draws from the
// shared source.
void MapManager::createMapData() { FloorGenerator(*this, floorRandom()).createMapData(); }

void MapManager::generateRandomFloor(MapConfig floorConfig)
{
  FloorGenerator(*this, floorRandom()).generateRandomFloor(floorConfig);
}

void MapManager::generateMap(const std::string& floorTemplate, MapConfig floorConfig)
{
  FloorGenerator(*this, floorRandom()).generateMap(floorTemplate, floorConfig);
}

std::string MapManager::getBossFloorTemplate(int floor)
{
  // The highest floor key among the ghost dungeon rows, or 0 when there are none. getLevelGroup()
  // passes the number of rows instead.
  int ghostLastFloor = 0;
  for (const auto& row : gameState().getGhostDungeonRows()) {
    ghostLastFloor = std::max(ghostLastFloor, row.first);
  }
  return FloorTemplates::getBossFloorTemplate(getVornMode(), getChosenDifficulty(), floor, ghostLastFloor);
}

std::string MapManager::getRestFloorTemplate() { return FloorTemplates::getRestFloorTemplate(getVornMode()); }

std::string MapManager::getTavernTemplate() { return FloorTemplates::FLOOR_100000_MAP; }

std::string MapManager::getGhostIslandTemplate() { return FloorTemplates::FLOOR_200000_MAP; }

std::pair<int, int> MapManager::getLevelGroup(int floor) const
{
  return FloorContentPlanner::getLevelGroup(getVornMode(), floor,
                                            static_cast<int>(gameState().getGhostDungeonRows().size()));
}

void MapManager::makeRareMonsterMakers()
{
  FloorContentPlanner planner(floorRandom());
  const int mode = gameState().getChooseVornMode();
  planner.makeRareMonsterMakers(rareMonsterTable, mode, gameState().getChooseDifficulty(mode));
  // Replaces the earlier plan rather than adding to it.
  rareMonsterMakers = planner.getRareMonsterMakers();
}

void MapManager::makeEventMakers()
{
  const FloorGameState& state = gameState();
  EventPlanInputs inputs;
  inputs.language = state.getLanguage();
  inputs.mode = state.getChooseVornMode();
  inputs.difficulty = state.getChooseDifficulty(inputs.mode);
  // Planning starts at the floor after the current one: in mode 1 on floor 20 that is 1001, not
  // 21.
  inputs.firstFloor = nextFloorOf(inputs.mode, state.getCurrentFloor());
  inputs.heroLevel = state.getHeroLevel();
  inputs.chainMapKeys = state.getEventIntList("chain_map_key");
  inputs.chainMapValues = state.getEventIntList("chain_map_value");
  inputs.fulfilledConditions = state.getEventIntList("event_condition");
  FloorContentPlanner planner(floorRandom());
  // The planner lives for this call only, so the used events and existing makers are handed in
  // before planning and read back afterwards. Without the way back, the next plan would not know
  // which events this one used.
  planner.setUsedEvents(usedEventIds, usedChainEventIds, canResetUsedEvents);
  planner.setEventMakers(eventMakers);
  planner.makeEventMakers(vornEventCreateTable, inputs);
  eventMakers = planner.getEventMakers();
  usedEventIds = planner.getUsedEventIds();
  usedChainEventIds = planner.getUsedChainEventIds();
  canResetUsedEvents = planner.canResetUsedEvents();
}

void MapManager::makeElementMakers()
{
  FloorContentPlanner planner(floorRandom());
  // Element planning takes the event makers into account, so makeEventMakers() has to run first
  // when both plans are renewed.
  planner.setEventMakers(eventMakers);
  planner.makeElementMakers(mapElementTable, gameState().getChooseDifficulty(gameState().getChooseVornMode()));
  elementMakers = planner.getElementMakers();
}

void MapManager::assignFloorContent(int firstFloor, int lastFloor)
{
  // The configs are built for the whole range first, since the loop below only fills in those it
  // finds. The rare monster, element and event makers must be planned before this call.
  for (int floor = firstFloor; floor <= lastFloor; ++floor) {
    buildFloorConfig(floor);
  }
  const int mode = gameState().getChooseVornMode();
  const int difficulty = gameState().getChooseDifficulty(mode);
  // Only the first floor's kind is tested, and it decides for the whole range.
  if (getMapKind(firstFloor) != 0) {
    return;
  }
  for (int floor = firstFloor; floor <= lastFloor; ++floor) {
    const auto found = floorConfigs.find(floor);
    if (found == floorConfigs.end()) {
      continue;
    }
    MapConfig& c = found->second;
    c.rareMonsters.clear();
    for (const auto& maker : rareMonsterMakers) {
      // levels and counts run in parallel: levels 3 and 8 with counts 1 and 2 put two monsters of
      // this rarity on floor 8. A maker for another difficulty is skipped whole, and a missing or
      // zero count adds no entry. A later maker of the same rarity overwrites an earlier one.
      for (size_t i = 0; maker.difficulty == difficulty && i < maker.levels.size(); ++i) {
        if (maker.levels[i] == floor && i < maker.counts.size() && maker.counts[i] != 0) {
          c.rareMonsters[maker.rarity] = maker.counts[i];
        }
      }
    }
    for (const auto& maker : elementMakers) {
      for (size_t i = 0; maker.difficulty == difficulty && i < maker.levels.size(); ++i) {
        if (maker.levels[i] != floor) {
          continue;
        }
        // A list shorter than levels gives element 0, as does text that does not start with a
        // number.
        const int element = i < maker.elements.size() ? std::atoi(maker.elements[i].c_str()) : 0;
        if (maker.name == "subDrama") {
          c.subDramaID.push_back(element);
        } else if (maker.name == "mainDrama") {
          c.mainDramaID.push_back(element);
          // A main drama brings a back room with it, even without a backRoom maker for this floor.
          c.hasBackRoom = true;
        } else if (maker.name == "backRoom") {
          c.hasBackRoom = true;
          // The flags may be shorter than levels; a missing one leaves the room an ordinary back
          // room.
          if (i < maker.eventRoomFlags.size() && maker.eventRoomFlags[i]) {
            c.isEventBackRoom = true;
          }
        } else if (maker.name == "goldenTouch") {
          c.hasGoldenTouch = true;
        } else if (maker.name == "explorer") {
          c.hasExplorer = true;
        } else if (maker.name == "fishpond") {
          c.hasFishPond = true;
        }
      }
    }
    for (const auto& maker : eventMakers) {
      if (maker.mode != 1 || maker.floor != floor) {
        continue;
      }
      for (const auto& text : maker.eventIds) {
        const int id = std::atoi(text.c_str());
        // Both bounds belong to the dialogue range. Ids outside it are taken as monsters, whether
        // or not the maker is a room event.
        if (id >= FloorConstants::kFirstDialogueEventId && id <= FloorConstants::kLastDialogueEventId) {
          if (maker.isRoomEvent) {
            c.eventChainDialogueIDs.push_back(id);
            // A single value per floor: with several room events, the last one decides it.
            c.eventBackRoomAndCarpet = maker.roomNum;
          } else {
            c.eventDialogueIDs.push_back(id);
          }
        } else {
          c.eventMonsterIDs.push_back(id);
        }
      }
    }
  }
}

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
  const auto found = floorConfigs.find(floor);
  if (found == floorConfigs.end()) {
    return;
  }
  const int mode = getVornMode();
  // Floors 5, 10 and 15 get the enchant NPC, but not in modes 3 and 5.
  found->second.hasEnchantNpc = floor % 5 == 0 && mode != 3 && mode != 5;
  if (mode == 2) {
    // Floors 4, 7, 14 and 17 match. In other modes the flag keeps the value it had.
    found->second.hasSmithNpc = floor % 10 == 4 || floor % 10 == 7;
  }
}

namespace {

// Appends the ids of the matching spawn entries of a map-object table to lists by tile kind.
// style 0: plain "objects" arrays; otherwise arrays keyed by style number. Returns the last matching entry.
const ValueMap* appendSpawnIds(const ValueMap& table, int level, int style, bool needType,
                               std::map<int, std::vector<int>>& lists)
{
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
    // Both bounds are required and inclusive: an entry for 1 to 10 still covers level 10.
    // Overlapping entries all contribute, so an id listed in two of them is appended twice.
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
    // Set before the id list is checked, so an entry without ids for this style still counts as
    // the last match.
    last = &entry;
    if (ids == nullptr) {
      continue;
    }
    for (const auto& idValue : *ids) {
      const ValueMap* row = FloorTables::findMap(*objects, idValue.asString());
      int type = 0;
      // readInt() must stay on the left: it fills type even when needType is false. Ids without a
      // row in the object block are dropped; a row without a type is dropped only when needType is
      // set.
      if (row == nullptr || (!FloorTables::readInt(*row, "type", type) && needType)) {
        continue;
      }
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
  // Style 0 reads a single flag. Other styles read a list counted from 1, so style 3 takes
  // flags[2]; a style outside the list gives false.
  if (style == 0) {
    return value->asBool();
  }
  if (value->getType() != Value::Type::VECTOR) {
    return false;
  }
  const auto& flags = value->asValueVector();
  return style >= 1 && style <= static_cast<int>(flags.size()) && flags[style - 1].asBool();
}

} // namespace

void MapManager::buildMapObjectLists(int floor)
{
  const auto found = floorConfigs.find(floor);
  if (found == floorConfigs.end()) {
    return;
  }
  MapConfig& c = found->second;
  // Cleared first because appendSpawnIds() only appends; a second build would otherwise double
  // every id.
  c.mapObjectIdsByType.clear();
  // Special random floors borrow the level of an ordinary one, 20 apart: the first maps to level
  // 1, the second to 21, the third to 41.
  const int level = floor >= FloorConstants::kFirstSpecialRandomFloor && floor <= FloorConstants::kLastSpecialRandomFloor ? (floor - FloorConstants::kFirstSpecialRandomFloor) * 20 + 1 : floor;
  const int mode = getVornMode();
  // Only modes 3 and 5 key their lists by style; 0 selects the plain layout in appendSpawnIds()
  // and readFlag().
  const int style = mode == 3 || mode == 5 ? getStyleIndex() : 0;
  // Every matching entry sets the atlas flags, so the last one wins.
  const cocos2d::ValueVector* spawn = FloorTables::findVector(mapObjectTable, "spawn");
  for (size_t i = 0; spawn != nullptr && i < spawn->size(); ++i) {
    if ((*spawn)[i].getType() != Value::Type::MAP) {
      continue;
    }
    const ValueMap& entry = (*spawn)[i].asValueMap();
    int start = 0;
    int end = 0;
    if (FloorTables::readInt(entry, "startLevel", start) && FloorTables::readInt(entry, "endLevel", end) &&
        start <= level && level <= end) {
      c.useGroundObjectAtlas = readFlag(entry, "useGroundObjectAtlas", style);
      c.useWallObjectAtlas = readFlag(entry, "useWallObjectAtlas", style);
    }
  }
  appendSpawnIds(mapObjectTable, level, style, false, c.mapObjectIdsByType);
  if (mode == 2) {
    // This table has plain lists, hence style 0, and its ids are kept apart from those of the
    // mode's own table.
    appendSpawnIds(mapObjectDlTable, level, 0, true, c.mapObjectIdsByTypeDl);
  } else if (mode == 3 || mode == 5) {
    appendSpawnIds(roleMapObjectTable, level, style, true, c.mapObjectIdsByTypeRole);
  }
}

void MapManager::applyStyleToLevelRow(ValueMap& row, int floor)
{
  const int mode = getVornMode();
  if (mode != 3 && mode != 5) {
    return;
  }
  const ValueMap styles = FloorTables::load(mode == 3 ? "dailyDungeonStyle.plist" : "ruinsExplorationStyle.plist");
  const ValueMap* style = FloorTables::findMap(styles, std::to_string(getStyleIndex()));
  // The caller's row is changed in place. Without an element block there is nothing to adjust, so
  // the row stays as it was.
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
    // Pins the style's boss to exactly one by making min and max equal. The rule must already be
    // in the row; none is added for a missing boss.
    if (boss > 5000 && rule != elements.end() && rule->second.getType() == Value::Type::MAP) {
      rule->second.asValueMap()["min"] = Value("1");
      rule->second.asValueMap()["max"] = Value("1");
    }
    return;
  }
  if (styleMonsters.empty()) {
    return;
  }
  std::map<std::string, int> picks;
  // Picks are made with repetition and counted per id. With n = 3 and the draws 41, 52, 41, id 41
  // gets min and max 2 and id 52 gets 1.
  const int n = floorRandom().getRandomNum(styleMonsterMin, styleMonsterMax);
  for (int i = 0; i < n; ++i) {
    const int k = floorRandom().getRandomNum(0, static_cast<int>(styleMonsters.size()) - 1);
    ++picks[styleMonsters[k].asString()];
  }
  for (const auto& [id, count] : picks) {
    // A rule already in the row wins and the picks for that id are dropped, so fewer than n
    // monsters may be added.
    if (!elements.count(id)) {
      ValueMap rule;
      rule["min"] = Value(std::to_string(count));
      rule["max"] = Value(std::to_string(count));
      elements[id] = Value(std::move(rule));
    }
  }
}

void MapManager::placeTriggerObjects() { FloorObjectPlacer(*this, floorRandom()).placeTriggerObjects(); }

void MapManager::makeMonsters() { FloorPlacer(*this, floorRandom()).makeMonsters(); }

void MapManager::linkGuardZone(TileData* tile, int monsterId)
{
  // Other monsters guard nothing, so their surroundings stay free for later placement.
  if (!MonsterIdLists::isChestMonster(monsterId) && !MonsterIdLists::isHiddenMonster(monsterId)) {
    return;
  }
  std::vector<Vec2> zone;
  const Vec2 cell = tile->getCell();
  for (int d = 0; d < 4; ++d) {
    const Vec2 side = stepCell(cell, d, 1);
    // tileAt() gives null beyond the edge, so a monster in a corner simply has a smaller zone.
    TileData* t = mapData->tileAt(static_cast<int>(side.x), static_cast<int>(side.y));
    if (t == nullptr || (t->type != TILE_GROUND && t->type != TILE_ENTRANCE)) {
      continue;
    }
    // A tile that is already guarded is accepted again and can thus be linked to two monsters.
    // Links go both ways, so each side can find the other.
    if (t->occupyType == OCCUPY_NONE || t->occupyType == OCCUPY_GUARDED) {
      t->occupyType = OCCUPY_GUARDED;
      addLink(*t, cell);
      addLink(*tile, side);
    }
    // A neighbour occupied by something else still joins the zone, but keeps its occupant and gets
    // no link.
    zone.push_back(side);
  }
  // Replaces an earlier zone of this cell, and is stored even when no neighbour qualified.
  mapData->guardZones[cell] = zone;
}
