/*
 * Holds one shared maker for the NPC screens and passes each request to it; without a maker the
 * request is logged and answered with null.
 */
#include "dungeon/dialogs/NpcScreens.h"

#include "cocos2d/base/Log.h"

namespace {
NpcScreens::Maker& maker()
{
  static NpcScreens::Maker installed;
  return installed;
}
}  // namespace

void NpcScreens::install(Maker value) { maker() = std::move(value); }

SlideInUILayer* NpcScreens::create(Screen screen, std::function<void()> onClosed)
{
  if (maker()) return maker()(screen, std::move(onClosed));
  cocos2d::log("dungeon: the NPC screen %d is not available yet", static_cast<int>(screen));
  return nullptr;
}
