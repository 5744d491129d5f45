#pragma once

#include <functional>

// Stand-in until the season pass exists: accepts task progress and does nothing.
class AdventureLicenseManager {
 public:
  static AdventureLicenseManager* getInstance()
  {
    static AdventureLicenseManager instance;
    return &instance;
  }
  void addTaskProgress(int /*kind*/, int /*amount*/, const std::function<void()>& /*completion*/) {}
};
