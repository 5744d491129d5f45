#pragma once

#include <functional>
#include <string>

namespace cocos2d {
class Node;
}

// The screens that reaching an NPC opens and that other areas build (shops, smithy, races, the
// games of chance, the ghost island). Each area installs its maker; until then the screen is
// "not available yet" (logged and floated) and none is made.
class NpcTriggerScreens {
 public:
  enum class Screen {
    VornShop, GoldenTouch, Enchantment, FishPond, Relic, GhostManor, SongVenue, SongStage, GhostRelic,
    CampSmithSmelt, CampSmithDecompose, AttributeStone, RaceAttributeTrain, Count,
  };
  // Arguments: the NPC id and, for the screens that report back, the function they call when
  // closing (the relic passes whether it was used; the others pass false).
  using Maker = std::function<cocos2d::Node*(int npcId, std::function<void(bool)> onClosed)>;

  // The screens opened with the text their floor object keeps (the relic's key).
  using KeyedMaker = std::function<cocos2d::Node*(int npcId, const std::string& key, std::function<void(bool)> onClosed)>;

  static const char* nameOf(Screen screen);
  static void install(Screen screen, Maker maker);
  static void installKeyed(Screen screen, KeyedMaker maker);
  static cocos2d::Node* create(Screen screen, int npcId, std::function<void(bool)> onClosed = nullptr);
  static cocos2d::Node* createKeyed(Screen screen, int npcId, const std::string& key, std::function<void(bool)> onClosed);
};
