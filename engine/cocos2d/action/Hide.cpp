/*
 * Hides the target on update, whatever the progress value. The reverse is a Show, which does not
 * restore an earlier visibility.
 */
#include "cocos2d/action/Hide.h"

#include "cocos2d/action/ActionCreate.h"
#include "cocos2d/action/Show.h"
#include "cocos2d/scene/Node.h"

NS_CC_BEGIN

Hide* Hide::create()
{
  return createAutoreleased<Hide>([](Hide*) { return true; });
}

Hide* Hide::clone() const
{
  return create();
}

ActionInstant* Hide::reverse() const
{
  return Show::create();
}

void Hide::update(float time)
{
  CC_UNUSED_PARAM(time);
  if (_target) {
    _target->setVisible(false);
  }
}

NS_CC_END
