#pragma once

#include <ctime>
#include <functional>

// The play-time rules for minors (simplified Chinese only): the accounting day and its play
// seconds (stored under KEY_ANTI_ADDICTION_TIME and KEY_PLAY_GAME_TIME), the permitted hour
// (Friday to Sunday, 20:00 to 20:59 local time), the minute check and the countdown notices.
// The clock and everything it shows are handed in, so the rules run headless on any clock.
class PlayTimeCheck {
 public:
  // What the rules read and show.
  struct Hooks {
    std::function<long long()> now;            // device clock, whole seconds since 1970
    std::function<int()> age;                  // 0 not supplied yet, 1-17 a minor
    std::function<void(bool lifted)> showBlocking;  // the dialog that ends the game when confirmed
    std::function<void(float secondsSinceStart)> showItsGameTime;
    std::function<void(int minutes)> showAboutToExit;
    std::function<bool()> gameTimeShown;       // the play-time dialog is up
  };

  // A stored day start at or below this counts as unset.
  static constexpr long long kUnsetDayStart = 1400000000;
  static constexpr float kCheckSeconds = 60;
  static constexpr int kAdultAge = 18;
  static constexpr int kPermittedHour = 20;

  PlayTimeCheck(bool enabled, Hooks hooks);

  // The anti-addiction step of a tick (nothing in the first second after creation).
  void step(float dt);
  // The end of every tick, enabled or not.
  void addCheckTime(float dt) { _secondsSinceCheck += dt; }
  // The minute check; true when it showed the blocking dialog.
  bool minuteCheck();

  bool isEnabled() const { return _enabled; }
  // Language 1 and an age field below 18 (an age not supplied yet counts).
  bool isMinor() const { return _enabled && _age < kAdultAge; }
  int getAge() const { return _age; }
  int getTodayPlaySeconds() const { return _todayPlaySeconds; }
  void loadTodayPlaySeconds();
  bool isPlayTimeExceeded() const { return _playTimeExceeded; }
  void clearPlayTimeExceeded() { _playTimeExceeded = false; }
  int getExitNoticeStage() const { return _exitNoticeStage; }
  float getSecondsSinceCheck() const { return _secondsSinceCheck; }
  float getSecondsSinceStart() const { return _secondsSinceStart; }
  long long now() const { return _hooks.now(); }
  const Hooks& hooks() const { return _hooks; }

  static bool isMinorAge(int age) { return age >= 1 && age < kAdultAge; }
  // False only at 20:xx on Friday, Saturday or Sunday.
  static bool isOutsideMinorPlayTime(const std::tm& local);
  static std::tm localTime(long long seconds);
  // Stores now as the day start when the stored one is unset.
  static void ensureDayStart(long long now);

 private:
  void showCountdown();

  bool _enabled;
  Hooks _hooks;
  float _secondsSinceCheck = 0;
  int _age = kAdultAge;  // no countdown before the first minute check copied the real age
  float _secondsSinceStart = 0;
  int _todayPlaySeconds = 0;
  bool _playTimeExceeded = false;
  int _exitNoticeStage = 0;
};
