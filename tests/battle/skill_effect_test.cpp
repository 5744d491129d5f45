// Skill effects on the shipped effect skeletons: once, loop and end, and the counting icons.
#include "battle/SkillEffect.h"
#include "battle/SkillManager.h"
#include "cocos2d/testing/TestDriver.h"

#include "cocos2d.h"
#include "cocos2d/label/Label.h"
#include "cocos2d/sprite/SpriteFrameCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

USING_NS_CC;

namespace {

class SkillEffects : public ::testing::Test {
 protected:
  void SetUp() override
  {
    scene = Scene::create();
    driver.runWithScene(scene);
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("general_icon_effect.plist");
  }
  // Steps whole frames of 1/60 s until the effect finishes; the frames taken, or -1 after limit.
  int framesUntilFinished(SkillEffect* effect, int limit)
  {
    for (int frame = 0; frame < limit; ++frame) {
      if (effect->isFinished()) return frame;
      driver.step();
    }
    return effect->isFinished() ? limit : -1;
  }
  cocos2d::testing::TestDriver driver;
  Scene* scene = nullptr;
};

TEST_F(SkillEffects, OneShotEffectFinishesAfterItsTriggerAndHides)
{
  // Effect 107 plays "fx_skill_slash" once; its trigger lasts 0.5 s.
  SkillEffect* effect = SkillEffect::create(SkillEffectData::create(107), 2);
  ASSERT_NE(effect->getSkeleton(), nullptr);
  scene->addChild(effect);
  const int frames = framesUntilFinished(effect, 120);
  EXPECT_GE(frames, 29);
  EXPECT_LE(frames, 32);
  EXPECT_FALSE(effect->isVisible());
}

TEST_F(SkillEffects, LoopingEffectRunsUntilItsEndHasPlayed)
{
  // Effect 209 plays "fx_skill_shield": trigger, idle looping, and a 0.3 s end when asked.
  SkillEffect* effect = SkillEffect::create(SkillEffectData::create(209), 1);
  ASSERT_NE(effect->getSkeleton(), nullptr);
  scene->addChild(effect);
  EXPECT_EQ(framesUntilFinished(effect, 180), -1);
  effect->prepareRemove();
  EXPECT_FALSE(effect->isFinished());
  const int frames = framesUntilFinished(effect, 60);
  EXPECT_GE(frames, 17);
  EXPECT_LE(frames, 20);

  SkillEffect* detached = SkillEffect::create(SkillEffectData::create(209), 1);
  detached->prepareRemove();
  EXPECT_TRUE(detached->isFinished());
  SkillEffect* oneShot = SkillEffect::create(SkillEffectData::create(107), 2);
  scene->addChild(oneShot);
  oneShot->prepareRemove();
  EXPECT_TRUE(oneShot->isFinished());
}

TEST_F(SkillEffects, OnlyCountingEffectsShowTheirCounter)
{
  SkillEffect* counting = SkillEffect::create(SkillEffectData::create(209), 4);
  ASSERT_NE(counting->getCounterLabel(), nullptr);
  counting->setCount(3);
  EXPECT_TRUE(counting->getCounterLabel()->isVisible());
  EXPECT_EQ(counting->getCounterLabel()->getString(), "3");
  // The icon at 0.4875 of its size, the counter at 0.4 towards its upper right corner.
  Sprite* iconSprite = nullptr;
  for (Node* child : counting->getChildren()) {
    if (auto* sprite = dynamic_cast<Sprite*>(child)) iconSprite = sprite;
  }
  ASSERT_NE(iconSprite, nullptr);
  EXPECT_FLOAT_EQ(iconSprite->getScale(), 0.4875f);
  const Size iconSize = iconSprite->getContentSize();
  EXPECT_FLOAT_EQ(counting->getCounterLabel()->getPositionX(), iconSize.width * 0.4f * 0.4875f);
  EXPECT_FLOAT_EQ(counting->getCounterLabel()->getPositionY(), iconSize.height * 0.4f * 0.4875f);
  EXPECT_FLOAT_EQ(counting->getCounterLabel()->getScale(), 0.4f);
  // An id without an entry: only its id, no icon and no skeleton; it ends as soon as asked.
  SkillEffectData* missing = SkillEffectData::create(205);
  EXPECT_EQ(missing->getEffectId(), 205);
  SkillEffect* empty = SkillEffect::create(missing, 4);
  EXPECT_EQ(empty->getCounterLabel(), nullptr);
  empty->prepareRemove();
  EXPECT_TRUE(empty->isFinished());
  EXPECT_EQ(SkillEffect::create(nullptr, 4), nullptr);
}

TEST_F(SkillEffects, IconEffectDrawsItsIconAndCountOnTheActor)
{
  // The effect's icon (a shield tile: its left half light, its right half dark) is drawn half size
  // at the node's place: 64 points at scale 4 make 128 pixels, so 20 left of the centre is the light half.
  SkillEffect* icon = SkillEffect::create(SkillEffectData::create(209), 4);
  icon->setPosition(320, 568);
  icon->setScale(4.0f);
  icon->setCount(7);
  scene->addChild(icon);
  SkillEffect* shield = SkillEffect::create(SkillEffectData::create(209), 2);
  shield->setPosition(320, 300);
  scene->addChild(shield);
  driver.step();
  const Color4B light = driver.readPixel(Vec2(300, 568));
  EXPECT_GT(light.r, 160);
  EXPECT_GT(light.g, 190);
  EXPECT_GT(light.b, 190);
  const Color4B dark = driver.readPixel(Vec2(340, 568));
  EXPECT_LT(dark.r + dark.g + dark.b, 60);
  const Color4B outside = driver.readPixel(Vec2(40, 1000));
  EXPECT_EQ(outside.r + outside.g + outside.b, 0);
  // Set VORN_SCREENSHOT_DIR to look at the frame.
  if (const char* folder = std::getenv("VORN_SCREENSHOT_DIR")) {
    EXPECT_TRUE(driver.saveFrame(std::string(folder) + "/skill_effects.png"));
  }
}

// Of the icon effects only the counting ids show their count.
TEST_F(SkillEffects, CounterShowsForTheCountingIdsOnly)
{
  const std::vector<int> counting = {201, 202, 203, 209, 210, 211, 217, 218, 219};
  ValueMap table;
  for (int id = 200; id <= 220; ++id) table[std::to_string(id)] = ValueMap{{"icon", Value("icon_effect_301.png")}};
  SkillManager::getInstance()->overridePlist("skillEffect.plist", table);
  for (int id = 200; id <= 220; ++id) {
    SkillEffect* effect = SkillEffect::create(SkillEffectData::create(id), 4);
    ASSERT_NE(effect->getCounterLabel(), nullptr) << id;
    effect->setCount(5);
    const bool counts = std::find(counting.begin(), counting.end(), id) != counting.end();
    EXPECT_EQ(effect->getCounterLabel()->isVisible(), counts) << id;
  }
  SkillManager::getInstance()->clearPlistOverrides();
}

}  // namespace
