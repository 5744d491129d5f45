#pragma once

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
  // Marks the reward received and saves it; false when that could not be stored.
  virtual bool receive(const LevelReward& reward);

  static LevelRewardSource& get();
  // Not owned; null puts the "not available yet" one back.
  static void install(LevelRewardSource* source);
};
