#pragma once
#include "cocos2d/scene/Layer.h"
#include <vector>
class StoneAwardTipsLayer : public cocos2d::Layer {
 public:
  static StoneAwardTipsLayer* create(const std::vector<int>& ids);
};
