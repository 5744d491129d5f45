/*
 * Independent static helpers without shared state: clock, movement step, version comparison, file
 * copy, text replacement and short number texts. checkToUpdataTable chains GetVersion and
 * cmpVersion, and the million form hands values from a billion up to the billion form.
 */
#include "ui/MyUtil.h"

#include "data/DeviceClock.h"

#include "cocos2d/io/FileUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

long long MyUtil::getCurrentTimeLong()
{
  return deviceClockSeconds();
}

cocos2d::Vec2 MyUtil::trackingMath(const cocos2d::Vec2& from, const cocos2d::Vec2& to, float step)
{
  double dx = static_cast<double>(to.x) - from.x;
  double dy = static_cast<double>(to.y) - from.y;
  // dx is a divisor below, so it must not stay zero.
  if (dx == 0) dx = to.y >= from.y ? 1e-7 : -1e-7;
  if (dy == 0) dy = to.x >= from.x ? 1e-7 : -1e-7;
  const double a = std::atan(std::fabs(dy / dx));
  // The arctangent of the absolute slope lies in the first quadrant, and the signs of dx and dy
  // move it to the right one; this start value serves the fourth. From (0, 0) to (-3, 4), a is
  // 0.927 and the angle 2.214, so a step of 5 lands near (-3, 4). The step is not limited to the
  // distance and can pass the target.
  double angle = 6.28318 - a;
  if (dx > 0 && dy > 0) {
    angle = a;
  } else if (dx < 0 && dy > 0) {
    angle = 3.14159 - a;
  } else if (dx < 0 && dy < 0) {
    angle = 3.14159 + a;
  }
  const float turn = static_cast<float>(angle);
  return {from.x + step * std::cos(turn), from.y + step * std::sin(turn)};
}

std::array<int, 3> MyUtil::GetVersion(const std::string& version)
{
  std::array<int, 3> parts{0, 0, 0};
  size_t filled = 0;
  std::string piece;
  for (const char c : version) {
    if (filled == parts.size()) {
      break;
    }
    if (c == '.') {
      parts[filled++] = std::atoi(piece.c_str());
      piece.clear();
    } else {
      piece += c;
    }
  }
  // The last part has no dot behind it: "1.5" leaves the loop with "5" still in piece. atoi reads
  // leading digits only, so "3b" counts as 3 and an empty piece as 0.
  if (filled < parts.size()) {
    parts[filled] = std::atoi(piece.c_str());
  }
  return parts;
}

int MyUtil::cmpVersion(const std::array<int, 3>& first, const std::array<int, 3>& second)
{
  for (size_t i = 0; i < first.size(); ++i) {
    // The first differing part decides, compared as numbers: 1.10.0 is newer than 1.9.0.
    if (first[i] != second[i]) {
      return first[i] < second[i] ? -1 : 1;
    }
  }
  return 0;
}

bool MyUtil::checkToUpdataTable(const std::string& storedVersion, const std::string& currentVersion)
{
  return cmpVersion(GetVersion(storedVersion), GetVersion(currentVersion)) == -1;
}

bool MyUtil::copyFile(const std::string& sourceName, const std::string& targetName)
{
  auto* files = cocos2d::FileUtils::getInstance();
  const std::string folder = files->getWritablePath();
  const auto bytes = files->getDataFromFile(folder + sourceName);
  if (bytes.isNull() || bytes.getSize() == 0) {
    return false;
  }
  const std::string target = folder + targetName;
  // Writing goes to a side file first, so a failed write leaves the earlier target as it was.
  const std::string partial = target + ".part";
  std::FILE* out = std::fopen(partial.c_str(), "wb");
  if (!out) {
    return false;
  }
  const size_t written = std::fwrite(bytes.getBytes(), 1, bytes.getSize(), out);
  // Buffered bytes may reach the disk only at the close, so its result counts as part of the
  // write.
  const bool closed = std::fclose(out) == 0;
  if (written != static_cast<size_t>(bytes.getSize()) || !closed) {
    std::remove(partial.c_str());
    return false;
  }
  return std::rename(partial.c_str(), target.c_str()) == 0;
}

std::string MyUtil::string_replace2(const std::string& source, const std::string& pattern, const std::string& replacement)
{
  if (pattern.empty()) return source;
  std::string out;
  size_t at = 0;
  while (at < source.size()) {
    size_t matched = 0;
    while (matched < pattern.size() && at + matched < source.size() && source[at + matched] == pattern[matched]) ++matched;
    if (matched == pattern.size()) {
      out += replacement;
      at += matched;
    } else {
      // The compared stretch and the mismatching character stay as they are.
      const size_t keep = std::min(matched + 1, source.size() - at);
      // Replacing "ab" in "aab" returns "aab": the second a is the mismatch, both are kept and the
      // scan goes on at b. The limit above matters when the source ends inside a partial match,
      // where there is no mismatching character to keep.
      out.append(source, at, keep);
      at += keep;
    }
  }
  return out;
}

std::string MyUtil::getAdjustedNumberStringB(int value)
{
  if (value < 1000000000) {
    return std::to_string(value);
  }
  char text[32];
  // 1,234,567,890 becomes "1.23b".
  std::snprintf(text, sizeof text, "%.2fb", static_cast<double>(static_cast<float>(value) / 1000000000.0f));
  return text;
}

std::string MyUtil::getAdjustedNumberStringMB(int value)
{
  if (value >= 1000000000) {
    return getAdjustedNumberStringB(value);
  }
  // Negative values fall in here too and are written in full; 2,500,000 goes on to become "2.50m".
  if (value < 1000000) {
    return std::to_string(value);
  }
  char text[32];
  std::snprintf(text, sizeof text, "%.2fm", static_cast<double>(static_cast<float>(value) / 1000000.0f));
  return text;
}
