#pragma once

#include <string>

namespace cocos2d {
class Node;
}
namespace spine {
class SkeletonAnimation;
}

// The name plate of a town NPC: its title over its name, both text ids (a raw title is shown as
// it stands), put on a layer at the world position of a bone of the building's skeleton. The
// plates are drawn only while their building faces the player.
class TownNamePlate {
 public:
  static constexpr int kZOrder = 1;
  static constexpr float kFacingDegrees = 20;
  // A plate's words shrink below their scale to stay this wide (a plate stands near the screen's side).
  static constexpr float kMaxWidth = 130;
  // Room for two lines of a title at its scale.
  static constexpr float kTitleLinesHeight = 40;
  // The line height of a title on two lines, in the font's units.
  static constexpr float kWrappedTitleLineHeight = 20;

  static cocos2d::Node* create(const std::string& nameId, const std::string& title, bool rawTitle);
  // False when the name is empty or the skeleton has no such bone.
  static bool addAtBone(cocos2d::Node* layer, spine::SkeletonAnimation* skeleton, const char* bone,
                        const std::string& nameId, const std::string& title, bool rawTitle = false);
  // Whether the building (turned on its ring) faces the player.
  static bool isFacing(cocos2d::Node* layer);
};
