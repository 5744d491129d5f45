// Builds every floor each mode and difficulty reaches from its tables, seeded, as the game does,
// and checks that none is empty and that every monster it places can be made and drawn.
#include "cocos2d/testing/TestDriver.h"

#include "actors/MonsterBase.h"
#include "data/RandomSource.h"
#include "dungeon/model/FloorServices.h"
#include "dungeon/runtime/GameLogic.h"
#include "dungeon/model/MapManager.h"
#include "monsters/MonsterManager.h"
#include "state/GameController.h"

#include "cocos2d.h"

#include <gtest/gtest.h>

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
    for (int floor : floors) {
      state.currentFloor = floor;
      const MapData* data = model->enterFloor(floor);
      ASSERT_NE(data, nullptr) << where << " floor " << floor;
      ++built;
      const FloorCount count = countFloor(*data);
      const int kind = model->getMapKind(floor);
      const std::string at = where + " floor " + std::to_string(floor);
      if (kind == 0) {
        EXPECT_GT(count.monsters, 0) << at;
        EXPECT_GT(count.goods, 0) << at;
        EXPECT_GT(count.mapObjects, 0) << at;
      } else if (kind == 1) {
        EXPECT_EQ(count.bosses, 1) << at;
      } else if (kind == 2) {
        EXPECT_GT(count.npcs, 0) << at;
      }
      for (int id : count.monsterIds) {
        const bool boss = id >= 5000 && id < 6000;
        EXPECT_EQ(monsterFault(route, floor, id, boss), "") << at;
      }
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
