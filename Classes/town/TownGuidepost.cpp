/*
 * Chooses the nearest other building with a task and describes the arrow that points to it. The
 * list comes from an installed function and is empty until one is set; pick itself works only on
 * its arguments.
 */
#include "town/TownGuidepost.h"

#include <cstdlib>

namespace {

TownGuidepost::Source& source()
{
  static TownGuidepost::Source installed;
  return installed;
}

}  // namespace

void TownGuidepost::setSource(Source installed)
{
  source() = std::move(installed);
}

std::vector<std::string> TownGuidepost::entries()
{
  return source() ? source()() : std::vector<std::string>{};
}

TownGuidepost::Pick TownGuidepost::pick(const std::vector<std::string>& entries, int current, int mode)
{
  Pick best;
  int bestDistance = 100;
  for (const std::string& entry : entries) {
    const size_t bar = entry.find('|');
    // An entry without a bar is still used, as a building number with an empty state and so no
    // icon.
    if (entry.empty() || bar == 0) continue;
    const int building = std::atoi(entry.substr(0, bar).c_str());
    if (building == current) continue;
    int distance = std::abs(current - building);
    // The buildings form a ring of six: from 0 to 5 is 5 steps one way but 1 the other.
    if (distance >= 4) distance = 6 - distance;
    // Strictly less, so the earlier entry wins a tie.
    if (distance < bestDistance) {
      bestDistance = distance;
      best.building = building;
      best.state = bar == std::string::npos ? "" : entry.substr(bar + 1);
    }
  }
  if (best.building < 0 || mode == 2) return Pick{};
  best.shown = true;
  const int gap = current - best.building;
  // Right means one or two buildings up, or the short way round past the end: from 5 to 0 the gap
  // is 5. Exactly opposite, a gap of 3 or -3, points left.
  best.right = (gap >= -2 && gap < 0) || gap > 3;
  if (!best.state.empty()) {
    best.icon = best.state == "receive"    ? "ui_task_new.png"
                : best.state == "complete" ? "ui_task_complete.png"
                                           : "ui_task_everyday.png";
  }
  return best;
}
