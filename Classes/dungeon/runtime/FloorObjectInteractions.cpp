#include "dungeon/runtime/FloorObjectInteractions.h"

#include "dungeon/events/EventObject.h"
#include "dungeon/views/StoryDecorations.h"

bool FloorObjectInteractions::triggerDrama(const cocos2d::Vec2& cell) { return StoryDecorations::get().triggerDrama(cell); }

bool FloorObjectInteractions::trigerEventObject(EventObject* object)
{
  if (!object) {
    return false;
  }
  object->trigerEventObject();
  return true;
}
