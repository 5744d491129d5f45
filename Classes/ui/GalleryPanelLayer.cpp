/*
 * Supplies two coloured panels to the sliding base layer and closes the screen on a tap outside
 * them. The touch start is remembered in _touchBeganInPanel and judged together with the touch
 * end.
 */
#include "ui/GalleryPanelLayer.h"

USING_NS_CC;

bool GalleryPanelLayer::init()
{
  if (!SlideInUILayer::init()) return false;
  _LAYER_ID = "GalleryPanelLayer";
  auto* listener = EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
  listener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
  _eventDispatcher->addEventListenerWithSceneGraphPriority(listener, this);
  return true;
}

Node* GalleryPanelLayer::createNodeAtDirection(UIDirection direction)
{
  if (direction != UIDirection::TOP && direction != UIDirection::BOTTOM) return nullptr;
  const Size win = Director::getInstance()->getWinSize();
  const bool top = direction == UIDirection::TOP;
  auto* panel = LayerColor::create(top ? Color4B(93, 64, 55, 255) : Color4B(62, 39, 35, 255), win.width - 40, top ? 200 : 300);
  // A colour layer ignores its anchor by default; without this the position would set its lower
  // left corner, not its centre.
  panel->ignoreAnchorPointForPosition(false);
  panel->setAnchorPoint(Vec2(0.5f, 0.5f));
  panel->setPosition(win.width / 2, 0);
  panel->setName(top ? "topPanel" : "bottomPanel");
  return panel;
}

bool GalleryPanelLayer::onTouchBegan(Touch* touch, Event* /*event*/)
{
  // The touch is claimed even while the panels are not shown, so layers below do not get it.
  if (!_isShown) return true;
  _touchBeganInPanel = isPointInUIs(convertToNodeSpace(touch->getLocation()));
  return true;
}

void GalleryPanelLayer::onTouchEnded(Touch* touch, Event* /*event*/)
{
  // A drag that starts or ends on a panel does not close the screen.
  if (!_isShown || _touchBeganInPanel || isPointInUIs(convertToNodeSpace(touch->getLocation()))) return;
  hide();
  if (_closeCallback) _closeCallback();
}
