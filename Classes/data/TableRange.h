#pragma once

#include <string>

// A stated range for one value of a data table. A value outside it is refused with the table, the
// row and the key named in the log, and the default is used instead, so a damaged or hand-edited
// table can neither hang a loop nor jump a counter.
struct TableRange {
  int min;
  int max;
  int fallback;

  // The value when it lies in [min, max]; otherwise the fallback (logged).
  [[nodiscard]] int apply(int value, const std::string& table, const std::string& row, const std::string& key) const;
  bool contains(int value) const { return value >= min && value <= max; }
  // True when the value lies in [min, max]; otherwise false, with the row named as left out.
  [[nodiscard]] bool admits(int value, const std::string& table, const std::string& row, const std::string& key) const;
};
