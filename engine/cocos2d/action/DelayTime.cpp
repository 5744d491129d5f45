/*
 * Waits without touching the target: update() ignores progress, so only the duration matters, and
 * reversing a wait gives an equal wait.
 */
#include "cocos2d/action/DelayTime.h"

#include "cocos2d/action/ActionCreate.h"

NS_CC_BEGIN

DelayTime* DelayTime::create(float d)
{
  return createAutoreleased<DelayTime>([d](DelayTime* delay) { return delay->initWithDuration(d); });
}

DelayTime* DelayTime::clone() const
{
  return create(_duration);
}

DelayTime* DelayTime::reverse() const
{
  return create(_duration);
}

void DelayTime::update(float time)
{
  CC_UNUSED_PARAM(time);
}

NS_CC_END
