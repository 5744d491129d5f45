/*
 * Fades a node's colour to a fixed value by mixing each channel between the colour found at the
 * start and the destination. The start colour is read in startWithTarget(), so a restarted action
 * begins from whatever colour the node then has.
 */
#include "cocos2d/action/TintTo.h"

#include "cocos2d/action/ActionCreate.h"
#include "cocos2d/base/Log.h"
#include "cocos2d/scene/Node.h"

NS_CC_BEGIN

TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue)
{
  return createAutoreleased<TintTo>(
      [&](TintTo* tint) { return tint->initWithDuration(duration, red, green, blue); });
}

TintTo* TintTo::create(float duration, const Color3B& color)
{
  return create(duration, color.r, color.g, color.b);
}

bool TintTo::initWithDuration(float duration, uint8_t red, uint8_t green, uint8_t blue)
{
  ActionInterval::initWithDuration(duration);
  _to = Color3B(red, green, blue);
  return true;
}

TintTo* TintTo::clone() const
{
  return create(_duration, _to);
}

TintTo* TintTo::reverse() const
{
  log("TintTo: reverse() is not supported");
  return nullptr;
}

void TintTo::startWithTarget(Node* target)
{
  ActionInterval::startWithTarget(target);
  // Kept by value, because update() goes on to change the node's colour.
  _from = target->getColor();
}

static uint8_t mixChannel(uint8_t from, uint8_t to, float time)
{
  // The difference is taken in float so it can be negative: 200 to 100 at time 0.25 gives 175.
  return static_cast<uint8_t>(from + (static_cast<float>(to) - from) * time);
}

void TintTo::update(float time)
{
  if (_target) {
    _target->setColor(Color3B(mixChannel(_from.r, _to.r, time), mixChannel(_from.g, _to.g, time),
                              mixChannel(_from.b, _to.b, time)));
  }
}

NS_CC_END
