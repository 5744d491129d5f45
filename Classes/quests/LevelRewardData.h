#pragma once

#include "cocos2d/base/Ref.h"
#include "cocos2d/base/Value.h"

#include <string>

// One level reward: a floor of a difficulty to reach and what it pays once.
class LevelRewardData : public cocos2d::Ref {
 public:
  static LevelRewardData* create();

  // Collectable now: the floor (or, for the final floor, the finished difficulty) of the chosen
  // mode is reached and the reward is not received.
  bool isReached() const;
  // Marks it received and reports the floor band; the caller saves it.
  void receive();
  // The analytics action of a floor band for a difficulty; -1 for none.
  static int analyticsCode(int targetLevel, int maxLevel, int difficulty);

  int rewardId = 0;
  int difficulty = 1;
  int targetLevel = 1;
  std::string desc;
  cocos2d::ValueVector rewards;
  bool received = false;
};
