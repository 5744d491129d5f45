#pragma once

#include "cocos2d/action/ExtraAction.h"
#include "cocos2d/action/FiniteTimeAction.h"

#include <cstdarg>
#include <vector>

NS_CC_BEGIN

// The actions of a nullptr-terminated argument list, first one included.
inline std::vector<FiniteTimeAction*> collectActions(FiniteTimeAction* first, va_list args)
{
  std::vector<FiniteTimeAction*> actions;
  for (FiniteTimeAction* action = first; action; action = va_arg(args, FiniteTimeAction*)) {
    actions.push_back(action);
  }
  return actions;
}

// Pairs the actions left to right with T::createWithTwoActions; a single action is paired with
// a no-op. nullptr for an empty list.
template <class T, class Range>
T* combineActions(const Range& actions)
{
  T* combined = nullptr;
  FiniteTimeAction* previous = nullptr;
  for (FiniteTimeAction* action : actions) {
    if (!previous) {
      previous = action;
      continue;
    }
    combined = T::createWithTwoActions(previous, action);
    previous = combined;
  }
  if (previous && !combined) {
    combined = T::createWithTwoActions(previous, ExtraAction::create());
  }
  return combined;
}

NS_CC_END
