#pragma once

#include <string>

// The one way the bag tells the player that a button leads to a feature that does not exist yet:
// a log line "not available yet: <what>" and a floating tip.
class BagUnavailable {
 public:
  static constexpr const char* kTextId = "905000";
  static void tell(const std::string& what);
};
