/*
 * Wraps an inner action that shares its target and duration. The inner action is never stepped:
 * progress reaches it through update, so the wrapper alone keeps the time.
 */
#include "cocos2d/action/ActionEase.h"

#include "cocos2d/base/Log.h"

NS_CC_BEGIN

bool ActionEase::initWithAction(ActionInterval* action)
{
  if (!action) {
    log("ActionEase: no inner action");
    return false;
  }
  initWithDuration(action->getDuration());
  // Balanced by the release in the destructor.
  action->retain();
  _inner = action;
  return true;
}

ActionEase::~ActionEase()
{
  CC_SAFE_RELEASE(_inner);
}

void ActionEase::startWithTarget(Node* target)
{
  ActionInterval::startWithTarget(target);
  _inner->startWithTarget(_target);
}

void ActionEase::stop()
{
  _inner->stop();
  ActionInterval::stop();
}

void ActionEase::update(float time)
{
  _inner->update(time);
}

NS_CC_END
