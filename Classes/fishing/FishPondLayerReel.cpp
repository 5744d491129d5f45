// The cast gauge that sweeps through four zones, and the reel board where the fish drags the
// marker right and each pull brings it back left.
#include "fishing/FishPondLayer.h"

#include "actors/Hero.h"
#include "dungeon/runtime/GameLogic.h"

#include "cocos2d.h"
#include "cocos2d/effects/ProgressTimer.h"
#include "cocos2d/effects/ProgressTo.h"
#include "cocos2d/spine/SkeletonAnimation.h"

// Runs the two timed parts of an attempt. The gauge swings back and forth and keeps swingZone
// between 1 and 4 until the FISH_BEGIN listener reads it. The board has to be built before
// startFishing, since it sets the marker, the green limits and the track width that the reel works
// with. The fish and the player's pulls move the marker through actions, while updateFishing only
// reads its position, adds progress and reports the outcome to FishManager. Between attempts
// fishMarker is null, which turns the reel methods into no-ops.
USING_NS_CC;

namespace {

constexpr int kGaugeZ = 999;
constexpr float kGaugeTurn = -60;
constexpr float kGaugeAboveHero = 150;
// The sweep is 120 degrees of a turn: three zones of 11 % in 0.33 s each and a 0.33 % tail in 0.01 s.
constexpr float kSweep = 120.0f / 360.0f * 100.0f;
constexpr float kZoneStep = kSweep * 0.99f / 3.0f;
constexpr float kStepSeconds = 0.99f / 3.0f;
constexpr float kTailSeconds = 0.01f;
constexpr float kZoneY = 55;
constexpr float kLineY = 53;
constexpr float kZoneHeight = 39;
constexpr float kTubeY = 160;
constexpr float kTubeRise = 126;
// Heights of the two effects for an empty tube, relative to the clipping node; both rise by up to
// kTubeRise as it fills.
constexpr float kActiveBase = -68;
constexpr float kBubbleBase = -152;
constexpr float kBoardLift = 150;
constexpr float kFlashSeconds = 0.3f;
constexpr float kRestartShare = 0.05f;
constexpr float kTickSeconds = 0.01f;

FishManager* fish() { return FishManager::getInstance(); }

}  // namespace

// Zones 3 and 4 share the default green, so the perfect zone does not stand out by colour.
Color3B FishPondLayer::zoneColour(int zone)
{
  switch (zone) {
    case 1: return Color3B(236, 66, 43);
    case 2: return Color3B(252, 198, 10);
    default: return Color3B(43, 236, 52);
  }
}

void FishPondLayer::createHeroFishBox()
{
  Hero* h = GameLogic::getInstance()->getHero();
  const Vec2 heroWorld = h && h->getParent() ? h->getParent()->convertToWorldSpace(h->getPosition()) : Vec2::ZERO;
  // Keeps a single gauge on the layer, as the FISH_BEGIN listener finds it by name and removes
  // just one.
  if (getChildByName(kGaugeName)) removeChildByName(kGaugeName);
  const Size win = Director::getInstance()->getWinSize();
  Sprite* box = Sprite::createWithSpriteFrameName("ui_hero_fish_box.png");
  box->setName(kGaugeName);
  box->setPosition(win.width / 2, heroWorld.y + kGaugeAboveHero);
  // The radial fill starts at the top and runs clockwise through 120 degrees, so a turn of -60
  // centres the arc: it spans 60 degrees on either side of straight up.
  box->setRotation(kGaugeTurn);
  const Size size = box->getContentSize();
  ProgressTimer* gauge = ProgressTimer::create(Sprite::createWithSpriteFrameName("ui_hero_fish_article.png"));
  gauge->setName("FishGaugeTimer");
  gauge->setType(ProgressTimer::Type::RADIAL);
  gauge->setPercentage(0);
  gauge->setPosition(size.width / 2, size.height / 2);
  box->addChild(gauge);
  Sprite* line = Sprite::createWithSpriteFrameName("ui_hero_fish_line.png");
  line->setPosition(size.width / 2, size.height / 2);
  box->addChild(line, 1);
  addChild(box, kGaugeZ);
  runSwingRodGroove(gauge, false);
}

// Plays one sweep of about 1 s, then calls itself for the opposite direction, until the gauge is
// removed. The actions run on the gauge itself, so they end with it.
void FishPondLayer::runSwingRodGroove(ProgressTimer* gauge, bool backward)
{
  if (!gauge) return;
  gauge->stopAllActions();
  // Colour and zone are separate arguments because zone 4 is drawn in the colour of zone 3.
  const auto zone = [this, gauge](int colourZone, int value) {
    return CallFunc::create([this, gauge, colourZone, value] {
      gauge->setColor(zoneColour(colourZone));
      swingZone = value;
    });
  };
  Vector<FiniteTimeAction*> steps;
  if (!backward) {
    gauge->setColor(zoneColour(1));
    swingZone = 1;
    // The sweep stops at 11, 22, 33 and 33.33 percent. Each callback sets the zone for the stretch
    // that follows, so zone 4 holds only for the tail: about 0.02 s, up and back, in a 2 s round
    // trip.
    steps.pushBack(ProgressTo::create(kStepSeconds, kZoneStep));
    steps.pushBack(zone(2, 2));
    steps.pushBack(ProgressTo::create(kStepSeconds, kZoneStep * 2));
    steps.pushBack(zone(3, 3));
    steps.pushBack(ProgressTo::create(kStepSeconds, kZoneStep * 3));
    steps.pushBack(zone(3, 4));
    steps.pushBack(ProgressTo::create(kTailSeconds, kSweep));
    steps.pushBack(zone(3, 4));
  } else {
    swingZone = 4;
    steps.pushBack(ProgressTo::create(kTailSeconds, kZoneStep * 3));
    steps.pushBack(zone(3, 3));
    steps.pushBack(ProgressTo::create(kStepSeconds, kZoneStep * 2));
    steps.pushBack(zone(2, 2));
    steps.pushBack(ProgressTo::create(kStepSeconds, kZoneStep));
    steps.pushBack(zone(1, 1));
    steps.pushBack(ProgressTo::create(kStepSeconds, 0));
    steps.pushBack(zone(1, 1));
  }
  steps.pushBack(CallFunc::create([this, gauge, backward] { runSwingRodGroove(gauge, !backward); }));
  gauge->runAction(Sequence::create(steps));
}

Node* FishPondLayer::createFishBoard()
{
  FishManager* manager = fish();
  Sprite* board = Sprite::createWithSpriteFrameName("ui_fish_bg_board.png");
  board->setName("FishBoard");
  const Size size = board->getContentSize();
  board->setAnchorPoint(Vec2(0.5f, 0.5f));
  board->setPosition(size.width * 0.5f, size.height * 0.5f + kBoardLift);
  trackWidth = kTrackWidth;
  // greenBar is in ten-thousandths of the track: 2500 gives 0.25 * 516 = 129 units.
  const float greenWidth = manager->greenBar / 10000.0f * trackWidth;
  const float zoneX = size.width / 2;
  auto* zone = ui::Scale9Sprite::createWithSpriteFrameName("ui_fish_bg_nine.png");
  zone->setName("FishCatchZone");
  zone->setContentSize(Size(greenWidth, kZoneHeight));
  zone->setPosition(zoneX, kZoneY);
  board->addChild(zone);
  Sprite* line = Sprite::createWithSpriteFrameName("ui_fish_bg_line.png");
  line->setPosition(size.width * 0.5f, kLineY);
  board->addChild(line);
  fishMarker = Sprite::createWithSpriteFrameName("ui_fish_btn_bait.png");
  fishMarker->setName("FishMarker");
  fishMarker->setPosition(zoneX, kZoneY);
  board->addChild(fishMarker);
  reelProgressBar = ProgressTimer::create(Sprite::createWithSpriteFrameName("ui_fish_big_article.png"));
  reelProgressBar->setType(ProgressTimer::Type::BAR);
  // Midpoint y of 0 with a change rate of (0, 1) makes the bar grow upwards from its bottom edge
  // at full width.
  reelProgressBar->setMidpoint(Vec2(1, 0));
  reelProgressBar->setBarChangeRate(Vec2(0, 1));
  reelProgressBar->setPercentage(0);
  reelProgressBar->setPosition(size.width * 0.5f, kTubeY);
  board->addChild(reelProgressBar);
  Sprite* tube = Sprite::createWithSpriteFrameName("ui_fish_big_line.png");
  tube->setPosition(size.width * 0.5f, kTubeY);
  board->addChild(tube);
  ClippingNode* clip = ClippingNode::create(Sprite::createWithSpriteFrameName("ui_fish_big_White.png"));
  clip->setName(kClipName);
  clip->setInverted(false);
  clip->setAlphaThreshold(0.5f);
  clip->setPosition(size.width * 0.5f, kTubeY);
  bubbleEffect = spine::SkeletonAnimation::createWithFile("fishing_bubble.json", "fishing_bubble.atlas", 1);
  if (bubbleEffect) {
    bubbleEffect->setAnimation(0, "idle", true);
    bubbleEffect->setPosition(0, kBubbleBase);
    clip->addChild(bubbleEffect);
  }
  activeEffect = spine::SkeletonAnimation::createWithFile("fishing_active.json", "fishing_active.atlas", 1);
  if (activeEffect) {
    activeEffect->setAnimation(0, "idle", true);
    // Invisible until a tick inside the green zone flashes it.
    activeEffect->setOpacity(0);
    activeEffect->setPosition(0, kActiveBase);
    clip->addChild(activeEffect);
  }
  board->addChild(clip);
  // These limits are in board coordinates, like the position of the marker, which is a child of
  // the board. A zone centred on 320 and 129 wide runs from 255.5 to 384.5.
  greenLeft = zoneX - greenWidth / 2;
  greenRight = zoneX + greenWidth / 2;
  return board;
}

void FishPondLayer::startFishing()
{
  schedule(CC_SCHEDULE_SELECTOR(FishPondLayer::updateFishing), kTickSeconds);
  perTimeFishHookMove();
}

void FishPondLayer::perTimeFishHookMove()
{
  FishManager* manager = fish();
  if (manager->fishType != FishManager::FISH_FISHING || !fishMarker) return;
  // The offset is in ten-thousandths of the track too: 1000 moves the marker 51.6 units right, or
  // 25.8 while halfStrokeCount is above zero.
  const float share = manager->halfStrokeCount > 0 ? manager->offset / 2 : manager->offset;
  const float stroke = share / 10000.0f * trackWidth;
  const float time = manager->getNextMoveTime();
  // Each stroke queues the next, and the chain ends by itself once the state is no longer
  // FISH_FISHING or the marker is gone.
  fishMarker->runAction(Sequence::create(MoveBy::create(time, Vec2(stroke, 0)), CallFunc::create([this] { perTimeFishHookMove(); }), nullptr));
}

void FishPondLayer::perTimePullFishHookMove()
{
  if (fish()->fishType != FishManager::FISH_FISHING || !fishMarker) return;
  // One pull is 0.15 * 516 = 77.4 units to the left. MoveBy actions add up, so it combines with
  // the fish's running stroke instead of replacing it.
  fishMarker->runAction(MoveBy::create(kPullSeconds, Vec2(-kPullShare * trackWidth, 0)));
}

// With a window of 1000 and a track of 516, the line breaks below 242 and the fish slips above 758
// - 30 = 728; exactly on either limit the reel goes on. A needIngress of 0 wins on the first tick.
FishManager::FishType FishPondLayer::reelOutcome(float progress, int needIngress, float x, float windowWidth, float track)
{
  if (progress >= static_cast<float>(needIngress)) return FishManager::FISH_VICTORY;
  if (x < windowWidth / 2 - track / 2) return FishManager::FISH_BROKEN;
  if (x > windowWidth / 2 + track / 2 - kSlipMargin) return FishManager::FISH_SLIP;
  return FishManager::FISH_FISHING;
}

void FishPondLayer::updateFishing(float)
{
  FishManager* manager = fish();
  if (manager->fishType != FishManager::FISH_FISHING || !fishMarker) return;
  const float x = fishMarker->getPositionX();
  // Both edges count as inside. Outside the zone progress stands still; it is not lost.
  if (x >= greenLeft && x <= greenRight) {
    reelProgress += static_cast<float>(manager->ingressRate);
    reelProgress += static_cast<float>(manager->ingressRate);
    // Guards the division below. At half progress h is 63, which puts the active effect at -5 and
    // the bubbles at -89.
    if (reelProgressBar && manager->needIngress > 0) {
      const float share = reelProgress / static_cast<float>(manager->needIngress);
      reelProgressBar->setPercentage(share * 100);
      const float h = kTubeRise * share;
      if (activeEffect) {
        activeEffect->setPositionY(h + kActiveBase);
        // Restarts the fade on each tick in the zone, so the glow stays bright there and dies out
        // within 0.3 s of leaving it.
        activeEffect->stopAllActions();
        activeEffect->setOpacity(255);
        activeEffect->runAction(FadeTo::create(kFlashSeconds, 0));
      }
      if (bubbleEffect) bubbleEffect->setPositionY(h + kBubbleBase);
    }
  }
  const FishManager::FishType outcome =
      reelOutcome(reelProgress, manager->needIngress, x, Director::getInstance()->getWinSize().width, trackWidth);
  // Kept as the last step, because the listeners for these outcomes call resetFishing, which nulls
  // the marker used above.
  if (outcome != FishManager::FISH_FISHING) manager->setFishType(outcome);
}

void FishPondLayer::resetFishing()
{
  // Zero lies outside the gauge's range of 1 to 4 and stays until the next gauge starts.
  swingZone = 0;
  greenLeft = greenRight = 0;
  // Also cancels the queued callback that would start another stroke. The node itself is not
  // removed here, as the board holds it.
  if (fishMarker) fishMarker->stopAllActions();
  fishMarker = nullptr;
  trackWidth = 0;
  // The next reel starts with 5 percent of the needIngress held at this moment: 1000 leaves 50.
  reelProgress = static_cast<float>(fish()->needIngress) * kRestartShare;
  reelProgressBar = nullptr;
  activeEffect = nullptr;
  bubbleEffect = nullptr;
}
