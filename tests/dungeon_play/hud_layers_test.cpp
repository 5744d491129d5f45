// The dungeon screen's HUD over its map on floor 1: nothing of the map shows through the small
// minimap or its floor label, and the HUD's panels are drawn after the map.
#include "../support/TestLanguages.h"
#include "DungeonTestSupport.h"

#include "actors/MonsterBase.h"
#include "app/AppDelegate.h"
#include "app/ScreenWiring.h"
#include "battle/BattleLayer.h"
#include "dungeon/model/MapData.h"
#include "dungeon/model/MapManager.h"
#include "dungeon/runtime/GameLogic.h"
#include "dungeon/views/DungeonNotesPanel.h"
#include "dungeon/views/GameHazeLayer.h"
#include "dungeon/views/GameItemLayer.h"
#include "dungeon/views/GameLayer.h"
#include "dungeon/views/GameStatusLayer.h"
#include "dungeon/views/GameUiLayer.h"
#include "dungeon/views/MapLayer.h"
#include "dungeon/views/MiniMap.h"
#include "quests/NotesTaskVorn.h"
#include "state/GameController.h"
#include "ui/LocalString.h"

#include "cocos2d/app/GLView.h"
#include "cocos2d/base/Director.h"
#include "cocos2d/io/FileUtils.h"
#include "cocos2d/label/Label.h"
#include "cocos2d/testing/TestDriver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using cocos2d::Rect;
using cocos2d::Vec2;

namespace {

constexpr unsigned long long kSeed = 24;
// The rounded corners of the small minimap's frame, clear in its picture.
constexpr float kFrameCorner = 10;

Rect worldBox(const cocos2d::Node* node)
{
  return cocos2d::RectApplyTransform(Rect(Vec2::ZERO, node->getContentSize()), node->getNodeToWorldTransform());
}

std::vector<uint8_t> drawnPixels(const Rect& box)
{
  cocos2d::Director::getInstance()->redraw();
  return cocos2d::Director::getInstance()->getOpenGLView()->readPixels(box).rgba;
}

// Floor 1 of the first mode from a fixed seed, its dungeon screen running with the missions panel,
// in the language the parameter gives.
class HudLayers : public statetest::SaveTest, public ::testing::WithParamInterface<test_support::TestLanguage> {
 protected:
  void SetUp() override
  {
    paths = cocos2d::FileUtils::getInstance()->getSearchPaths();
    test_support::useLocale(GetParam().locale);
    AppDelegate::setResourceSearchPaths();
    LocalString::reset();
    statetest::SaveTest::SetUp();
    dungeontest::readyHero();
    ScreenWiring::install();
    DungeonNotesPanel::setMaker([]() -> DungeonNotesPanel* { return NotesTaskVorn::create(); });
    dungeontest::openFirstFloor(driver, kSeed);
    driver.step();
    layer = GameLayer::getInstance();
    ASSERT_NE(layer, nullptr);
    data = MapManager::getInstance()->enterFloor(0);
    ASSERT_NE(data, nullptr);
    small = layer->getSmallMiniMap();
    ASSERT_NE(small, nullptr);
  }
  void TearDown() override
  {
    GameLogic::getInstance()->clearFloorObjects();
    GameLogic::getInstance()->removeHero();
    dungeontest::dropHero();
    DungeonNotesPanel::setMaker(nullptr);
    cocos2d::FileUtils::getInstance()->setSearchPaths(paths);
    test_support::useLocale(test_support::kEnglish.locale);
    LocalString::reset();
  }

  // A monster of the floor with a free ground cell beside it, whose sight the hero opens.
  MonsterBase* seenMonster()
  {
    GameLogic* logic = GameLogic::getInstance();
    for (MonsterBase* monster : logic->getMonsterVec()) {
      Vec2 cell;
      if (!logic->getCellOf(monster, cell)) continue;
      for (int direction = 0; direction < 4; ++direction) {
        const TileData* next = MapManager::getInstance()->getTileData(MapManager::stepCell(cell, direction, 1));
        if (next && next->type == TILE_GROUND && next->occupyType == OCCUPY_NONE) {
          logic->updateHeroCell(next->getCell());
          return monster;
        }
      }
    }
    return nullptr;
  }

  std::vector<std::string> paths;
  AppDelegate app;  // the language is the application's
  cocos2d::testing::TestDriver driver;
  GameLayer* layer = nullptr;
  MapData* data = nullptr;
  MiniMap* small = nullptr;
};

}  // namespace

// A monster scrolled under the small minimap's floor label: the minimap's frame, label and map
// view are drawn over it, pixel for pixel as without it, and the minimap and the HUD's panels
// are the screen's children above the map's holder, all in the one global order.
TEST_P(HudLayers, TheMiniMapAndItsLabelAreDrawnOverAMonsterUnderThem)
{
  MonsterBase* monster = seenMonster();
  ASSERT_NE(monster, nullptr);
  MapLayer* map = layer->getMapLayer();
  map->stopAllActions();
  cocos2d::Label* label = small->getFloorLabel();
  const Rect labelBox = worldBox(label);
  const Vec2 under(labelBox.getMidX(), labelBox.getMidY());
  map->setPosition(map->getPosition() + under - monster->getParent()->convertToWorldSpace(monster->getPosition()));
  driver.step(2);

  // The scene graph: the monster is drawn inside the map's holder, the minimap and the HUD's
  // panels after it, nothing with a global order of its own.
  cocos2d::Node* top = monster;
  for (; top->getParent() != layer; top = top->getParent()) {
    ASSERT_NE(top->getParent(), nullptr);
    EXPECT_EQ(top->getGlobalZOrder(), 0.0f);
  }
  EXPECT_EQ(top, layer->getMapHolder());
  const std::vector<std::pair<const char*, cocos2d::Node*>> above{
      {"haze", layer->getHazeLayer()},     {"touch control", layer->getUiLayer()},
      {"missions panel", layer->getNotesPanel()}, {"small minimap", small},
      {"stairs button", layer->getExitNode()}, {"item bar", layer->getGameItemLayer()},
      {"status panel", GameStatusLayer::getInstance()}};
  for (const auto& [what, node] : above) {
    ASSERT_NE(node, nullptr) << what;
    EXPECT_EQ(node->getParent(), layer) << what;
    EXPECT_GT(node->getLocalZOrder(), top->getLocalZOrder()) << what;
    EXPECT_EQ(node->getGlobalZOrder(), 0.0f) << what;
  }

  // The rendered frame: with the minimap hidden the monster shows there; with it shown, nothing
  // of the monster, nor of the map moved by a cell, comes through the minimap's frame (all of its
  // box but the rounded corners) or the window of its map view.
  const Rect frame = worldBox(small->getFrame());
  const auto drawn = [&](bool monsterShown) {
    monster->setVisible(monsterShown);
    std::vector<uint8_t> pixels = drawnPixels(Rect(frame.origin.x + kFrameCorner, frame.origin.y, frame.size.width - 2 * kFrameCorner, frame.size.height));
    const std::vector<uint8_t> sides = drawnPixels(Rect(frame.origin.x, frame.origin.y + kFrameCorner, frame.size.width, frame.size.height - 2 * kFrameCorner));
    pixels.insert(pixels.end(), sides.begin(), sides.end());
    return pixels;
  };
  small->setVisible(false);
  EXPECT_FALSE(drawn(true) == drawn(false)) << "the monster is not under the minimap";
  small->setVisible(true);
  const std::vector<uint8_t> over = drawn(true);
  EXPECT_TRUE(over == drawn(false)) << "the monster shows through the minimap";
  map->setPosition(map->getPosition() + Vec2(MapManager::getInstance()->getTileSize().width, 0));
  EXPECT_TRUE(over == drawn(false)) << "the map shows through the minimap";
}

INSTANTIATE_TEST_SUITE_P(Languages, HudLayers, ::testing::Values(test_support::kEnglish, test_support::kChinese),
                         [](const ::testing::TestParamInfo<test_support::TestLanguage>& info) { return std::string(info.param.code); });
