// The lower areas reach the screens above them only through the ports the application frame
// installs: until it does, each port makes nothing and leaves the screen as it is.
#include "../support/FreshGameTables.h"
#include "../support/LanguageFolder.h"

#include "app/LoadingLayer.h"
#include "app/SceneSwitchNode.h"
#include "app/ScreenWiring.h"
#include "app/TestConfig.h"
#include "dungeon/model/GameControllerFloorState.h"
#include "dungeon/runtime/FloorNpc.h"
#include "dungeon/views/GameLayer.h"
#include "dungeon/views/SceneSwitchHost.h"
#include "items/EquipmentManager.h"
#include "shop/PayStatusLayer.h"
#include "town/NPCNode.h"
#include "ui/SceneRoute.h"

#include "cocos2d/testing/TestDriver.h"

#include <gtest/gtest.h>

USING_NS_CC;

namespace {

constexpr int kShopkeeper = 6001;

void uninstallAll()
{
  SceneRoute::install(nullptr);
  SceneSwitchTransition::installMaker(nullptr);
  FloorNpc::installMaker(nullptr);
  GameControllerFloorState::setTestConfigReader(nullptr);
  GameLayer::setPayStatusMaker(nullptr);
}

class ScreenWiringTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    uninstallAll();
    openFreshGameTables();  // the save the loading screens and the floor read
    driver.runWithScene(start);
  }
  void TearDown() override { uninstallAll(); }

  test_support::LanguageFolder folder;  // the launch's resource folders
  cocos2d::testing::TestDriver driver;
  Scene* start = Scene::create();
};

TEST_F(ScreenWiringTest, LoadingRoutesKeepTheSceneUntilInstalledThenLoadTheTypeAsked)
{
  EXPECT_EQ(SceneRoute::createLoadingScene(SceneRoute::kLostRun), nullptr);
  EXPECT_FALSE(SceneRoute::goToLoading(SceneRoute::kLostRun));
  driver.step();
  EXPECT_EQ(Director::getInstance()->getRunningScene(), start);

  ScreenWiring::install();
  for (int type : {SceneRoute::kLostRun, SceneRoute::kBackToStart}) {
    SCOPED_TRACE(type);
    ASSERT_TRUE(SceneRoute::goToLoading(type));
    driver.step();
    auto* loading = dynamic_cast<LoadingLayer*>(driver.findNode("LoadingLayer"));
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->getLoadingType(), type);
  }
}

TEST_F(ScreenWiringTest, FloorNodesOfTheTownAndTheFrameComeOnlyFromTheInstalledMakers)
{
  EXPECT_EQ(FloorNpc::create(kShopkeeper, Vec2(3, 4)), nullptr);
  EXPECT_EQ(SceneSwitchTransition::create(), nullptr);

  ScreenWiring::install();
  ASSERT_TRUE(EquipmentManager::getInstance()->createTables());  // the bag's tables the shopkeeper's stock reads
  auto* npc = dynamic_cast<NPCNode*>(FloorNpc::create(kShopkeeper, Vec2(3, 4)));
  ASSERT_NE(npc, nullptr);
  EXPECT_EQ(npc->getNpcId(), kShopkeeper);
  EXPECT_EQ(npc->getVec(), Vec2(3, 4));
  EXPECT_NE(dynamic_cast<SceneSwitchNode*>(SceneSwitchTransition::create()), nullptr);
}

// The dungeon screen's bill hint opens the shop's restore dialog, which tells it when it closes.
TEST_F(ScreenWiringTest, TheDungeonsRestoreDialogComesFromTheShop)
{
  EXPECT_EQ(GameLayer::createPayStatus(nullptr), nullptr);
  ScreenWiring::install();
  auto* status = dynamic_cast<PayStatusLayer*>(GameLayer::createPayStatus([] {}));
  ASSERT_NE(status, nullptr);
  EXPECT_NE(status->getUserObject(), nullptr) << "the dialog keeps what it tells";
}

TEST_F(ScreenWiringTest, TheFloorReadsTheDeveloperConfigurationOnlyThroughTheInstalledReader)
{
  TestConfig* config = TestConfig::getInstance();
  config->rareMonsterCount = 7;
  config->rareMonsterRare = 3;
  GameControllerFloorState state;
  EXPECT_EQ(state.getTestConfigInt("rareMonsterCount"), 0);

  ScreenWiring::install();
  EXPECT_EQ(state.getTestConfigInt("rareMonsterCount"), 7);
  EXPECT_EQ(state.getTestConfigInt("rareMonsterRare"), 3);
  EXPECT_EQ(state.getTestConfigInt("no such key"), 0);
}

}  // namespace
