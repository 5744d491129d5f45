/*
 * Completes in one step by calling update with progress 1.
 */
#include "cocos2d/action/ActionInstant.h"

NS_CC_BEGIN

void ActionInstant::step(float dt)
{
  CC_UNUSED_PARAM(dt);
  update(1.0f);
}

NS_CC_END
