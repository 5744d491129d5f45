#pragma once

// Stand-in until the achievements area exists: accepts progress and counts nothing.
class AchievementManager {
 public:
  static AchievementManager* getInstance()
  {
    static AchievementManager instance;
    return &instance;
  }
  void addGoldProgress(int /*amount*/) {}
  // Not counted until the achievements area exists.
  void countAchievement(int /*achievementId*/) {}
  // None is got until the achievements area exists.
  bool isAchievementGot(int /*achievementId*/) const { return false; }
};
