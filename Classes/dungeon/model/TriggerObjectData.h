#pragma once

#include "actors/TriggerEffect.h"

#include "cocos2d/base/Value.h"
#include "cocos2d/math/Size.h"
#include "cocos2d/math/Vec2.h"

#include <string>

// A configured trigger object (trap and the like), built from its own row and its type row; what
// it does to a role is its TriggerEffect part.
class TriggerObjectData : public TriggerEffect {
 public:
  // A new autoreleased record, or none when a required key of either row is missing.
  static TriggerObjectData* createFromRow(const cocos2d::ValueMap& ownRow, const cocos2d::ValueMap& typeRow);
  static TriggerObjectData* clone(const TriggerObjectData* source);

  ~TriggerObjectData() override = default;

  bool initWithRows(const cocos2d::ValueMap& ownRow, const cocos2d::ValueMap& typeRow);
  // Every field filled from the rows except damageRange (left zero); id and isGroupOrigin stay.
  void copyFrom(const TriggerObjectData& other);

  bool trigger = false;
  bool repeat = false;
  int relation = 0;
  int bound = 1;
  std::string skin;
  cocos2d::Vec2 skinOffset;
  bool removable = false;
  bool not_hide = false;
  bool onGround = true;
  cocos2d::Size triggerRange = cocos2d::Size(1, 1);
  cocos2d::Size damageRange;
  float triggerDelay = 0;
  bool removeAfterTrigger = true;
  int id = 0;
  bool isGroupOrigin = false;
};
