/*
 * Runs two actions side by side by passing start, stop and progress on to both; longer lists
 * become nested pairs. Both get the same progress value, so their durations have to match, which
 * initWithTwoActions() arranges by padding the shorter one with a delay.
 */
#include "cocos2d/action/Spawn.h"

#include "cocos2d/action/ActionCreate.h"
#include "cocos2d/action/ActionList.h"
#include "cocos2d/action/DelayTime.h"
#include "cocos2d/action/Sequence.h"
#include "cocos2d/base/Log.h"

#include <algorithm>

NS_CC_BEGIN

Spawn* Spawn::create(FiniteTimeAction* action1, ...)
{
  va_list args;
  va_start(args, action1);
  Spawn* spawn = createWithVariableList(action1, args);
  va_end(args);
  return spawn;
}

Spawn* Spawn::create(const Vector<FiniteTimeAction*>& arrayOfActions)
{
  return combineActions<Spawn>(arrayOfActions);
}

Spawn* Spawn::createWithVariableList(FiniteTimeAction* action1, va_list args)
{
  return combineActions<Spawn>(collectActions(action1, args));
}

Spawn* Spawn::createWithTwoActions(FiniteTimeAction* action1, FiniteTimeAction* action2)
{
  return createAutoreleased<Spawn>([&](Spawn* s) { return s->initWithTwoActions(action1, action2); });
}

// The action followed by a delay of padding seconds (none when padding is not positive).
static FiniteTimeAction* padded(FiniteTimeAction* action, float padding)
{
  return padding > 0.0f ? Sequence::createWithTwoActions(action, DelayTime::create(padding)) : action;
}

bool Spawn::initWithTwoActions(FiniteTimeAction* action1, FiniteTimeAction* action2)
{
  if (!action1 || !action2) {
    log("Spawn: both actions are required");
    return false;
  }
  const float d1 = action1->getDuration();
  const float d2 = action2->getDuration();
  initWithDuration(std::max(d1, d2));
  // For 1 s and 3 s, the first action gets a 2 s delay, while the second has a padding of -2 and
  // is used as it is. Equal durations leave both unwrapped.
  _one = padded(action1, d2 - d1);
  _two = padded(action2, d1 - d2);
  // Retained after padding, so this object owns the wrapping Sequence, which in turn retains the
  // original action.
  _one->retain();
  _two->retain();
  return true;
}

Spawn::~Spawn()
{
  CC_SAFE_RELEASE(_one);
  CC_SAFE_RELEASE(_two);
}

Spawn* Spawn::clone() const
{
  // The stored children already include their padding, so the copies match in length up to
  // rounding.
  return createWithTwoActions(_one->clone(), _two->clone());
}

Spawn* Spawn::reverse() const
{
  // A padded child reverses with its delay in front: a 1 s action beside a 3 s one then waits 2 s
  // and both still end together.
  FiniteTimeAction* one = _one->reverse();
  FiniteTimeAction* two = _two->reverse();
  return one && two ? createWithTwoActions(one, two) : nullptr;
}

void Spawn::startWithTarget(Node* target)
{
  ActionInterval::startWithTarget(target);
  _one->startWithTarget(target);
  _two->startWithTarget(target);
}

void Spawn::stop()
{
  _one->stop();
  _two->stop();
  ActionInterval::stop();
}

void Spawn::update(float t)
{
  _one->update(t);
  _two->update(t);
}

NS_CC_END
