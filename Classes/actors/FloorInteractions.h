#pragma once

#include "cocos2d/math/Vec2.h"

class EventObject;

// What a step of the hero meets that the floor's interaction objects handle: NPCs, story objects,
// map event objects, the return to town and the guide hints. Until those objects exist, every call
// logs "not available yet" and answers false; the later work installs its own, one handler per
// group of calls, so that installers do not replace each other.
class FloorInteractions {
 public:
  virtual ~FloorInteractions() = default;

  // NPCNode::trigger(direction) on the NPC whose main cell is npcCell.
  virtual bool triggerNpc(const cocos2d::Vec2& npcCell, int direction);
  // The story object (DramaObject) of the cell plays its trigger.
  virtual bool triggerDrama(const cocos2d::Vec2& cell);
  // EventObject::trigerEventObject of the map event object.
  virtual bool trigerEventObject(EventObject* object);
  // Hero::backTown(item, noExplorerReward): the return to town.
  virtual bool backTown(bool noExplorerReward);
  // NoviceGuideLayer of the guide id at a world point.
  virtual bool showGuide(int guideId, const cocos2d::Vec2& worldPoint);

  // People: triggerNpc, backTown, showGuide. Objects: triggerDrama, trigerEventObject.
  enum class Group { People, Objects };

  // Forwards each call to the handler of its group, or to the "not available yet" one.
  static FloorInteractions& get();
  // Not owned; null puts the "not available yet" one back.
  static void install(Group group, FloorInteractions* handler);
};
