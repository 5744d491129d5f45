#include "cocos2d/menu/MenuItem.h"

NS_CC_BEGIN

MenuItem* MenuItem::create()
{
  return create(ccMenuCallback());
}

MenuItem* MenuItem::create(const ccMenuCallback& callback)
{
  return cocos2d::autoreleaseIfInit(new (std::nothrow) MenuItem(), [&](MenuItem* object) { return object->initWithCallback(callback); });
}

MenuItem* MenuItem::create(Ref* target, SEL_MenuHandler selector)
{
  return create(bindSelector(target, selector));
}

ccMenuCallback MenuItem::bindSelector(Ref* target, SEL_MenuHandler selector)
{
  if (!target || !selector) {
    return ccMenuCallback();
  }
  return [target, selector](Ref* sender) { (target->*selector)(sender); };
}

bool MenuItem::initWithCallback(const ccMenuCallback& callback)
{
  if (!Node::init()) {
    return false;
  }
  setAnchorPoint(Vec2(0.5f, 0.5f));
  setCascadeColorEnabled(true);
  setCascadeOpacityEnabled(true);
  _callback = callback;
  _enabled = true;
  _selected = false;
  return true;
}

Rect MenuItem::rect() const
{
  const Size& size = getContentSize();
  return Rect(_position.x - size.width * _anchorPoint.x, _position.y - size.height * _anchorPoint.y, size.width,
              size.height);
}

void MenuItem::activate()
{
  if (!_enabled || !_callback) {
    return;
  }
  // The callback may remove this item, or replace itself: both live until it returns.
  retain();
  const ccMenuCallback callback = _callback;
  callback(this);
  release();
}

void MenuItem::selected()
{
  _selected = true;
}

void MenuItem::unselected()
{
  _selected = false;
}

void MenuItem::setTarget(Ref* target, SEL_MenuHandler selector)
{
  setCallback(bindSelector(target, selector));
}

std::string MenuItem::getDescription() const
{
  return "<MenuItem | tag = " + std::to_string(_tag) + ">";
}

NS_CC_END
