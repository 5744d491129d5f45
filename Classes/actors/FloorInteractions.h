#pragma once

#include "cocos2d/math/Vec2.h"

class EventObject;

// What a step of the hero meets that the floor's interaction objects handle: NPCs, story objects,
// map event objects and the guide hints. Each group of calls has its own handler, installed by
// the work that owns it; a group without one logs it (NPCs and map event objects: "not available
// yet") and answers false.
class FloorInteractions {
 public:
  // Objects: triggerDrama, trigerEventObject. People: triggerNpc, showGuide.
  enum class Group { Objects, People };

  virtual ~FloorInteractions() = default;

  // NPCNode::trigger(direction) on the NPC whose main cell is npcCell.
  virtual bool triggerNpc(const cocos2d::Vec2& npcCell, int direction);
  // The story object (DramaObject) of the cell plays its trigger.
  virtual bool triggerDrama(const cocos2d::Vec2& cell);
  // EventObject::trigerEventObject of the map event object.
  virtual bool trigerEventObject(EventObject* object);
  // NoviceGuideLayer of the guide id at a world point.
  virtual bool showGuide(int guideId, const cocos2d::Vec2& worldPoint);

  // Forwards each call to its group's handler, or to the "not available yet" one.
  static FloorInteractions& get();
  // Not owned; null puts the group's "not available yet" handler back. One installer per group,
  // so the owners of the two groups never replace each other's handler.
  static void install(Group group, FloorInteractions* handler);
};
