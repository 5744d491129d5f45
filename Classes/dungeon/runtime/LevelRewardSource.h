#pragma once

#include "data/DBUtil.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

// The floor-milestone rewards of a difficulty, kept by the rewards area. Until it installs its
// own, the next reward is none and a claim is refused ("not available yet" in the log).
struct LevelReward {
  int id = 0;
  std::string descTextId;  // printf-style text with the target level as its number
  int targetLevel = 0;
  bool reached = false;
  // Key "101" is gold, "102" diamonds, any other a goods id; the number its count.
  std::vector<std::map<std::string, int>> content;
};

class LevelRewardSource {
 public:
  virtual ~LevelRewardSource() = default;
  virtual std::optional<LevelReward> getNextReward(int difficulty);
  // The write that marks the reward received, for the claim's own transaction; none when the
  // reward cannot be marked.
  virtual std::optional<SqlStatement> receiveSql(const LevelReward& reward);
  // After the claim's transaction committed: the reward counts as received.
  virtual void noteReceived(const LevelReward& reward);

  static LevelRewardSource& get();
  // Not owned; null puts the "not available yet" one back.
  static void install(LevelRewardSource* source);
};
