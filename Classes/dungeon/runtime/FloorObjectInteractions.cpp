#include "dungeon/runtime/FloorObjectInteractions.h"

#include "dungeon/events/EventObject.h"
#include "dungeon/runtime/GameLogic.h"
#include "dungeon/views/StoryDecorations.h"

bool FloorObjectInteractions::triggerDrama(const cocos2d::Vec2& cell)
{
  cocos2d::Node* paper = GameLogic::getInstance()->getDramaObjectAtCell(cell);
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
