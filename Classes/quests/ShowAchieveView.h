#pragma once

#include "cocos2d/scene/Node.h"

// One queued achievement banner: its effect (tag 100) plays once on the running scene.
class ShowAchieveView : public cocos2d::Node {
 public:
  static ShowAchieveView* create();

  bool finished = false;
  bool started = false;
};
