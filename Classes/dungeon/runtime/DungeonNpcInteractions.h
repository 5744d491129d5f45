#pragma once

#include "actors/FloorInteractions.h"

// The dungeon's side of the people on a floor: reaching an NPC hands it to the NPC's own node.
// Also owns the return item's use (item type 2): the return to town, the item spent once.
class DungeonNpcInteractions : public FloorInteractions {
 public:
  static constexpr int kReturnItemType = 2;

  // Installs the handler of the people calls and the return item's effect; repeatable.
  static void install();

  bool triggerNpc(const cocos2d::Vec2& npcCell, int direction) override;
  bool showGuide(int guideId, const cocos2d::Vec2& worldPoint) override;
};
