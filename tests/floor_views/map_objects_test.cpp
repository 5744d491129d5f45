#include "dungeon/views/MapLayer.h"
#include "dungeon/model/MapManager.h"
#include "dungeon/views/MapObjectNode.h"

#include "cocos2d/scene/Scene.h"
#include "cocos2d/spine/SkeletonAnimation.h"
#include "cocos2d/sprite/Sprite.h"
#include "cocos2d/sprite/SpriteBatchNode.h"
#include "cocos2d/testing/LogGuard.h"
#include "cocos2d/testing/TestDriver.h"

#include <gtest/gtest.h>

#include <memory>

using cocos2d::Vec2;

namespace {

constexpr float kTile = 80;

Vec2 centreOf(int x, int y) { return Vec2((static_cast<float>(x) + 0.5f) * kTile, (static_cast<float>(y) + 0.5f) * kTile); }

// A walled 10 x 8 room of map1 with both object sheets.
class MapObjectsTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    map.mapName = "map1";
    map.useGroundObjectAtlas = true;
    map.useWallObjectAtlas = true;
    for (TileData* tile : map.tiles) {
      const bool wall = tile->x == 0 || tile->y == 0 || tile->x == 9 || tile->y == 7;
      tile->type = wall ? TILE_WALL : TILE_GROUND;
      tile->terrainIds = {wall ? 30 : 5};
      map.paintedTiles.push_back(tile);
    }
  }

  MapLayer* show()
  {
    auto* scene = cocos2d::Scene::create();
    layer = MapLayer::create(&map, &model);
    scene->addChild(layer);
    driver.runWithScene(scene);
    return layer;
  }

  void putObject(int x, int y, int id) { map.tileAt(x, y)->mapObjectID = {id}; }

  cocos2d::testing::TestDriver driver;
  MapManager model;
  MapData map{10, 8, 80, 80};
  MapLayer* layer = nullptr;
};

}  // namespace

TEST_F(MapObjectsTest, ObjectsArePlacedByKindSizeAndOffset)
{
  putObject(2, 2, 101);  // barrel: ground picture, one cell
  putObject(4, 2, 103);  // cart: ground picture, two cells wide
  putObject(3, 6, 202);  // banner: wall picture raised 12 points
  putObject(6, 6, 201);  // torch: animated wall object, one cell
  putObject(7, 3, 999);  // no such record
  show();

  struct Case {
    Vec2 cell;
    cocos2d::SpriteBatchNode* batch;
    Vec2 position;
  };
  const Case pictures[] = {
      {Vec2(2, 2), layer->getGroundObjectBatch(), centreOf(2, 2)},
      {Vec2(4, 2), layer->getGroundObjectBatch(), centreOf(4, 2) + Vec2(40, 0)},
      {Vec2(3, 6), layer->getWallObjectBatch(), centreOf(3, 6) + Vec2(0, 12)},
  };
  for (const Case& c : pictures) {
    MapObjectNode* node = layer->getObjectNodeAt(c.cell);
    ASSERT_NE(node, nullptr) << c.cell.x << "," << c.cell.y;
    ASSERT_NE(node->getSprite(), nullptr);
    EXPECT_EQ(node->getSprite()->getParent(), c.batch);
    EXPECT_EQ(node->getSprite()->getPosition(), c.position);
    EXPECT_EQ(node->getParent(), nullptr);
  }
  MapObjectNode* torch = layer->getObjectNodeAt(Vec2(6, 6));
  ASSERT_NE(torch, nullptr);
  ASSERT_NE(torch->getSkeleton(), nullptr);
  EXPECT_EQ(torch->getParent(), layer);
  EXPECT_EQ(torch->getLocalZOrder(), static_cast<int>(100000 - centreOf(6, 6).y));
  EXPECT_EQ(layer->getObjectNodeAt(Vec2(7, 3)), nullptr);

  // The barrel fills its cell and the cart its two, so both sit on the cell grid; read back, the
  // barrel's cell no longer shows the bare floor piece.
  EXPECT_EQ(layer->getObjectNodeAt(Vec2(2, 2))->getSprite()->getContentSize(), cocos2d::Size(kTile, kTile));
  EXPECT_EQ(layer->getObjectNodeAt(Vec2(4, 2))->getSprite()->getContentSize(), cocos2d::Size(2 * kTile, kTile));
  const cocos2d::Color4B barrel = driver.readPixel(centreOf(2, 2) + Vec2(0, -10));
  const cocos2d::Color4B bare = driver.readPixel(centreOf(3, 3) + Vec2(0, -10));
  EXPECT_NE(barrel, bare);
}

// Each object on the map holds a record of its own, made from the table row, not the floor's
// shared one.
TEST_F(MapObjectsTest, EachObjectHoldsARecordOfItsOwn)
{
  putObject(2, 2, 101);
  putObject(5, 2, 101);
  show();
  MapObjectNode* first = layer->getObjectNodeAt(Vec2(2, 2));
  MapObjectNode* second = layer->getObjectNodeAt(Vec2(5, 2));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  ASSERT_NE(first->getData(), nullptr);
  EXPECT_NE(first->getData(), second->getData());
  EXPECT_NE(first->getData(), MapManager::getInstance()->getCachedMapObjectData(101));
  EXPECT_EQ(first->getData()->id, 101);
  EXPECT_EQ(second->getData()->id, 101);
}

TEST_F(MapObjectsTest, WithoutAnObjectSheetPicturesStayOutOfTheView)
{
  map.useGroundObjectAtlas = false;
  const cocos2d::testing::LogAllowance noSheet("'obj_barrel.png' not found");
  putObject(2, 2, 101);
  show();
  EXPECT_EQ(layer->getGroundObjectBatch(), nullptr);
  ASSERT_NE(layer->getObjectNodeAt(Vec2(2, 2)), nullptr);
  const cocos2d::Sprite* sprite = layer->getObjectNodeAt(Vec2(2, 2))->getSprite();
  EXPECT_TRUE(!sprite || !sprite->getParent());
  // The cell shows the floor piece as a bare floor cell does.
  const cocos2d::Color4B ground = driver.readPixel(centreOf(2, 2) + Vec2(-20, 25));
  const cocos2d::Color4B bare = driver.readPixel(centreOf(3, 3) + Vec2(-20, 25));
  EXPECT_EQ(ground, bare);
}

TEST_F(MapObjectsTest, SteppingBelowATorchTriggersItAgainAndAgain)
{
  putObject(5, 6, 201);
  show();
  MapObjectNode* torch = layer->getObjectNodeAt(Vec2(5, 6));
  layer->triggerAtCoordinate(Vec2(5, 5), nullptr);
  EXPECT_TRUE(torch->isTriggering());
  EXPECT_FALSE(torch->trigger(nullptr));
  for (int i = 0; i < 60 && torch->isTriggering(); ++i) {
    driver.step();
  }
  EXPECT_FALSE(torch->isTriggering());
  EXPECT_FALSE(torch->isTriggered());  // a repeating object idles again
  EXPECT_TRUE(torch->trigger(nullptr));
}

// Stepping on a cell triggers the object on it of any kind, and the object on the cell above only
// when that is a wall object: the torch made a ground object no longer answers from below.
TEST_F(MapObjectsTest, TheObjectAboveAnswersAStepOnlyWhenItIsAWallObject)
{
  putObject(5, 6, 201);
  show();
  MapObjectNode* torch = layer->getObjectNodeAt(Vec2(5, 6));
  ASSERT_NE(torch, nullptr);
  ASSERT_NE(torch->getData(), nullptr);
  ASSERT_EQ(torch->getData()->type, 0) << "a wall object";
  const auto idle = [&] {
    for (int i = 0; i < 60 && torch->isTriggering(); ++i) driver.step();
    return !torch->isTriggering();
  };
  layer->triggerAtCoordinate(Vec2(5, 5), nullptr);
  EXPECT_TRUE(torch->isTriggering());
  ASSERT_TRUE(idle());

  torch->getData()->type = 1;
  layer->triggerAtCoordinate(Vec2(5, 5), nullptr);
  EXPECT_FALSE(torch->isTriggering()) << "a ground object above is left alone";
  layer->triggerAtCoordinate(Vec2(5, 6), nullptr);
  EXPECT_TRUE(torch->isTriggering()) << "the object on the cell itself answers";
  ASSERT_TRUE(idle());
  torch->getData()->type = 0;
}

TEST_F(MapObjectsTest, UsedObjectsKeepTheirNodeUnlessRebuilt)
{
  putObject(5, 6, 201);
  map.tileAt(5, 6)->isTriggered = true;
  show();
  MapObjectNode* first = layer->getObjectNodeAt(Vec2(5, 6));
  ASSERT_NE(first, nullptr);
  first->retain();
  EXPECT_TRUE(first->isTriggering());  // a used object replays its trigger on load
  layer->updateTiles({map.tileAt(5, 6)}, false, 0, false);
  EXPECT_EQ(layer->getObjectNodeAt(Vec2(5, 6)), first);
  layer->updateTiles({map.tileAt(5, 6)}, false, 0, true);
  EXPECT_NE(layer->getObjectNodeAt(Vec2(5, 6)), first);
  EXPECT_EQ(first->getParent(), nullptr);
  first->release();
}

TEST_F(MapObjectsTest, RedrawingReplacesExitsAndLights)
{
  map.tileAt(6, 4)->type = TILE_EXIT;
  map.tileAt(3, 3)->occupyType = OCCUPY_PILLAR;
  map.tileAt(4, 7)->occupyType = OCCUPY_PILLAR;  // on a wall
  show();
  const auto countExits = [this] {
    int exits = 0;
    for (cocos2d::Node* child : layer->getChildren()) {
      exits += dynamic_cast<cocos2d::Sprite*>(child) && child->getPosition() == centreOf(6, 4) ? 1 : 0;
    }
    return exits;
  };
  EXPECT_EQ(countExits(), 1);
  // The exit's picture covers the floor piece under it.
  const cocos2d::Color4B exit = driver.readPixel(centreOf(6, 4));
  EXPECT_NE(exit, driver.readPixel(centreOf(5, 4)));

  for (int i = 0; i < 3; ++i) {
    layer->updateTiles({map.tileAt(6, 4), map.tileAt(3, 3), map.tileAt(4, 7)}, true, 0.2f, false);
  }
  EXPECT_EQ(countExits(), 1);
  ASSERT_EQ(layer->getLights()->size(), 2);
  EXPECT_EQ(layer->getLightCoords()->size(), 2);
  EXPECT_EQ(layer->getLightCoords()->at(1), Vec2(4, 7));
  EXPECT_EQ(layer->getLights()->at(0)->getPosition(), centreOf(3, 3) - Vec2(0, 0.2f * kTile));

  layer->updateLightVisibility({Vec2(4, 7), Vec2(5, 5)});
  EXPECT_FALSE(layer->getLights()->at(0)->isVisible());
  EXPECT_TRUE(layer->getLights()->at(1)->isVisible());

  map.tileAt(6, 4)->type = TILE_GROUND;
  map.tileAt(3, 3)->occupyType = OCCUPY_NONE;
  layer->updateTiles({map.tileAt(6, 4), map.tileAt(3, 3)}, false, 0, false);
  EXPECT_EQ(countExits(), 0);
  EXPECT_EQ(layer->getLights()->size(), 1);
  EXPECT_EQ(layer->getFeatureNodeAt(Vec2(3, 3)), nullptr);
}

TEST_F(MapObjectsTest, WallLightsRiseAboveOpenCells)
{
  for (int x : {2, 5}) {
    map.tileAt(x, 7)->backRoomType = 1;
  }
  map.tileAt(5, 6)->type = TILE_WALL;
  show();
  cocos2d::Node* overFloor = layer->getFeatureNodeAt(Vec2(2, 7));
  cocos2d::Node* overWall = layer->getFeatureNodeAt(Vec2(5, 7));
  ASSERT_NE(overFloor, nullptr);
  ASSERT_NE(overWall, nullptr);
  EXPECT_EQ(overFloor->getParent(), layer->getOverlayLayer());
  EXPECT_FLOAT_EQ(overFloor->getPositionY() - overWall->getPositionY(), 0.25f * kTile);
}

TEST_F(MapObjectsTest, StageUpgradeStandsAboveTheCell)
{
  show();
  layer->stateUpgradeRender(Vec2(2, 3));
  spine::SkeletonAnimation* effect = nullptr;
  for (cocos2d::Node* child : layer->getChildren()) {
    if (child->getLocalZOrder() == 100000) {
      effect = dynamic_cast<spine::SkeletonAnimation*>(child);
    }
  }
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->getPosition(), centreOf(2, 3) + Vec2(13, 105));
}
