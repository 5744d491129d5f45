#include "dungeon/runtime/FloorObjectInteractions.h"

#include "dungeon/events/EventObject.h"
#include "dungeon/runtime/GameLogic.h"
#include "dungeon/views/StoryDecorations.h"

bool FloorObjectInteractions::triggerDrama(const cocos2d::Vec2& cell)
{
  // A paper kept from an earlier floor's map cannot be reached; the cell's paper on this map is.
  cocos2d::Node* paper = StoryDecorations::get().dramaOnMapAt(cell);
  return paper && StoryDecorations::get().triggerDrama(paper);
}

bool FloorObjectInteractions::trigerEventObject(EventObject* object)
{
  if (!object) {
    return false;
  }
  object->trigerEventObject();
  return true;
}
