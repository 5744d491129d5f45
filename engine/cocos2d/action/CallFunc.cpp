/*
 * Runs a callback when updated, either a member function on a retained object or a std::function.
 * Each create fills one of the two forms, and clone picks the matching create by whether there is
 * a selector target.
 */
#include "cocos2d/action/CallFunc.h"

#include "cocos2d/action/ActionCreate.h"

NS_CC_BEGIN

CallFunc* CallFunc::create(const std::function<void()>& func)
{
  return createAutoreleased<CallFunc>([&](CallFunc* call) { return call->initWithFunction(func); });
}

CallFunc* CallFunc::create(Ref* selectorTarget, SEL_CallFunc selector)
{
  return createAutoreleased<CallFunc>([&](CallFunc* call) {
    call->_callFunc = selector;
    return call->initWithTarget(selectorTarget);
  });
}

bool CallFunc::initWithFunction(const std::function<void()>& func)
{
  _function = func;
  return true;
}

bool CallFunc::initWithTarget(Ref* selectorTarget)
{
  setSelectorTarget(selectorTarget);
  return true;
}

CallFunc::~CallFunc()
{
  CC_SAFE_RELEASE(_selectorTarget);
}

void CallFunc::setSelectorTarget(Ref* selectorTarget)
{
  if (_selectorTarget == selectorTarget) {
    return;
  }
  // Retained before the old one is released, since that release could otherwise destroy the new
  // target if the old one held its last reference.
  CC_SAFE_RETAIN(selectorTarget);
  CC_SAFE_RELEASE(_selectorTarget);
  _selectorTarget = selectorTarget;
}

void CallFunc::execute()
{
  // The selector wins when both forms are set; with neither, nothing happens.
  if (_callFunc && _selectorTarget) {
    (_selectorTarget->*_callFunc)();
  } else if (_function) {
    _function();
  }
}

CallFunc* CallFunc::clone() const
{
  if (_selectorTarget) {
    return create(_selectorTarget, _callFunc);
  }
  return create(_function);
}

CallFunc* CallFunc::reverse() const
{
  return clone();
}

void CallFunc::update(float time)
{
  CC_UNUSED_PARAM(time);
  execute();
}

NS_CC_END
