/*
 * Makes the target visible whenever update() runs, whatever the progress value, and reverses into
 * a Hide; without a target it does nothing.
 */
#include "cocos2d/action/Show.h"

#include "cocos2d/action/ActionCreate.h"
#include "cocos2d/action/Hide.h"
#include "cocos2d/scene/Node.h"

NS_CC_BEGIN

Show* Show::create()
{
  return createAutoreleased<Show>([](Show*) { return true; });
}

Show* Show::clone() const
{
  return create();
}

ActionInstant* Show::reverse() const
{
  return Hide::create();
}

void Show::update(float time)
{
  CC_UNUSED_PARAM(time);
  if (_target) {
    _target->setVisible(true);
  }
}

NS_CC_END
