// Builds every floor each mode and difficulty reaches from its tables, seeded, as the game does,
// and checks each floor against the minimums of its level row (monsters, goods, crystals, the
// boss, the shopkeeper, traps), every monster it places can be made and drawn, and each descent
// has its planned content: crystals, back rooms, golden touch, explorer, fish pond, story papers.
#include "cocos2d/testing/TestDriver.h"

#include "../support/FreshGameTables.h"

#include "actors/MonsterActorMaker.h"
#include "actors/MonsterBase.h"
#include "data/RandomSource.h"
#include "dungeon/model/FloorServices.h"
#include "dungeon/model/FloorTables.h"
#include "dungeon/model/TriggerObjectData.h"
#include "dungeon/runtime/GameLogic.h"
#include "dungeon/model/MapManager.h"
#include "dungeon/model/MapObjectData.h"
#include "monsters/MonsterManager.h"
#include "state/GameController.h"

#include "cocos2d.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>

namespace {

struct Route {
  int mode;
  int difficulty;
  int style;  // the daily dungeon's and the ruins' style
};

struct FloorCount {
  int monsters = 0;
  int bosses = 0;
  int goods = 0;  // items, coins and crystals
  int mapObjects = 0;
  int npcs = 0;
  std::set<int> monsterIds;
};

// The occupant kind of an element id of a level row, as the generator places it.
int occupyOfElement(int id)
{
  if (id >= 1000 && id <= 1999) return OCCUPY_MONSTER;
  if (id >= 2000 && id <= 2999) return OCCUPY_ITEM;
  if (id >= 3000 && id <= 3999) return OCCUPY_COIN;
  if (id >= 4000 && id <= 4099) return OCCUPY_RUNE;
  if (id >= 5000 && id <= 5999) return OCCUPY_BOSS;
  if (id >= 6000 && id <= 6999) return OCCUPY_NPC;
  return OCCUPY_NONE;
}

bool isTrapElement(int id) { return id >= 11000 && id <= 109999; }

// Whether a placed tile is one of the element: a crystal rule's id is the base of five crystal kinds.
bool isOfElement(const TileData& tile, int id)
{
  if (tile.occupyType != occupyOfElement(id)) return false;
  if (tile.occupyType == OCCUPY_RUNE) return tile.objectID > id && tile.objectID <= id + 5;
  return tile.objectID == id;
}

// How many of the element the floor holds: tiles it occupies, or tiles a trap sits on.
int elementCount(const MapData& data, int id)
{
  int found = 0;
  for (const TileData* tile : data.tiles) {
    if (isTrapElement(id)) {
      found += static_cast<int>(std::count(tile->triggerObjectID.begin(), tile->triggerObjectID.end(), id));
    } else if (isOfElement(*tile, id)) {
      ++found;
    }
  }
  return found;
}

// A trap bound to a monster kind sits on every monster of that kind, whatever the row's count.
std::string boundTrapFault(const MapData& data, int trap, int monster)
{
  for (const TileData* tile : data.tiles) {
    const bool carries = std::count(tile->triggerObjectID.begin(), tile->triggerObjectID.end(), trap) > 0;
    if (tile->occupyType == OCCUPY_MONSTER && tile->objectID == monster && !carries) {
      return " " + std::to_string(trap) + ": not on monster " + std::to_string(monster);
    }
  }
  return "";
}

// What a floor lacks against its row: "id: n < min" for every element placed below its minimum.
// A coin rule counts draws, also those that found no free cell (the coin step's rule), so it sets
// no minimum; crystals are made in the main descent only.
std::string rowShortfall(const cocos2d::ValueMap& row, const MapData& data, MapManager& model, int mode)
{
  std::string faults;
  const cocos2d::ValueMap* elements = FloorTables::findMap(row, "element");
  if (!elements) return "no element block";
  for (const std::string& key : FloorTables::sortedKeys(*elements)) {
    const cocos2d::ValueMap* rule = FloorTables::findMap(*elements, key);
    int least = 0;
    if (!rule || !FloorTables::readInt(*rule, "min", least) || least <= 0) continue;
    const int id = std::atoi(key.c_str());
    if (occupyOfElement(id) == OCCUPY_NONE && !isTrapElement(id)) continue;
    if (occupyOfElement(id) == OCCUPY_RUNE && mode != 1) continue;
    if (isTrapElement(id)) {
      const TriggerObjectData* trap = model.getTriggerObjectData(id);
      if (!trap) {
        faults += " " + key + ": no trap record";
        continue;
      }
      if (trap->relation != 0) {
        faults += boundTrapFault(data, id, trap->relation);
        continue;
      }
    }
    if (occupyOfElement(id) == OCCUPY_COIN) continue;
    const int found = elementCount(data, id);
    if (found < least) faults += " " + key + ": " + std::to_string(found) + " < " + std::to_string(least);
  }
  return faults;
}

// A floor's planned content, gathered over a descent.
struct PlannedContent {
  int crystals = 0;
  int backRooms = 0;
  int goldenTouch = 0;
  int explorers = 0;
  int fishPonds = 0;
  int stories = 0;
};

FloorCount countFloor(const MapData& data)
{
  FloorCount count;
  for (const TileData* tile : data.tiles) {
    switch (tile->occupyType) {
      case OCCUPY_MONSTER:
        ++count.monsters;
        count.monsterIds.insert(tile->objectID);
        break;
      case OCCUPY_BOSS:
        ++count.bosses;
        count.monsterIds.insert(tile->objectID);
        break;
      case OCCUPY_ITEM:
      case OCCUPY_COIN:
      case OCCUPY_RUNE:
        ++count.goods;
        break;
      case OCCUPY_NPC:
        ++count.npcs;
        break;
      default:
        break;
    }
    count.mapObjects += tile->mapObjectID.empty() ? 0 : 1;
  }
  return count;
}

std::string plainModel(const cocos2d::__String* name)
{
  std::string file = name ? name->getCString() : "";
  const size_t mark = file.find("%s");
  return mark == std::string::npos ? file : file.erase(mark, 2);
}

// Every route the game offers: four difficulties of the descent, two of the second mode, the
// ten styles of the daily dungeon and of the ruins.
std::vector<Route> routes()
{
  std::vector<Route> all;
  for (int difficulty = 1; difficulty <= 4; ++difficulty) all.push_back({1, difficulty, 1});
  for (int difficulty = 1; difficulty <= 2; ++difficulty) all.push_back({2, difficulty, 1});
  for (int style = 1; style <= 10; ++style) {
    all.push_back({3, 1, style});
    all.push_back({5, 1, style});
  }
  return all;
}

class ReachableFloors : public ::testing::Test {
 protected:
  // The game opens its save and installs the monster maker and its language folder (the monsters'
  // names) at start.
  void SetUp() override
  {
    openFreshGameTables();
    MonsterActorMaker::install();
    if (const char* generated = std::getenv("VORN_GENERATED_RESOURCES")) {
      cocos2d::FileUtils::getInstance()->addSearchPath(std::string(generated) + "/ResourcesEN", true);
    }
  }

  // The floors of a route in the order the stairs lead, from floor 1 to the last one.
  std::vector<int> floorSequence(const Route& route, MapManager& model)
  {
    std::vector<int> floors;
    state.mode = route.mode;
    // A new descent starts on check-point floor 2001, which leads to floor 1.
    const int first = route.mode <= 2 ? 2001 : 1;
    for (int floor = first; model.getMapKind(floor) != -1 && floors.size() < 200; floor = GameLogic::getNextFloor(route.mode, floor)) {
      if (!floors.empty() && floors.back() == floor) break;  // the ruins' boss floor leads to itself
      floors.push_back(floor);
    }
    return floors;
  }

  // What a placed monster needs: a table row it is made from and a skeleton it is drawn with.
  std::string monsterFault(const Route& route, int floor, int id, bool boss)
  {
    GameController::getInstance()->setCurrentFloor(floor);
    MonsterManager* factory = MonsterManager::getInstance();
    MonsterBase* monster = route.mode == 3 || route.mode == 5
                               ? factory->createEventMonster(id, route.difficulty, floor, false, 0)
                               : factory->createMonster(route.mode, id, route.difficulty, 0);
    if (!monster) {
      return "no row for monster " + std::to_string(id);
    }
    auto* files = cocos2d::FileUtils::getInstance();
    for (const cocos2d::__String* name : {monster->getSkeletonJsonFile(), monster->getSkeletonAtlasFile()}) {
      if (!files->isFileExist(plainModel(name))) {
        return "monster " + std::to_string(id) + " has no skeleton " + plainModel(name);
      }
    }
    if (boss && monster->hp <= 0) {
      return "boss " + std::to_string(id) + " has no health";
    }
    return "";
  }

  cocos2d::testing::TestDriver driver;
  FloorStateValues state;
};

TEST_F(ReachableFloors, EveryFloorOfEveryRouteHasItsMonstersGoodsObjectsAndBoss)
{
  GameController* game = GameController::getInstance();
  int built = 0;
  // A picture object drawn from its floor's object sheet is a frame of that sheet.
  std::map<std::string, std::set<std::string>> sheetFrames;
  const auto inSheet = [&sheetFrames](const std::string& sheet, const std::string& frame) {
    auto found = sheetFrames.find(sheet);
    if (found == sheetFrames.end()) {
      std::set<std::string> names;
      const cocos2d::ValueMap plist = cocos2d::FileUtils::getInstance()->getValueMapFromFile(sheet);
      if (const auto frames = plist.find("frames"); frames != plist.end() && frames->second.getType() == cocos2d::Value::Type::MAP) {
        for (const auto& entry : frames->second.asValueMap()) names.insert(entry.first);
      }
      found = sheetFrames.emplace(sheet, std::move(names)).first;
    }
    return found->second.count(frame) > 0;
  };
  for (const Route& route : routes()) {
    const std::string where = "mode " + std::to_string(route.mode) + " difficulty " + std::to_string(route.difficulty) +
                              " style " + std::to_string(route.style);
    RandomSource::getInstance()->seed(1000 + route.mode * 10 + route.difficulty + route.style * 100);
    state = FloorStateValues();
    state.mode = route.mode;
    state.difficulty = route.difficulty;
    state.dailyStyleIndex = route.style;
    game->setChooseVornMode(route.mode);
    game->setChooseDifficulty(route.mode, route.difficulty);
    game->setEndlessDifficulty(1);
    auto model = std::make_unique<MapManager>(&state);
    const std::vector<int> floors = floorSequence(route, *model);
    const size_t expected = route.mode == 3 ? 6u : route.mode == 5 ? 2u : 115u;  // 100 + 5 boss + 10 rest
    EXPECT_EQ(floors.size(), expected) << where;
    const cocos2d::ValueMap levels = FloorTables::load(MapManager::modeTableFiles(route.mode, route.difficulty)[2]);
    ASSERT_FALSE(levels.empty()) << where;
    PlannedContent planned;
    for (int floor : floors) {
      state.currentFloor = floor;
      const MapData* data = model->enterFloor(floor);
      ASSERT_NE(data, nullptr) << where << " floor " << floor;
      ++built;
      const FloorCount count = countFloor(*data);
      const int kind = model->getMapKind(floor);
      const std::string at = where + " floor " + std::to_string(floor);
      // Ordinary floors, boss floors and rest floors each hold at least what their row asks for.
      const cocos2d::ValueMap* row = FloorTables::findMap(levels, std::to_string(floor));
      if (row && route.mode != 3 && route.mode != 5) {
        EXPECT_EQ(rowShortfall(*row, *data, *model, route.mode), "") << at << " (kind " << kind << ")";
      }
      if (kind == 0) {
        EXPECT_GT(count.monsters, 0) << at;
        EXPECT_GT(count.goods, 0) << at;
        EXPECT_GT(count.mapObjects, 0) << at;
      } else if (kind == 1) {
        EXPECT_EQ(count.bosses, 1) << at;
      } else if (kind == 2) {
        EXPECT_GT(count.npcs, 0) << at;
      }
      const MapConfig& config = model->getCurrentConfig();
      planned.backRooms += config.hasBackRoom ? 1 : 0;
      for (const TileData* tile : data->tiles) {
        const MapObjectData* object = tile->mapObjectID.empty() ? nullptr : model->getCachedMapObjectData(tile->mapObjectID.front());
        if (object && object->isPicture() && ((object->type == 1 && data->useGroundObjectAtlas) || (object->type == 0 && data->useWallObjectAtlas))) {
          const std::string sheet = data->mapName + (object->type == 1 ? "_obj_f.plist" : "_obj_w.plist");
          EXPECT_TRUE(inSheet(sheet, object->name)) << at << ": " << object->name << " in " << sheet;
        }
        planned.crystals += tile->occupyType == OCCUPY_RUNE ? 1 : 0;
        planned.goldenTouch += tile->occupyType == OCCUPY_GOLDEN_TOUCH ? 1 : 0;
        planned.explorers += tile->occupyType == OCCUPY_EXPLORER ? 1 : 0;
        planned.fishPonds += tile->occupyType == OCCUPY_FISH_POND ? 1 : 0;
        if (tile->occupyType == OCCUPY_STORY) {
          ++planned.stories;
          EXPECT_TRUE(FloorTables::isStoryId(tile->objectID)) << at << " story " << tile->objectID;
        }
      }
      for (int id : count.monsterIds) {
        const bool boss = id >= 5000 && id < 6000;
        EXPECT_EQ(monsterFault(route, floor, id, boss), "") << at;
      }
    }
    // Each descent has its planned content; the explorer, the fish pond and the story papers
    // belong to the main descent (mode 1) alone.
    if (route.mode <= 2) {
      EXPECT_GT(planned.backRooms, 0) << where;
      EXPECT_GT(planned.goldenTouch, 0) << where;
    }
    if (route.mode == 1) {
      EXPECT_GT(planned.crystals, 0) << where;
      EXPECT_GT(planned.explorers, 0) << where;
      EXPECT_GT(planned.fishPonds, 0) << where;
      EXPECT_GT(planned.stories, 0) << where;
    } else {
      EXPECT_EQ(planned.stories, 0) << where;
    }
  }
  EXPECT_EQ(built, 4 * 115 + 2 * 115 + 10 * 6 + 10 * 2);
}

// The shipped first content set has rows for the guards its last boss floor's template places.
TEST_F(ReachableFloors, TheLastBossFloorsGuardsAreMonstersOfTheTable)
{
  for (int difficulty : {1, 2}) {
    for (int id : {1058, 1059, 1060}) {
      MonsterBase* guard = MonsterManager::getInstance()->createMonster(1, id, difficulty, 0);
      ASSERT_NE(guard, nullptr) << id;
      EXPECT_GT(guard->hp, 0) << id;
    }
  }
}

}  // namespace
