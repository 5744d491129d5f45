/*
 * Interpolates opacity linearly from the value read in startWithTarget() to the one given at
 * creation, so one action can start from different opacities.
 */
#include "cocos2d/action/FadeTo.h"

#include "cocos2d/action/ActionCreate.h"
#include "cocos2d/base/Log.h"
#include "cocos2d/scene/Node.h"

NS_CC_BEGIN

FadeTo* FadeTo::create(float duration, uint8_t opacity)
{
  return createAutoreleased<FadeTo>([&](FadeTo* fade) { return fade->initWithDuration(duration, opacity); });
}

bool FadeTo::initWithDuration(float duration, uint8_t opacity)
{
  ActionInterval::initWithDuration(duration);
  _toOpacity = opacity;
  return true;
}

FadeTo* FadeTo::clone() const
{
  return create(_duration, _toOpacity);
}

FadeTo* FadeTo::reverse() const
{
  log("FadeTo: reverse() is not supported");
  return nullptr;
}

void FadeTo::startWithTarget(Node* target)
{
  ActionInterval::startWithTarget(target);
  // Read at start, not at creation; the target must not be null here.
  _fromOpacity = target->getOpacity();
}

void FadeTo::update(float time)
{
  if (_target) {
    const float opacity = _fromOpacity + (static_cast<float>(_toOpacity) - _fromOpacity) * time;
    // The cast drops the fraction: 0 to 255 at time 0.5 gives 127.
    _target->setOpacity(static_cast<uint8_t>(opacity));
  }
}

NS_CC_END
