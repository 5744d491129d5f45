/*
 * Forwards floor interactions to the story decorations and to event objects; a null event object
 * is reported as not triggered.
 */
#include "dungeon/FloorObjectInteractions.h"

#include "dungeon/EventObject.h"
#include "dungeon/StoryDecorations.h"

bool FloorObjectInteractions::triggerDrama(const cocos2d::Vec2& cell) { return StoryDecorations::get().triggerDrama(cell); }

bool FloorObjectInteractions::trigerEventObject(EventObject* object)
{
  if (!object) {
    return false;
  }
  object->trigerEventObject();
  return true;
}
