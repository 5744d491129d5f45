/*
 * Switches visibility from the progress alone, so reverse is the same as clone. The visibility
 * found at start is put back by stop.
 */
#include "cocos2d/action/Blink.h"

#include "cocos2d/action/ActionCreate.h"
#include "cocos2d/scene/Node.h"

#include <cmath>

NS_CC_BEGIN

Blink* Blink::create(float duration, int blinks)
{
  return createAutoreleased<Blink>([&](Blink* blink) { return blink->initWithDuration(duration, blinks); });
}

bool Blink::initWithDuration(float duration, int blinks)
{
  ActionInterval::initWithDuration(duration);
  _times = blinks;
  return true;
}

Blink* Blink::clone() const
{
  return create(_duration, _times);
}

Blink* Blink::reverse() const
{
  return create(_duration, _times);
}

void Blink::startWithTarget(Node* target)
{
  ActionInterval::startWithTarget(target);
  _originalState = target->isVisible();
}

void Blink::stop()
{
  if (_target) {
    // Must come before the base stop, which clears _target.
    _target->setVisible(_originalState);
  }
  ActionInterval::stop();
}

void Blink::update(float time)
{
  if (_target && !isDone() && _times > 0) {
    // Each blink is hidden in its first half and visible in its second: with 2 blinks the slice is
    // 0.5, so 0.1 hides, 0.3 shows and 0.6 hides again.
    const float slice = 1.0f / static_cast<float>(_times);
    const float m = fmodf(time, slice);
    _target->setVisible(m > slice / 2.0f);
  }
}

NS_CC_END
