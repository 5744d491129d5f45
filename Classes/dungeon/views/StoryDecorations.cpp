#include "dungeon/views/StoryDecorations.h"

#include "cocos2d/base/Log.h"

namespace {
StoryDecorations gAbsent;
StoryDecorations* gHandler = nullptr;
}  // namespace

bool StoryDecorations::fireDecoration(const cocos2d::Vec2& cell, float delay)
{
  cocos2d::log("floor: story decorations are not available yet (cell %d,%d, after %.2f s)", static_cast<int>(cell.x),
               static_cast<int>(cell.y), delay);
  return false;
}

bool StoryDecorations::triggerDrama(const cocos2d::Vec2& /*cell*/) { return false; }

StoryDecorations& StoryDecorations::get() { return gHandler ? *gHandler : gAbsent; }

void StoryDecorations::install(StoryDecorations* handler) { gHandler = handler; }
