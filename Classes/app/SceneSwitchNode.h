#pragma once

#include "dungeon/views/SceneSwitchHost.h"

#include "cocos2d.h"

namespace spine {
class SkeletonAnimation;
}

// The floor-change transition: "fx_switch" plays "start" to cover the screen, the floor changes
// while it is covered, then "end" uncovers it. The dungeon screen adds the node to itself (it
// must be a SceneSwitchHost) at the window centre and calls start().
class SceneSwitchNode : public SceneSwitchTransition {
 public:
  CREATE_FUNC(SceneSwitchNode);

  void start() override;

 protected:
  SceneSwitchNode() = default;
  ~SceneSwitchNode() override;

 private:
  spine::SkeletonAnimation* createAnimation();
  void onCovered();
  void uncover(spine::SkeletonAnimation* cover);
};
