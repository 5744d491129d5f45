/*
 * Stores the period for the curve, then lets ActionEase take the action.
 */
#include "cocos2d/action/EaseElastic.h"

NS_CC_BEGIN

bool EaseElastic::initWithAction(ActionInterval* action, float period)
{
  _period = period;
  return ActionEase::initWithAction(action);
}

NS_CC_END
