/*
 * Shifts a node's colour by signed amounts, relative to the colour it has when the action starts.
 * startWithTarget() stores the three channels, and update() recomputes each from that stored
 * value, so rounding in one frame does not carry into the next.
 */
#include "cocos2d/action/TintBy.h"

#include "cocos2d/action/ActionCreate.h"
#include "cocos2d/scene/Node.h"

NS_CC_BEGIN

TintBy* TintBy::create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue)
{
  return createAutoreleased<TintBy>(
      [&](TintBy* tint) { return tint->initWithDuration(duration, deltaRed, deltaGreen, deltaBlue); });
}

bool TintBy::initWithDuration(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue)
{
  ActionInterval::initWithDuration(duration);
  _deltaR = deltaRed;
  _deltaG = deltaGreen;
  _deltaB = deltaBlue;
  return true;
}

TintBy* TintBy::clone() const
{
  return create(_duration, _deltaR, _deltaG, _deltaB);
}

TintBy* TintBy::reverse() const
{
  // Negating an int16_t yields an int, hence the casts back.
  return create(_duration, static_cast<int16_t>(-_deltaR), static_cast<int16_t>(-_deltaG),
                static_cast<int16_t>(-_deltaB));
}

void TintBy::startWithTarget(Node* target)
{
  ActionInterval::startWithTarget(target);
  const Color3B& color = target->getColor();
  _fromR = color.r;
  _fromG = color.g;
  _fromB = color.b;
}

static uint8_t shiftChannel(int16_t from, int16_t delta, float time)
{
  // The sum is a float and the cast drops its fraction: 100 with a delta of 25 at time 0.5 is
  // 112.5, stored as 112.
  return static_cast<uint8_t>(from + delta * time);
}

void TintBy::update(float time)
{
  if (_target) {
    _target->setColor(Color3B(shiftChannel(_fromR, _deltaR, time), shiftChannel(_fromG, _deltaG, time),
                              shiftChannel(_fromB, _deltaB, time)));
  }
}

NS_CC_END
