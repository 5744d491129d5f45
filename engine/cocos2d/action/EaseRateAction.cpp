/*
 * Stores the rate for the curve, then lets ActionEase take the action.
 */
#include "cocos2d/action/EaseRateAction.h"

NS_CC_BEGIN

bool EaseRateAction::initWithAction(ActionInterval* action, float rate)
{
  _rate = rate;
  return ActionEase::initWithAction(action);
}

NS_CC_END
