#include "dungeon/views/SceneSwitchHost.h"

#include "cocos2d/base/Log.h"

namespace {

SceneSwitchTransition::Maker& installedMaker()
{
  static SceneSwitchTransition::Maker maker;
  return maker;
}

}  // namespace

void SceneSwitchTransition::installMaker(Maker maker) { installedMaker() = std::move(maker); }

SceneSwitchTransition* SceneSwitchTransition::create()
{
  if (!installedMaker()) {
    cocos2d::log("dungeon: the floor-change transition is not available yet");
    return nullptr;
  }
  return installedMaker()();
}
