/*
 * Routes each interaction call to the handler installed for its group, or to a default that logs
 * it and answers false. The dispatcher looks the handler up at the moment of the call, so a
 * reference from get() stays good when handlers are installed or removed later.
 */
#include "actors/FloorInteractions.h"

#include "cocos2d/base/Log.h"

namespace {

// A plain base object: its methods below are the logging defaults.
FloorInteractions gAbsent;
FloorInteractions* gObjects = nullptr;
FloorInteractions* gPeople = nullptr;

FloorInteractions& objects() { return gObjects ? *gObjects : gAbsent; }
FloorInteractions& people() { return gPeople ? *gPeople : gAbsent; }

// A new virtual call needs an override here too; without one it would run the logging default even
// with a handler installed.
class Dispatch : public FloorInteractions {
 public:
  bool triggerNpc(const cocos2d::Vec2& npcCell, int direction) override { return people().triggerNpc(npcCell, direction); }
  bool triggerDrama(const cocos2d::Vec2& cell) override { return objects().triggerDrama(cell); }
  bool trigerEventObject(EventObject* object) override { return objects().trigerEventObject(object); }
  bool showGuide(int guideId, const cocos2d::Vec2& worldPoint) override { return people().showGuide(guideId, worldPoint); }
};

Dispatch gDispatch;

}  // namespace

bool FloorInteractions::triggerNpc(const cocos2d::Vec2& npcCell, int direction)
{
  cocos2d::log("floor: NPCs are not available yet (cell %d,%d, facing %d)", static_cast<int>(npcCell.x), static_cast<int>(npcCell.y),
               direction);
  return false;
}

bool FloorInteractions::triggerDrama(const cocos2d::Vec2& cell)
{
  cocos2d::log("floor: no story papers are installed (cell %d,%d)", static_cast<int>(cell.x), static_cast<int>(cell.y));
  return false;
}

bool FloorInteractions::trigerEventObject(EventObject* /*object*/)
{
  cocos2d::log("floor: map event objects are not available yet");
  return false;
}

bool FloorInteractions::showGuide(int guideId, const cocos2d::Vec2& /*worldPoint*/)
{
  cocos2d::log("floor: no guide steps are installed (guide %d)", guideId);
  return false;
}

FloorInteractions& FloorInteractions::get() { return gDispatch; }

// The handler must outlive its installation, since just the pointer is kept.
void FloorInteractions::install(Group group, FloorInteractions* handler)
{
  (group == Group::Objects ? gObjects : gPeople) = handler;
}
