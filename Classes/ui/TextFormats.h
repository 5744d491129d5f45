#pragma once

#include <string>

// Clock, duration and number texts.
class TextFormats {
 public:
  // "hh:mm:ss" (three hour digits from 100 hours on).
  static std::string transformationTimeString(int seconds);
  // At most two units of days, hours and minutes.
  static std::string transformationTimeDHM(int seconds);
  // Whole days in the day unit, then "hh:mm:ss": "3d 04:05:06", or "04:05:06" under a day.
  static std::string formatDuration(long long seconds);
  static std::string ltos(long long number);
};
