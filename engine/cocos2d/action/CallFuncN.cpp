/*
 * Calls back with the node the action runs on, through a selector or a std::function kept apart
 * from the ones without an argument. The selector form goes first and needs its target too.
 */
#include "cocos2d/action/CallFuncN.h"

#include "cocos2d/action/ActionCreate.h"

NS_CC_BEGIN

CallFuncN* CallFuncN::create(const std::function<void(Node*)>& func)
{
  return createAutoreleased<CallFuncN>([&](CallFuncN* call) { return call->initWithFunction(func); });
}

CallFuncN* CallFuncN::create(Ref* selectorTarget, SEL_CallFuncN selector)
{
  return createAutoreleased<CallFuncN>([&](CallFuncN* call) {
    call->_callFuncN = selector;
    return call->initWithTarget(selectorTarget);
  });
}

bool CallFuncN::initWithFunction(const std::function<void(Node*)>& func)
{
  _functionN = func;
  return true;
}

void CallFuncN::execute()
{
  if (_callFuncN && _selectorTarget) {
    (_selectorTarget->*_callFuncN)(_target);
  } else if (_functionN) {
    _functionN(_target);
  }
}

CallFuncN* CallFuncN::clone() const
{
  // The copy shares the selector target and takes its own reference through initWithTarget.
  if (_selectorTarget) {
    return create(_selectorTarget, _callFuncN);
  }
  return create(_functionN);
}

CallFuncN* CallFuncN::reverse() const
{
  return clone();
}

NS_CC_END
