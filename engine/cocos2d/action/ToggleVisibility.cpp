/*
 * Inverts the target's current visibility, ignoring the progress value.
 */
#include "cocos2d/action/ToggleVisibility.h"

#include "cocos2d/action/ActionCreate.h"
#include "cocos2d/scene/Node.h"

NS_CC_BEGIN

ToggleVisibility* ToggleVisibility::create()
{
  return createAutoreleased<ToggleVisibility>([](ToggleVisibility*) { return true; });
}

ToggleVisibility* ToggleVisibility::clone() const
{
  return create();
}

ToggleVisibility* ToggleVisibility::reverse() const
{
  // A toggle undoes itself, so its reverse is another toggle.
  return create();
}

void ToggleVisibility::update(float time)
{
  CC_UNUSED_PARAM(time);
  if (_target) {
    // Depends on the current state, so two updates cancel out.
    _target->setVisible(!_target->isVisible());
  }
}

NS_CC_END
