/*
 * An instant action with no effect and no state, so clone() and reverse() both just make a new
 * one.
 */
#include "cocos2d/action/ExtraAction.h"

#include "cocos2d/action/ActionCreate.h"

NS_CC_BEGIN

ExtraAction* ExtraAction::create()
{
  return createAutoreleased<ExtraAction>([](ExtraAction*) { return true; });
}

ExtraAction* ExtraAction::clone() const
{
  return create();
}

ExtraAction* ExtraAction::reverse() const
{
  return create();
}

void ExtraAction::update(float time)
{
  CC_UNUSED_PARAM(time);
}

NS_CC_END
