/*
 * A touch menu whose clickable areas are bounding boxes inside a skeleton. initWithLook loads the
 * skeleton and claims touches, touchEndedAt tests the release point against both boxes and calls
 * one of the handlers, and the menu then removes itself, so it serves a single touch.
 */
#include "town/NPCMenuLayer.h"

#include "state/GameController.h"

#include "cocos2d/spine/SkeletonAnimation.h"

USING_NS_CC;

NPCMenuLayer* NPCMenuLayer::create()
{
  auto* layer = new (std::nothrow) NPCMenuLayer();
  if (layer && layer->init()) {
    layer->autorelease();
    return layer;
  }
  delete layer;
  return nullptr;
}

NPCMenuLayer::Look NPCMenuLayer::smithyLook(int mode)
{
  // The place in this list is the index the menu handler receives: leftbtn02 reports 0 and
  // leftbtn01 reports 1.
  return {mode == 2 ? "fx_btm_dream_smith" : "fx_btn_town", "smith",
          {{"toucharea_left02", "leftbtn02_trigger"}, {"toucharea_left01", "leftbtn01_trigger"}}};
}

bool NPCMenuLayer::init() { return initWithLook(smithyLook(GameController::getInstance()->getChooseVornMode())); }

bool NPCMenuLayer::initWithLook(const Look& look)
{
  if (!BaseLayer::init()) return false;
  _look = look;
  _skeleton = spine::SkeletonAnimation::createWithFile(look.skeleton + ".json", look.skeleton + ".atlas", 1);
  // A skeleton that fails to load does not fail the menu; any touch then ends as a dismissal.
  if (_skeleton) {
    _skeleton->setSkin(look.skin);
    _skeleton->setAnimation(0, "show", false);
    addChild(_skeleton);
  }
  auto* listener = EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  // Claiming each touch, together with swallowing, keeps taps from reaching nodes below while the
  // menu is up.
  listener->onTouchBegan = [](Touch*, Event*) { return true; };
  listener->onTouchEnded = [this](Touch* touch, Event*) {
    touchEndedAt(_skeleton ? _skeleton->convertToNodeSpace(touch->getLocation()) : touch->getLocation());
  };
  listener->onTouchCancelled = [this](Touch*, Event*) { touchCancelled(); };
  _eventDispatcher->addEventListenerWithSceneGraphPriority(listener, this);
  return true;
}

void NPCMenuLayer::setMenuPosition(const Vec2& point)
{
  if (_skeleton) _skeleton->setPosition(point);
}

void NPCMenuLayer::touchEndedAt(const Vec2& point)
{
  // Kept alive until the handler has run: removing the menu may release it.
  retain();
  int chosen = -1;
  for (int index = 0; index < 2 && chosen < 0 && _skeleton; ++index) {
    // The width test skips an area without a box. Where boxes overlap, entry 0 wins because the
    // loop stops at the first hit.
    const Rect box = _skeleton->getAttachmentBoundingBox(_look.entries[index].area);
    // Edges count as inside.
    if (box.size.width > 0 && point.x >= box.getMinX() && point.x <= box.getMaxX() && point.y >= box.getMinY() &&
        point.y <= box.getMaxY()) {
      chosen = index;
    }
  }
  if (chosen >= 0) {
    _skeleton->setAnimation(kEntryTrack, _look.entries[chosen].animation, false);
    if (_menuHandler) _menuHandler(chosen);
  } else if (_dismissHandler) {
    _dismissHandler();
  }
  removeFromParent();
  release();
}

void NPCMenuLayer::touchCancelled()
{
  retain();
  if (_dismissHandler) _dismissHandler();
  removeFromParent();
  release();
}
