/*
 * Gives a node the window's size and touch and key hooks that do nothing, so a subclass overrides
 * just the ones it needs.
 */
#include "cocos2d/scene/Layer.h"

#include "cocos2d/base/Director.h"

NS_CC_BEGIN

Layer::Layer()
{
  // The position names the bottom left corner, while the centred anchor still makes rotation and
  // scale turn about the middle.
  _ignoreAnchorPointForPosition = true;
  setAnchorPoint(Vec2(0.5f, 0.5f));
}

Layer* Layer::create()
{
  return cocos2d::autoreleaseIfInit(new (std::nothrow) Layer(), [](Layer* object) { return object->init(); });
}

bool Layer::init()
{
  // Read once, here; a later change of window size does not resize the layer.
  setContentSize(Director::getInstance()->getWinSize());
  return true;
}

bool Layer::onTouchBegan(Touch*, Event*)
{
  // False leaves the touch unclaimed.
  return false;
}

void Layer::onTouchMoved(Touch*, Event*) {}
void Layer::onTouchEnded(Touch*, Event*) {}
void Layer::onTouchCancelled(Touch*, Event*) {}
void Layer::onTouchesBegan(const std::vector<Touch*>&, Event*) {}
void Layer::onTouchesMoved(const std::vector<Touch*>&, Event*) {}
void Layer::onTouchesEnded(const std::vector<Touch*>&, Event*) {}
void Layer::onTouchesCancelled(const std::vector<Touch*>&, Event*) {}
void Layer::onKeyPressed(EventKeyboard::KeyCode, Event*) {}
void Layer::onKeyReleased(EventKeyboard::KeyCode, Event*) {}

std::string Layer::getDescription() const
{
  return "<Layer | Tag = " + std::to_string(_tag) + ">";
}

NS_CC_END
