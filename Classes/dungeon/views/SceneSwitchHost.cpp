/*
 * Keeps one replaceable factory through which transitions are created.
 */
#include "dungeon/views/SceneSwitchHost.h"

#include "cocos2d/base/Log.h"

namespace {

SceneSwitchTransition::Maker& installedMaker()
{
  // Built on first use, so installing works even during static initialisation; it starts out
  // empty.
  static SceneSwitchTransition::Maker maker;
  return maker;
}

}  // namespace

void SceneSwitchTransition::installMaker(Maker maker) { installedMaker() = std::move(maker); }

SceneSwitchTransition* SceneSwitchTransition::create()
{
  if (!installedMaker()) {
    cocos2d::log("dungeon: no floor-change transition is installed; the floor changes at once");
    return nullptr;
  }
  return installedMaker()();
}
