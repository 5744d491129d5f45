#pragma once

#include <string>

// The player's one-armed-bandit state: the pity counter, this week's pulls, the week's start (server
// seconds as text, empty before the first synchronised check) and the boxes claimed this week.
struct OneArmBanditRecord {
  int lucky = 0;
  int weekOrder = 0;
  std::string resetTime;
  std::string rewardBoxId;

  // A new week from now: no pulls, no claimed boxes; lucky runs on across weeks.
  void resetWeek(long long now)
  {
    weekOrder = 0;
    resetTime = std::to_string(now);
    rewardBoxId.clear();
  }
};
