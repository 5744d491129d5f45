#pragma once

#include "cocos2d/base/Ref.h"

// What a trigger object (a trap and the like) does to a role that meets it: the values the
// actors' trigger rules read. The floor's trigger object records carry it.
class TriggerEffect : public cocos2d::Ref {
 public:
  ~TriggerEffect() override = default;

  float value1 = 0;
  float value2 = 0;
  int value2Int = 0;
  int type = 0;
  int effect_type = 0;
  int damage_type = 0;
  // The skill effect shown on the role the object acts for, and on a role it is inflicted on.
  int heroeffect = 0;
  int monsterseffect = 0;
};
