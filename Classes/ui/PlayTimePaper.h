#pragma once

// The play-time note for minors lies on the running scene under this name; a screen that takes
// over the game removes it.
struct PlayTimePaper {
  static constexpr const char* kName = "_aboutToExitSp";
  // The start screen's nodes the note stands above, clear of them: its start buttons and the lines
  // of its health advice.
  static constexpr const char* kHealthAdviceLine = "HealthAdviceLine";
  static constexpr const char* kKeepClearOf[] = {"StartButton", kHealthAdviceLine};
};
