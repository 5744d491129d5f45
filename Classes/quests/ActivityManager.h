#pragma once

#include <functional>

// Stand-in until the activities area exists: accepts progress reports and does nothing.
class ActivityManager {
 public:
  static ActivityManager* getInstance()
  {
    static ActivityManager instance;
    return &instance;
  }
  void addActivityProgress(int /*kind*/, int /*target*/, int /*amount*/) {}
  void runTaskAction(int /*kind*/, int /*target*/, int /*amount*/) {}
};
