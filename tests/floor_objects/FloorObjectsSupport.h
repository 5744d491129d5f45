// A seeded floor 1 of the main descent on the dungeon screen, with the play hero and the goods
// manager of mode 1, for the treasures, traps and event objects of the floor.
#pragma once

#include "../dungeon_play/DungeonTestSupport.h"

#include "actors/Hero.h"
#include "data/RandomSource.h"
#include "dungeon/views/GameLayer.h"
#include "dungeon/runtime/GameLogic.h"
#include "dungeon/model/MapData.h"
#include "dungeon/model/MapManager.h"
#include "dungeon/model/TileData.h"
#include "items/EquipmentManager.h"
#include "state/GameController.h"

#include "cocos2d/base/Director.h"
#include "cocos2d/scene/Scene.h"
#include "cocos2d/testing/TestDriver.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace floorobjects {

constexpr unsigned long long kSeed = 24;

class FloorObjectsTest : public statetest::SaveTest {
 protected:
  void SetUp() override
  {
    statetest::SaveTest::SetUp();
    dungeontest::readyHero();
    GameController* game = GameController::getInstance();
    game->setChooseVornMode(1);
    game->setChooseDifficulty(1, 1);
    game->setCurrentFloor(1);
    game->setBagPageCount(1);
    GameController::setControlPanel(1);
    EquipmentManager* goods = EquipmentManager::getInstance();
    goods->setUseTempTable(false);
    goods->setWhriteToDb(true);
    goods->setSuitStateLink(nullptr);
    ASSERT_TRUE(goods->createTables());
    goods->updateData(1, false);
    MapManager::destroyInstance();
    RandomSource::getInstance()->seed(kSeed);
    GameLogic::getInstance()->installGameState();
    driver.runWithScene(GameLayer::createScene());
    driver.step();
    layer = GameLayer::getInstance();
    ASSERT_NE(layer, nullptr);
    hero = GameLogic::getInstance()->getHero();
    ASSERT_NE(hero, nullptr);
    model = MapManager::getInstance();
  }
  void TearDown() override
  {
    GameLogic::getInstance()->clearFloorObjects();
    GameLogic::getInstance()->removeHero();
    dungeontest::dropHero();
  }

  static EquipmentManager* bag() { return EquipmentManager::getInstance(); }
  static int bagCount() { return static_cast<int>(bag()->getGoodsVec(1000).size()); }
  // The bag as the save holds it: read back from the database.
  static int savedBagCount()
  {
    bag()->updateData(1, false);
    return bagCount();
  }
  static void fillBag()
  {
    while (!bag()->isBagFull()) {
      ASSERT_TRUE(bag()->addGoods(1, bag()->createGoodsData(1, 10001, true, false), true));
    }
  }
  // A ground cell of the floor with nothing on it, other than the hero's.
  TileData* freeTile(const std::vector<cocos2d::Vec2>& avoid = {}) const
  {
    for (TileData* tile : model->enterFloor(0)->tiles) {
      const cocos2d::Vec2 cell = tile->getCell();
      if (tile->type == TILE_GROUND && tile->occupyType == OCCUPY_NONE && tile->triggerObjects.empty() && cell != hero->getVec() &&
          std::find(avoid.begin(), avoid.end(), cell) == avoid.end()) {
        return tile;
      }
    }
    return nullptr;
  }
  // A free ground tile beside the hero and the step direction of the touch control towards it.
  TileData* besideHero(int& direction) const
  {
    for (int d = 0; d < 4; ++d) {
      TileData* next = model->getTileData(MapManager::stepCell(hero->getVec(), d, 1));
      if (next && next->type == TILE_GROUND && next->occupyType == OCCUPY_NONE && next->triggerObjects.empty()) {
        direction = d;  // the touch control steps the way stepCell counts
        return next;
      }
    }
    return nullptr;
  }
  // One step of the hero, as a tap of the touch control makes it, and its frames.
  int stepHero(int direction)
  {
    const int result = layer->moveHero(direction, 1);
    driver.step(20);
    return result;
  }
  // Presses a button of the topmost dialog by its name.
  bool press(const std::string& name)
  {
    cocos2d::Node* button = driver.findNode(name);
    if (!button) return false;
    driver.tap(button->getParent()->convertToWorldSpace(button->getPosition()));
    driver.step(2);
    return true;
  }

  cocos2d::testing::TestDriver driver;
  GameLayer* layer = nullptr;
  Hero* hero = nullptr;
  MapManager* model = nullptr;
};

}  // namespace floorobjects
