/*
 * Reads the system clock as fractional milliseconds or seconds and builds schedule keys from the
 * millisecond reading.
 */
#include "state/TimeFunctions.h"

#include <sys/time.h>

double timeMillisOf(long long seconds, long long microseconds)
{
  // 2 seconds and 500 microseconds give 2000.5.
  return static_cast<double>(seconds) * 1000.0 + static_cast<double>(microseconds) / 1000.0;
}

double timeSecondsOf(long long seconds, long long microseconds)
{
  return static_cast<double>(seconds) + static_cast<double>(microseconds) / 1000000.0;
}

double getCurrentTimeMillis()
{
  timeval now{};
  gettimeofday(&now, nullptr);
  return timeMillisOf(now.tv_sec, now.tv_usec);
}

double getCurrentTimeSeconds()
{
  timeval now{};
  gettimeofday(&now, nullptr);
  return timeSecondsOf(now.tv_sec, now.tv_usec);
}

std::string clockScheduleKey(const std::string& prefix)
{
  static std::string last;
  static int repeats = 0;
  const std::string key = prefix + std::to_string(getCurrentTimeMillis());
  // last keeps the key without its count, so a third call at the same reading still matches: key,
  // key_1, key_2.
  if (key == last) {
    return key + "_" + std::to_string(++repeats);
  }
  last = key;
  repeats = 0;
  return key;
}
