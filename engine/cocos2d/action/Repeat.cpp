/*
 * Runs an inner action a set number of times inside one interval. update() turns overall progress
 * into finished runs plus a part of the current one, and _total counts the finished runs.
 */
#include "cocos2d/action/Repeat.h"

#include "cocos2d/action/ActionCreate.h"
#include "cocos2d/action/ActionInstant.h"
#include "cocos2d/base/Log.h"

NS_CC_BEGIN

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times)
{
  return createAutoreleased<Repeat>([&](Repeat* repeat) { return repeat->initWithAction(action, times); });
}

bool Repeat::initWithAction(FiniteTimeAction* action, unsigned int times)
{
  if (!action) {
    log("Repeat: no action to repeat");
    return false;
  }
  initWithDuration(action->getDuration() * times);
  _times = times;
  _total = 0;
  setInnerAction(action);
  return true;
}

Repeat::~Repeat()
{
  CC_SAFE_RELEASE(_innerAction);
}

void Repeat::setInnerAction(FiniteTimeAction* action)
{
  if (_innerAction == action) {
    return;
  }
  // Retains the new action before releasing the old one, which might hold the last reference to
  // it.
  CC_SAFE_RETAIN(action);
  CC_SAFE_RELEASE(_innerAction);
  _innerAction = action;
  _actionInstant = dynamic_cast<ActionInstant*>(action) != nullptr;
}

Repeat* Repeat::clone() const
{
  return create(_innerAction->clone(), _times);
}

Repeat* Repeat::reverse() const
{
  FiniteTimeAction* reversed = _innerAction->reverse();
  return reversed ? create(reversed, _times) : nullptr;
}

void Repeat::startWithTarget(Node* target)
{
  _total = 0;
  ActionInterval::startWithTarget(target);
  _innerAction->startWithTarget(target);
}

void Repeat::stop()
{
  _innerAction->stop();
  ActionInterval::stop();
}

void Repeat::update(float t)
{
  // Whole runs are t * _times; each finished run ends exactly at its end state.
  const float runs = t * static_cast<float>(_times);
  // A loop, as one long frame can finish several runs. With 3 times, t = 0.5 gives runs = 1.5: one
  // run ends and the next is updated to 0.5.
  while (_total < _times && runs >= static_cast<float>(_total + 1)) {
    _innerAction->update(1.0f);
    _innerAction->stop();
    ++_total;
    if (_total < _times) {
      _innerAction->startWithTarget(_target);
    }
  }
  // Instant actions ignore progress, so a partial update would fire them an extra time.
  if (_total < _times && !_actionInstant) {
    _innerAction->update(runs - static_cast<float>(_total));
  }
}

bool Repeat::isDone() const
{
  // Counts runs, not elapsed time; zero times is done from the start.
  return _total == _times;
}

NS_CC_END
