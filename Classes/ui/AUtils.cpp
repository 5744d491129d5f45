/*
 * Stateless helpers that turn points, rects and integer lists into short texts and read them back,
 * fill a printf-style format, split strings and draw random numbers. The list writers share
 * joinTexts; the readers go through split, those for bracketed values by way of bracketedPieces.
 * Points in a list are joined by "|" because each point already holds a comma. Coordinates are
 * written as whole numbers, so a round trip loses fractions. Random draws are handed on to the
 * RandomSource singleton.
 */
#include "ui/AUtils.h"

#include "data/RandomSource.h"

#include "cocos2d/base/StringUtils.h"

#include <algorithm>
#include <cstdarg>
#include <cstdlib>

namespace {

constexpr size_t kFormatBufferSize = 102400;

// The text between the first and the last character, split at ",".
std::vector<std::string> bracketedPieces(const std::string& text)
{
  // Guards the line below: size() - 2 is unsigned and would wrap for shorter texts, and substr(1)
  // throws on an empty one.
  if (text.size() < 2) {
    return {};
  }
  return AUtils::split(text.substr(1, text.size() - 2), ',');
}

float pieceValue(const std::vector<std::string>& pieces, size_t index)
{
  // A missing piece reads as 0, so "(5)" becomes the point (5, 0); strtof likewise gives 0 for
  // text that is no number.
  return index < pieces.size() ? std::strtof(pieces[index].c_str(), nullptr) : 0.0f;
}

template <typename T, typename Format>
std::string joinTexts(const std::vector<T>& values, char separator, Format format)
{
  std::string text;
  for (size_t i = 0; i < values.size(); ++i) {
    if (i > 0) {
      text += separator;
    }
    text += format(values[i]);
  }
  return text;
}

} // namespace

std::string AUtils::formatString(const char* format, ...)
{
  std::string buffer(kFormatBufferSize, '\0');
  va_list arguments;
  va_start(arguments, format);
  const int length = std::vsnprintf(buffer.data(), buffer.size(), format, arguments);
  va_end(arguments);
  if (length < 0) {
    return {};
  }
  // vsnprintf returns the length the full text would need, which can exceed the buffer; the cap
  // keeps what was written, at most 102399 characters.
  buffer.resize(std::min(static_cast<size_t>(length), kFormatBufferSize - 1));
  return buffer;
}

std::string AUtils::int2Str(int value)
{
  return std::to_string(value);
}

cocos2d::Vec2 AUtils::convertCoordinateToPosition(const cocos2d::Vec2& cell, const cocos2d::Size& tileSize)
{
  // The half step gives the tile's centre: cell (2, 3) with tiles of 40 by 40 lands at (100, 140).
  return {(cell.x + 0.5f) * tileSize.width, (cell.y + 0.5f) * tileSize.height};
}

std::string AUtils::vec2String(const cocos2d::Vec2& point)
{
  // The casts cut toward zero: (3.9, -2.5) becomes "(3,-2)".
  return "(" + int2Str(static_cast<int>(point.x)) + "," + int2Str(static_cast<int>(point.y)) + ")";
}

cocos2d::Vec2 AUtils::stringToVec(const std::string& text)
{
  const auto pieces = bracketedPieces(text);
  return {pieceValue(pieces, 0), pieceValue(pieces, 1)};
}

cocos2d::Size AUtils::stringToSize(const std::string& text)
{
  const auto pieces = bracketedPieces(text);
  return {pieceValue(pieces, 0), pieceValue(pieces, 1)};
}

std::string AUtils::rect2String(const cocos2d::Rect& rect)
{
  return "(" + int2Str(static_cast<int>(rect.origin.x)) + "," + int2Str(static_cast<int>(rect.origin.y)) + "," +
         int2Str(static_cast<int>(rect.size.width)) + "," + int2Str(static_cast<int>(rect.size.height)) + ")";
}

cocos2d::Rect AUtils::string2Rect(const std::string& text)
{
  const auto pieces = bracketedPieces(text);
  if (pieces.empty()) {
    return {-1, -1, 0, 0};
  }
  return {pieceValue(pieces, 0), pieceValue(pieces, 1), pieceValue(pieces, 2), pieceValue(pieces, 3)};
}

std::vector<std::string> AUtils::split(const std::string& text, char separator)
{
  return cocos2d::StringUtils::split(text, separator, cocos2d::StringUtils::EmptyFields::DropTrailing);
}

std::string AUtils::intVecToString(const std::vector<int>& values)
{
  return joinTexts(values, ',', [](int value) { return int2Str(value); });
}

std::vector<int> AUtils::stringToIntVec(const std::string& text)
{
  std::vector<int> values;
  for (const auto& piece : split(text, ',')) {
    values.push_back(std::atoi(piece.c_str()));
  }
  return values;
}

std::string AUtils::vec2VectorToString(const std::vector<cocos2d::Vec2>& points)
{
  return joinTexts(points, '|', [](const cocos2d::Vec2& point) { return vec2String(point); });
}

std::vector<cocos2d::Vec2> AUtils::stringToVec2Vector(const std::string& text)
{
  std::vector<cocos2d::Vec2> points;
  for (const auto& piece : split(text, '|')) {
    points.push_back(stringToVec(piece));
  }
  return points;
}

int AUtils::getRandomInt(int from, int to) { return RandomSource::getInstance()->getRandomInt(from, to); }

std::vector<int> AUtils::getRandomNums(std::vector<int> pool, int count)
{
  return RandomSource::getInstance()->pickRandom(std::move(pool), count);
}

std::vector<int> AUtils::getRandomNums(int from, int to, int count)
{
  std::vector<int> pool;
  // The wider counter lets the loop end when to is the largest int, where an int would overflow.
  // With from above to the pool stays empty.
  for (long long value = from; value <= to; ++value) {
    pool.push_back(static_cast<int>(value));
  }
  return getRandomNums(std::move(pool), count);
}
