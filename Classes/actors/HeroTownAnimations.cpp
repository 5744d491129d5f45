// The side view's town, bag and fishing animations; each state value is also its track.
#include "actors/Hero.h"
#include "actors/PetCompanion.h"
#include "ui/AUtils.h"

#include "cocos2d/action/CallFunc.h"
#include "cocos2d/action/DelayTime.h"
#include "cocos2d/action/Sequence.h"
#include "cocos2d/spine/SkeletonAnimation.h"

namespace {

// Differs from every state number used as a track in these animations, so starting a touch
// animation replaces no body animation.
constexpr int kTouchTrack = 100;

}  // namespace

// Returns true when the state changed, even with no skeleton to show it, so callers can pass the
// change on to the pet once.
bool Hero::runSideLoop(int state, const char* name)
{
  // A repeated call must not restart the loop from its first frame.
  if (_animationState == state) return false;
  _animationState = state;
  if (!_sideSkeleton) return true;
  _sideSkeleton->setTimeScale(1.0f);
  // Drops a follow-up still waiting from runSideOnce(); otherwise it would fire later and switch
  // this new state away.
  _sideSkeleton->stopAllActions();
  _sideSkeleton->clearTracks();
  _sideSkeleton->setAnimation(state, name, true);
  return true;
}

// Plays an animation once, then runs followUp from an action on the skeleton after the animation's
// length. Without a skeleton the state is recorded but followUp never runs.
void Hero::runSideOnce(int state, const std::string& name, std::function<void()> followUp)
{
  if (_animationState == state) return;
  _animationState = state;
  if (!_sideSkeleton) return;
  // The delay below counts unscaled seconds, so a pace left by runTownMove() would let the
  // animation and its follow-up drift apart.
  _sideSkeleton->setTimeScale(1.0f);
  _sideSkeleton->stopAllActions();
  _sideSkeleton->clearTracks();
  spine::spTrackEntry* entry = _sideSkeleton->setAnimation(state, name, false);
  // A missing animation goes straight on to what follows it.
  const float length = entry ? entry->endTime : 0.0f;
  _sideSkeleton->runAction(cocos2d::Sequence::create(cocos2d::DelayTime::create(length),
                                                     cocos2d::CallFunc::create(std::move(followUp)), nullptr));
}

void Hero::runTownMove(float timeScale)
{
  if (_sideSkeleton) {
    _sideSkeleton->setTimeScale(timeScale);
    // Already walking: only the pace changes, the pet keeps its own.
    if (_animationState == 101) return;
    _sideSkeleton->stopAllActions();
    _sideSkeleton->clearTracks();
    _animationState = 101;
    _sideSkeleton->setAnimation(101, "move1_town", true);
  }
  // Without a side skeleton the state is not recorded, so the pet is told on every call.
  if (_isPlayHero) PetCompanion::get().heroTownWalks(timeScale);
}

void Hero::runTownMoveVariant(int variant)
{
  static const char* const kNames[] = {"move1_03_town", "move1_02_town", "move1_01_town"};
  // The names run backwards: variant 1 plays "move1_03_town" and 3 plays "move1_01_town". All
  // three share state 301 with no repeat check, so one can replace another directly.
  if (variant < 1 || variant > 3) return;
  _animationState = 301;
  if (!_sideSkeleton) return;
  _sideSkeleton->setTimeScale(1.0f);
  _sideSkeleton->clearTracks();
  _sideSkeleton->setAnimation(301, kNames[variant - 1], true);
}

void Hero::runTownIdle()
{
  if (runSideLoop(102, "idle1_town") && _isPlayHero) PetCompanion::get().heroTownIdles();
}
void Hero::runTownIdleVariant() { runSideLoop(302, "idle1_01_town"); }
void Hero::runBagIdle() { runSideLoop(202, "idle1_bag"); }
void Hero::runTownCastIdle()
{
  if (runSideLoop(103, "cast_idle") && _isPlayHero) PetCompanion::get().heroTownIdles();
}
void Hero::runTownFishingIdle() { runSideLoop(108, "fishing_idle"); }
void Hero::runTownFishTook() { runSideLoop(114, "fish_took"); }
void Hero::runVornCastIdle() { runSideLoop(122, "vorn_cast_idle"); }
void Hero::runVornFishingIdle() { runSideLoop(126, "vorn_fishing_idle"); }
void Hero::runVornFishTook() { runSideLoop(130, "vorn_fish_took"); }

void Hero::runTownSleep()
{
  if (_animationState == 303) return;
  _animationState = 303;
  if (!_sideSkeleton) return;
  _sideSkeleton->setTimeScale(1.0f);
  _sideSkeleton->stopAllActions();
  _sideSkeleton->clearTracks();
  // The track was just emptied, so the queued animation starts at once.
  _sideSkeleton->addAnimation(303, "sleep_town", true, 0.0f);
}

void Hero::playTouchable()
{
  if (!_currentSkeleton) return;
  // With the track emptied first, the new animation has no earlier one to blend from.
  _currentSkeleton->clearTrack(kTouchTrack);
  _currentSkeleton->setAnimation(kTouchTrack, "touchable", true);
}

void Hero::playTouchableEnd()
{
  if (!_currentSkeleton) return;
  _currentSkeleton->clearTrack(kTouchTrack);
  _currentSkeleton->setAnimation(kTouchTrack, "touchable_end", true);
}

// The follow-up needs a state of its own: 113 differs from 104, so runSideLoop() does not take it
// for a repeat.
void Hero::townHeroCastBack() { runSideOnce(104, "cast_back", [this] { runSideLoop(113, "cast_back_idle"); }); }
void Hero::townHeroForwardCast() { runSideOnce(105, "cast_forward", [this] { runTownFishingIdle(); }); }
// Ending in the cast idle also sends the play hero's pet to its idle, through runTownCastIdle().
void Hero::townHeroLoseFish() { runSideOnce(109, "fish_lost", [this] { runTownCastIdle(); }); }
void Hero::townHeroFishCatch() { runSideOnce(111, "fish_catch", [this] { runTownCastIdle(); }); }
void Hero::vornHeroCastBack() { runSideOnce(123, "vorn_cast_back", [this] { runSideLoop(129, "vorn_cast_back_idle"); }); }
void Hero::vornHeroForwardCast() { runSideOnce(124, "vorn_cast_forward", [this] { runVornFishingIdle(); }); }
void Hero::vornHeroLoseFish() { runSideOnce(127, "vorn_fish_lost", [this] { runVornFishingIdle(); }); }
void Hero::vornHeroFishCatch() { runSideOnce(128, "vorn_fish_catch", [this] { runVornFishingIdle(); }); }

std::string Hero::townHeroFishing()
{
  // Empty means the animation is already running and no new variant was drawn.
  if (_animationState == 107) return {};
  const std::string name = AUtils::getRandomInt(1, 2) == 2 ? "fish_took_2" : "fish_took_1";
  runSideOnce(107, name, [this] { runTownFishingIdle(); });
  return name;
}

std::string Hero::vornHeroFishing()
{
  if (_animationState == 125) return {};
  const std::string name = AUtils::getRandomInt(1, 2) == 2 ? "vorn_fish_took_2" : "vorn_fish_took_1";
  runSideOnce(125, name, [this] { runVornFishingIdle(); });
  return name;
}

cocos2d::Vec2 Hero::getSplashPosition()
{
  if (!_sideSkeleton) return cocos2d::Vec2::ZERO;
  // A zero step recomputes the bones for the current pose without advancing time, so the position
  // read below is up to date.
  _sideSkeleton->update(0.0f);
  spine::spBone* splash = _sideSkeleton->findBone("splash");
  if (!splash) return cocos2d::Vec2::ZERO;
  // Spine's bone "world" coordinates are relative to the skeleton node, hence the conversion.
  return _sideSkeleton->convertToWorldSpace(cocos2d::Vec2(splash->worldX, splash->worldY));
}
