/*
 * Runs FadeTo with a fixed end value of 255, starting from the opacity the target has when the
 * fade starts.
 */
#include "cocos2d/action/FadeIn.h"

#include "cocos2d/action/ActionCreate.h"
#include "cocos2d/action/FadeOut.h"

NS_CC_BEGIN

FadeIn* FadeIn::create(float duration)
{
  return createAutoreleased<FadeIn>([&](FadeIn* fade) { return fade->initWithDuration(duration, 255); });
}

FadeIn* FadeIn::clone() const
{
  return create(_duration);
}

FadeTo* FadeIn::reverse() const
{
  return FadeOut::create(_duration);
}

NS_CC_END
