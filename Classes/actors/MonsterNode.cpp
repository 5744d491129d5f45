// The monster's engine-node overrides: home position and drawing order, hiding, freezing.
#include "actors/MonsterBase.h"

#include "cocos2d/spine/SkeletonAnimation.h"

namespace {
constexpr const char* kUnfreezeKey = "monster_unfreeze";
}

void MonsterBase::setPosition(float x, float y)
{
  cocos2d::Node::setPosition(x, y);
  if (_homePosition == cocos2d::Vec2(-1.0f, -1.0f)) _homePosition = cocos2d::Vec2(x, y);
  setLocalZOrder(static_cast<int>(100000 - y));
}

void MonsterBase::setPosition(const cocos2d::Vec2& position) { cocos2d::Node::setPosition(position.x, position.y); }

void MonsterBase::setVisible(bool visible)
{
  cocos2d::Node::setVisible(visible);
  if (visible) resumeAnimations();
  else pauseAnimations();
}

void MonsterBase::onEnter()
{
  RoleBase::onEnter();
  if (!isVisible()) pauseAnimations();
}

void MonsterBase::pauseAnimations()
{
  if (_skeleton) _skeleton->pause();
}

void MonsterBase::resumeAnimations()
{
  if (_skeleton) _skeleton->resume();
}

void MonsterBase::freeze(float seconds)
{
  // A later freeze replaces the pending end.
  unschedule(kUnfreezeKey);
  _frozen = seconds;
  if (_skeleton) _skeleton->setTimeScale(0.0f);
  scheduleOnce(
      [this](float) {
        _frozen = 0.0f;
        if (_skeleton) _skeleton->setTimeScale(1.0f);
      },
      seconds, kUnfreezeKey);
}
