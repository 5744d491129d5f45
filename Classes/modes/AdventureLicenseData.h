#pragma once

#include <string>

// One level of one track of the season pass.
struct AdventureLicenseData {
  int level = 0;
  int exp = 0;  // licence experience at which the level is reached
  bool received = false;
  std::string rewards;  // "id;count" entries joined by ","
};

// One daily task of the season pass.
struct AdventureLicenseTaskData {
  int type = 0;  // 1 video, 2 gold spent, 3 kills, 4 floors left, 5 spinner rewards
  int num = 1;
  int progress = 0;
  std::string id;
  int exp = 0;
  std::string des;
  bool received = false;

  bool isComplete() const { return progress >= num; }
};
