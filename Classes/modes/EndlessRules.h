#pragma once

#include <string>

// The endless dungeon's entry kinds, as the entry screen and its events pass them.
enum ENDLESS_CELL_TYPE {
  ENDLESS_CELL_NORMAL = 0,
  ENDLESS_CELL_HARD = 1,
  ENDLESS_CELL_GOLD = 2,
  ENDLESS_CELL_EQUIPMENT = 3,
};

// The stage lists of the endless dungeon: which stages are open, what a stage button shows and
// starts, and the countdown of the timed entries.
struct EndlessRules {
  static constexpr int kStagesPerList = 40;
  static constexpr int kLastStage = 80;
  static constexpr int kStagesPerDifficulty = 10;
  static constexpr int kFloorsPerStage = 10;
  static constexpr int kTimedWindowSeconds = 10800;
  static constexpr int kTicketCost = 1;
  static constexpr int kEndlessMode = 3;

  // Open stages of the normal list: every passed difficulty opens 10, every 10 floors of the
  // current one another; at most the whole list.
  static int openNormalStages(int unlockedDifficulty, int deepestFloor);
  // Whether the best endless stage opens the hard list.
  static bool hardListOpen(int bestStage) { return bestStage >= kStagesPerList; }
  // Open rows of the hard list (stages 41 on): none while it is locked, at most the whole list.
  static int openHardStages(int bestStage);
  // The number a stage button shows (within its list) and the stage it starts.
  static int shownNumber(int stage);
  static int startedStage(int stage);
  // Seconds left of a timed entry's window.
  static long long secondsLeft(long long startTime, long long now) { return startTime + kTimedWindowSeconds - now; }
  // HH:MM:SS of a count of seconds.
  static std::string timeString(int seconds);
};
