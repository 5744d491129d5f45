#pragma once

#include "cocos2d/base/Ref.h"
#include "cocos2d/base/Value.h"
#include "cocos2d/math/Size.h"
#include "cocos2d/math/Vec2.h"

#include <string>

// A configured map object: a picture or skeleton on one or more cells.
class MapObjectData : public cocos2d::Ref {
 public:
  // A new autoreleased record, or none when the row lacks "name" or "probability".
  static MapObjectData* create(const cocos2d::ValueMap& row);

  explicit MapObjectData(const cocos2d::ValueMap& row);
  ~MapObjectData() override = default;

  // A name ending in "png" is a picture; any other names a skeleton.
  bool isPicture() const;
  // The skeleton name: the name without its extension.
  std::string getSkeletonName() const;

  int id = 0;
  std::string name;
  bool flipX = false;
  bool flipY = false;
  int probability = 0;
  int type = 999;
  cocos2d::Vec2 offset;
  cocos2d::Size size = cocos2d::Size(1, 1);
  bool repeat = false;
  bool trigger = false;
  bool onGround = false;

  // Whether the row has every required key.
  static bool isValidRow(const cocos2d::ValueMap& row);
};
