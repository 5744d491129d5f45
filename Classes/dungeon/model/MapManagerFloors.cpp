// Floor entry: map kinds, names, styles, configurations and the build dispatch.
#include "dungeon/model/MapManager.h"
#include "dungeon/model/FloorConstants.h"

#include "data/RandomSource.h"
#include "dungeon/generation/FloorGenerator.h"
#include "dungeon/model/FloorTables.h"
#include "state/FloorDepth.h"

#include <algorithm>

namespace {

// Entering a floor turns a floor number into a kind, a stored configuration and finally a built
// floor record. The kind, which depends on the chosen mode, decides whether a floor exists and
// whether it is generated at random or from a template. Configurations stay in the content plan by
// floor number, so a floor already planned is built from its stored entry, while the tavern and
// special scenes write theirs anew. Mode tables must be loaded before configurations are made, and
// configurations must exist before content lists are filled and the floor is built.
constexpr int kFixedFloorSize = 30;

bool inRange(int value, int first, int last) { return value >= first && value <= last; }

} // namespace

// Kinds 0 and 5 are generated at random, 1 to 4 use the boss, rest, tavern and ghost island
// templates, and -1 means the floor can't be entered. A floor that matches none of its mode's own
// ranges falls through to the special floors shared by all modes.
int MapManager::getMapKind(int floor) const
{
  const int mode = gameState().getChooseVornMode();
  if (mode == 3) {
    if (inRange(floor, 1, 5)) return 0;
    if (floor == FloorConstants::kFirstBossFloor) return 1;
  } else if (mode == 5) {
    if (floor == 1) return 0;
    if (floor == FloorConstants::kFirstBossFloor) return 1;
  } else if (mode == 4) {
    // The ghost rows set both ranges: with 3 rows, floors 1 to 3 are kind 0 and the three floors
    // from kFirstBossFloor on are kind 1. With no rows both ranges are empty.
    const int rows = static_cast<int>(gameState().getGhostDungeonRows().size());
    if (inRange(floor, 1, rows)) return 0;
    if (inRange(floor, FloorConstants::kFirstBossFloor, FloorConstants::kFirstBossFloor - 1 + rows)) return 1;
  } else {
    if (inRange(floor, 1, 100)) return 0;
    if (inRange(floor, FloorConstants::kFirstBossFloor, FloorConstants::kFirstBossFloor + 4)) return 1;
    if (inRange(floor, FloorConstants::kFirstRestFloor, FloorConstants::kFirstRestFloor + 9)) return 2;
  }
  if (inRange(floor, FloorConstants::kFixedFloor, FloorConstants::kLastSpecialRandomFloor)) return 5;
  if (floor == FloorConstants::kTavernFloor) return 3;
  if (floor == FloorConstants::kGhostIslandFloor) return 4;
  return -1;
}

int MapManager::getFloorDepth(int floor)
{
  return floorDepth(floor);
}

// The kind comes from the chosen mode, not from the mode argument. For kFixedFloor each call draws
// a new number, so two calls can give different styles.
int MapManager::getMapStyleForFloor(int floor, int difficulty, int mode) const
{
  if (getMapKind(floor) == 5) {
    return floor == FloorConstants::kFixedFloor ? RandomSource::getInstance()->getRandomNum(1, 5) : floor % 10 + 1;
  }
  const bool darkStyles = (mode == 1 && difficulty >= 3) || (mode == 2 && difficulty >= 2);
  // Integer division gives one style per 20 depths: depth 20 yields 1 and depth 21 yields 2, or 6
  // and 7 with the dark styles.
  return (getFloorDepth(floor) - 1) / 20 + (darkStyles ? 6 : 1);
}

int MapManager::getStyleIndex() const { return std::clamp(gameState().getDailyDungeonStyleIndex(), 1, 10); }

std::string MapManager::getMapName(int floor, int difficulty, int mode) const
{
  std::string name;
  if (mode == 3 || mode == 5) {
    name = floor == 1004 ? "map4b" : "map" + std::to_string(getStyleIndex());
  } else if (mode == 4) {
    name = "map1";
    // The first row for this floor with a positive map id wins; without one the name stays "map1".
    for (const auto& [rowFloor, levelId] : gameState().getGhostDungeonRows()) {
      const int mapId = rowFloor == floor ? gameState().getGhostLevelMapId(levelId) : 0;
      if (mapId > 0) {
        name = "map" + std::to_string(mapId);
        break;
      }
    }
  } else if (mode == 1 || mode == 2) {
    const int style = getMapStyleForFloor(floor, difficulty, mode);
    const bool bossName = mode == 1 && difficulty < 3 && floor == 1004;
    name = bossName ? "map4b" : "map" + std::to_string(style);
  }
  if (mode == 1 && (gameState().inTavernScene() || gameState().inSpecialFloorScene())) {
    name = "pubmap0";
  }
  return name;
}

// Negative floors build from a default configuration and 0 returns the current record unchanged.
// The returned pointer stays owned by this model and dies when the record is next replaced.
MapData* MapManager::enterFloor(int floor)
{
  if (floor < 0) {
    generateRandomFloor(MapConfig());
    return current.mapData.get();
  }
  if (floor == 0) {
    return current.mapData.get();
  }
  if (floor == FloorConstants::kFixedFloor) {
    buildFloorConfig(FloorConstants::kFixedFloor);
    const auto it = plan.floorConfigs.find(FloorConstants::kFixedFloor);
    if (it != plan.floorConfigs.end()) {
      buildFixedFloor(it->second);
    }
    return current.mapData.get();
  }
  // Rejected before anything is touched, so the current floor survives an unknown number.
  if (getMapKind(floor) == -1) {
    return nullptr;
  }
  const int mode = gameState().getChooseVornMode();
  if (mode == 3) {
    loadDailyDungeonStyle();
  } else if (mode == 5) {
    loadRuinsStyle();
  }
  // The style loaded above must be in place by now, because this call also builds the floor. For
  // the floor already held it does nothing, and the existing record is returned.
  configureFloor(floor);
  if (current.mapData && floor == FloorConstants::kTavernFloor) {
    current.mapData->mapName = "pubmap0";
  }
  return current.mapData.get();
}

// Equal minimum and maximum pin a size: the tavern scene stores 24 by 18 for kFixedFloor and 18 by
// 24 for the entered floor.
void MapManager::buildTavernConfigs(int floor, cocos2d::Size fixedSize, cocos2d::Size floorSize, int nameMode)
{
  buildFloorConfig(FloorConstants::kFixedFloor);
  const auto fixed = plan.floorConfigs.find(FloorConstants::kFixedFloor);
  if (fixed != plan.floorConfigs.end()) {
    fixed->second.widthMin = fixed->second.widthMax = static_cast<int>(fixedSize.width);
    fixed->second.heightMin = fixed->second.heightMax = static_cast<int>(fixedSize.height);
  }
  const int width = static_cast<int>(floorSize.width);
  const int height = static_cast<int>(floorSize.height);
  MapConfig tavern;
  tavern.style = 1;
  tavern.floor = floor;
  tavern.name = getMapName(floor, 1, nameMode);
  tavern.widthMin = tavern.widthMax = width;
  tavern.heightMin = tavern.heightMax = height;
  plan.floorConfigs[floor] = tavern;
}

// Returns false without rebuilding when the floor is already current. Otherwise the old record is
// deleted first, so tile pointers taken from it must not be kept across this call.
bool MapManager::configureFloor(int floor)
{
  if (current.floor == floor) {
    return false;
  }
  current.floor = floor;
  replaceMapData(nullptr);
  loadModeTables();
  const FloorGameState& state = gameState();
  const bool specialScene = state.inTavernScene() || state.inSpecialFloorScene();
  const int mode = getVornMode();
  if (!specialScene) {
    // Makers are created only while their list is empty, so they carry over from floor to floor.
    if (plan.rareMonsterMakers.empty() && mode != 4) {
      makeRareMonsterMakers();
    }
    const bool plansEvents = mode != 3 && mode != 4 && mode != 5;
    if (plan.eventMakers.empty() && plansEvents) {
      makeEventMakers();
    }
    if (plan.elementMakers.empty() && plansEvents) {
      makeElementMakers();
    }
  }
  const auto [first, last] = getLevelGroup(floor);
  const bool configured = plan.floorConfigs.count(floor) != 0;
  if (state.inTavernScene()) {
    buildTavernConfigs(floor, cocos2d::Size(24, 18), cocos2d::Size(18, 24), 1);
  } else if (state.inSpecialFloorScene()) {
    buildTavernConfigs(floor, cocos2d::Size(23, 14), cocos2d::Size(23, 14), 4);
  } else if (!configured) {
    // Plans the whole level group at once; a floor that already has a configuration skips this and
    // keeps its planned content.
    assignFloorContent(first, last);
  }
  buildMapObjectListsInRange(first, last);
  setFloorNpcFlagsInRange(first, last);
  const auto it = plan.floorConfigs.find(floor);
  buildFloor(floor, it != plan.floorConfigs.end() ? it->second : MapConfig());
  return true;
}

void MapManager::buildFloor(int floor, const MapConfig& floorConfig)
{
  switch (getMapKind(floor)) {
    case 0:
    case 5:
      generateRandomFloor(floorConfig);
      break;
    case 1:
      generateMap(getBossFloorTemplate(floor), floorConfig);
      break;
    case 2:
      generateMap(getRestFloorTemplate(), floorConfig);
      break;
    case 3:
      generateMap(getTavernTemplate(), floorConfig);
      break;
    case 4:
      generateMap(getGhostIslandTemplate(), floorConfig);
      break;
    default:
      break;
  }
}

// Stores the floor's configuration in the plan, replacing any earlier one. If the table row is
// missing it returns early and leaves the earlier entry, if any, so callers look the entry up
// afterwards.
void MapManager::buildFloorConfig(int floor)
{
  const FloorGameState& state = gameState();
  const int mode = state.getChooseVornMode();
  const int difficulty = state.getChooseDifficulty(mode);
  MapConfig result;
  if (getVornMode() == 4) {
    cocos2d::ValueMap table = FloorTables::load("dailyDungeonMode_role.plist");
    const auto rowIt = table.find("1001");
    if (rowIt == table.end() || rowIt->second.getType() != cocos2d::Value::Type::MAP) {
      return;
    }
    cocos2d::ValueMap& row = rowIt->second.asValueMap();
    if (floor > 1000) {
      std::string levelId = "5001";
      // No break here, so the last matching row decides; without a match "5001" stays.
      for (const auto& [rowFloor, id] : state.getGhostDungeonRows()) {
        if (rowFloor == floor) {
          levelId = id;
        }
      }
      auto elementIt = row.find("element");
      if (std::atoi(levelId.c_str()) > 5000 && elementIt != row.end() &&
          elementIt->second.getType() == cocos2d::Value::Type::MAP) {
        cocos2d::ValueMap& elements = elementIt->second.asValueMap();
        // For level id "5003" this sets that element to exactly 1 and the four listed ones to 0. A
        // level id equal to a listed key still ends at 1.
        for (const std::string& key : {levelId, std::string("8000"), std::string("2005"), std::string("2004"), std::string("2007")}) {
          const std::string count = key == levelId ? "1" : "0";
          elements[key] = cocos2d::Value(cocos2d::ValueMap{{"min", cocos2d::Value(count)}, {"max", cocos2d::Value(count)}});
        }
      }
    }
    result = MapConfig::parseLevelRow(row, "dailyDungeonMode_role.plist", "1001");
  } else {
    const cocos2d::ValueMap* row = FloorTables::findMap(tables.level, std::to_string(floor));
    if (!row) {
      return;
    }
    // Styling edits the row, so it works on a copy and the loaded level table stays unchanged for
    // later floors.
    cocos2d::ValueMap copy = *row;
    applyStyleToLevelRow(copy, floor);
    result = MapConfig::parseLevelRow(copy, modeTableFiles(mode, difficulty)[2], std::to_string(floor));
  }
  // Set after parsing, because the parsed result replaces the whole structure.
  result.name = getMapName(floor, difficulty, mode);
  result.style = getMapStyleForFloor(floor, difficulty, mode);
  result.floor = floor;
  plan.floorConfigs[floor] = result;
}

// The configuration is taken by value, so forcing the size to 30 by 30 leaves the plan's entry as
// it was.
void MapManager::buildFixedFloor(MapConfig fixedConfig)
{
  fixedConfig.widthMin = fixedConfig.widthMax = kFixedFloorSize;
  fixedConfig.heightMin = fixedConfig.heightMax = kFixedFloorSize;
  replaceMapData(nullptr);
  const FloorBuildInputs inputs = getBuildInputs();
  keepBuiltFloor(FloorGenerator(inputs, *RandomSource::getInstance()).buildFixedFloor(fixedConfig), fixedConfig);
}

// Both the index entry and the style row must be found before the tables are changed; otherwise
// the previous style stays loaded.
void MapManager::loadStyle(const std::string& styleFile)
{
  const cocos2d::ValueMap index = FloorTables::load("dailyDungeonStyleIndex.plist");
  const cocos2d::ValueMap styles = FloorTables::load(styleFile);
  const cocos2d::ValueMap* entry = FloorTables::findMap(index, "1");
  if (!entry) {
    return;
  }
  const cocos2d::ValueVector* indexMonsters = FloorTables::findVector(*entry, "monster");
  const cocos2d::ValueMap* style = FloorTables::findMap(styles, std::to_string(getStyleIndex()));
  if (!indexMonsters || !style) {
    return;
  }
  tables.styleMonsters.clear();
  const cocos2d::ValueVector* styleList = FloorTables::findVector(*style, "monster");
  // A non-empty index list overrides the style's own monsters, yet the minimum and maximum below
  // still come from the style row.
  if (!indexMonsters->empty()) {
    tables.styleMonsters = *indexMonsters;
  } else if (styleList) {
    tables.styleMonsters = *styleList;
  }
  FloorTables::readInt(*style, "min", tables.styleMonsterMin);
  FloorTables::readInt(*style, "max", tables.styleMonsterMax);
}

void MapManager::loadDailyDungeonStyle() { loadStyle("dailyDungeonStyle.plist"); }

void MapManager::loadRuinsStyle() { loadStyle("ruinsExplorationStyle.plist"); }
