#pragma once

#include "cocos2d/base/Ref.h"

#include <climits>
#include <cstddef>
#include <functional>
#include <list>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

NS_CC_BEGIN

class Scheduler;

using ccSchedulerFunc = std::function<void(float)>;

// One scheduled callback. The first update after setup only starts the clock; later updates
// add dt and fire once the delay (first call) or the interval (later calls) has elapsed,
// passing the time elapsed since the previous call.
class Timer : public Ref {
 public:
  void setupTimerWithInterval(float seconds, unsigned int repeat, float delay);
  void update(float dt);

  float getInterval() const { return _interval; }
  void setInterval(float interval) { _interval = interval; }

  virtual void trigger() = 0;
  virtual void cancel() = 0;

 protected:
  Timer() = default;

  Scheduler* _scheduler = nullptr;
  float _elapsed = -1.0f;
  bool _runForever = false;
  bool _useDelay = false;
  unsigned int _timesExecuted = 0;
  unsigned int _repeat = 0;
  float _delay = 0.0f;
  float _interval = 0.0f;
};

class TimerTargetSelector : public Timer {
 public:
  bool initWithSelector(Scheduler* scheduler, SEL_SCHEDULE selector, Ref* target, float seconds,
                        unsigned int repeat, float delay);
  SEL_SCHEDULE getSelector() const { return _selector; }

  void trigger() override;
  void cancel() override;

 private:
  Ref* _target = nullptr;
  SEL_SCHEDULE _selector = nullptr;
};

class TimerTargetCallback : public Timer {
 public:
  bool initWithCallback(Scheduler* scheduler, const ccSchedulerFunc& callback, void* target,
                        const std::string& key, float seconds, unsigned int repeat, float delay);
  const ccSchedulerFunc& getCallback() const { return _callback; }
  const std::string& getKey() const { return _key; }

  void trigger() override;
  void cancel() override;

 private:
  void* _target = nullptr;
  ccSchedulerFunc _callback;
  std::string _key;
};

// Runs per-frame updates (ordered by priority) and timers. Targets are not retained: whoever
// schedules on a target unschedules it before the target dies (Node does so in cleanup and
// its destructor). Everything may be scheduled or unscheduled from inside a callback.
class Scheduler : public Ref {
 public:
  // Updates with this priority run before all others (the ActionManager uses it).
  static const int PRIORITY_SYSTEM;
  static const int PRIORITY_NON_SYSTEM_MIN;

  Scheduler();
  ~Scheduler() override;

  float getTimeScale() const { return _timeScale; }
  // Scales every dt handed to updates and timers (slow motion below 1).
  void setTimeScale(float timeScale) { _timeScale = timeScale; }

  // One frame: queued main-thread functions, updates with priority < 0, == 0, > 0, then timers.
  void update(float dt);

  // Scheduling an existing key (or selector) on the same target only changes its interval.
  void schedule(const ccSchedulerFunc& callback, void* target, float interval, unsigned int repeat,
                float delay, bool paused, const std::string& key);
  void schedule(const ccSchedulerFunc& callback, void* target, float interval, bool paused,
                const std::string& key);
  void schedule(SEL_SCHEDULE selector, Ref* target, float interval, unsigned int repeat, float delay,
                bool paused);
  void schedule(SEL_SCHEDULE selector, Ref* target, float interval, bool paused);

  // Calls target->update(dt) every frame; lower priorities first.
  template <class T>
  void scheduleUpdate(T* target, int priority, bool paused)
  {
    schedulePerFrame([target](float dt) { target->update(dt); }, target, priority, paused);
  }

  void unschedule(const std::string& key, void* target);
  void unschedule(SEL_SCHEDULE selector, Ref* target);
  void unscheduleUpdate(void* target);
  void unscheduleAllForTarget(void* target);
  void unscheduleAll();
  void unscheduleAllWithMinPriority(int minPriority);

  bool isScheduled(const std::string& key, void* target) const;
  bool isScheduled(SEL_SCHEDULE selector, Ref* target) const;

  void pauseTarget(void* target);
  void resumeTarget(void* target);
  bool isTargetPaused(void* target) const;
  // Pauses every target and returns them, for resumeTargets().
  std::set<void*> pauseAllTargets();
  std::set<void*> pauseAllTargetsWithMinPriority(int minPriority);
  void resumeTargets(const std::set<void*>& targetsToResume);

  // Thread-safe: queues a function for the start of the next update on the main thread.
  void performFunctionInCocosThread(const std::function<void()>& function);

 protected:
  void schedulePerFrame(const ccSchedulerFunc& callback, void* target, int priority, bool paused);

 private:
  struct UpdateEntry {
    ccSchedulerFunc callback;
    void* target = nullptr;
    int priority = 0;
    bool paused = false;
    bool markedForDeletion = false;
    bool starting = false;  // scheduled during an update: first runs in the next one
  };
  using UpdateList = std::list<UpdateEntry>;
  struct UpdateHandle {
    UpdateList* list = nullptr;
    UpdateList::iterator entry;
  };

  struct TimerElement {
    void* target = nullptr;
    std::vector<Timer*> timers;  // retained
    std::ptrdiff_t timerIndex = 0;  // may drop to -1 when the timer at 0 is removed
    Timer* currentTimer = nullptr;
    bool currentTimerSalvaged = false;
    bool paused = false;
  };
  using TimerList = std::list<TimerElement>;

  TimerElement* findTimerElement(void* target) const;
  TimerElement& timerElementFor(void* target, bool paused);
  void scheduleTimer(void* target, bool paused, float interval, const std::function<bool(Timer*)>& sameTimer,
                     const std::function<Timer*()>& makeTimer);
  void unscheduleTimer(void* target, const std::function<bool(Timer*)>& matches);
  void removeTimerAt(TimerElement& element, size_t index);
  void removeTimerElement(void* target);
  void salvageCurrentTimer(TimerElement& element);

  void appendUpdate(UpdateList& list, const ccSchedulerFunc& callback, void* target, int priority, bool paused);
  void insertUpdateByPriority(const ccSchedulerFunc& callback, void* target, int priority, bool paused);
  void removeUpdate(void* target);
  void runUpdates(UpdateList& list, float dt);
  void runTimers(float dt);
  void purgeDeletedUpdates();
  void runQueuedFunctions();

  float _timeScale = 1.0f;

  UpdateList _updatesNegList;
  UpdateList _updates0List;
  UpdateList _updatesPosList;
  std::unordered_map<void*, UpdateHandle> _hashForUpdates;
  bool _updateHashLocked = false;

  TimerList _timerElements;  // in the order targets were first scheduled
  std::unordered_map<void*, TimerList::iterator> _hashForTimers;
  bool _updatesStarting = false;
  TimerElement* _currentTarget = nullptr;
  bool _currentTargetSalvaged = false;

  std::vector<std::function<void()>> _functionsToPerform;
  std::mutex _performMutex;
};

NS_CC_END
