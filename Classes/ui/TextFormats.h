#pragma once

#include <string>

// Clock, duration and number texts.
class TextFormats {
 public:
  // "hh:mm:ss" (three hour digits from 100 hours on).
  static std::string transformationTimeString(int seconds);
  // At most two units of days, hours and minutes.
  static std::string transformationTimeDHM(int seconds);
  // "hh:mm:ss", two digits a field (0 below 0).
  static std::string formatClock(int seconds);
  static std::string ltos(long long number);
};
