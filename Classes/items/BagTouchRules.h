#pragma once

#include "cocos2d/math/Rect.h"

// The equipment page's touch thresholds and its drop rule, apart from any node.
namespace bagtouch {

constexpr float kDragDistance = 12.0f;   // a vertical move beyond this starts a drag
constexpr float kTapDistance = 10.0f;    // a touch that stays within this vertically is a tap
constexpr float kLongPress = 0.2f;       // a hold this long starts a drag
constexpr float kLongPressLift = 15.0f;  // how far a held icon rises
constexpr float kDoubleTapWindow = 0.5f;
constexpr int kDropSound = 112;
constexpr int kExclusiveWearer = 9999;
constexpr int kNeverLifted = 3;  // goods of this table type are never lifted

enum class Drop { Return, Equip, Exclusive, Unequip, BagFull };

// What a dragged goods is and where it lies when it is let go.
struct DropCase {
  bool equipment = false;
  bool worn = false;
  int part = 0;
  int equipType = 0;
  bool bagHasRoom = true;
  cocos2d::Rect icon;
  cocos2d::Rect heroPanel;
  cocos2d::Rect bagBox;
  cocos2d::Rect exclusiveRow;  // empty when there is none
  bool exclusiveVisible = false;
};

// The first rule that matches: equip on the hero panel, wear on the goblin exclusive row, take off
// onto the bag (refused when the bag is full), else the icon goes back.
Drop decideDrop(const DropCase& drop);
inline bool startsDrag(float verticalDistance) { return verticalDistance > kDragDistance; }
inline bool isTap(float largestVerticalDistance) { return largestVerticalDistance <= kTapDistance; }
inline bool isExclusivePart(int part) { return part == 7 || part == 8; }

}  // namespace bagtouch
