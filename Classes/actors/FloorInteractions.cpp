#include "actors/FloorInteractions.h"

#include "cocos2d/base/Log.h"

namespace {

FloorInteractions gAbsent;
FloorInteractions* gPeople = nullptr;
FloorInteractions* gObjects = nullptr;

FloorInteractions& people() { return gPeople ? *gPeople : gAbsent; }
FloorInteractions& objects() { return gObjects ? *gObjects : gAbsent; }

class Dispatcher : public FloorInteractions {
 public:
  bool triggerNpc(const cocos2d::Vec2& npcCell, int direction) override { return people().triggerNpc(npcCell, direction); }
  bool triggerDrama(const cocos2d::Vec2& cell) override { return objects().triggerDrama(cell); }
  bool trigerEventObject(EventObject* object) override { return objects().trigerEventObject(object); }
  bool backTown(bool noExplorerReward) override { return people().backTown(noExplorerReward); }
  bool showGuide(int guideId, const cocos2d::Vec2& worldPoint) override { return people().showGuide(guideId, worldPoint); }
};

Dispatcher gDispatcher;

}  // namespace

bool FloorInteractions::triggerNpc(const cocos2d::Vec2& npcCell, int direction)
{
  cocos2d::log("floor: NPCs are not available yet (cell %d,%d, facing %d)", static_cast<int>(npcCell.x), static_cast<int>(npcCell.y),
               direction);
  return false;
}

bool FloorInteractions::triggerDrama(const cocos2d::Vec2& cell)
{
  cocos2d::log("floor: story objects are not available yet (cell %d,%d)", static_cast<int>(cell.x), static_cast<int>(cell.y));
  return false;
}

bool FloorInteractions::trigerEventObject(EventObject* /*object*/)
{
  cocos2d::log("floor: map event objects are not available yet");
  return false;
}

bool FloorInteractions::backTown(bool noExplorerReward)
{
  cocos2d::log("floor: the return to town is not available yet (explorer reward %s)", noExplorerReward ? "off" : "on");
  return false;
}

bool FloorInteractions::showGuide(int guideId, const cocos2d::Vec2& /*worldPoint*/)
{
  cocos2d::log("floor: guide %d is not available yet", guideId);
  return false;
}

FloorInteractions& FloorInteractions::get() { return gDispatcher; }

void FloorInteractions::install(Group group, FloorInteractions* handler)
{
  (group == Group::People ? gPeople : gObjects) = handler;
}
