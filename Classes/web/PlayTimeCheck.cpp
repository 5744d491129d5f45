/*
 * Counts daily play time and decides when a minor is blocked or warned. Each tick feeds step, and
 * addCheckTime gathers the time towards the next minute check. minuteCheck stores the play seconds
 * and refreshes the age and the exceeded flag, which step then uses to choose its notices. The now
 * hook must be set, as it is called untested; the others may be empty.
 */
#include "web/PlayTimeCheck.h"

#include "data/DataController.h"
#include "state/GameController.h"

namespace {

constexpr int kSunday = 0;
constexpr int kFriday = 5;
constexpr int kSaturday = 6;

struct Countdown {
  int secondsIntoHour;  // shown above this
  int highestStage;     // while the last notice shown is at most this
  int minutes;
  int stage;
};
// Latest threshold first, so the most urgent notice wins. At 20:56 the 3360 seconds exceed 3300:
// five minutes are announced and the stage becomes 3, which rules out the other rows.
constexpr Countdown kCountdowns[] = {{3300, 2, 5, 3}, {2700, 1, 15, 2}, {1800, 0, 30, 1}};

}  // namespace

PlayTimeCheck::PlayTimeCheck(bool enabled, Hooks hooks) : _enabled(enabled), _hooks(std::move(hooks))
{
  loadTodayPlaySeconds();
}

void PlayTimeCheck::loadTodayPlaySeconds()
{
  _todayPlaySeconds = DataController::getPlayGameTime();
}

std::tm PlayTimeCheck::localTime(long long seconds)
{
  const std::time_t time = static_cast<std::time_t>(seconds);
  std::tm local{};
  localtime_r(&time, &local);
  return local;
}

bool PlayTimeCheck::isOutsideMinorPlayTime(const std::tm& local)
{
  const bool weekend = local.tm_wday == kFriday || local.tm_wday == kSaturday || local.tm_wday == kSunday;
  return !(local.tm_hour == kPermittedHour && weekend);
}

void PlayTimeCheck::ensureDayStart(long long now)
{
  if (DataController::getAntiAddictionTime() <= kUnsetDayStart) {
    DataController::setAntiAddictionTime(now);
  }
}

void PlayTimeCheck::step(float dt)
{
  if (!_enabled) {
    return;
  }
  _secondsSinceStart += dt;
  if (_secondsSinceStart < 1) {
    return;
  }
  if (_secondsSinceCheck >= kCheckSeconds) {
    (void)minuteCheck();
  }
  // Runs on every tick while the flag stays set.
  if (_playTimeExceeded && _hooks.showItsGameTime) {
    _hooks.showItsGameTime(_secondsSinceStart);
  }
  // Stage 3 is the last notice. An age of 0 still gets countdowns, although isMinorAge excludes it
  // from blocking.
  if (_age >= kAdultAge || _exitNoticeStage >= 3 || (_hooks.gameTimeShown && _hooks.gameTimeShown())) {
    return;
  }
  showCountdown();
}

void PlayTimeCheck::showCountdown()
{
  const std::tm local = localTime(_hooks.now());
  // Outside the permitted hour this is 0, which exceeds no threshold.
  const int secondsIntoHour = local.tm_hour == kPermittedHour ? local.tm_min * 60 : 0;
  for (const Countdown& countdown : kCountdowns) {
    if (secondsIntoHour > countdown.secondsIntoHour && _exitNoticeStage <= countdown.highestStage) {
      _exitNoticeStage = countdown.stage;
      if (_hooks.showAboutToExit) {
        _hooks.showAboutToExit(countdown.minutes);
      }
      return;
    }
  }
}

bool PlayTimeCheck::minuteCheck()
{
  if (!_enabled) {
    return false;
  }
  const long long now = _hooks.now();
  // Must run before the day start is read, so that judgeCrossDays never gets an unset one.
  ensureDayStart(now);
  const long long dayStart = DataController::getAntiAddictionTime();
  if (GameController::judgeCrossDays(dayStart, now)) {
    DataController::setAntiAddictionTime(now);
    // The interval that crosses into the new day is not counted for either day.
    _todayPlaySeconds = 0;
    _playTimeExceeded = false;
  } else {
    _todayPlaySeconds += static_cast<int>(_secondsSinceCheck);
  }
  DataController::setPlayGameTime(_todayPlaySeconds);

  bool blocked = false;
  _age = _hooks.age ? _hooks.age() : 0;
  const bool outside = isOutsideMinorPlayTime(localTime(now));
  if (outside && isMinorAge(_age)) {
    if (_hooks.showBlocking) {
      _hooks.showBlocking(true);
    }
    blocked = true;
  }
  if (isMinorAge(_age) && isOutsideMinorPlayTime(localTime(now))) {
    _playTimeExceeded = true;
  }
  // Reset here so that a direct call also starts a new minute.
  _secondsSinceCheck = 0;
  return blocked;
}
