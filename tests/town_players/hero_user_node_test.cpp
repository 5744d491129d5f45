// Another player's hero in town, away from the town: how it is built from a record and how it
// walks and rests, with scripted and seeded random draws.
#include "../support/FreshGameTables.h"

#include "actors/Hero.h"
#include "data/RandomSource.h"
#include "hero/HeroUserNode.h"
#include "hero/GamePlayer.h"

#include "cocos2d.h"
#include "cocos2d/spine/SkeletonAnimation.h"
#include "cocos2d/testing/TestDriver.h"

#include <cmath>
#include <deque>
#include <memory>
#include <utility>

USING_NS_CC;

namespace {

// Hands out the listed values in order; counts the draws asked for past the end.
struct Script {
  uint32_t operator()()
  {
    if (values->empty()) {
      ++*overrun;
      return 0;
    }
    const uint32_t value = values->front();
    values->pop_front();
    return value;
  }
  std::shared_ptr<std::deque<uint32_t>> values;
  std::shared_ptr<int> overrun;
};

std::string sideAnimation(HeroFigure* figure)
{
  auto* hero = figure ? dynamic_cast<Hero*>(figure->figureNode()) : nullptr;
  spine::SkeletonAnimation* side = hero ? hero->getSideSkeleton() : nullptr;
  if (!side) return "(no side view)";
  for (int track : {301, 302, 303}) {
    spine::spTrackEntry* entry = side->getCurrent(track);
    if (entry && entry->animation) return entry->animation->name;
  }
  return "";
}

class HeroUserNodeTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    openFreshGameTables();
    Hero::installAsDisplayFigures();
    scene = Scene::create();
    driver.runWithScene(scene);
    player = GamePlayer::create();
    player->retain();
    player->setNickName("Wanderer");
    player->setModelEye(1003);
    player->setModelMouth(2004);
    player->setModelHelm(2995);
  }
  void TearDown() override { player->release(); }

  HeroUserNode* build(std::deque<uint32_t> values)
  {
    script = Script{std::make_shared<std::deque<uint32_t>>(std::move(values)), std::make_shared<int>(0)};
    HeroUserNode* node = HeroUserNode::create(player, script);
    if (node) scene->addChild(node);
    return node;
  }
  void stepSeconds(float seconds) { driver.step(static_cast<int>(seconds * 60)); }

  cocos2d::testing::TestDriver driver;
  Scene* scene = nullptr;
  GamePlayer* player = nullptr;
  Script script;
};

TEST_F(HeroUserNodeTest, HeightNameAndTurnComeFromTheDraws)
{
  struct Case {
    uint32_t parity, offset;
    float heroY;
  };
  // Odd: k = 2 + value mod 6; even: k = value mod 7 - 8; the hero stands at 600 + 10 k.
  const Case cases[] = {{1, 5, 600 + 10 * 7}, {3, 6, 600 + 10 * 2}, {2, 0, 600 - 10 * 8}, {0, 13, 600 - 10 * 2}};
  for (const Case& c : cases) {
    // Then the turn (value mod 19 times 20 degrees) and the first step (stand below 30 of 100).
    HeroUserNode* node = build({c.parity, c.offset, 37, 29, 44});
    ASSERT_NE(node, nullptr);
    ASSERT_NE(node->getHero(), nullptr);
    EXPECT_FLOAT_EQ(node->getHero()->figureNode()->getPositionY(), c.heroY) << c.parity << " " << c.offset;
    EXPECT_FLOAT_EQ(node->getHero()->figureNode()->getPositionX(), 0);
    EXPECT_FLOAT_EQ(node->getRotation(), (37 % 19) * 20.0f);
    EXPECT_EQ(node->getPosition(), Vec2::ZERO) << "the node stays at its parent's origin";
    ASSERT_NE(node->getNameLabel(), nullptr);
    EXPECT_EQ(node->getNameLabel()->getString(), "Wanderer");
    EXPECT_EQ(node->getNameLabel()->getPosition(), Vec2(0, c.heroY + 130));
    EXPECT_EQ(node->getNameLabel()->getLocalZOrder(), node->getHero()->figureNode()->getLocalZOrder() + 1);
    EXPECT_FLOAT_EQ(node->getNameLabel()->getDimensions().width, 148);
    EXPECT_EQ(node->getDirection(), 0) << "29 of 100 starts standing";
    EXPECT_EQ(*script.overrun, 0);
    node->removeFromParent();
  }
  player->setNickName("");
  HeroUserNode* unnamed = build({1, 0, 0, 99, 0, 0, 0});
  ASSERT_NE(unnamed, nullptr);
  EXPECT_EQ(unnamed->getNameLabel()->getString(), "");
  EXPECT_TRUE(unnamed->getNameLabel()->isVisible()) << "an empty name, shown as it is";
  EXPECT_NE(unnamed->getDirection(), 0) << "99 of 100 starts walking";
  unnamed->removeFromParent();
  HeroUserNode* walker = build({1, 0, 0, 30, 0, 0, 0});
  ASSERT_NE(walker, nullptr);
  EXPECT_NE(walker->getDirection(), 0) << "30 of 100 already walks";
}

TEST_F(HeroUserNodeTest, ATouchMustBeginWithinFiftyOfTheHerosXAndOneHundredSixtyAboveItsFeet)
{
  HeroUserNode* node = build({1, 0, 3, 29, 44});
  ASSERT_NE(node, nullptr);
  node->setPosition(300, -200);
  const Vec2 feet = node->convertToWorldSpace(node->getHero()->figureNode()->getPosition());
  const Rect rect = node->tapRect();
  EXPECT_FLOAT_EQ(rect.origin.x, feet.x - 50);
  EXPECT_FLOAT_EQ(rect.origin.y, feet.y);
  EXPECT_FLOAT_EQ(rect.size.width, 100);
  EXPECT_FLOAT_EQ(rect.size.height, 160);
}

TEST_F(HeroUserNodeTest, AWalkerBetweenTwoKeptOffAreasStepsOutOfThemWithinTwoSeconds)
{
  // Two areas the walkers keep off, by the figure's turn round the node: 18 to 22.3 degrees and
  // 22.7 to 28, a gap of 0.4 between them. Looked for a degree at a time, the nearer free side
  // from 21.5 is the gap (22.5), from 22.0 below the first area (17); a walker that looked again
  // at every half-degree step would go back and forth between the two spots. Keeping its side, it
  // stands in the gap from 21.5 and below the first area (17.5) from 22.0.
  auto keptOff = [](const Rect& box) {
    const Vec2 foot(box.getMidX(), box.getMinY());
    const float turn = CC_RADIANS_TO_DEGREES(std::atan2(foot.x, foot.y));
    return (turn >= 18 && turn <= 22.3f) || (turn >= 22.7f && turn <= 28);
  };
  for (auto [start, free] : {std::pair{21.5f, 22.5f}, std::pair{22.0f, 17.5f}}) {
    // Stands first (29 of 100) for 45 s, so only stepping aside turns it.
    HeroUserNode* node = build({1, 0, 0, 29, 44});
    ASSERT_NE(node, nullptr);
    node->setRotation(start);
    node->setKeepOff(keptOff);
    ASSERT_TRUE(keptOff(node->tapRect()));
    int frames = 0;
    while (keptOff(node->tapRect()) && frames < 2 * 60) {
      driver.step(1);
      ++frames;
    }
    EXPECT_FALSE(keptOff(node->tapRect())) << "from " << start << " still kept off at " << node->getRotation();
    EXPECT_FLOAT_EQ(node->getRotation(), free) << "from " << start << ", on the side it chose first";
    driver.step(30);
    EXPECT_FLOAT_EQ(node->getRotation(), free) << "a free walker at rest stays where it stepped to";
    node->removeFromParent();
  }
}

TEST_F(HeroUserNodeTest, PaceFollowsTheSpeed)
{
  const std::pair<float, int> cases[] = {{0.05f, 3}, {0.1f, 3}, {0.1001f, 2}, {0.15f, 2}, {0.1501f, 1}, {0.1999f, 1}};
  for (auto [speed, pace] : cases) EXPECT_EQ(HeroUserNode::paceForSpeed(speed), pace) << speed;
}

TEST_F(HeroUserNodeTest, WalkingTurnsEachFrameThenRestsThenWalksAgain)
{
  const uint32_t half = 1u << 31;
  // Build: odd, offset, turn 0, walk first (50 of 100). Walk: 51 of 100 turns backwards; speed
  // u = 1/2 gives 0.125 (pace 2); rest after 8 + 27/2 = 21.5 s. Rest: 44 mod 50 + 1 = 45 s (asleep).
  // Walk again: 50 of 100 is not above 50, so it turns forwards; speed u = 0 gives 0.05 (pace 3);
  // rest after 8 s.
  HeroUserNode* node = build({1, 0, 0, 50, 50, half, half, 44, 49, 0, 0, 0});
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->getDirection(), -1);
  EXPECT_FLOAT_EQ(node->getSpeed(), 0.125f);
  EXPECT_EQ(sideAnimation(node->getHero()), "move1_02_town");
  driver.step(1);
  const float walked = node->getRotation();
  driver.step(10);
  EXPECT_NEAR(node->getRotation(), walked - 10 * 0.125f, 1e-4) << "one step per frame, not per second";
  stepSeconds(21.3f);
  EXPECT_EQ(node->getDirection(), -1) << "still walking before 21.5 s";
  stepSeconds(0.4f);
  EXPECT_EQ(node->getDirection(), 0) << "resting after 21.5 s";
  EXPECT_EQ(sideAnimation(node->getHero()), "sleep_town") << "45 s of rest is a sleep";
  const float rested = node->getRotation();
  stepSeconds(44.2f);
  EXPECT_EQ(node->getDirection(), 0);
  EXPECT_FLOAT_EQ(node->getRotation(), rested) << "no turn while resting";
  stepSeconds(0.8f);
  EXPECT_EQ(node->getDirection(), 1);
  EXPECT_FLOAT_EQ(node->getSpeed(), 0.05f);
  EXPECT_EQ(sideAnimation(node->getHero()), "move1_01_town");
  EXPECT_EQ(*script.overrun, 0);
}

// With a keep-off test installed, a walker away from its areas still turns by speed x direction
// each frame; only at an area's edge does it turn back.
TEST_F(HeroUserNodeTest, AwayFromTheKeptOffAreasTheWalkerStillTurnsItsStepEachFrame)
{
  const uint32_t half = 1u << 31;
  // As above: walking backwards at 0.125 a frame for 21.5 s.
  HeroUserNode* node = build({1, 0, 0, 50, 50, half, half, 44, 49, 0, 0, 0});
  ASSERT_NE(node, nullptr);
  float from = -150, to = -140;  // far from the walker
  auto turnOf = [](const Rect& box) { return CC_RADIANS_TO_DEGREES(std::atan2(box.getMidX(), box.getMinY())); };
  node->setKeepOff([&](const Rect& box) {
    const float turn = turnOf(box);
    return turn >= from && turn <= to;
  });
  node->setRotation(100);
  driver.step(1);
  float last = node->getRotation();
  for (int frame = 0; frame < 40; ++frame) {
    driver.step(1);
    EXPECT_NEAR(node->getRotation(), last - 0.125f, 1e-4) << "frame " << frame;
    last = node->getRotation();
  }
  EXPECT_EQ(node->getDirection(), -1);
  // An area one degree ahead: the walker stops short of it and walks the other way.
  const float now = turnOf(node->tapRect());
  from = now - 3;
  to = now - 1;
  for (int frame = 0; frame < 30; ++frame) {
    driver.step(1);
    EXPECT_FALSE(from <= turnOf(node->tapRect()) && turnOf(node->tapRect()) <= to) << "frame " << frame;
  }
  EXPECT_EQ(node->getDirection(), 1) << "turned back at the area's edge";
}

TEST_F(HeroUserNodeTest, ShortRestsIdleAndSeededWalksStayInTheirRanges)
{
  // Stand first (0 of 100), resting value mod 50 + 1 seconds: below 40 idle, from 40 asleep.
  const std::pair<uint32_t, const char*> rests[] = {{38, "idle1_01_town"}, {39, "sleep_town"}, {49, "sleep_town"}};
  for (const auto& [value, animation] : rests) {
    HeroUserNode* resting = build({1, 0, 0, 0, value});
    ASSERT_NE(resting, nullptr);
    EXPECT_EQ(sideAnimation(resting->getHero()), animation) << value % 50 + 1 << " s";
    resting->removeFromParent();
  }

  auto seeded = std::make_shared<RandomSource>(2026);
  HeroUserNode* node = HeroUserNode::create(player, [seeded] { return seeded->nextUInt32(); });
  ASSERT_NE(node, nullptr);
  scene->addChild(node);
  int forwards = 0;
  int backwards = 0;
  for (int walk = 0; walk < 200; ++walk) {
    node->walk(0);
    EXPECT_GE(node->getSpeed(), 0.05f);
    EXPECT_LT(node->getSpeed(), 0.2f);
    (node->getDirection() == 1 ? forwards : backwards) += 1;
    EXPECT_EQ(node->getDirection() * node->getDirection(), 1);
    static const char* const kNames[] = {"", "move1_03_town", "move1_02_town", "move1_01_town"};
    EXPECT_EQ(sideAnimation(node->getHero()), kNames[HeroUserNode::paceForSpeed(node->getSpeed())]);
  }
  EXPECT_GT(forwards, 60);
  EXPECT_GT(backwards, 60);
}

}  // namespace
