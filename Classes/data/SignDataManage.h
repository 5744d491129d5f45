#pragma once

#include <map>
#include <string>
#include <vector>

// The daily-bonus lamp's table "lamp_Task": a sign-in counter (0 to 7) and the prize on offer.
// Each operation opens the save database, runs its statement and closes it again.
class SignDataManage {
 public:
  static SignDataManage* getInstance();

  // Creates the table when missing and gives it its one default row when it has none.
  void initTable();
  // A new game starts with an unlit lamp and no prize.
  void dropTable();
  int getSignLampNumber();
  // Raises the counter by one; 7 or more goes back to 0.
  void setSignLampNumber();
  void setRewardData(const std::string& kind, const std::string& goodsId, const std::string& amount);
  // One map per row: "_lampType", "_lampId", "_lampNumber" to their value texts.
  std::vector<std::map<std::string, std::string>> getRewardData();
  int getSignType();

 private:
  SignDataManage() = default;

  int readLastInt(const char* column);
};
