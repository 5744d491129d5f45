/*
 * Checks JSON text against a byte limit and a depth limit before RapidJSON sees it, then parses it
 * with the iterative parser. The length is tested first, so the depth scan runs over a bounded
 * text. A Malformed result, unlike the two limits, is returned without a log line.
 */
#include "cocos2d/io/JsonReader.h"

#include "cocos2d/base/Log.h"

#include <rapidjson/document.h>

NS_CC_BEGIN

bool JsonReader::nestsDeeperThan(std::string_view text, int limit)
{
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        // Skips the escaped character, so that the quote in \" does not end the string.
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // With limit 1, "[[" returns true at its second bracket. Bracket kinds are not matched here;
      // that is left to the parser.
      if (++depth > limit) {
        return true;
      }
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return false;
}

JsonReader::Result JsonReader::read(std::string_view text, rapidjson::Document& document, const char* source,
                                    size_t maxBytes)
{
  document.SetNull();
  if (text.empty()) {
    return Result::Malformed;
  }
  if (text.size() > maxBytes) {
    log("%s: %zu bytes of JSON, more than %zu, not read", source, text.size(), maxBytes);
    return Result::TooLarge;
  }
  if (nestsDeeperThan(text, kMaxDepth)) {
    log("%s: JSON nests deeper than %d, not read", source, kMaxDepth);
    return Result::TooDeep;
  }
  document.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
  if (document.HasParseError()) {
    document.SetNull();
    return Result::Malformed;
  }
  return Result::Read;
}

JsonReader::Result JsonReader::readObject(std::string_view text, rapidjson::Document& document, const char* source,
                                          size_t maxBytes)
{
  const Result result = read(text, document, source, maxBytes);
  if (result == Result::Read && !document.IsObject()) {
    document.SetNull();
    return Result::Malformed;
  }
  return result;
}

NS_CC_END
