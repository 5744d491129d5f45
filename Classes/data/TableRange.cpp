#include "data/TableRange.h"

#include "cocos2d/base/Log.h"

int TableRange::apply(int value, const std::string& table, const std::string& row, const std::string& key) const
{
  if (contains(value)) {
    return value;
  }
  cocos2d::log("table %s, row %s, key %s: %d is outside %d..%d; %d is used", table.c_str(), row.c_str(), key.c_str(),
               value, min, max, fallback);
  return fallback;
}

bool TableRange::admits(int value, const std::string& table, const std::string& row, const std::string& key) const
{
  if (contains(value)) {
    return true;
  }
  cocos2d::log("table %s, row %s, key %s: %d is outside %d..%d; the row is left out", table.c_str(), row.c_str(),
               key.c_str(), value, min, max);
  return false;
}
