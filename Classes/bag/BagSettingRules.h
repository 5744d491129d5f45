#pragma once

#include <string>

// The time gates of the settings page, apart from any node. Times are seconds since 1970 (UTC).
namespace bagsetting {

constexpr long long kSaveGap = 300;
constexpr long long kDownloadGap = 3600;
constexpr long long kDay = 86400;

// Minutes still to wait before another save or load (0: go on), by the UTC calendar minutes of both
// times (seconds ignored).
int minutesUntilFiveMinutesPassed(long long lastSave, long long now);
// The same by the device clock before another download, with an hour.
int minutesUntilHourPassed(long long lastDownload, long long now);
// Seconds still to wait by the server time before another download; below 0 the download may go.
long long downloadWaitSeconds(long long networkTime, long long lastDownload);
// Whole minutes a load still waits by the server's time (at least 1 while any wait is left, the
// very second of the hour included), 0 once more than an hour has passed.
int downloadWaitMinutes(long long networkTime, long long lastDownload);
// Leaving a run of this mode goes back to the town (modes 2 to 5); a normal run goes to the start screen.
bool leaveGoesToTown(int mode);
// A cloud save may be loaded unless it was written by a newer version than the application's.
bool checkToLoadIcloudData(const std::string& saveVersion, const std::string& appVersion);
// One reset per UTC calendar day.
bool resetAllowed(long long networkTime, long long lastReset);

// The refusal of a reset tried too early: an amount and the text id of its unit.
struct ResetWait {
  int amount = 0;
  const char* unitId = "";
};
ResetWait resetWait(long long networkTime, long long lastReset);

}  // namespace bagsetting
