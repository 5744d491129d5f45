/*
 * Maps a save table's base name and mode to the table or copy statements to use, and sorts
 * id-keyed tables. An unsupported mode or copy direction yields an empty result rather than an
 * error.
 */
#include "battle/SkillTables.h"

#include "data/DataController.h"

#include <algorithm>
#include <cstdlib>

namespace SkillTables {

std::string tableFor(const std::string& mainName, int mode, bool temp)
{
  std::string name;
  if (mode == 1 || mode == 3 || mode == 4 || mode == 5) {
    name = mainName;
  } else if (mode == 2) {
    name = mainName + "_dl";
  } else {
    return {};
  }
  return DataController::makeTableName(name, temp);
}

SqlBatch copySql(const std::string& mainName, int mode, bool fromTemp, bool toTemp)
{
  if (fromTemp == toTemp) return {};
  if (mode == 1 || mode == 3 || mode == 4 || mode == 5) {
    return DataController::makeTransferSql(mainName, fromTemp, toTemp);
  }
  if (mode == 2 && !fromTemp && toTemp) {
    return DataController::makeTransferSql(mainName + "_dl", fromTemp, toTemp);
  }
  return {};
}

std::vector<std::string> keysInIdOrder(const cocos2d::ValueMap& table)
{
  std::vector<std::string> keys;
  for (const auto& entry : table) keys.push_back(entry.first);
  // Map order isn't numeric, so the ids are compared as numbers: "10", "9", "2" come out as 2, 9,
  // 10. Keys of equal value, such as "07" and "7", fall back to text order, which keeps the result
  // the same on every run.
  std::sort(keys.begin(), keys.end(), [](const std::string& a, const std::string& b) {
    const long long x = std::atoll(a.c_str()), y = std::atoll(b.c_str());
    return x != y ? x < y : a < b;
  });
  return keys;
}

}  // namespace SkillTables
