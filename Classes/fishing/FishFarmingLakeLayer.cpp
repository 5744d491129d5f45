/*
 * Scatters short-lived fish and wave animations over a pond and keeps them coming on repeating
 * timers. Two cycles of equal length run side by side: one rereads the remaining fish from
 * FishManager, the other draws a number of waves. With a parent in place, each queues its delayed
 * spawns for the coming interval, then its own next run. Spawns are added to the layer's parent,
 * where they sort by depth against the hero. A custom event restarts both cycles.
 */
#include "fishing/FishFarmingLakeLayer.h"

#include "actors/Hero.h"
#include "data/RandomSource.h"
#include "dungeon/runtime/GameLogic.h"
#include "fishing/FishManager.h"
#include "fishing/FishTipsLayer.h"
#include "town/TownsRootLayer.h"

#include "cocos2d/spine/SkeletonAnimation.h"

#include <ctime>

USING_NS_CC;

namespace {

constexpr float kStartDelay = 0.5f;
constexpr float kFirstFish = 0.1f;
constexpr float kRemoveAfter = 0.01f;
constexpr int kMinWaves = 15;
constexpr int kMaxWaves = 20;

}  // namespace

FishFarmingLakeLayer::FishFarmingLakeLayer() : random(static_cast<uint64_t>(std::time(nullptr))) {}

// Dividing by 2^32 gives 0 to 1; 1 itself can occur, because the float cast rounds the very
// highest draws up.
float FishFarmingLakeLayer::unitDraw() { return static_cast<float>(random.nextUInt32()) / 4294967296.0f; }

FishFarmingLakeLayer* FishFarmingLakeLayer::create()
{
  auto* lake = new FishFarmingLakeLayer();
  if (lake->init()) {
    lake->autorelease();
    return lake;
  }
  delete lake;
  return nullptr;
}

FishFarmingLakeLayer::~FishFarmingLakeLayer()
{
  // A custom listener is not tied to a node's lifetime, and its lambda holds this layer, so it
  // must go before the layer does.
  if (updatePondListener) _eventDispatcher->removeEventListener(updatePondListener);
}

bool FishFarmingLakeLayer::init()
{
  if (!Layer::init()) return false;
  setName("FishFarmingLake");
  // During init the layer has no parent yet, and spawning needs one, so the first run waits.
  runAction(Sequence::create(DelayTime::create(kStartDelay), CallFunc::create([this] {
                               refresh();
                               createWave();
                             }),
                             nullptr));
  updatePondListener = _eventDispatcher->addCustomEventListener(FishTipsLayer::kUpdatePondEvent, [this](EventCustom*) {
    refresh();
    createWave();
  });
  return true;
}

// Steps, not a proportion: 14 or more left show 4 fish, 13 show 2, 6 show 1, and zero or less
// none.
int FishFarmingLakeLayer::fishCountFor(int remaining)
{
  if (remaining >= 14) return 4;
  if (remaining >= 7) return 2;
  if (remaining >= 1) return 1;
  return 0;
}

// Beyond the hero's radius a spawn sorts behind the hero, otherwise in front. With heroZ 100 and
// radius 50, distance 80 gives 20 and distance 30 gives 130.
int FishFarmingLakeLayer::spawnZ(int heroZ, float distance, float radius)
{
  return distance > radius ? static_cast<int>(static_cast<float>(heroZ) - distance) : static_cast<int>(static_cast<float>(heroZ) + distance);
}

int FishFarmingLakeLayer::positionIndex() const
{
  const Node* parent = getParent();
  auto* hub = parent ? dynamic_cast<const TownsRootLayer*>(parent->getParent()) : nullptr;
  return hub ? hub->getPage() : 0;
}

std::optional<int> FishFarmingLakeLayer::heroZ() const
{
  // The hero stands on the ground through its holder: its depth there is the holder's.
  Node* node = GameLogic::getInstance()->getHero();
  if (!node) return std::nullopt;
  while (node->getParent() && node->getParent() != getParent()) node = node->getParent();
  return node->getLocalZOrder();
}

void FishFarmingLakeLayer::refresh()
{
  FishManager* manager = FishManager::getInstance();
  manager->refreshFishNumber();
  fishCount = fishCountFor(manager->remainingFishNumber);
  if (fishCount > 0) {
    if (!getParent()) return;
    // Read once and captured, so fish due later keep this page's sector even if the page changes
    // meanwhile.
    const int position = positionIndex();
    const float d = refreshInterval / static_cast<float>(fishCount);
    for (int i = 1; i <= fishCount; ++i) {
      // The first fish comes almost at once; each later one falls at random within its own slot.
      // With an interval of 40 and 4 fish, d is 10 and the third appears between 20 and 30.
      const float wait = i == 1 ? kFirstFish : static_cast<float>(i - 1) * d + unitDraw() * d;
      runAction(Sequence::create(DelayTime::create(wait), CallFunc::create([this, position] { spawn(false, position); }), nullptr));
    }
  }
  // Dropping the pending timer keeps a single cycle when the event calls in early. Spawns already
  // queued carry no tag and still run.
  stopActionByTag(kFishCycleTag);
  auto* next = Sequence::create(DelayTime::create(refreshInterval), CallFunc::create([this] { refresh(); }), nullptr);
  next->setTag(kFishCycleTag);
  runAction(next);
}

void FishFarmingLakeLayer::createWave()
{
  if (!getParent()) return;
  const int position = positionIndex();
  const int n = draw(kMinWaves, kMaxWaves);
  const float d = refreshInterval / static_cast<float>(n);
  for (int i = 1; i <= n; ++i) {
    const float wait = static_cast<float>(i - 1) * d + unitDraw() * d;
    runAction(Sequence::create(DelayTime::create(wait), CallFunc::create([this, position] { spawn(true, position); }), nullptr));
  }
  stopActionByTag(kWaveCycleTag);
  auto* next = Sequence::create(DelayTime::create(refreshInterval), CallFunc::create([this] { createWave(); }), nullptr);
  next->setTag(kWaveCycleTag);
  runAction(next);
}

void FishFarmingLakeLayer::spawn(bool wave, int position)
{
  Node* ground = getParent();
  if (!ground) return;
  Node* holder = Node::create();
  holder->setName(wave ? kWaveName : kFishName);
  const float y = unitDraw() * (maxRadius - minRadius) + minRadius;
  spine::SkeletonAnimation* skeleton = nullptr;
  if (wave) {
    skeleton = spine::SkeletonAnimation::createWithFile("wave1.json", "wave1.atlas", 1);
  } else {
    const bool jumping = draw(1, 2) == 1;
    skeleton = jumping ? spine::SkeletonAnimation::createWithFile("fish_jump1.json", "fish_jump1.atlas", 1)
                       : spine::SkeletonAnimation::createWithFile("fish_swim1.json", "fish_swim1.atlas", 1);
  }
  // Without a hero every spawn stands at one depth.
  const std::optional<int> hero = heroZ();
  ground->addChild(holder, hero ? spawnZ(*hero, y, heroRadius) : kNoHeroZ);
  if (!skeleton) {
    holder->removeFromParent();
    return;
  }
  skeleton->setPosition(0, y);
  // The animation plays once. Removing the holder through a short action keeps the skeleton from
  // being destroyed inside its own callback.
  skeleton->setCompleteListener([skeleton, holder](int, int) {
    skeleton->runAction(Sequence::create(DelayTime::create(kRemoveAfter), CallFunc::create([holder] { holder->removeFromParentAndCleanup(true); }), nullptr));
  });
  float turn = 0;
  if (wave) {
    turn = unitDraw() * 40 - 20;
    skeleton->setAnimation(0, "idle", false);
    // Cancels the holder's random turn: at turn 12 the wave moves 12 degrees round the pond but
    // keeps the sector's tilt. Fish lean with their turn.
    skeleton->setRotation(-turn);
    if (draw(1, 2) == 2) skeleton->setScaleX(-1);
  } else {
    if (draw(1, 2) == 2) skeleton->setScaleX(-1);
    skeleton->setAnimation(0, "fish_idle", false);
    turn = unitDraw() * 30 - 15;
  }
  holder->addChild(skeleton);
  // The holder pivots at its origin with the skeleton y away, so this rotation swings the spawn
  // along an arc within the page's sector.
  holder->setRotation(static_cast<float>(sectorAngle * position) + turn);
}
