// The item bar's bag button in the dungeon: the bag covers the paused dungeon screen, and closing
// it gives the screen back.
#include "../dungeon_play/DungeonTestSupport.h"

#include "app/GameWiring.h"
#include "bag/BagRootLayer.h"
#include "dungeon/views/GameItemLayer.h"
#include "dungeon/views/GameLayer.h"
#include "dungeon/runtime/GameLogic.h"
#include "dungeon/model/MapManager.h"
#include "data/RandomSource.h"

#include "cocos2d/testing/TestDriver.h"

USING_NS_CC;

namespace {

class DungeonBag : public statetest::SaveTest {
 protected:
  void SetUp() override
  {
    statetest::SaveTest::SetUp();
    dungeontest::readyHero();
    // The bag reached from the floor, as the loading screen wires it.
    GameWiring::install();
    GameController* game = GameController::getInstance();
    game->setWhriteToDb(false);
    game->setChooseVornMode(1);
    game->setChooseDifficulty(1, 1);
    game->setCurrentFloor(1);
    MapManager::destroyInstance();
    RandomSource::getInstance()->seed(34);
    GameLogic::getInstance()->installGameState();
    driver.runWithScene(GameLayer::createScene());
    driver.step();
    ASSERT_NE(GameLayer::getInstance(), nullptr);
    ASSERT_NE(MapManager::getInstance()->enterFloor(0), nullptr);
  }
  void TearDown() override
  {
    GameLogic::getInstance()->clearFloorObjects();
    GameLogic::getInstance()->removeHero();
    dungeontest::dropHero();
  }

  cocos2d::testing::TestDriver driver;
};

TEST_F(DungeonBag, TheBagButtonPausesTheDungeonUntilTheBagCloses)
{
  GameLayer* layer = GameLayer::getInstance();
  ASSERT_NE(layer->getGameItemLayer(), nullptr);
  // The bag button sits 20 points from the right edge, 10 above the bottom (84 x 84).
  driver.tap(Vec2(640 - 42 - 20, 42 + 10));
  driver.step(2);
  auto* bag = dynamic_cast<BagRootLayer*>(driver.findNode("BagRootLayer"));
  ASSERT_NE(bag, nullptr);
  EXPECT_EQ(bag->getLocalZOrder(), BagRootLayer::kDungeonZOrder);
  EXPECT_FALSE(layer->isRunning()) << "the dungeon screen waits under the bag";
  EXPECT_FALSE(driver.logContains("not available yet: the bag"));
  driver.pressKey(EventKeyboard::KeyCode::KEY_BACK);
  driver.step(2);
  EXPECT_EQ(driver.findNode("BagRootLayer"), nullptr);
  EXPECT_TRUE(layer->isRunning());
  EXPECT_EQ(driver.findNode("LeaveDialog"), nullptr) << "the key that closed the bag does not reach the dungeon";
}

}  // namespace
