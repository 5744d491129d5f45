#pragma once

// Stand-in until the achievements area exists: accepts gold progress and does nothing.
class AchievementManager {
 public:
  static AchievementManager* getInstance()
  {
    static AchievementManager instance;
    return &instance;
  }
  void addGoldProgress(int /*amount*/) {}
};
