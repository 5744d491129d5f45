/*
 * Judges daily, weekly and timed limits from time stamps in seconds, and loads and saves the
 * more-games list. The day and week tests split stamps into UTC fields, so the device's time zone
 * has no effect.
 */
#include "data/DataController.h"

#include "data/HeaderStringConstants.h"

#include "cocos2d/base/Dictionary.h"
#include "cocos2d/io/FileUtils.h"

#include <cstdint>
#include <cstdio>
#include <ctime>

namespace {

std::tm utcBreakdown(long long stamp)
{
  const std::time_t time = static_cast<std::time_t>(stamp);
  std::tm fields{};
  gmtime_r(&time, &fields);
  return fields;
}

int minutesLeft(long long start, long long now, int limit)
{
  const std::tm from = utcBreakdown(start);
  const std::tm to = utcBreakdown(now);
  if (to.tm_year > from.tm_year) {
    return 0;
  }
  if (to.tm_year < from.tm_year || to.tm_yday < from.tm_yday) {
    return limit + (from.tm_min - to.tm_min);
  }
  // Counts clock minutes and ignores seconds; the day term carries the count over midnight. From
  // 23:58 to 00:01 the next day gives -57 - 1380 + 1440 = 3, so a limit of 5 leaves 2.
  int elapsed = (to.tm_min - from.tm_min) + (to.tm_hour - from.tm_hour) * 60 + (to.tm_yday - from.tm_yday) * 1440;
  if (elapsed >= limit) {
    return 0;
  }
  if (elapsed < 0) {
    elapsed = 0;
  }
  return limit - elapsed;
}

} // namespace

bool DataController::isAfterOneDayCross12PM(long long earlier, long long later)
{
  // Despite the name, the day turns at midnight UTC, not at noon.
  return isLaterUtcDay(earlier, later);
}

bool DataController::isSameUtcDay(long long a, long long b)
{
  const std::tm first = utcBreakdown(a);
  const std::tm second = utcBreakdown(b);
  return first.tm_year == second.tm_year && first.tm_yday == second.tm_yday;
}

bool DataController::isLaterUtcDay(long long earlier, long long later)
{
  const std::tm from = utcBreakdown(earlier);
  const std::tm to = utcBreakdown(later);
  // The day of the year restarts each January, so it decides only within one year: 31 December to
  // 1 January is a later day.
  return from.tm_year == to.tm_year ? to.tm_yday > from.tm_yday : to.tm_year > from.tm_year;
}

int DataController::getTimeFromNextWeek(long long stamp)
{
  const std::tm fields = utcBreakdown(stamp);
  // Seconds up to Saturday 23:59:59 UTC, as tm_wday counts from Sunday as 0. Friday 22:00:00 gives
  // 86400 + 3600 + 3540 + 59 = 93599.
  return (6 - fields.tm_wday) * 86400 + (23 - fields.tm_hour) * 3600 + (59 - fields.tm_min) * 60 + (59 - fields.tm_sec);
}

bool DataController::notInTheSameWeek(long long earlier, long long later)
{
  const auto difference = static_cast<std::int32_t>(later - earlier);
  return difference >= getTimeFromNextWeek(earlier);
}

int DataController::getAfterSave5Minute(long long start, long long now)
{
  return minutesLeft(start, now, 5);
}

int DataController::getAfterSaveOneHour(long long start, long long now)
{
  return minutesLeft(start, now, 60);
}

bool DataController::isAfterXHour(long long from, long long to, int hours)
{
  // True from the exact moment on: with 2 hours, a gap of 7200 seconds passes and 7199 does not.
  return static_cast<std::int32_t>(to - from - static_cast<long long>(hours) * 3600) >= 0;
}

cocos2d::__Dictionary* DataController::getMoreGameData()
{
  const std::string path = getWritableFilePath(kMoreGameFileName);
  if (!cocos2d::FileUtils::getInstance()->isFileExist(path)) {
    return nullptr;
  }
  return cocos2d::__Dictionary::createWithContentsOfFile(path.c_str());
}

void DataController::saveMoreGameData(cocos2d::__Dictionary* dictionary)
{
  if (!dictionary) return;
  // Written aside, read back as a list of the same entries, then put in place.
  const std::string path = getWritableFilePath(kMoreGameFileName);
  const std::string temporary = path + ".part";
  cocos2d::__Dictionary* check = nullptr;
  if (dictionary->writeToFile(temporary.c_str())) {
    check = cocos2d::__Dictionary::createWithContentsOfFile(temporary.c_str());
  }
  // Only the entry counts are compared. The rename comes last, so a failed write or check leaves
  // the previous list in place.
  if (!check || check->count() != dictionary->count() || std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::remove(temporary.c_str());
  }
}
