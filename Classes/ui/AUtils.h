#pragma once

#include "cocos2d/math/Rect.h"
#include "cocos2d/math/Size.h"
#include "cocos2d/math/Vec2.h"

#include <string>
#include <vector>

// Formatting, the value texts of the save tables and random draws.
class AUtils {
 public:
  static std::string formatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
  static std::string int2Str(int value);

  static cocos2d::Vec2 convertCoordinateToPosition(const cocos2d::Vec2& cell, const cocos2d::Size& tileSize);
  static std::string vec2String(const cocos2d::Vec2& point);
  static cocos2d::Vec2 stringToVec(const std::string& text);
  static cocos2d::Size stringToSize(const std::string& text);
  static std::string rect2String(const cocos2d::Rect& rect);
  static cocos2d::Rect string2Rect(const std::string& text);

  static std::vector<std::string> split(const std::string& text, char separator);
  static std::string intVecToString(const std::vector<int>& values);
  static std::vector<int> stringToIntVec(const std::string& text);
  static std::string vec2VectorToString(const std::vector<cocos2d::Vec2>& points);
  static std::vector<cocos2d::Vec2> stringToVec2Vector(const std::string& text);

  // The draws below come from RandomSource, so its seed replays them.
  // Uniform in [from, to]; from without drawing when to <= from.
  static int getRandomInt(int from, int to);
  // Up to count elements of the pool, without repetition, in the order drawn.
  static std::vector<int> getRandomNums(std::vector<int> pool, int count);
  // count distinct values of [from, to] (to included, unlike RandomSource::getRandomNums).
  static std::vector<int> getRandomNums(int from, int to, int count);
};
