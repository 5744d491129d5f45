// Local times of the last week of 2026 (Thursday the 24th to Monday the 28th) and a recorder of
// what the play-time rules show.
#pragma once

#include "web/PlayTimeCheck.h"

#include <ctime>
#include <string>
#include <vector>

namespace compliance_test {

enum Day { Thursday = 24, Friday = 25, Saturday = 26, Sunday = 27, Monday = 28 };

inline long long at(int day, int hour, int minute, int second = 0)
{
  std::tm local{};
  local.tm_year = 2026 - 1900;
  local.tm_mon = 11;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  local.tm_isdst = -1;
  return static_cast<long long>(std::mktime(&local));
}

// The hooks of a PlayTimeCheck on a clock the test sets.
struct Recorder {
  long long now = at(Thursday, 12, 0);
  int age = 0;
  bool gameTimeShown = false;
  std::vector<std::string> shown;  // "blocking", "blocking-lifted", "game-time", "exit:N"

  PlayTimeCheck::Hooks hooks()
  {
    PlayTimeCheck::Hooks hooks;
    hooks.now = [this] { return now; };
    hooks.age = [this] { return age; };
    hooks.showBlocking = [this](bool lifted) { shown.push_back(lifted ? "blocking-lifted" : "blocking"); };
    hooks.showItsGameTime = [this](float) { shown.push_back("game-time"); };
    hooks.showAboutToExit = [this](int minutes) { shown.push_back("exit:" + std::to_string(minutes)); };
    hooks.gameTimeShown = [this] { return gameTimeShown; };
    return hooks;
  }
};

}  // namespace compliance_test
