/*
 * Decides whether a touch counts for a list row, by testing it against the fixed list window and
 * then the row's button.
 */
#include "home/HomeListRect.h"

using namespace cocos2d;

namespace HomeListRect {

Vec2 origin()
{
  const Size win = Director::getInstance()->getWinSize();
  return Vec2(win.width / 2 - 256, win.height / 2 - 348);
}

bool inListWindow(Node* row, const Vec2& world)
{
  Node* view = row;
  // A row with fewer than four ancestors ends with null and takes no taps.
  for (int up = 0; up < 4 && view; ++up) view = view->getParent();
  if (!view) return false;
  return Rect(origin(), Size(kWidth, kHeight)).containsPoint(view->convertToNodeSpace(world));
}

bool pressesButton(Node* row, const Node* background, const Node* button, const Vec2& world)
{
  // The button's box is in its parent's space, hence the conversion through background.
  return inListWindow(row, world) && button->isVisible() &&
         button->getBoundingBox().containsPoint(background->convertToNodeSpace(world));
}

}  // namespace HomeListRect
