/*
 * Turns a touch into a tap: the start point and the tapped flag set when it begins are checked as
 * it moves and ends.
 */
#include "shop/ShopTapTile.h"

#include "shop/ShopPackWidgets.h"
#include "ui/SoundController.h"

USING_NS_CC;

void ShopTapTile::listenOn(Node* priority)
{
  auto* listener = EventListenerTouchOneByOne::create();
  listener->onTouchBegan = CC_CALLBACK_2(ShopTapTile::onTouchBegan, this);
  listener->onTouchMoved = CC_CALLBACK_2(ShopTapTile::onTouchMoved, this);
  listener->onTouchEnded = CC_CALLBACK_2(ShopTapTile::onTouchEnded, this);
  _eventDispatcher->addEventListenerWithSceneGraphPriority(listener, priority);
}

bool ShopTapTile::onTouchBegan(Touch* touch, Event*)
{
  touchStart = touch->getLocation();
  // The bounding box is in the parent's coordinates, while kListArea is compared with the world
  // point.
  if (!takesTouches() || !getParent() || !getBoundingBox().containsPoint(getParent()->convertToNodeSpace(touchStart)) ||
      !ShopPackWidgets::kListArea.containsPoint(touchStart)) {
    return false;
  }
  pressed(true);
  tapped = true;
  return true;
}

void ShopTapTile::onTouchMoved(Touch* touch, Event*)
{
  // The flag is not set again, so a finger that strays 10 units and returns makes no tap.
  if (touch->getLocation().distance(touchStart) >= kTapSlop) tapped = false;
}

void ShopTapTile::onTouchEnded(Touch*, Event*)
{
  pressed(false);
  if (!tapped) return;
  SoundController::PlaySoundWithType(ShopPackWidgets::kClickSound);
  tap();
}
