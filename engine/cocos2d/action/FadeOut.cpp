/*
 * Runs FadeTo with a fixed end value of 0, starting from the opacity the target has when the fade
 * starts.
 */
#include "cocos2d/action/FadeOut.h"

#include "cocos2d/action/ActionCreate.h"
#include "cocos2d/action/FadeIn.h"

NS_CC_BEGIN

FadeOut* FadeOut::create(float duration)
{
  return createAutoreleased<FadeOut>([&](FadeOut* fade) { return fade->initWithDuration(duration, 0); });
}

FadeOut* FadeOut::clone() const
{
  return create(_duration);
}

FadeTo* FadeOut::reverse() const
{
  return FadeIn::create(_duration);
}

NS_CC_END
