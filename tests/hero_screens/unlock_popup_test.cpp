// The unlocked-hero popup: its animation steps, figure and name, and when a tap closes it.
#include "actors/Hero.h"
#include "app/AppDelegate.h"
#include "data/DBUtil.h"
#include "data/DataController.h"
#include "hero/UnlockHeroesLayer.h"
#include "hero/ZevuziDodOrazeru.h"
#include "state/GameController.h"
#include "../support/FreshGameTables.h"

#include "cocos2d.h"
#include "cocos2d/testing/TestDriver.h"
#include "cocos2d/spine/SkeletonAnimation.h"

#include <gtest/gtest.h>

// Steps the popup through simulated frames and touches and checks what it shows at each stage. A
// test opens it on a new scene through open(), advances it with run() and then reads its label,
// figure and parent. Closing shows as the parent changing from the scene to null, so the fixture
// holds a reference of its own to each popup until TearDown. The checks depend on the frames
// stepped before them, so their order matters.
USING_NS_CC;

namespace {

class UnlockPopupTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    openFreshGameTables();
    Hero::installAsDisplayFigures();
    scene = Scene::create();
    driver.runWithScene(scene);
  }
  UnlockHeroesLayer* open(const RaceData* race)
  {
    UnlockHeroesLayer* popup = UnlockHeroesLayer::create(race);
    scene->addChild(popup, UnlockHeroesLayer::kZOrder);
    // A second reference beside the scene's: closing takes the popup off its parent, and the test
    // still calls getParent() on it after that.
    popup->retain();
    held.push_back(popup);
    return popup;
  }
  void TearDown() override
  {
    for (UnlockHeroesLayer* popup : held) popup->release();
  }
  // Rounds to the nearest whole step at 60 a second: 0.9 s gives 54.5, cut to 54. Without the
  // added half, a product just under a whole number would lose a step.
  void run(float seconds) { driver.step(static_cast<int>(seconds * 60 + 0.5f)); }
  Vec2 centre() const { return Vec2(Director::getInstance()->getWinSize() / 2); }

  cocos2d::testing::TestDriver driver;
  Scene* scene = nullptr;
  std::vector<UnlockHeroesLayer*> held;
};

TEST_F(UnlockPopupTest, ATapClosesThePopupOnlyOnceItIdles)
{
  RaceData race;
  race.race = 4;
  race.name = "Werewolf";
  race.spine = "werewolf";
  UnlockHeroesLayer* popup = open(&race);
  EXPECT_NE(scene->getChildByName("LockViewLayer"), nullptr) << "the screen below is locked while it plays";
  EXPECT_EQ(popup->getNameLabel(), nullptr);
  driver.tap(centre());
  EXPECT_EQ(popup->getParent(), scene) << "a tap during the animation does nothing";
  // "before" runs 0.8 s: then the figure and the name stand on it.
  run(0.9f);
  ASSERT_NE(popup->getNameLabel(), nullptr);
  EXPECT_EQ(popup->getNameLabel()->getString(), ZevuziDodOrazeru::getInstance()->getRaceShowName(&race));
  ASSERT_NE(popup->getHeroFigure(), nullptr);
  EXPECT_EQ(popup->getFigure(), popup->getHeroFigure()->figureNode());
  // The unlocked race's own figure, not the default look.
  ASSERT_NE(popup->getHeroFigure()->getRaceData(), nullptr);
  EXPECT_EQ(popup->getHeroFigure()->getRaceData()->race, 4);
  EXPECT_FLOAT_EQ(dynamic_cast<Hero*>(popup->getHeroFigure())->getHeroScale(), 1.2f);
  EXPECT_EQ(popup->getFigure()->getPosition(), centre() + Vec2(-8, 70));
  // A drawn figure: the race's side view, not an empty node.
  spine::SkeletonAnimation* side = dynamic_cast<Hero*>(popup->getHeroFigure())->getSideSkeleton();
  ASSERT_NE(side, nullptr);
  EXPECT_EQ(side->getParent(), popup->getFigure());
  EXPECT_FALSE(popup->isReady());
  // "after" 0.6 s more: idle, unlocked, and a drag of 10 points is no tap.
  run(0.7f);
  EXPECT_TRUE(popup->isReady());
  EXPECT_EQ(scene->getChildByName("LockViewLayer"), nullptr);
  // The limit is checked from both sides: 10 points of travel leave the popup open, 9 still count
  // as a tap. The drag comes first because the tap ends the popup.
  driver.touchDown(centre());
  driver.touchMove(centre() + Vec2(10, 0));
  driver.touchUp(centre() + Vec2(10, 0));
  EXPECT_EQ(popup->getParent(), scene);
  driver.touchDown(centre());
  driver.touchMove(centre() + Vec2(9, 0));
  driver.touchUp(centre() + Vec2(9, 0));
  EXPECT_EQ(popup->getParent(), nullptr);
}

TEST_F(UnlockPopupTest, WithoutARaceTheAnimationPlaysAlone)
{
  // A null race is accepted. 1.6 s is past both animations (0.8 + 0.6 s), so the name and figure
  // are absent for good, not just late.
  UnlockHeroesLayer* popup = open(nullptr);
  run(1.6f);
  EXPECT_TRUE(popup->isReady());
  EXPECT_EQ(popup->getNameLabel(), nullptr);
  EXPECT_EQ(popup->getFigure(), nullptr);
}

}  // namespace
