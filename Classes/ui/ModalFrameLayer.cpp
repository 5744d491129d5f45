/*
 * Turns the steps of a touch into a decision to close. touchBegan records the start and arms the
 * close, touchMoved disarms it when a tap drifts, and touchEnded runs the callback if it is still
 * armed and the release lies off the panel. The areas and the drift rule come from the latest
 * closeOn call; before one is made, touches are only swallowed.
 */
#include "ui/ModalFrameLayer.h"

USING_NS_CC;

ModalFrameLayer* ModalFrameLayer::addTo(Node* dialog, const Color4B& dim, int zOrder)
{
  auto* frame = new (std::nothrow) ModalFrameLayer();
  if (!frame || !frame->initWithColor(dim)) {
    delete frame;
    return nullptr;
  }
  frame->autorelease();
  dialog->addChild(frame, zOrder);
  frame->listenOn(dialog);
  return frame;
}

ModalFrameLayer::Area ModalFrameLayer::boundsOf(const Node* panel)
{
  // The area keeps a bare pointer, so the panel must outlive it. The box is read anew at each
  // touch and so follows a panel that moves or scales.
  return [panel](const Vec2& world) {
    const Node* parent = panel->getParent();
    return panel->getBoundingBox().containsPoint(parent ? parent->convertToNodeSpace(world) : world);
  };
}

ModalFrameLayer::Area ModalFrameLayer::centredInWindow(const Node* panel, bool parentSpace)
{
  return [panel, parentSpace](const Vec2& world) {
    const Size window = Director::getInstance()->getWinSize();
    const Size size = panel->getContentSize();
    // A 400 by 600 panel in a 640 by 960 window covers (120, 180) to (520, 780).
    const Rect area(window.width / 2 - size.width / 2, window.height / 2 - size.height / 2, size.width, size.height);
    const Node* parent = panel->getParent();
    return area.containsPoint(parentSpace && parent ? parent->convertToNodeSpace(world) : world);
  };
}

void ModalFrameLayer::listenOn(Node* dialog)
{
  _listener = EventListenerTouchOneByOne::create();
  _listener->setSwallowTouches(true);
  _listener->onTouchBegan = [this](Touch* touch, Event*) {
    touchBegan(touch->getLocation());
    return true;
  };
  _listener->onTouchMoved = [this](Touch* touch, Event*) { touchMoved(touch->getLocation()); };
  _listener->onTouchEnded = [this](Touch* touch, Event*) { touchEnded(touch->getLocation(), touch->getPreviousLocation()); };
  // Bound to the dialog rather than this frame, so listeners on nodes drawn above the dialog, such
  // as its buttons, are asked first.
  _eventDispatcher->addEventListenerWithSceneGraphPriority(_listener, dialog);
}

void ModalFrameLayer::closeOnTapOutside(Area began, Area ended, std::function<void()> close, OnPanel onPanel)
{
  _began = std::move(began);
  _ended = std::move(ended);
  _close = std::move(close);
  _tapOnly = true;
  _onPanel = onPanel;
}

void ModalFrameLayer::closeOnReleaseOutside(Area panel, std::function<void()> close)
{
  _began = nullptr;
  _ended = std::move(panel);
  _close = std::move(close);
  _tapOnly = false;
}

void ModalFrameLayer::touchBegan(const Vec2& world)
{
  _touchStart = world;
  const bool onPanel = _tapOnly && _began && _began(world);
  // Leaves _closeArmed as it was: still set if an earlier touch began outside and ended on the
  // panel without drifting.
  if (onPanel && _onPanel == OnPanel::KeepArmed) return;
  _closeArmed = _close && !onPanel;
}

void ModalFrameLayer::touchMoved(const Vec2& world)
{
  // Drifting disarms for the rest of the touch, even if the finger returns to its start.
  if (_tapOnly && world.distance(_touchStart) >= kTapSlop) _closeArmed = false;
}

void ModalFrameLayer::touchEnded(const Vec2& world, const Vec2& previous)
{
  // _ended is called only when armed, which needs a _close, so a close must come with a non-empty
  // end area.
  if (!_closeArmed || _ended(world) || (_previousKeeps && _ended(previous))) return;
  _closeArmed = false;
  // The close may take the dialog, and this frame with it, away.
  const std::function<void()> close = _close;
  close();
}
