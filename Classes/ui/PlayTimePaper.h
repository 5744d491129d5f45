#pragma once

// The play-time note for minors lies on the running scene under this name; a screen that takes
// over the game removes it.
struct PlayTimePaper {
  static constexpr const char* kName = "_aboutToExitSp";
};
