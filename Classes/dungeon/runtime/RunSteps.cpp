/*
 * Keeps one callback per step id in a static map that add fills and run reads.
 */
#include "dungeon/runtime/RunSteps.h"

#include <map>

namespace RunSteps {

namespace {

std::map<Id, Step>& steps()
{
  static std::map<Id, Step> installed;
  return installed;
}

}  // namespace

void add(Id id, Step step) { steps()[id] = std::move(step); }

bool run(std::initializer_list<Id> ids, int mode)
{
  bool done = true;
  for (const Id id : ids) {
    const auto found = steps().find(id);
    // Called before the &&, so later steps still run after a failure.
    if (found != steps().end() && found->second) done = found->second(mode) && done;
  }
  return done;
}

}  // namespace RunSteps
