/*
 * Turns seconds and numbers into display text with integer arithmetic, so parts of a unit are cut
 * off; negative durations count as 0.
 */
#include "ui/TextFormats.h"

#include "ui/LocalString.h"

#include <cstdio>
#include <sstream>

namespace {

std::string twoDigits(int value)
{
  char text[8];
  std::snprintf(text, sizeof(text), "%d%d", value / 10, value % 10);
  return text;
}

}  // namespace

std::string TextFormats::transformationTimeString(int seconds)
{
  const int t = seconds < 0 ? 0 : seconds;
  const int minutes = (t % 3600) / 60;
  // The tens of hours are written apart from the units: 45296 seconds gives 1, 2, 34 and 56, so
  // "12:34:56".
  return std::to_string(t / 36000) + std::to_string((t % 36000) / 3600) + ":" + twoDigits(minutes) + ":" +
         twoDigits(t % 60);
}

std::string TextFormats::formatClock(int seconds)
{
  if (seconds < 0) seconds = 0;
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
  return buffer;
}

std::string TextFormats::transformationTimeDHM(int seconds)
{
  const int t = seconds < 0 ? 0 : seconds;
  const int days = t / 86400;
  const int hours = (t % 86400) / 3600;
  std::string text;
  int units = 0;
  if (days > 0) {
    text += std::to_string(days) + LocalString::getLocalString("521178");
    ++units;
  }
  // After a day count the hours appear even when 0, so 86520 seconds reads one day and zero hours,
  // and the two minutes are dropped.
  if (hours > 0 || days > 0) {
    text += std::to_string(hours) + LocalString::getLocalString("521179");
    ++units;
  }
  if (units < 2) {
    text += std::to_string(((t % 86400) - hours * 3600) / 60) + LocalString::getLocalString("700073");
  }
  return text;
}

std::string TextFormats::ltos(long long number)
{
  std::ostringstream out;
  out << number;
  std::istringstream in(out.str());
  std::string token;
  in >> token;
  return token;
}
