/*
 * Plays a looping haze skeleton and keeps a self-renewing chain of timed actions that sends
 * shadows through it. runShadowNormal starts the chain and each runShadow queues the next, with
 * the timers living on the haze node itself; flashHaze clears them and so has to restart the
 * chain. The view-narrowing skeleton is independent: it is made on demand and dropped after its
 * end animation.
 */
#include "dungeon/views/GameHazeLayer.h"

#include "data/RandomSource.h"
#include "net/ScreenKind.h"

#include "cocos2d.h"
#include "cocos2d/spine/SkeletonAnimation.h"

#include <cmath>

USING_NS_CC;

namespace {

constexpr float kDesignHeight = 1136;
constexpr float kShortestPause = 5;
constexpr float kPauseRange = 10;
constexpr int kViewReduceTag = 0x4a5e;

float randomPause()
{
  // Dividing by 2^32 brings the draw into 0 to 1, so a draw of 2147483648 gives 0.5 and a pause of
  // 10 seconds.
  const double r = RandomSource::getInstance()->nextUInt32() / 4294967296.0;
  return kShortestPause + kPauseRange * static_cast<float>(r);
}

spine::SkeletonAnimation* makeSkeleton()
{
  return spine::SkeletonAnimation::createWithFile(GameHazeLayer::kSkeleton, GameHazeLayer::kAtlas, 1.0f);
}

}  // namespace

GameHazeLayer* GameHazeLayer::create()
{
  return cocos2d::autoreleaseIfInit(new GameHazeLayer(), [](GameHazeLayer* object) { return object->init(); });
}

bool GameHazeLayer::init()
{
  if (!ClippedLayer::init()) {
    return false;
  }
  setName("GameHazeLayer");
  createHaze();
  return true;
}

void GameHazeLayer::createHaze()
{
  _haze = makeSkeleton();
  // Without a skeleton init still succeeds; the shadow and flash methods test _haze themselves.
  if (!_haze) {
    return;
  }
  const Size window = Director::getInstance()->getWinSize();
  _haze->setName("Haze");
  _haze->setPosition(window / 2);
  // Stretched to the window's height on a phone; a tablet keeps the natural scale.
  if (!isIPadScreen()) _haze->setScaleY(window.height / kDesignHeight);
  addChild(_haze);
  runShadowNormal();
}

void GameHazeLayer::runShadowNormal()
{
  if (!_haze) {
    return;
  }
  _haze->setAnimation(0, "fx-shadow1", true);
  _haze->runAction(Sequence::create(DelayTime::create(randomPause()), CallFunc::create([this] { runShadow(); }), nullptr));
}

void GameHazeLayer::runShadow()
{
  if (!_haze) {
    return;
  }
  if (spine::spTrackEntry* pass = _haze->setAnimation(0, "fx-shadow2", false)) {
    // The remainder runs from 0 to 100 and 0 to 49 mirror the pass, 50 values of 101. fabs sets
    // the sign whatever it was before.
    if (RandomSource::getInstance()->nextUInt32() % 101 < 50) {
      _haze->setScaleX(-std::fabs(_haze->getScaleX()));
    }
    _haze->runAction(Sequence::create(DelayTime::create(pass->endTime), CallFunc::create([this] {
                                        _haze->setScaleX(std::fabs(_haze->getScaleX()));
                                        _haze->setAnimation(0, "fx-shadow1", true);
                                      }),
                                      nullptr));
  }
  // Queued beside the pass rather than after it, so the pause counts from the start of this pass.
  _haze->runAction(Sequence::create(DelayTime::create(randomPause()), CallFunc::create([this] { runShadow(); }), nullptr));
}

void GameHazeLayer::flashHaze()
{
  auto flash = [] {
    return Sequence::create(FadeTo::create(0.01f, 255), FadeTo::create(0.1f, 100), DelayTime::create(1.0f), FadeTo::create(2.0f, 255),
                            nullptr);
  };
  if (_haze) {
    // This also drops the pending shadow timers; without the runShadow call below, no further
    // shadow would come.
    _haze->stopAllActions();
    _haze->runAction(flash());
    runShadow();
  }
  if (_viewReduce) {
    _viewReduce->stopAllActions();
    _viewReduce->runAction(flash());
  }
}

void GameHazeLayer::showViewReduce()
{
  // Also true while an earlier skeleton plays its end, as the pointer is cleared only on removal.
  if (_viewReduce) {
    return;
  }
  _viewReduce = makeSkeleton();
  if (!_viewReduce) {
    return;
  }
  _viewReduce->setName("ViewReduce");
  _viewReduce->setPosition(Director::getInstance()->getWinSize() / 2);
  addChild(_viewReduce, 0, kViewReduceTag);
  if (spine::spTrackEntry* start = _viewReduce->setAnimation(0, "a_trigger", false)) {
    _viewReduce->addAnimation(0, "a_idle", true, start->endTime);
  }
}

void GameHazeLayer::removeViewReduce()
{
  if (!_viewReduce) {
    return;
  }
  _viewReduce->setAnimation(0, "a_end", false);
  // Removed a moment later: a skeleton must not leave the scene inside its own callback.
  _viewReduce->setCompleteListener([this](int, int) {
    // Run on the layer, so that the stopAllActions of a flash on the skeleton cannot cancel the
    // removal.
    runAction(Sequence::create(DelayTime::create(0.01f), CallFunc::create([this] {
                                 if (_viewReduce) {
                                   _viewReduce->removeFromParentAndCleanup(true);
                                   _viewReduce = nullptr;
                                 }
                               }),
                               nullptr));
  });
}
