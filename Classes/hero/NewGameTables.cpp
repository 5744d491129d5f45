/*
 * Forwards adding, listing and running of the creation steps to one shared OrderedSteps list that
 * is built on first use.
 */
#include "hero/NewGameTables.h"

namespace NewGameTables {
namespace {

OrderedSteps& registry()
{
  static OrderedSteps list;
  return list;
}

}  // namespace

void add(int order, const std::string& name, std::function<void()> run) { registry().add(order, name, std::move(run)); }

std::vector<Step> steps() { return registry().steps(); }

void runAll() { registry().runAll(); }

}  // namespace NewGameTables
