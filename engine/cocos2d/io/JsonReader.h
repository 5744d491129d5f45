#pragma once

#include "cocos2d/base/Macros.h"

#include <rapidjson/fwd.h>

#include <cstddef>
#include <string_view>

NS_CC_BEGIN

// Reads JSON text that comes from outside the game: replies, the texts inside them, records kept
// for a server. It never recurses, so no text can exhaust the stack, and it holds two limits: a
// text longer than the byte limit, or whose arrays and objects nest deeper than kMaxDepth
// (strings skipped), is not read. Each refusal is one log line naming the source.
class JsonReader {
 public:
  static constexpr int kMaxDepth = 64;
  static constexpr size_t kMaxBytes = size_t(1) << 20;

  enum class Result { Read, Malformed, TooDeep, TooLarge };

  // The text parsed into document, which stays null unless the result is Read.
  static Result read(std::string_view text, rapidjson::Document& document, const char* source,
                     size_t maxBytes = kMaxBytes);
  // Read, and the root is an object (else document is null and the result Malformed).
  static Result readObject(std::string_view text, rapidjson::Document& document, const char* source,
                           size_t maxBytes = kMaxBytes);
  // Whether arrays and objects nest deeper than limit anywhere outside strings.
  static bool nestsDeeperThan(std::string_view text, int limit);
};

NS_CC_END
