#include "dungeon/views/HighlightGridLayer.h"
#include "dungeon/views/MapBackgroundLayer.h"
#include "dungeon/model/MapData.h"
#include "dungeon/model/MapManager.h"

#include "cocos2d/scene/Scene.h"
#include "cocos2d/spine/SkeletonAnimation.h"
#include "cocos2d/sprite/Sprite.h"
#include "cocos2d/testing/LogGuard.h"
#include "cocos2d/testing/TestDriver.h"

#include <gtest/gtest.h>

using cocos2d::Vec2;

TEST(MapBackgroundLayer, BuildsFifteenBlocksOncePerKind)
{
  cocos2d::testing::TestDriver driver;
  MapBackgroundLayer* none = MapBackgroundLayer::create(0);
  ASSERT_NE(none, nullptr);
  EXPECT_TRUE(none->getBlocks().empty());

  MapBackgroundLayer* layer = MapBackgroundLayer::create(1);
  ASSERT_EQ(layer->getBlocks().size(), 15);
  EXPECT_EQ(layer->getContentSize(), cocos2d::Size(4100, 4560));
  MapBackgroudBlock* last = layer->getBlocks().at(14);
  EXPECT_EQ(last->getPosition(), Vec2(820 * 4, 1520 * 2));
  ASSERT_NE(last->getSkeleton(), nullptr);
  EXPECT_EQ(last->getSkeleton()->getPosition(), Vec2(410, 760));
  layer->setBackgroundType(1);
  EXPECT_EQ(layer->getBlocks().at(14), last);

  // A kind without a skeleton (the styles end at 10) gives still blocks and is not read again.
  const cocos2d::testing::LogAllowance noStyle("'fx_map_background11.json'");
  layer->setBackgroundType(11);
  ASSERT_EQ(layer->getBlocks().size(), 15);
  EXPECT_EQ(layer->getBlocks().at(0)->getSkeleton(), nullptr);
  EXPECT_EQ(MapBackgroudBlock::skeletonDataFor(11), nullptr);
}

TEST(MapBackgroundLayer, OnlyBlocksUnderTheWindowAnimate)
{
  cocos2d::testing::TestDriver driver;
  auto* scene = cocos2d::Scene::create();
  auto* map = cocos2d::Node::create();
  map->setContentSize(cocos2d::Size(4100, 4560));
  MapBackgroundLayer* layer = MapBackgroundLayer::create(1);
  layer->setAnchorPoint(Vec2(0.5f, 0.5f));
  layer->setPosition(Vec2(2050, 2280));  // laid exactly over the map
  scene->addChild(map);
  scene->addChild(layer);
  driver.runWithScene(scene);

  layer->updateVisibleBlocks(map, Vec2(410, 760));  // inside block (0, 0), far from the rest
  int shown = 0;
  for (MapBackgroudBlock* block : layer->getBlocks()) {
    shown += block->isVisible() ? 1 : 0;
  }
  EXPECT_TRUE(layer->getBlocks().at(0)->isVisible());
  EXPECT_FALSE(layer->getBlocks().at(14)->isVisible());
  EXPECT_LT(shown, 15);
}

TEST(HighlightGridLayer, LeavesOutTheCornersAndBlinksTheTouchedCell)
{
  cocos2d::testing::TestDriver driver;
  MapManager model;
  model.replaceMapData(std::make_unique<MapData>(10, 10, 80, 80));
  const cocos2d::Size tile = model.getTileSize();
  struct Case {
    cocos2d::Size area;
    size_t cells;
  };
  for (const Case& c : {Case{cocos2d::Size(7, 7), 45}, Case{cocos2d::Size(1, 1), 0}, Case{cocos2d::Size(3, 2), 2}}) {
    HighlightGridLayer* grid = HighlightGridLayer::create(c.area, Vec2(400, 400), &model);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->getEnabledCells().size(), c.cells) << c.area.width << "x" << c.area.height;
  }

  HighlightGridLayer* grid = HighlightGridLayer::create(cocos2d::Size(7, 7), Vec2(400, 400), &model);
  const Vec2 first(400 - 3 * tile.width, 400 - 3 * tile.height);
  EXPECT_EQ(grid->getEnabledCells().front()->getPosition(), first + Vec2(tile.width, 0));
  grid->blinkDisableAt(Vec2(-1000, -1000));
  EXPECT_FALSE(grid->getDisabledMarkA()->isVisible());
  grid->blinkDisableAt(Vec2(400, 400));
  EXPECT_TRUE(grid->getDisabledMarkB()->isVisible());
  EXPECT_EQ(grid->getDisabledMarkA()->getPosition(), Vec2(400, 400));
  auto* scene = cocos2d::Scene::create();
  scene->addChild(grid);
  driver.runWithScene(scene);
  // Three blinks of 0.45 s, each hidden for the first half of its 0.15 s: the first mark hides at
  // once, the second waits 0.15 s before it starts; the second's end, at 0.6 s, hides both.
  driver.step(3);  // 0.05 s
  EXPECT_FALSE(grid->getDisabledMarkA()->isVisible());
  EXPECT_TRUE(grid->getDisabledMarkB()->isVisible()) << "the second mark waits";
  driver.step(9);  // 0.2 s
  EXPECT_FALSE(grid->getDisabledMarkB()->isVisible());
  driver.step(18);  // 0.5 s: the first blink is over, the second still runs
  EXPECT_EQ(grid->getDisabledMarkA()->getNumberOfRunningActions(), 0);
  EXPECT_GT(grid->getDisabledMarkB()->getNumberOfRunningActions(), 0);
  driver.step(60);
  EXPECT_FALSE(grid->getDisabledMarkA()->isVisible());
  EXPECT_FALSE(grid->getDisabledMarkB()->isVisible());
}
