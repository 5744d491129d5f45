#pragma once

#include "cocos2d/math/Vec2.h"

#include <array>
#include <string>

// File, clock and version helpers shared by the game.
class MyUtil {
 public:
  // Device clock in whole seconds since 1970 (UTC).
  static long long getCurrentTimeLong();

  // One step of length step from a point towards another (a zero difference counts as 1e-7).
  static cocos2d::Vec2 trackingMath(const cocos2d::Vec2& from, const cocos2d::Vec2& to, float step);

  // Major, minor and patch of a dotted version text; missing parts are 0, a fourth is ignored.
  static std::array<int, 3> GetVersion(const std::string& version);
  // -1, 0 or 1 as the first version is older, equal or newer.
  static int cmpVersion(const std::array<int, 3>& first, const std::array<int, 3>& second);
  // Whether the stored version is older than the current one.
  static bool checkToUpdataTable(const std::string& storedVersion, const std::string& currentVersion);

  // Copies a file of the writable folder whole; the target is replaced atomically, only when
  // the source held bytes and all of them were written.
  static bool copyFile(const std::string& sourceName, const std::string& targetName);

  // Every occurrence of pattern replaced, scanning forward only: after a partial match the scan
  // goes on behind the mismatching character. The source comes back unchanged for an empty pattern.
  static std::string string_replace2(const std::string& source, const std::string& pattern,
                                     const std::string& replacement);
  // Money and experience figures: "%.2fb" from a billion up, the plain number below; MB also
  // gives "%.2fm" from a million up.
  static std::string getAdjustedNumberStringB(int value);
  static std::string getAdjustedNumberStringMB(int value);
};
