#pragma once

#include <functional>

class SlideInUILayer;

// The screens the dungeon's NPC panels open (tavern, picture album, ghost-island forging, suit
// sets, suit recasting and the camp shop). Their subsystems install a maker; until then a screen
// is "not available yet" and none is made.
class NpcScreens {
 public:
  enum class Screen { Tavern, PictureAlbum, Forging, SuitSet, SuitRecast, CampShop };
  // Makes the screen; onClosed runs when the player closes it. Null when it cannot be made.
  using Maker = std::function<SlideInUILayer*(Screen screen, std::function<void()> onClosed)>;

  static void install(Maker maker);
  static SlideInUILayer* create(Screen screen, std::function<void()> onClosed);
};
