#pragma once

#include "cocos2d.h"

// What the season pass's list cells share: the refresh event and the tap rule of a list cell.
namespace LicenseCellTouch {

constexpr float kMoveLimit = 10;

void sendRefresh();
// True when the touch lies inside the target's box (in the cell's space) and inside the list's
// visible window (in the space of the cell's fourth ancestor, the screen's page node).
bool beganInside(cocos2d::Node* cell, cocos2d::Node* target, const cocos2d::Rect& window, const cocos2d::Vec2& location);
// Registers a one-by-one listener (touches not swallowed) with the three handlers of a cell.
template <class Cell>
void listen(Cell* cell, cocos2d::Node* priorityNode)
{
  auto* listener = cocos2d::EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(false);
  listener->onTouchBegan = [cell](cocos2d::Touch* touch, cocos2d::Event* event) { return cell->onTouchBegan(touch, event); };
  listener->onTouchMoved = [cell](cocos2d::Touch* touch, cocos2d::Event* event) { cell->onTouchMoved(touch, event); };
  listener->onTouchEnded = [cell](cocos2d::Touch* touch, cocos2d::Event* event) { cell->onTouchEnded(touch, event); };
  cell->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, priorityNode);
}

}  // namespace LicenseCellTouch
