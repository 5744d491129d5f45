#pragma once

#include "cocos2d/base/Ref.h"

#include <string>

// One achievement: its goal and rewards from the bundle table and the player's progress on it.
class AchieveEntity : public cocos2d::Ref {
 public:
  static AchieveEntity* create();

  const std::string& getName() const { return name; }
  void setName(const std::string& text) { name = text; }
  const std::string& getDes() const { return des; }
  void setDes(const std::string& text) { des = text; }

  bool isReached() const { return curValue >= goal; }
  bool isCollected() const { return got == 1; }
  bool hasRewardWaiting() const { return isReached() && !isCollected(); }

  int id = 0;
  std::string name;
  std::string des;
  int nameTextId = 0;
  int desTextId = 0;
  int goal = 0;
  int points = 0;
  int gems = 0;
  int coins = 0;
  int type = 0;
  int curValue = 0;
  int got = 0;
  bool changed = false;
};
