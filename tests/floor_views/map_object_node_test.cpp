#include "dungeon/model/MapTileTerrain.h"
#include "dungeon/model/MapObjectData.h"
#include "dungeon/views/MapObjectNode.h"

#include "cocos2d/scene/Scene.h"
#include "cocos2d/spine/SkeletonAnimation.h"
#include "cocos2d/sprite/Sprite.h"
#include "cocos2d/sprite/SpriteFrame.h"
#include "cocos2d/sprite/SpriteFrameCache.h"
#include "cocos2d/testing/TestDriver.h"

#include <gtest/gtest.h>

namespace {

cocos2d::ValueMap objectRow(const std::string& name, bool trigger, bool repeat)
{
  cocos2d::ValueMap row;
  row["name"] = cocos2d::Value(name);
  row["probability"] = cocos2d::Value(1);
  row["type"] = cocos2d::Value(0);
  row["trigger"] = cocos2d::Value(trigger);
  row["repeat"] = cocos2d::Value(repeat);
  return row;
}

}  // namespace

TEST(MapTileTerrain, FrameNamesPadTheIdToTwoDigitsBeforeTheVariant)
{
  const struct {
    const char* map;
    int id, category;
    const char* frame;
  } cases[] = {{"map1", 3, 1, "map1-031.png"}, {"map1", 115, 2, "map1-1152.png"}, {"map3", 5, 2, "map3-052.png"},
               {"map3", 12, 2, "map3-122.png"}};
  for (const auto& c : cases) EXPECT_EQ(MapTileTerrain::frameName(c.map, c.id, c.category), c.frame);
}

// Two terrain sprites are the same terrain only when both the terrain id and the variant match.
TEST(MapTileTerrain, TheSameTerrainHasBothItsIdAndItsVariant)
{
  cocos2d::testing::TestDriver driver;
  cocos2d::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("map1.plist");
  MapTileTerrain* piece = MapTileTerrain::create("map1", 1, 1);
  ASSERT_NE(piece, nullptr);
  const struct {
    int id, category;
    bool same;
  } cases[] = {{1, 1, true}, {1, 2, false}, {2, 1, false}, {2, 2, false}};
  for (const auto& c : cases) {
    MapTileTerrain* other = MapTileTerrain::create("map1", c.id, c.category);
    ASSERT_NE(other, nullptr) << c.id << c.category;
    EXPECT_EQ(piece->isSameTerrain(other), c.same) << c.id << c.category;
    EXPECT_EQ(other->isSameTerrain(piece), c.same) << c.id << c.category;
  }
  EXPECT_FALSE(piece->isSameTerrain(nullptr));
}

TEST(MapObjectNode, OnlyTriggerableAnimationsReact)
{
  cocos2d::testing::TestDriver driver;
  // The floor's wall object sheet, which the map layer loads with the floor.
  cocos2d::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("map1_obj_w.plist");
  struct Case {
    const char* name;
    bool trigger;
    bool picture;
  };
  for (const Case& c : {Case{"obj_banner.png", true, true}, Case{"obj_torch", false, false}, Case{"obj_torch.json", false, false}}) {
    MapObjectData data(objectRow(c.name, c.trigger, false));
    MapObjectNode* node = MapObjectNode::create(&data);
    ASSERT_NE(node, nullptr) << c.name;
    EXPECT_EQ(node->getSkeleton() == nullptr, c.picture) << c.name;
    EXPECT_FALSE(node->trigger(nullptr)) << c.name;
  }
  MapObjectNode* fromFile = MapObjectNode::create("obj_torch.json", "trigger");
  ASSERT_NE(fromFile->getSkeleton(), nullptr);
  EXPECT_EQ(fromFile->getData(), nullptr);
  EXPECT_FALSE(fromFile->trigger(nullptr));
}

TEST(MapObjectNode, ARecordsNameEndingInPngIsAPictureWhateverDotsComeBefore)
{
  cocos2d::testing::TestDriver driver;
  auto* frames = cocos2d::SpriteFrameCache::getInstance();
  frames->addSpriteFramesWithFile("map1_obj_w.plist");
  cocos2d::SpriteFrame* banner = frames->getSpriteFrameByName("obj_banner.png");
  ASSERT_NE(banner, nullptr);
  frames->addSpriteFrame(banner, "obj_banner.v2.png");
  MapObjectData data(objectRow("obj_banner.v2.png", false, false));
  MapObjectNode* node = MapObjectNode::create(&data);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->getSkeleton(), nullptr);
  ASSERT_NE(node->getSprite(), nullptr);
  EXPECT_EQ(node->getSprite()->getSpriteFrame()->getRect(), banner->getRect());
  frames->removeSpriteFrameByName("obj_banner.v2.png");
}

TEST(MapObjectNode, AOneOffObjectIsUsedOnlyWhenItsTriggerHasPlayed)
{
  cocos2d::testing::TestDriver driver;
  MapObjectData data(objectRow("obj_torch", true, false));
  MapObjectNode* node = MapObjectNode::create(&data);
  auto* scene = cocos2d::Scene::create();
  scene->addChild(node);
  driver.runWithScene(scene);

  int calls = 0;
  bool usedWhenCalled = false;
  ASSERT_TRUE(node->trigger([&](MapObjectNode* done) {
    ++calls;
    usedWhenCalled = done->isTriggered();
  }));
  EXPECT_FALSE(node->isTriggered());
  EXPECT_FALSE(node->trigger(nullptr));
  for (int i = 0; i < 60; ++i) {
    driver.step();
  }
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(usedWhenCalled);
  EXPECT_FALSE(node->trigger(nullptr));
}
