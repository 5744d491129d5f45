/*
 * Drives per-frame callbacks and timers from one update() call per frame. Updates live in three
 * lists split by priority, timers in a list of per-target elements; two hash maps lead from a
 * target to its place in each, so a list and its map must change together. Callbacks may schedule
 * and unschedule while these lists are being walked, so removal is deferred: updates are marked
 * and purged after the timers have run, and a running timer and its element are kept until the
 * call returns.
 */
#include "cocos2d/base/Scheduler.h"

#include "cocos2d/base/Log.h"

#include <algorithm>
#include <iterator>

NS_CC_BEGIN

const int Scheduler::PRIORITY_SYSTEM = INT_MIN;
// One above INT_MIN, so pauseAllTargetsWithMinPriority() given this value skips updates registered
// at PRIORITY_SYSTEM.
const int Scheduler::PRIORITY_NON_SYSTEM_MIN = PRIORITY_SYSTEM + 1;

namespace {

// Matches the callback timer scheduled under key.
auto timerWithKey(const std::string& key)
{
  // The key is captured by reference, so the matcher must not outlive the string it was made from.
  return [&key](Timer* timer) {
    auto* callbackTimer = dynamic_cast<TimerTargetCallback*>(timer);
    return callbackTimer && callbackTimer->getKey() == key;
  };
}

// Matches the timer of selector.
auto timerWithSelector(SEL_SCHEDULE selector)
{
  return [selector](Timer* timer) {
    auto* selectorTimer = dynamic_cast<TimerTargetSelector*>(timer);
    return selectorTimer && selectorTimer->getSelector() == selector;
  };
}

}  // namespace

// Timer

void Timer::setupTimerWithInterval(float seconds, unsigned int repeat, float delay)
{
  // -1 marks a clock that has not started; update() tests for exactly this value.
  _elapsed = -1.0f;
  _interval = seconds;
  _delay = delay;
  // A delay of zero or less means none: the first call then waits for the interval.
  _useDelay = delay > 0.0f;
  _repeat = repeat;
  _runForever = repeat == CC_REPEAT_FOREVER;
  _timesExecuted = 0;
}

void Timer::update(float dt)
{
  if (_elapsed == -1.0f) {
    _elapsed = 0.0f;
    _timesExecuted = 0;
    return;
  }
  // At most one call is made per update, however large dt is. With interval 1.0 and dt 0.75 the
  // timer fires at 1.5 and restarts from 0, so the extra 0.5 is dropped.
  _elapsed += dt;
  // An endless timer with a delay takes the counted path below until the delay has fired, then
  // this one. Runs are not counted here because nothing compares them.
  if (_runForever && !_useDelay) {
    if (_elapsed >= _interval) {
      trigger();
      _elapsed = 0.0f;
    }
    return;
  }
  if (_useDelay) {
    if (_elapsed >= _delay) {
      trigger();
      // Unlike the interval branches, the overshoot counts towards the next call: delay 1.0
      // reached at 1.5 leaves 0.5. The subtraction follows trigger(), which passes the full
      // _elapsed to the callback.
      _elapsed -= _delay;
      ++_timesExecuted;
      _useDelay = false;
    }
  } else if (_elapsed >= _interval) {
    trigger();
    _elapsed = 0.0f;
    ++_timesExecuted;
  }
  // repeat counts the calls after the first: 0 runs once, and 2 runs three times, cancelling when
  // _timesExecuted reaches 3.
  if (!_runForever && _timesExecuted > _repeat) {
    cancel();
  }
}

bool TimerTargetSelector::initWithSelector(Scheduler* scheduler, SEL_SCHEDULE selector, Ref* target, float seconds,
                                           unsigned int repeat, float delay)
{
  _scheduler = scheduler;
  _target = target;
  _selector = selector;
  setupTimerWithInterval(seconds, repeat, delay);
  return true;
}

void TimerTargetSelector::trigger()
{
  if (!_target || !_selector) {
    return;
  }
  // The callback may release the last other reference to its target.
  Ref* target = _target;
  target->retain();
  (target->*_selector)(_elapsed);
  target->release();
}

void TimerTargetSelector::cancel()
{
  // Called from update() while this timer is the running one, so the scheduler retains it before
  // dropping its own reference and the object survives until update() returns.
  _scheduler->unschedule(_selector, _target);
}

bool TimerTargetCallback::initWithCallback(Scheduler* scheduler, const ccSchedulerFunc& callback, void* target,
                                           const std::string& key, float seconds, unsigned int repeat, float delay)
{
  _scheduler = scheduler;
  _target = target;
  _callback = callback;
  _key = key;
  setupTimerWithInterval(seconds, repeat, delay);
  return true;
}

void TimerTargetCallback::trigger()
{
  // Calling an empty std::function would throw std::bad_function_call.
  if (_callback) {
    _callback(_elapsed);
  }
}

void TimerTargetCallback::cancel()
{
  // _key is passed by reference and read during the search, which works because the running timer
  // is kept alive through its own removal.
  _scheduler->unschedule(_key, _target);
}

// Scheduler

Scheduler::Scheduler() = default;

Scheduler::~Scheduler()
{
  // The elements hold raw Timer pointers, so destroying the containers alone would not release
  // them.
  unscheduleAll();
}

void Scheduler::update(float dt)
{
  // Runs before the lock flag is set, so updates that a queued function removes are erased at
  // once, and those it adds already run in this frame.
  runQueuedFunctions();
  // From here until the end of the frame, unscheduleUpdate() only marks entries and new entries
  // are flagged as starting.
  _updateHashLocked = true;
  if (_timeScale != 1.0f) {
    dt *= _timeScale;
  }
  runUpdates(_updatesNegList, dt);
  runUpdates(_updates0List, dt);
  runUpdates(_updatesPosList, dt);
  runTimers(dt);
  purgeDeletedUpdates();
  // Cleared after the timers, so an update scheduled by a timer callback also waits for the next
  // frame. _updatesStarting saves walking the three lists when nothing was added.
  if (_updatesStarting) {
    for (UpdateList* list : {&_updatesNegList, &_updates0List, &_updatesPosList}) {
      for (UpdateEntry& entry : *list) {
        entry.starting = false;
      }
    }
    _updatesStarting = false;
  }
  _updateHashLocked = false;
}

void Scheduler::runUpdates(UpdateList& list, float dt)
{
  // std::list keeps iterators valid while callbacks insert; removal waits for purgeDeletedUpdates.
  for (UpdateEntry& entry : list) {
    if (!entry.paused && !entry.markedForDeletion && !entry.starting) {
      entry.callback(dt);
    }
  }
}

void Scheduler::runTimers(float dt)
{
  // Targets first scheduled by a timer callback are appended to this list and reached in the same
  // pass, where their timers only start their clocks.
  for (auto it = _timerElements.begin(); it != _timerElements.end();) {
    TimerElement& element = *it;
    _currentTarget = &element;
    _currentTargetSalvaged = false;
    // Tested once per target: if a timer pauses its own target, the timers after it in the vector
    // still run in this frame.
    if (!element.paused) {
      // The index lives in the element so that removeTimerAt() can correct it during a callback,
      // and the size is read again on each turn because callbacks add and remove timers.
      for (element.timerIndex = 0; element.timerIndex < static_cast<std::ptrdiff_t>(element.timers.size());
           ++element.timerIndex) {
        element.currentTimer = element.timers[element.timerIndex];
        element.currentTimerSalvaged = false;
        element.currentTimer->update(dt);
        // Balances the retain in salvageCurrentTimer() and may destroy the timer, so it has to
        // follow update().
        if (element.currentTimerSalvaged) {
          element.currentTimer->release();
        }
        element.currentTimer = nullptr;
      }
    }
    // Taken after the callbacks, because they may have erased the element that used to follow or
    // appended a new one.
    auto next = std::next(it);
    // Kept alive while its own callbacks ran; dropped now unless they scheduled new timers.
    if (_currentTargetSalvaged && element.timers.empty()) {
      auto found = _hashForTimers.find(element.target);
      // The map may already lead to a newer element for the same target, made by
      // timerElementFor(); that record must stay.
      if (found != _hashForTimers.end() && found->second == it) {
        _hashForTimers.erase(found);
      }
      _timerElements.erase(it);
    }
    it = next;
  }
  _currentTarget = nullptr;
  _currentTargetSalvaged = false;
}

void Scheduler::purgeDeletedUpdates()
{
  for (UpdateList* list : {&_updatesNegList, &_updates0List, &_updatesPosList}) {
    for (auto it = list->begin(); it != list->end();) {
      if (it->markedForDeletion) {
        auto found = _hashForUpdates.find(it->target);
        // schedulePerFrame() may have given the target a fresh entry since this one was marked;
        // the map record is erased only if it still leads here.
        if (found != _hashForUpdates.end() && found->second.entry == it) {
          _hashForUpdates.erase(found);
        }
        it = list->erase(it);
      } else {
        ++it;
      }
    }
  }
}

void Scheduler::runQueuedFunctions()
{
  std::vector<std::function<void()>> functions;
  {
    // Swapping under the lock and calling outside it lets a queued function call
    // performFunctionInCocosThread() itself without blocking on the same mutex. What it queues
    // runs in the next update.
    std::lock_guard<std::mutex> lock(_performMutex);
    functions.swap(_functionsToPerform);
  }
  for (const auto& function : functions) {
    function();
  }
}

void Scheduler::performFunctionInCocosThread(const std::function<void()>& function)
{
  std::lock_guard<std::mutex> lock(_performMutex);
  _functionsToPerform.push_back(function);
}

// Timers

Scheduler::TimerElement* Scheduler::findTimerElement(void* target) const
{
  // The pointer leads into a std::list, so it stays valid while other targets come and go, until
  // this element itself is erased.
  auto found = _hashForTimers.find(target);
  return found == _hashForTimers.end() ? nullptr : &*found->second;
}

Scheduler::TimerElement& Scheduler::timerElementFor(void* target, bool paused)
{
  if (TimerElement* element = findTimerElement(target)) {
    // An existing element keeps its own paused state; the paused argument counts only when a new
    // element is made.
    if (element != _currentTarget || !_currentTargetSalvaged || !element->timers.empty()) {
      return *element;
    }
    // The running element was emptied (its target may be gone, its address taken by a new
    // one): it is dropped after its loop and the target gets a new element at the end.
    _hashForTimers.erase(target);
  }
  _timerElements.emplace_back();
  auto it = std::prev(_timerElements.end());
  it->target = target;
  it->paused = paused;
  _hashForTimers.emplace(target, it);
  return *it;
}

void Scheduler::scheduleTimer(void* target, bool paused, float interval,
                              const std::function<bool(Timer*)>& sameTimer, const std::function<Timer*()>& makeTimer)
{
  TimerElement& element = timerElementFor(target, paused);
  for (Timer* timer : element.timers) {
    // On a match the callback, repeat and delay of the new request are ignored and the clock keeps
    // running: with 0.8 already elapsed, a change of interval from 1.0 to 0.5 fires at the next
    // update if no delay is pending.
    if (sameTimer(timer)) {
      timer->setInterval(interval);
      return;
    }
  }
  // The new timer's initial reference passes to the vector, and removal releases it.
  element.timers.push_back(makeTimer());
}

void Scheduler::schedule(const ccSchedulerFunc& callback, void* target, float interval, unsigned int repeat,
                         float delay, bool paused, const std::string& key)
{
  // Target and key together identify a callback timer, so neither may be missing.
  if (!target || key.empty()) {
    log("Scheduler: a callback needs a target and a key");
    return;
  }
  scheduleTimer(
      target, paused, interval, timerWithKey(key),
      [&]() -> Timer* {
        auto* timer = new TimerTargetCallback();
        timer->initWithCallback(this, callback, target, key, interval, repeat, delay);
        return timer;
      });
}

void Scheduler::schedule(const ccSchedulerFunc& callback, void* target, float interval, bool paused,
                         const std::string& key)
{
  schedule(callback, target, interval, CC_REPEAT_FOREVER, 0.0f, paused, key);
}

// The Ref pointer becomes the void* map key, so selector and callback timers share an element, and
// its pause state, only if both were scheduled with the same address.
void Scheduler::schedule(SEL_SCHEDULE selector, Ref* target, float interval, unsigned int repeat, float delay,
                         bool paused)
{
  if (!target || !selector) {
    log("Scheduler: a selector needs a target");
    return;
  }
  scheduleTimer(
      target, paused, interval, timerWithSelector(selector),
      [&]() -> Timer* {
        auto* timer = new TimerTargetSelector();
        timer->initWithSelector(this, selector, target, interval, repeat, delay);
        return timer;
      });
}

void Scheduler::schedule(SEL_SCHEDULE selector, Ref* target, float interval, bool paused)
{
  schedule(selector, target, interval, CC_REPEAT_FOREVER, 0.0f, paused);
}

void Scheduler::unschedule(const std::string& key, void* target)
{
  unscheduleTimer(target, timerWithKey(key));
}

void Scheduler::unschedule(SEL_SCHEDULE selector, Ref* target)
{
  unscheduleTimer(target, timerWithSelector(selector));
}

void Scheduler::unscheduleTimer(void* target, const std::function<bool(Timer*)>& matches)
{
  TimerElement* element = findTimerElement(target);
  if (!element) {
    return;
  }
  // Stops at the first match, which is enough because scheduleTimer() admits one timer per key or
  // selector on an element.
  for (size_t i = 0; i < element->timers.size(); ++i) {
    if (!matches(element->timers[i])) {
      continue;
    }
    removeTimerAt(*element, i);
    if (element->timers.empty()) {
      // runTimers() still holds a reference to the running element, so it is only flagged here and
      // erased once its loop ends.
      if (_currentTarget == element) {
        _currentTargetSalvaged = true;
      } else {
        removeTimerElement(target);
      }
    }
    return;
  }
}

void Scheduler::salvageCurrentTimer(TimerElement& element)
{
  // The running timer outlives its own removal until its update returns.
  if (element.currentTimer && !element.currentTimerSalvaged) {
    // Done once per run, since runTimers() gives back a single reference.
    element.currentTimer->retain();
    element.currentTimerSalvaged = true;
  }
}

void Scheduler::removeTimerAt(TimerElement& element, size_t index)
{
  Timer* timer = element.timers[index];
  if (timer == element.currentTimer) {
    salvageCurrentTimer(element);
  }
  element.timers.erase(element.timers.begin() + static_cast<std::ptrdiff_t>(index));
  timer->release();
  // Keeps the loop in runTimers() on course. With timers A, B, C and B running at index 1,
  // removing B moves C to 1; the index drops to 0 and the loop's increment brings it back to 1, so
  // C is not skipped.
  if (element.timerIndex >= static_cast<std::ptrdiff_t>(index)) {
    --element.timerIndex;
  }
}

void Scheduler::removeTimerElement(void* target)
{
  auto found = _hashForTimers.find(target);
  if (found == _hashForTimers.end()) {
    return;
  }
  auto it = found->second;
  // The element must not be the running one; both callers check _currentTarget first.
  _hashForTimers.erase(found);
  for (Timer* timer : it->timers) {
    timer->release();
  }
  _timerElements.erase(it);
}

void Scheduler::unscheduleAllForTarget(void* target)
{
  if (!target) {
    return;
  }
  if (TimerElement* element = findTimerElement(target)) {
    // Must come before the releases below, which could otherwise destroy the timer whose callback
    // is making this call.
    salvageCurrentTimer(*element);
    std::vector<Timer*> timers;
    // Emptying the vector first ends the loop in runTimers() after the current timer, and code run
    // by a timer's destruction finds no timers left here.
    timers.swap(element->timers);
    for (Timer* timer : timers) {
      timer->release();
    }
    if (_currentTarget == element) {
      _currentTargetSalvaged = true;
    } else {
      removeTimerElement(target);
    }
  }
  unscheduleUpdate(target);
}

void Scheduler::unscheduleAll()
{
  unscheduleAllWithMinPriority(PRIORITY_SYSTEM);
}

void Scheduler::unscheduleAllWithMinPriority(int minPriority)
{
  // Targets are copied first because unscheduling can erase the very list nodes being walked.
  std::vector<void*> targets;
  for (const TimerElement& element : _timerElements) {
    targets.push_back(element.target);
  }
  for (void* target : targets) {
    unscheduleAllForTarget(target);
  }
  targets.clear();
  for (UpdateList* list : {&_updatesNegList, &_updates0List, &_updatesPosList}) {
    for (const UpdateEntry& entry : *list) {
      if (entry.priority >= minPriority) {
        targets.push_back(entry.target);
      }
    }
  }
  for (void* target : targets) {
    unscheduleUpdate(target);
  }
}

bool Scheduler::isScheduled(const std::string& key, void* target) const
{
  const TimerElement* element = findTimerElement(target);
  return element && std::any_of(element->timers.begin(), element->timers.end(), timerWithKey(key));
}

bool Scheduler::isScheduled(SEL_SCHEDULE selector, Ref* target) const
{
  const TimerElement* element = findTimerElement(target);
  return element && std::any_of(element->timers.begin(), element->timers.end(), timerWithSelector(selector));
}

// Per-frame updates

void Scheduler::schedulePerFrame(const ccSchedulerFunc& callback, void* target, int priority, bool paused)
{
  auto found = _hashForUpdates.find(target);
  if (found != _hashForUpdates.end() && found->second.entry->markedForDeletion) {
    // Removed in this update (maybe a freed node whose address a new one took): the old entry is
    // purged later and the target gets a new one, so where it runs never depends on addresses.
    _hashForUpdates.erase(found);
    found = _hashForUpdates.end();
  }
  if (found != _hashForUpdates.end()) {
    UpdateEntry& entry = *found->second.entry;
    // Moving an entry means erasing its list node, which must not happen while the lists are being
    // walked; inside an update only the callback and pause state change.
    if (entry.priority == priority || _updateHashLocked) {
      if (entry.priority != priority) {
        log("Scheduler: an update priority cannot change inside an update; keeping %d", entry.priority);
      }
      entry.callback = callback;
      entry.paused = paused;
      return;
    }
    removeUpdate(target);
  }
  if (priority == 0) {
    appendUpdate(_updates0List, callback, target, priority, paused);
  } else {
    insertUpdateByPriority(callback, target, priority, paused);
  }
}

void Scheduler::appendUpdate(UpdateList& list, const ccSchedulerFunc& callback, void* target, int priority,
                             bool paused)
{
  // The last field, starting, takes the lock flag: an entry appended during a frame is still met
  // by the list walk but skipped until the next one.
  auto it = list.insert(list.end(), UpdateEntry{callback, target, priority, paused, false, _updateHashLocked});
  _updatesStarting = _updatesStarting || _updateHashLocked;
  _hashForUpdates[target] = UpdateHandle{&list, it};
}

void Scheduler::insertUpdateByPriority(const ccSchedulerFunc& callback, void* target, int priority, bool paused)
{
  UpdateList& list = priority < 0 ? _updatesNegList : _updatesPosList;
  // After every entry of the same or a lower priority.
  auto position = list.begin();
  // Inserting 3 into 1, 3, 3, 5 stops at the 5, so updates of equal priority run in the order they
  // were scheduled.
  while (position != list.end() && position->priority <= priority) {
    ++position;
  }
  auto it = list.insert(position, UpdateEntry{callback, target, priority, paused, false, _updateHashLocked});
  _updatesStarting = _updatesStarting || _updateHashLocked;
  _hashForUpdates[target] = UpdateHandle{&list, it};
}

void Scheduler::removeUpdate(void* target)
{
  auto found = _hashForUpdates.find(target);
  if (found == _hashForUpdates.end()) {
    return;
  }
  // Destroys the callback together with its node, so it is reached only while _updateHashLocked is
  // false.
  found->second.list->erase(found->second.entry);
  _hashForUpdates.erase(found);
}

void Scheduler::unscheduleUpdate(void* target)
{
  auto found = _hashForUpdates.find(target);
  if (found == _hashForUpdates.end()) {
    return;
  }
  if (_updateHashLocked) {
    // The entry stays in its list and map until purgeDeletedUpdates(), but is no longer called.
    found->second.entry->markedForDeletion = true;
  } else {
    removeUpdate(target);
  }
}

// Pausing

void Scheduler::pauseTarget(void* target)
{
  if (TimerElement* element = findTimerElement(target)) {
    element->paused = true;
  }
  auto found = _hashForUpdates.find(target);
  if (found != _hashForUpdates.end()) {
    found->second.entry->paused = true;
  }
}

void Scheduler::resumeTarget(void* target)
{
  if (TimerElement* element = findTimerElement(target)) {
    element->paused = false;
  }
  auto found = _hashForUpdates.find(target);
  if (found != _hashForUpdates.end()) {
    found->second.entry->paused = false;
  }
}

bool Scheduler::isTargetPaused(void* target) const
{
  // The timer element's state decides if there is one; the update entry is asked only without it,
  // and an unknown target counts as not paused.
  if (const TimerElement* element = findTimerElement(target)) {
    return element->paused;
  }
  auto found = _hashForUpdates.find(target);
  return found != _hashForUpdates.end() && found->second.entry->paused;
}

std::set<void*> Scheduler::pauseAllTargets()
{
  return pauseAllTargetsWithMinPriority(PRIORITY_SYSTEM);
}

std::set<void*> Scheduler::pauseAllTargetsWithMinPriority(int minPriority)
{
  std::set<void*> paused;
  // Timers carry no priority, so their targets are paused whatever minPriority is. The returned
  // set also includes targets that were paused before the call.
  for (TimerElement& element : _timerElements) {
    element.paused = true;
    paused.insert(element.target);
  }
  for (UpdateList* list : {&_updatesNegList, &_updates0List, &_updatesPosList}) {
    for (UpdateEntry& entry : *list) {
      if (entry.priority >= minPriority) {
        entry.paused = true;
        paused.insert(entry.target);
      }
    }
  }
  return paused;
}

void Scheduler::resumeTargets(const std::set<void*>& targetsToResume)
{
  for (void* target : targetsToResume) {
    resumeTarget(target);
  }
}

NS_CC_END
