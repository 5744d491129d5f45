/*
 * Keeps an action's target from start to stop; the base step and update only log.
 */
#include "cocos2d/action/Action.h"

#include "cocos2d/base/Log.h"

NS_CC_BEGIN

void Action::startWithTarget(Node* target)
{
  _originalTarget = _target = target;
}

void Action::stop()
{
  // _originalTarget stays, because ActionManager::removeAction looks the action up by it.
  _target = nullptr;
}

void Action::step(float dt)
{
  CC_UNUSED_PARAM(dt);
  log("Action::step: override me");
}

void Action::update(float time)
{
  CC_UNUSED_PARAM(time);
  log("Action::update: override me");
}

NS_CC_END
