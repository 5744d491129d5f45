#pragma once

#include "cocos2d/scene/Node.h"

#include <string>
#include <vector>

// The floating numbers over an actor. Kinds: 0 white physical, 1 critical (255, 207, 0),
// 2 magic (211, 132, 237), 3 heal (green), 5/6 the hero's physical/magic loss, 7 "Miss",
// 8 red. The last 64 numbers shown are also kept, newest last, for the battle view and tests.
class DamageLayer : public cocos2d::Node {
 public:
  struct Shown {
    int kind = 0;
    int value = 0;
  };

  static DamageLayer* create();
  void showDamage(int kind, int value);
  const std::vector<Shown>& getShown() const { return _shown; }

 private:
  DamageLayer() = default;
  std::vector<Shown> _shown;
  int _stagger = 0;
};
