// The monster's node hooks: its home and drawing order, hiding and freezing.
#include "ActorTestSupport.h"

#include "cocos2d/spine/SkeletonAnimation.h"

#include <gtest/gtest.h>

using namespace actortest;

TEST_F(FightTest, TheFirstPlacementIsTheHomeAndLowerMonstersDrawInFront)
{
  placeActors(40, 8, 10);
  MonsterBase* other = MonsterBase::create();
  other->setPosition(100.0f, 200.0f);
  EXPECT_EQ(other->getHomePosition(), cocos2d::Vec2(100.0f, 200.0f));
  EXPECT_EQ(other->getLocalZOrder(), 100000 - 200);
  other->setPosition(100.0f, 150.0f);
  EXPECT_EQ(other->getLocalZOrder(), 100000 - 150);
  EXPECT_EQ(other->getHomePosition(), cocos2d::Vec2(100.0f, 200.0f)) << "the home stays";
  other->setPosition(cocos2d::Vec2(10.0f, 10.0f));
  EXPECT_EQ(other->getLocalZOrder(), 100000 - 150) << "a point placement moves the node only";
}

TEST_F(FightTest, AHiddenMonsterStandsStillAndAFreezeEndsAfterTheLastOnesSeconds)
{
  placeActors(40, 8, 10);
  spine::SkeletonAnimation* skeleton = monster->getSkeleton();
  const auto trackTime = [skeleton] { return skeleton->getCurrent(MonsterBase::kIdleTrack)->time; };
  monster->setVisible(false);
  const float hidden = trackTime();
  step(30);
  EXPECT_FLOAT_EQ(trackTime(), hidden);
  monster->setVisible(true);
  step(30);
  EXPECT_GT(trackTime(), hidden) << "shown again it goes on from where it stood";

  monster->freeze(2.0f);
  step(6);
  monster->freeze(1.0f);
  EXPECT_FLOAT_EQ(skeleton->getTimeScale(), 0.0f);
  step(55);
  EXPECT_TRUE(monster->isFrozen());
  step(10);
  EXPECT_FALSE(monster->isFrozen()) << "1 s after the second freeze, not 2 s after the first";
  EXPECT_FLOAT_EQ(skeleton->getTimeScale(), 1.0f);
}

TEST_F(FightTest, TheBossAppearsAgainWithItsRockfallAndMirrorsOnRequest)
{
  placeActors(40, 8, 10, "monster_boss_idolum");
  monster->monsterId = 5001;
  monster->setSecondSkeletonJsonFile(cocos2d::__String::create("fx_idolum_rockfall.json"));
  monster->setSecondSkeletonAtlasFile(cocos2d::__String::create("fx_idolum_rockfall.atlas"));
  const ssize_t children = scene->getChildrenCount();
  monster->runAppear2();
  spine::spTrackEntry* entry = monster->getSkeleton()->getCurrent(MonsterBase::kHurtTrack);
  ASSERT_NE(entry, nullptr);
  EXPECT_STREQ(entry->animation->name.c_str(), "begin2");
  EXPECT_EQ(scene->getChildrenCount(), children + 1) << "the rockfall joins the monster's map node";
  monster->runAppear2();
  EXPECT_EQ(scene->getChildrenCount(), children + 1) << "a second rockfall replaces the first";
  monster->setFlip(false);
  EXPECT_FLOAT_EQ(monster->getSkeleton()->getScaleX(), -1.0f);
  monster->setFlip(true);
  EXPECT_FLOAT_EQ(monster->getSkeleton()->getScaleX(), 1.0f);
}
