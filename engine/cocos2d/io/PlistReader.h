#pragma once

#include "cocos2d/base/Macros.h"
#include "cocos2d/base/Value.h"

#include <cstddef>
#include <string>

NS_CC_BEGIN

// Reads Apple XML property lists from a byte buffer: no files, no singletons.
//   dict -> ValueMap, array -> ValueVector, string/date -> string,
//   data -> its base64 text (blanks removed), integer -> int (double when it
//   does not fit), real -> double, true/false -> bool.
// Its own forward-only XML scanner builds the Values in one pass (no DOM): a
// DOCTYPE is skipped, the five predefined entities and character references
// are decoded, other entities are kept as text.
// Plist problems (a key without a value, an unknown element, a bad number,
// nesting deeper than kMaxDepth) drop that entry; malformed XML voids the
// whole result. Either way there is one log line naming the input.
class PlistReader {
 public:
  // Dicts and arrays nested deeper than this are dropped.
  static constexpr int kMaxDepth = 64;

  // The root of the plist must be a dict.
  static ValueMap readMap(const char* data, size_t size, const std::string& nameForLog);
  // The root of the plist must be an array.
  static ValueVector readVector(const char* data, size_t size, const std::string& nameForLog);
};

NS_CC_END
