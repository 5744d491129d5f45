// Skill effects on the shipped effect skeletons: once, loop and end, and the counting icons.
#include "battle/SkillEffect.h"
#include "battle/SkillManager.h"
#include "cocos2d/testing/TestDriver.h"
#include "../support/PlainApplication.h"

#include "cocos2d.h"
#include "cocos2d/label/Label.h"
#include "cocos2d/sprite/SpriteFrameCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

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
  spine::spTrackEntry* trigger = effect->getSkeleton()->getCurrent(0);
  ASSERT_NE(trigger, nullptr);
  EXPECT_FALSE(trigger->loop) << "a one-shot trigger plays once";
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
  EXPECT_FLOAT_EQ(counting->getCounterLabel()->getAdditionalKerning(), 1.0f);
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

// In simplified Chinese effect 203 plays its own animations and the icon 301 has its own frame;
// every other effect and every other language keeps the plain ones.
TEST_F(SkillEffects, SimplifiedChineseSwapsOnlyEffect203AndIcon301)
{
  std::unique_ptr<test_support::PlainApplication> app;
  if (!cocos2d::Application::getInstance()) app = std::make_unique<test_support::PlainApplication>();
  const char* old = std::getenv("VORN_LANGUAGE");
  const std::string kept = old ? old : "";
  ValueMap table;
  for (const char* id : {"203", "209"}) {
    table[id] = ValueMap{{"spine", Value("fx_skill_shield")}, {"repeat", Value(2)}, {"icon", Value("icon_effect_301.png")}};
  }
  table["210"] = ValueMap{{"icon", Value("icon_effect_302.png")}};
  SkillManager::getInstance()->overridePlist("skillEffect.plist", table);
  const auto playing = [](SkillEffect* effect) {
    spine::spTrackEntry* entry = effect->getSkeleton()->getCurrent(0);
    return entry && entry->animation ? std::string(entry->animation->name) : std::string();
  };
  // A sprite shows a frame when it draws that frame's rectangle of that frame's texture.
  const auto showsFrame = [](Sprite* sprite, const char* name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    return frame && sprite->getTexture() == frame->getTexture() && sprite->getTextureRect().equals(frame->getRect());
  };
  struct Case {
    const char* language;
    int id;
    const char* suffix;
    const char* icon;
  };
  const Case cases[] = {{"zh", 203, "_harmonious", "icon_effect_301_cn.png"}, {"zh", 209, "", "icon_effect_301_cn.png"},
                        {"zh-Hant", 203, "", "icon_effect_301.png"},          {"en", 203, "", "icon_effect_301.png"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.language) + " " + std::to_string(c.id));
    setenv("VORN_LANGUAGE", c.language, 1);
    SkillEffect* effect = SkillEffect::create(SkillEffectData::create(c.id), 1);
    ASSERT_NE(effect->getSkeleton(), nullptr);
    scene->addChild(effect);
    EXPECT_EQ(playing(effect), std::string("trigger") + c.suffix);
    driver.step(30);  // past the 0.4 s trigger
    EXPECT_EQ(playing(effect), std::string("idle") + c.suffix);
    effect->prepareRemove();
    EXPECT_EQ(playing(effect), std::string("end") + c.suffix);
    effect->removeFromParent();

    SkillEffect* icon = SkillEffect::create(SkillEffectData::create(c.id), 4);
    ASSERT_NE(icon->getIconSprite(), nullptr);
    EXPECT_TRUE(showsFrame(icon->getIconSprite(), c.icon)) << c.icon;
  }
  // Other icons keep their frame in Chinese too.
  setenv("VORN_LANGUAGE", "zh", 1);
  SkillEffect* other = SkillEffect::create(SkillEffectData::create(210), 4);
  ASSERT_NE(other->getIconSprite(), nullptr);
  EXPECT_TRUE(showsFrame(other->getIconSprite(), "icon_effect_302.png"));
  SkillManager::getInstance()->clearPlistOverrides();
  if (old) setenv("VORN_LANGUAGE", kept.c_str(), 1);
  else unsetenv("VORN_LANGUAGE");
}

}  // namespace
