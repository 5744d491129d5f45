/*
 * Drives a Scheduler by hand with fixed time steps and checks which callbacks ran, in what order
 * and with which dt. Function timers report into a Calls, per-frame updates into a log that
 * several Updaters share, and selector timers into a reference-counted Ticker. A timer's first
 * update only starts its clock, so a test spends one update on that before it can expect a call.
 * Steps such as 0.25 and 0.5 are exact in binary, which lets their sums be compared without a
 * tolerance.
 */
#include "cocos2d/base/Scheduler.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

USING_NS_CC;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

namespace {

// Records the dt of each call.
struct Calls {
  std::vector<float> dts;
  // The lambda captures this, so the Calls object must stay in place for as long as a timer may
  // still call it.
  ccSchedulerFunc func()
  {
    return [this](float dt) { dts.push_back(dt); };
  }
};

struct Updater {
  std::vector<std::string>* log;
  // Read at each call, so renaming an Updater changes what its later calls log.
  std::string name;
  void update(float) { log->push_back(name); }
};

// A selector target that unschedules itself when it dies, as Node does.
class Ticker : public Ref {
 public:
  explicit Ticker(Scheduler* scheduler, int* alive) : _scheduler(scheduler), _alive(alive) { ++*_alive; }
  ~Ticker() override
  {
    // The scheduler does not keep its targets alive, so a timer left behind here would call into
    // freed memory.
    _scheduler->unscheduleAllForTarget(this);
    --*_alive;
  }
  void tick(float) { ++ticks; }
  void tickAndDie(float)
  {
    ++ticks;
    // Drops the last reference and so deletes this; the count above has to come first, and no
    // member may be touched afterwards.
    release();
  }
  int ticks = 0;

 private:
  Scheduler* _scheduler;
  int* _alive;
};

}  // namespace

TEST(SchedulerTimer, FirstUpdateOnlyStartsTheClock)
{
  Scheduler scheduler;
  Calls calls;
  int target = 0;
  // The target serves only as an address: together with the key it identifies the timer. This
  // overload takes no repeat count, and the interval 0 makes the timer fire on every update once
  // its clock runs.
  scheduler.schedule(calls.func(), &target, 0.0f, false, "key");
  scheduler.update(0.5f);
  EXPECT_THAT(calls.dts, IsEmpty());
  scheduler.update(0.25f);
  // The 0.5 s of the starting update are dropped: the call gets 0.25, not 0.75.
  EXPECT_THAT(calls.dts, ElementsAre(0.25f));
}

struct TimerCase {
  // Becomes the suffix of the test's name, so it has to be unique and hold only letters, digits
  // and underscores.
  const char* name;
  float interval;
  unsigned int repeat;
  float delay;
  std::vector<float> callTimes;  // seconds after the starting update
  std::vector<float> dts;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TimerCase; without it a failure would print the raw bytes of the case.
void PrintTo(const TimerCase& c, std::ostream* os)
{
  *os << c.name;
}

class SchedulerTimerCases : public ::testing::TestWithParam<TimerCase> {};

// Ticks of 0.25 s for 2 s: repeat n gives n + 1 calls, the first after the delay, each passed the
// time since the previous call.
TEST_P(SchedulerTimerCases, FiresAtTheExpectedTimes)
{
  const TimerCase& c = GetParam();
  Scheduler scheduler;
  int target = 0;
  float now = 0.0f;
  std::vector<float> times;
  std::vector<float> dts;
  scheduler.schedule(
      [&](float dt) {
        times.push_back(now);
        dts.push_back(dt);
      },
      &target, c.interval, c.repeat, c.delay, false, "key");
  // Starts the clock and is not counted in now, so the recorded times begin at zero with the next
  // tick.
  scheduler.update(0.25f);
  for (int tick = 0; tick < 8; ++tick) {
    // Advanced before the update, so that the callback reads the time at the end of its tick.
    now += 0.25f;
    scheduler.update(0.25f);
  }
  EXPECT_THAT(times, ElementsAreArray(c.callTimes));
  EXPECT_THAT(dts, ElementsAreArray(c.dts));
  // A timer with a finite repeat removes itself after its last call. The latest such call comes at
  // 2.0 s, on the eighth and last tick, so by now only the endless timers are left.
  EXPECT_EQ(scheduler.isScheduled("key", &target), c.repeat == CC_REPEAT_FOREVER);
}

// The delay stands in for the first interval and is not added to it: with interval 0.5 and delay
// 1.0 the first call comes at 1.0, not 1.5. With delay 0.75 the calls fall at 0.75, 1.25 and 1.75;
// the next, at 2.25, lies past the end of the run.
INSTANTIATE_TEST_SUITE_P(
    Timers, SchedulerTimerCases,
    ::testing::Values(TimerCase{"OnceNow", 0.0f, 0, 0.0f, {0.25f}, {0.25f}},
                      TimerCase{"OnceAfterDelay", 0.0f, 0, 1.0f, {1.0f}, {1.0f}},
                      TimerCase{"RepeatTwice", 0.5f, 2, 0.0f, {0.5f, 1.0f, 1.5f}, {0.5f, 0.5f, 0.5f}},
                      TimerCase{"RepeatTwiceAfterDelay", 0.5f, 2, 1.0f, {1.0f, 1.5f, 2.0f}, {1.0f, 0.5f, 0.5f}},
                      TimerCase{"ForeverAfterDelay", 0.5f, CC_REPEAT_FOREVER, 0.75f, {0.75f, 1.25f, 1.75f},
                                {0.75f, 0.5f, 0.5f}},
                      TimerCase{"ForeverEveryOtherTick", 0.5f, CC_REPEAT_FOREVER, 0.0f, {0.5f, 1.0f, 1.5f, 2.0f},
                                {0.5f, 0.5f, 0.5f, 0.5f}}),
    [](const ::testing::TestParamInfo<TimerCase>& info) { return std::string(info.param.name); });

TEST(SchedulerTimer, ReschedulingAKeyKeepsTheDelayAndChangesOnlyTheInterval)
{
  Scheduler scheduler;
  Calls once;
  int target = 0;
  scheduler.schedule(once.func(), &target, 0.0f, 0, 1.0f, false, "once");
  scheduler.update(0.0f);
  scheduler.update(0.5f);
  // Half of the first delay has passed. The 5.0 asked for here is ignored and the clock is not
  // restarted, so the next 0.5 s complete the old delay of 1.0 and the timer fires.
  scheduler.schedule(once.func(), &target, 0.0f, 0, 5.0f, false, "once");
  scheduler.update(0.5f);
  EXPECT_THAT(once.dts, ElementsAre(1.0f));
  scheduler.update(0.5f);
  EXPECT_EQ(once.dts.size(), 1u);

  Calls repeating;
  scheduler.schedule(repeating.func(), &target, 1.0f, false, "repeating");
  scheduler.update(0.0f);
  scheduler.update(0.5f);
  // The 0.5 s already gathered are kept and exceed the new interval. The next update therefore
  // fires once with 0.5 + 0.25 = 0.75, not three times with 0.25.
  scheduler.schedule(repeating.func(), &target, 0.25f, false, "repeating");
  scheduler.update(0.25f);
  EXPECT_THAT(repeating.dts, ElementsAre(0.75f));
}

TEST(SchedulerTimer, SelectorTimersFollowTheSameRules)
{
  Scheduler scheduler;
  int alive = 0;
  auto* ticker = new Ticker(&scheduler, &alive);
  // A selector timer needs no key: selector and target identify it. With repeat 1 and delay 0.5,
  // the first update starts the clock, the third makes the first call, the fourth the second, and
  // the fifth finds the timer gone.
  scheduler.schedule(schedule_selector(Ticker::tick), ticker, 0.0f, 1, 0.5f, false);
  EXPECT_TRUE(scheduler.isScheduled(schedule_selector(Ticker::tick), ticker));
  scheduler.update(0.25f);
  scheduler.update(0.25f);
  EXPECT_EQ(ticker->ticks, 0);
  scheduler.update(0.25f);
  scheduler.update(0.25f);
  scheduler.update(0.25f);
  EXPECT_EQ(ticker->ticks, 2);
  EXPECT_FALSE(scheduler.isScheduled(schedule_selector(Ticker::tick), ticker));
  // A new Ref starts with one reference, so this deletes the ticker.
  ticker->release();
  EXPECT_EQ(alive, 0);
}

TEST(SchedulerTimer, TimeScaleScalesEveryDt)
{
  Scheduler scheduler;
  Calls calls;
  int target = 0;
  scheduler.setTimeScale(0.5f);
  scheduler.schedule(calls.func(), &target, 0.0f, false, "key");
  scheduler.update(1.0f);
  scheduler.update(1.0f);
  EXPECT_THAT(calls.dts, ElementsAre(0.5f));
}

TEST(SchedulerUpdate, RunsByPriorityThenInOrderOfScheduling)
{
  Scheduler scheduler;
  std::vector<std::string> log;
  Updater p5{&log, "p5"}, z1{&log, "z1"}, n3{&log, "n3"}, sys{&log, "sys"}, z2{&log, "z2"}, p1{&log, "p1"},
      p5b{&log, "p5b"};
  // Scheduled out of order on purpose: lower numbers run first, with the system priority ahead of
  // -3, and equal priorities keep the order in which they were scheduled, as z1 before z2 and p5
  // before p5b.
  scheduler.scheduleUpdate(&p5, 5, false);
  scheduler.scheduleUpdate(&z1, 0, false);
  scheduler.scheduleUpdate(&n3, -3, false);
  scheduler.scheduleUpdate(&sys, Scheduler::PRIORITY_SYSTEM, false);
  scheduler.scheduleUpdate(&z2, 0, false);
  scheduler.scheduleUpdate(&p1, 1, false);
  scheduler.scheduleUpdate(&p5b, 5, false);
  scheduler.update(0.1f);
  EXPECT_THAT(log, ElementsAre("sys", "n3", "z1", "z2", "p1", "p5", "p5b"));
}

TEST(SchedulerUpdate, UpdatesRunBeforeTimersAndRescheduleChangesPriority)
{
  Scheduler scheduler;
  std::vector<std::string> log;
  Updater a{&log, "a"}, b{&log, "b"};
  int timerTarget = 0;
  scheduler.schedule([&](float) { log.push_back("timer"); }, &timerTarget, 0.0f, false, "key");
  // Starts the timer's clock, so that the one update checked below can fire it.
  scheduler.update(0.0f);
  scheduler.scheduleUpdate(&a, 0, false);
  scheduler.scheduleUpdate(&b, 1, false);
  // Scheduling b again moves its entry instead of adding a second one: b is logged once, and now
  // ahead of a.
  scheduler.scheduleUpdate(&b, -1, false);
  scheduler.update(0.1f);
  EXPECT_THAT(log, ElementsAre("b", "a", "timer"));
}

TEST(SchedulerUpdate, UnschedulingDuringAnUpdateSkipsAtOnce)
{
  Scheduler scheduler;
  std::vector<std::string> log;
  Updater later{&log, "later"};
  struct Remover {
    Scheduler* scheduler;
    Updater* victim;
    std::vector<std::string>* log;
    void update(float)
    {
      log->push_back("remover");
      // The victim has the later priority and has not run yet in this pass. Its removal must count
      // at once, or the first update would still log it.
      scheduler->unscheduleUpdate(victim);
      // Removes the entry whose update is running, so the scheduler's walk through its list must
      // survive losing the current element.
      scheduler->unscheduleUpdate(this);
    }
  } remover{&scheduler, &later, &log};
  scheduler.scheduleUpdate(&remover, 0, false);
  scheduler.scheduleUpdate(&later, 1, false);
  scheduler.update(0.1f);
  scheduler.update(0.1f);
  EXPECT_THAT(log, ElementsAre("remover"));
  // Both are really gone: scheduling again works normally.
  scheduler.scheduleUpdate(&later, 0, false);
  scheduler.update(0.1f);
  EXPECT_THAT(log, ElementsAre("remover", "later"));
}

// A target scheduled while updates run first runs in the next update, at the end of its
// priority, wherever an entry of the same address stood (a target removed in this update whose
// memory a new one took): where it runs must not depend on addresses.
TEST(SchedulerUpdate, ATargetScheduledDuringAnUpdateFirstRunsInTheNextAtTheEnd)
{
  for (const bool removedRanFirst : {true, false}) {
    SCOPED_TRACE(removedRanFirst ? "the removed entry ran before the spawner" : "the removed entry stood after it");
    Scheduler scheduler;
    std::vector<std::string> log;
    Updater slot{&log, "old"};  // its address stands for the freed target's
    struct Spawner {
      Scheduler* scheduler;
      Updater* slot;
      std::vector<std::string>* log;
      bool spawned = false;
      void update(float)
      {
        log->push_back("spawner");
        if (spawned) return;
        spawned = true;
        // Removing and adding the same address inside one pass imitates a freed target whose
        // memory is reused. The new name tells a call of the new entry from one of the old.
        scheduler->unscheduleUpdate(slot);
        slot->name = "new";
        scheduler->scheduleUpdate(slot, 0, false);
      }
    } spawner{&scheduler, &slot, &log};
    // Both share priority 0, so the order of scheduling alone decides whether the old entry has
    // run by the time the spawner removes it.
    if (removedRanFirst) scheduler.scheduleUpdate(&slot, 0, false);
    scheduler.scheduleUpdate(&spawner, 0, false);
    if (!removedRanFirst) scheduler.scheduleUpdate(&slot, 0, false);
    scheduler.update(0.1f);
    // If the slot stood first, its old entry has already run. If it stood second, the old entry is
    // skipped and the new one still waits, so only the spawner is logged.
    const std::vector<std::string> first =
        removedRanFirst ? std::vector<std::string>{"old", "spawner"} : std::vector<std::string>{"spawner"};
    EXPECT_EQ(log, first);
    log.clear();
    scheduler.update(0.1f);
    EXPECT_THAT(log, ElementsAre("spawner", "new"));
  }
}

// A target that takes itself out and back in during its update runs once an update.
TEST(SchedulerUpdate, ATargetReschedulingItselfRunsOnceAnUpdate)
{
  Scheduler scheduler;
  struct Again {
    Scheduler* scheduler;
    int calls = 0;
    void update(float)
    {
      ++calls;
      scheduler->unscheduleUpdate(this);
      // If the new entry were visited in the same pass, it would add itself again each time and
      // the update would not end.
      scheduler->scheduleUpdate(this, 0, false);
    }
  } again{&scheduler};
  scheduler.scheduleUpdate(&again, 0, false);
  for (int frame = 0; frame < 3; ++frame) {
    scheduler.update(0.1f);
  }
  EXPECT_EQ(again.calls, 3);
}

TEST(SchedulerPause, PausedTargetsNeitherUpdateNorFire)
{
  Scheduler scheduler;
  std::vector<std::string> log;
  Updater updater{&log, "update"};
  Calls calls;
  int timerTarget = 0;
  scheduler.scheduleUpdate(&updater, 0, false);
  scheduler.schedule(calls.func(), &timerTarget, 0.0f, false, "key");
  // Runs the updater once and starts the timer's clock, so both would act in the next update if
  // they were not paused.
  scheduler.update(0.1f);

  // The returned set holds update targets and timer targets alike, and is what resumeTargets takes
  // to wake the same ones again.
  std::set<void*> paused = scheduler.pauseAllTargets();
  EXPECT_THAT(paused, UnorderedElementsAre(&updater, &timerTarget));
  EXPECT_TRUE(scheduler.isTargetPaused(&updater));
  EXPECT_TRUE(scheduler.isTargetPaused(&timerTarget));
  scheduler.update(0.1f);
  EXPECT_EQ(log.size(), 1u);
  EXPECT_THAT(calls.dts, IsEmpty());

  scheduler.resumeTargets(paused);
  scheduler.update(0.25f);
  EXPECT_EQ(log.size(), 2u);
  // The time spent paused does not count.
  EXPECT_THAT(calls.dts, ElementsAre(0.25f));

  // Pausing one target leaves the others running.
  scheduler.pauseTarget(&timerTarget);
  scheduler.update(0.25f);
  EXPECT_EQ(calls.dts.size(), 1u);
  EXPECT_FALSE(scheduler.isTargetPaused(&updater));
}

TEST(SchedulerPause, TargetsScheduledPausedWaitForResume)
{
  Scheduler scheduler;
  Calls calls;
  int target = 0;
  scheduler.schedule(calls.func(), &target, 0.0f, true, "key");
  scheduler.update(0.1f);
  scheduler.update(0.1f);
  EXPECT_THAT(calls.dts, IsEmpty());
  EXPECT_TRUE(scheduler.isTargetPaused(&target));
  scheduler.resumeTarget(&target);
  // Updates passed while paused do not start the clock. This one does, so only the next fires; had
  // the clock started earlier, a call with 0.1 would come first.
  scheduler.update(0.1f);
  scheduler.update(0.25f);
  EXPECT_THAT(calls.dts, ElementsAre(0.25f));
}

TEST(SchedulerReentrancy, CallbacksMayUnscheduleThemselvesAndScheduleOthers)
{
  Scheduler scheduler;
  int target = 0;
  int selfCalls = 0;
  Calls added;
  scheduler.schedule(
      [&](float) {
        ++selfCalls;
        // The function removes its own timer while running and goes on using its captures, so the
        // scheduler has to keep it alive until it returns.
        scheduler.unschedule("self", &target);
        scheduler.schedule(added.func(), &target, 0.0f, false, "added");
      },
      &target, 0.0f, false, "self");
  scheduler.update(0.1f);
  scheduler.update(0.1f);
  EXPECT_EQ(selfCalls, 1);
  EXPECT_FALSE(scheduler.isScheduled("self", &target));
  EXPECT_TRUE(scheduler.isScheduled("added", &target));
  // Added to the running target's list: it started its clock in the same update.
  scheduler.update(0.25f);
  // Had the clock not started in the update that added the timer, this list would still be empty.
  EXPECT_THAT(added.dts, ElementsAre(0.25f));
}

TEST(SchedulerReentrancy, ATargetDestroyedByItsOwnCallbackStopsCleanly)
{
  Scheduler scheduler;
  int alive = 0;
  auto* doomed = new Ticker(&scheduler, &alive);
  auto* other = new Ticker(&scheduler, &alive);
  scheduler.schedule(schedule_selector(Ticker::tickAndDie), doomed, 0.0f, false);
  // The first timer's callback deletes the target, and its destructor drops this one too. It must
  // not run in that pass, as it would tick a deleted object.
  scheduler.schedule(schedule_selector(Ticker::tick), doomed, 0.0f, false);
  scheduler.schedule(schedule_selector(Ticker::tick), other, 0.0f, false);
  scheduler.update(0.1f);
  scheduler.update(0.1f);
  EXPECT_EQ(alive, 1);
  // The pass went on to the next target after the current one vanished. From here on doomed must
  // not be used.
  EXPECT_EQ(other->ticks, 1);
  scheduler.update(0.1f);
  EXPECT_EQ(other->ticks, 2);
  other->release();
  EXPECT_EQ(alive, 0);
}

TEST(SchedulerReentrancy, UnscheduleAllFromACallbackStopsEverything)
{
  Scheduler scheduler;
  int first = 0;
  int second = 0;
  std::vector<std::string> log;
  Updater updater{&log, "update"};
  scheduler.schedule([&](float) { scheduler.unscheduleAll(); }, &first, 0.0f, false, "stop");
  Calls secondCalls;
  scheduler.schedule(secondCalls.func(), &second, 0.0f, false, "key");
  scheduler.scheduleUpdate(&updater, 0, false);
  // The first update logs the updater and starts both clocks. In the second the updater runs again
  // before the timers, then the stop timer clears everything, including the second timer due in
  // the same pass. The third finds nothing, hence two log entries.
  scheduler.update(0.1f);
  scheduler.update(0.1f);
  scheduler.update(0.1f);
  EXPECT_THAT(secondCalls.dts, IsEmpty());
  EXPECT_EQ(log.size(), 2u);
  EXPECT_FALSE(scheduler.isScheduled("stop", &first));
}

TEST(SchedulerThreads, FunctionsFromOtherThreadsRunOnTheNextUpdateFirst)
{
  Scheduler scheduler;
  std::vector<std::string> log;
  Updater updater{&log, "update"};
  // The earliest priority, so a function logged ahead of it has run before all updates.
  scheduler.scheduleUpdate(&updater, Scheduler::PRIORITY_SYSTEM, false);
  std::thread::id ranOn;
  std::thread worker([&]() {
    scheduler.performFunctionInCocosThread([&]() {
      ranOn = std::this_thread::get_id();
      log.push_back("function");
    });
  });
  // After the join the function is surely queued, and the log can be read without a race. It is
  // still empty because the worker only hands the function over.
  worker.join();
  EXPECT_THAT(log, IsEmpty());
  scheduler.update(0.1f);
  EXPECT_THAT(log, ElementsAre("function", "update"));
  EXPECT_EQ(ranOn, std::this_thread::get_id());
  scheduler.update(0.1f);
  // The function is taken from the queue when it runs, so it does not run again.
  EXPECT_THAT(log, ElementsAre("function", "update", "update"));
}
