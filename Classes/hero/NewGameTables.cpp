#include "hero/NewGameTables.h"

#include <algorithm>

namespace NewGameTables {
namespace {

std::vector<Step>& registry()
{
  static std::vector<Step> list;
  return list;
}

}  // namespace

void add(int order, const std::string& name, std::function<void()> run)
{
  auto& list = registry();
  const auto same = std::find_if(list.begin(), list.end(), [&name](const Step& step) { return step.name == name; });
  if (same != list.end()) list.erase(same);
  list.push_back({order, name, std::move(run)});
}

std::vector<Step> steps()
{
  std::vector<Step> sorted = registry();
  std::stable_sort(sorted.begin(), sorted.end(), [](const Step& a, const Step& b) { return a.order < b.order; });
  return sorted;
}

void runAll()
{
  for (const Step& step : steps()) {
    if (step.run) step.run();
  }
}

}  // namespace NewGameTables
