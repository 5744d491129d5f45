#pragma once

#include "actors/FloorInteractions.h"

// The dungeon's side of the people on a floor: the explorer NPCs (ids 8500-8999) sell their
// service, the bar keeper (9500-9599) and the forging NPC (9800-9899) open their option panels.
// Also owns the return item's use (item type 2): the return to town, the item spent once.
class DungeonNpcInteractions : public FloorInteractions {
 public:
  static constexpr int kReturnItemType = 2;

  // Installs the handler of the people calls and the return item's effect; repeatable.
  static void install();

  bool triggerNpc(const cocos2d::Vec2& npcCell, int direction) override;
  bool showGuide(int guideId, const cocos2d::Vec2& worldPoint) override;

  // The explorer panel on the dungeon screen, the hero held until it closes; null off the floor.
  static class ExplorerLayer* openExplorer();
};
