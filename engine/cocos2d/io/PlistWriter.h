#pragma once

#include "cocos2d/base/Macros.h"
#include "cocos2d/base/Value.h"

#include <string>

NS_CC_BEGIN

// Writes Apple XML property lists. Dict keys are sorted so that the same data
// always gives the same file. ints -> integer, floats and doubles -> real
// (shortest text that reads back to the same number), bools -> true/false,
// strings -> string, maps -> dict, vectors -> array. Null values are left out.
class PlistWriter {
 public:
  static std::string writeMap(const ValueMap& map);
  static std::string writeVector(const ValueVector& vector);
};

NS_CC_END
