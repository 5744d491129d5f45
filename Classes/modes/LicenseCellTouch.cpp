/*
 * Sends the refresh event and decides whether a touch starts on a cell's target at a spot that the
 * list window shows.
 */
#include "modes/LicenseCellTouch.h"

#include "modes/AdventureLicenseManager.h"

#include "cocos2d/extension/ScrollView.h"

namespace LicenseCellTouch {

void sendRefresh()
{
  cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(AdventureLicenseManager::kRefreshEvent);
}

bool beganInside(cocos2d::Node* cell, cocos2d::Node* target, const cocos2d::Rect& window, const cocos2d::Vec2& location)
{
  if (!target || !target->getParent()) return false;
  // getBoundingBox is in the parent's space, so the touch is converted there.
  const cocos2d::Vec2 local = target->getParent()->convertToNodeSpace(location);
  if (!target->getBoundingBox().containsPoint(local)) return false;
  // The page node holds the list's scroll view.
  cocos2d::Node* page = cell->getParent();
  while (page && !dynamic_cast<cocos2d::extension::ScrollView*>(page)) page = page->getParent();
  // A cell outside any scroll view ends the walk with null and refuses the touch.
  if (!page || !page->getParent()) return false;
  return window.containsPoint(page->getParent()->convertToNodeSpace(location));
}

}  // namespace LicenseCellTouch
