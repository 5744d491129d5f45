/*
 * Turns timestamps and version strings into yes-or-no answers and waiting times for saving,
 * loading, resetting and leaving. The functions are pure and keep no state.
 */
#include "bag/BagSettingRules.h"

#include "data/DataController.h"
#include "ui/MyUtil.h"

#include <algorithm>

namespace bagsetting {

int minutesUntilFiveMinutesPassed(long long lastSave, long long now) { return DataController::getAfterSave5Minute(lastSave, now); }
int minutesUntilHourPassed(long long lastDownload, long long now) { return DataController::getAfterSaveOneHour(lastDownload, now); }

long long downloadWaitSeconds(long long networkTime, long long lastDownload)
{
  // The distance counts in both directions, so a download time ahead of the server still makes the
  // load wait: 1000 seconds apart either way leaves 2600.
  const long long apart = networkTime > lastDownload ? networkTime - lastDownload : lastDownload - networkTime;
  return kDownloadGap - apart;
}

int downloadWaitMinutes(long long networkTime, long long lastDownload)
{
  const long long seconds = downloadWaitSeconds(networkTime, lastDownload);
  // Exactly 0 seconds left still yields 1 minute; 150 seconds yield 2.
  return seconds >= 0 ? static_cast<int>(std::max<long long>(1, seconds / 60)) : 0;
}

bool leaveGoesToTown(int mode) { return mode >= 2 && mode <= 5; }

bool checkToLoadIcloudData(const std::string& saveVersion, const std::string& appVersion)
{
  return MyUtil::cmpVersion(MyUtil::GetVersion(saveVersion), MyUtil::GetVersion(appVersion)) <= 0;
}

bool resetAllowed(long long networkTime, long long lastReset)
{
  // Rounds down for negative times too: -1 falls on day -1, where plain division would give day 0.
  auto day = [](long long time) { return time >= 0 ? time / kDay : (time - kDay + 1) / kDay; };
  return day(networkTime) > day(lastReset);
}

ResetWait resetWait(long long networkTime, long long lastReset)
{
  const long long remaining = std::max<long long>(1, kDay - (networkTime - lastReset));
  if (remaining < 3600) return {static_cast<int>(std::max<long long>(1, remaining / 60)), "700073"};
  return {static_cast<int>(remaining / 3600), "700072"};
}

}  // namespace bagsetting
