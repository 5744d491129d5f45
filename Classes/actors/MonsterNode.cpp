// The monster's engine-node overrides: home position and drawing order, hiding, freezing.
#include "actors/MonsterBase.h"
#include "ui/SoundController.h"

#include "cocos2d/base/String.h"
#include "cocos2d/spine/SkeletonAnimation.h"

#include <utility>

namespace {
constexpr const char* kUnfreezeKey = "monster_unfreeze";
}

// Marks the home once and keeps the drawing order in step with y. A home of (-1, -1) counts as
// unset, so the first position given while it holds becomes home and later moves leave it.
void MonsterBase::setPosition(float x, float y)
{
  cocos2d::Node::setPosition(x, y);
  if (_homePosition == cocos2d::Vec2(-1.0f, -1.0f)) _homePosition = cocos2d::Vec2(x, y);
  // A lower monster must cover one behind it: y 200 gives order 99800, which draws over y 300 with
  // 99700.
  setLocalZOrder(static_cast<int>(100000 - y));
}

// The qualified call goes straight to the engine, so this overload moves the node without touching
// the home or the drawing order.
void MonsterBase::setPosition(const cocos2d::Vec2& position) { cocos2d::Node::setPosition(position.x, position.y); }

void MonsterBase::setVisible(bool visible)
{
  cocos2d::Node::setVisible(visible);
  // The branch and the room stand on the map: they hide under the fog with the monster.
  for (cocos2d::Node* part : {static_cast<cocos2d::Node*>(_branchSkeleton), static_cast<cocos2d::Node*>(_roomSkeleton)}) {
    // A part that is a child of the monster is already hidden with it by the engine, so its own
    // flag is left alone.
    if (part && part->getParent() != this) part->setVisible(visible);
  }
  if (visible) resumeAnimations();
  else pauseAnimations();
}

void MonsterBase::onEnter()
{
  RoleBase::onEnter();
  // Entering the scene resumes a node's scheduler, so a monster hidden beforehand has to be paused
  // again here.
  if (!isVisible()) pauseAnimations();
}

void MonsterBase::pauseAnimations()
{
  for (cocos2d::Node* part : {static_cast<cocos2d::Node*>(_skeleton), static_cast<cocos2d::Node*>(_eliteEffectBack),
                              static_cast<cocos2d::Node*>(_eliteEffectFront)}) {
    if (part) part->pause();
  }
  // The branch on the map is left running.
  if (_branchSkeleton && _branchSkeleton->getParent() == this) _branchSkeleton->pause();
}

void MonsterBase::resumeAnimations()
{
  for (cocos2d::Node* part : {static_cast<cocos2d::Node*>(_skeleton), static_cast<cocos2d::Node*>(_eliteEffectBack),
                              static_cast<cocos2d::Node*>(_eliteEffectFront)}) {
    if (part) part->resume();
  }
  if (_branchSkeleton && _branchSkeleton->getParent() == this) _branchSkeleton->resume();
}

void MonsterBase::freeze(float seconds)
{
  // A later freeze replaces the pending end.
  unschedule(kUnfreezeKey);
  // Holds the full length of the freeze until the callback sets it to 0; it is not counted down
  // here.
  _frozen = seconds;
  if (_skeleton) _skeleton->setTimeScale(0.0f);
  scheduleOnce(
      [this](float) {
        _frozen = 0.0f;
        if (_skeleton) _skeleton->setTimeScale(1.0f);
      },
      seconds, kUnfreezeKey);
}

void MonsterBase::runAppear()
{
  if (!_skeleton) return;
  _skeleton->clearTracks();
  _skeleton->setAnimation(0, "begin1", false);
}

void MonsterBase::runAppear2()
{
  if (_skeleton) {
    // Tracks left over from an earlier animation would otherwise keep mixing into the appearance.
    _skeleton->clearTracks();
    _skeleton->setAnimation(kHurtTrack, "begin2", false);
  }
  showRockfallEffect();
  static constexpr std::pair<int, int> kAppearSounds[] = {{5001, 61},  {5002, 65},  {5003, 69},  {5004, 74},  {5101, 149},
                                                          {5102, 160}, {5103, 169}, {5104, 176}, {5105, 183}, {5201, 2062}};
  for (const auto& [id, sound] : kAppearSounds) {
    if (id == monsterId) (void)SoundController::PlaySoundWithType(sound);
  }
}

void MonsterBase::showRockfallEffect()
{
  // One rockfall exists at a time. The old one goes before the checks below, so an early return
  // leaves a null pointer and not a stale one.
  if (_rockfallEffect) {
    _rockfallEffect->removeFromParent();
    _rockfallEffect = nullptr;
  }
  cocos2d::__String* json = getSecondSkeletonJsonFile();
  cocos2d::__String* atlas = getSecondSkeletonAtlasFile();
  if (!json || !atlas || !getParent()) return;
  auto* effect = spine::SkeletonAnimation::createWithFile(json->getCString(), atlas->getCString(), 1.0f);
  if (!effect) return;
  _rockfallEffect = effect;
  effect->setAnimation(0, "fx_1", false);
  // The effect becomes a sibling of the monster, so it takes a position in the parent's space, the
  // room's when there is one.
  effect->setPosition(_roomSkeleton ? _roomSkeleton->getPosition() : getPosition());
  // The floor's map node holds the monsters.
  getParent()->addChild(effect, 100000);
}

void MonsterBase::setFlip(bool flip)
{
  if (!_skeleton) return;
  _skeleton->setScaleX(flip ? 1.0f : -1.0f);
  if (_branchSkeleton) _branchSkeleton->setScaleX(flip ? 1.0f : -1.0f);
}
