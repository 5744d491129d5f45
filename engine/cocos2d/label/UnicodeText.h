#pragma once

#include "cocos2d/base/Macros.h"

#include <string>
#include <string_view>

NS_CC_BEGIN

// Code points of UTF-8 text; malformed sequences become U+FFFD.
std::u32string utf8ToCodePoints(std::string_view utf8);
std::string codePointsToUtf8(std::u32string_view codePoints);
// Ideographs, kana, hangul and full-width forms: text that may break between any two characters.
bool isCJKCodePoint(char32_t codePoint);
bool containsCJK(std::u32string_view codePoints);

NS_CC_END
