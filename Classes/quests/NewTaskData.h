#pragma once

#include <string>

// One task as the screens read it: the configuration entry's values and the player's progress.
struct NewTaskData {
  int type = 0;
  int quality = 1;
  int taskTarget = 0;
  int quantity = 1;
  int progress = 0;
  std::string taskID;
  std::string des;
  bool received = false;
  int taskMode = 0;
  std::string Rewards;
  std::string targetID = "0";

  bool isFinished() const { return progress >= quantity; }
};
