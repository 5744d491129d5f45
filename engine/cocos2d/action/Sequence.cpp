/*
 * Plays two actions back to back by mapping one progress value onto whichever of them is active;
 * longer lists become nested pairs. startWithTarget() works out the split point, update() starts,
 * finishes or rewinds the children as progress crosses it, and stop() ends the child updated last.
 * Both children are retained until destruction.
 */
#include "cocos2d/action/Sequence.h"

#include "cocos2d/action/ActionCreate.h"
#include "cocos2d/action/ActionList.h"
#include "cocos2d/base/Log.h"

NS_CC_BEGIN

Sequence* Sequence::create(FiniteTimeAction* action1, ...)
{
  va_list args;
  va_start(args, action1);
  Sequence* sequence = createWithVariableList(action1, args);
  va_end(args);
  return sequence;
}

Sequence* Sequence::create(const Vector<FiniteTimeAction*>& arrayOfActions)
{
  return combineActions<Sequence>(arrayOfActions);
}

Sequence* Sequence::createWithVariableList(FiniteTimeAction* action1, va_list args)
{
  return combineActions<Sequence>(collectActions(action1, args));
}

Sequence* Sequence::createWithTwoActions(FiniteTimeAction* actionOne, FiniteTimeAction* actionTwo)
{
  return createAutoreleased<Sequence>([&](Sequence* s) { return s->initWithTwoActions(actionOne, actionTwo); });
}

bool Sequence::initWithTwoActions(FiniteTimeAction* actionOne, FiniteTimeAction* actionTwo)
{
  if (!actionOne || !actionTwo) {
    log("Sequence: both actions are required");
    return false;
  }
  initWithDuration(actionOne->getDuration() + actionTwo->getDuration());
  actionOne->retain();
  actionTwo->retain();
  _actions[0] = actionOne;
  _actions[1] = actionTwo;
  return true;
}

Sequence::~Sequence()
{
  CC_SAFE_RELEASE(_actions[0]);
  CC_SAFE_RELEASE(_actions[1]);
}

Sequence* Sequence::clone() const
{
  return createWithTwoActions(_actions[0]->clone(), _actions[1]->clone());
}

Sequence* Sequence::reverse() const
{
  // The order swaps as well, so the second action, reversed, plays first.
  FiniteTimeAction* second = _actions[1]->reverse();
  FiniteTimeAction* first = _actions[0]->reverse();
  return second && first ? createWithTwoActions(second, first) : nullptr;
}

void Sequence::startWithTarget(Node* target)
{
  ActionInterval::startWithTarget(target);
  // A 1 s action followed by a 3 s one gives a split of 0.25.
  _split = _actions[0]->getDuration() / _duration;
  // Forgets the previous run, so a restart begins with neither child active.
  _last = -1;
}

void Sequence::stop()
{
  if (_last != -1) {
    _actions[_last]->stop();
  }
  ActionInterval::stop();
}

void Sequence::update(float t)
{
  const int found = t < _split ? 0 : 1;
  // Stays 1 when the chosen action has no share of the time, which avoids a division by zero and
  // takes that action straight to its end.
  float localTime = 1.0f;
  if (found == 0 && _split != 0.0f) {
    localTime = t / _split;
  } else if (found == 1 && _split != 1.0f) {
    // With a split of 0.25, progress 0.625 gives 0.375 / 0.75 = 0.5.
    localTime = (t - _split) / (1.0f - _split);
  }

  // If the very first update is already past the split, the first action still gets its start,
  // final update and stop, so its end state is in place before the second one starts.
  if (found == 1 && _last != 1) {
    // Finish the first action, running it whole when it was skipped.
    if (_last == -1) {
      _actions[0]->startWithTarget(_target);
    }
    _actions[0]->update(1.0f);
    _actions[0]->stop();
  } else if (found == 0 && _last == 1) {
    // Going backwards (a reversed time line): rewind the second action.
    _actions[1]->update(0.0f);
    _actions[1]->stop();
  }

  if (found == _last && _actions[found]->isDone()) {
    return;
  }
  if (found != _last) {
    _actions[found]->startWithTarget(_target);
  }
  _actions[found]->update(localTime);
  // Set at the end because the checks above need the previous child.
  _last = found;
}

NS_CC_END
