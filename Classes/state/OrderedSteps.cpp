/*
 * Stores steps as they were added and sorts a copy for each reader, so a step that adds another
 * during runAll does not disturb the running loop.
 */
#include "state/OrderedSteps.h"

#include <algorithm>

void OrderedSteps::add(int order, const std::string& name, std::function<void()> run)
{
  const auto same = std::find_if(_steps.begin(), _steps.end(), [&name](const Step& step) { return step.name == name; });
  // The replacement goes to the end, behind earlier steps of equal order.
  if (same != _steps.end()) _steps.erase(same);
  _steps.push_back({order, name, std::move(run)});
}

std::vector<OrderedSteps::Step> OrderedSteps::steps() const
{
  std::vector<Step> sorted = _steps;
  std::stable_sort(sorted.begin(), sorted.end(), [](const Step& a, const Step& b) { return a.order < b.order; });
  return sorted;
}

void OrderedSteps::runAll() const
{
  for (const Step& step : steps()) {
    if (step.run) step.run();
  }
}
