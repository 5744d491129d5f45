// Where a tap on the dungeon's map reaches the map and not the HUD over it.
#pragma once

#include "cocos2d.h"
#include "cocos2d/extension/ScrollView.h"
#include "cocos2d/testing/TestDriver.h"
#include "dungeon/views/DungeonNotesPanel.h"

namespace test_support {

// The world box of a node and all it shows (of a scrolled list, its view).
inline cocos2d::Rect shownBox(cocos2d::Node* node)
{
  using namespace cocos2d;
  if (auto* list = dynamic_cast<extension::ScrollView*>(node)) {
    return RectApplyAffineTransform(Rect(Vec2::ZERO, list->getViewSize()), list->getNodeToWorldAffineTransform());
  }
  Rect box = RectApplyAffineTransform(Rect(Vec2::ZERO, node->getContentSize()), node->getNodeToWorldAffineTransform());
  for (Node* child : node->getChildren()) {
    if (child->isVisible()) box = box.unionWithRect(shownBox(child));
  }
  return box;
}

// Below the money strips and the mail, above the bottom buttons, off the right column (the
// minimap, the stairs and the pets) and the missions note.
inline bool mapTakesTap(cocos2d::testing::TestDriver& driver, const cocos2d::Vec2& point)
{
  const cocos2d::Size screen = cocos2d::Director::getInstance()->getVisibleSize();
  if (point.x < 0 || point.x >= screen.width - 140 || point.y <= 200 || point.y >= screen.height - 230) return false;
  // The town's and the dungeon's missions note.
  cocos2d::Node* note = driver.findNodeWhere([](cocos2d::Node* node) { return dynamic_cast<DungeonNotesPanel*>(node) && node->isVisible(); });
  return !(note && shownBox(note).containsPoint(point));
}

}  // namespace test_support
