#include "cocos2d/menu/MenuItemLabel.h"

#include "cocos2d/action/ScaleTo.h"
#include "cocos2d/label/LabelProtocol.h"

NS_CC_BEGIN

MenuItemLabel* MenuItemLabel::create(Node* label, const ccMenuCallback& callback)
{
  return cocos2d::autoreleaseIfInit(new (std::nothrow) MenuItemLabel(), [&](MenuItemLabel* object) { return object->initWithLabel(label, callback); });
}

MenuItemLabel* MenuItemLabel::create(Node* label)
{
  return create(label, ccMenuCallback());
}

MenuItemLabel* MenuItemLabel::create(Node* label, Ref* target, SEL_MenuHandler selector)
{
  return create(label, bindSelector(target, selector));
}

bool MenuItemLabel::initWithLabel(Node* label, const ccMenuCallback& callback)
{
  if (!initWithCallback(callback)) {
    return false;
  }
  _originalScale = 1.0f;
  setLabel(label);
  return true;
}

void MenuItemLabel::setLabel(Node* label)
{
  if (label == _label) {
    return;
  }
  if (label) {
    addChild(label);
    label->setAnchorPoint(Vec2::ZERO);
    setContentSize(label->getContentSize());
  }
  if (_label) {
    removeChild(_label, true);
  }
  _label = label;
}

void MenuItemLabel::setString(const std::string& label)
{
  if (auto* text = dynamic_cast<LabelProtocol*>(_label)) {
    text->setString(label);
    setContentSize(_label->getContentSize());
  }
}

std::string MenuItemLabel::getString() const
{
  const auto* text = dynamic_cast<const LabelProtocol*>(_label);
  return text ? text->getString() : std::string();
}

void MenuItemLabel::activate()
{
  if (_enabled) {
    stopAllActions();
    setScale(_originalScale);
    MenuItem::activate();
  }
}

void MenuItemLabel::selected()
{
  if (!_enabled) {
    return;
  }
  MenuItem::selected();
  if (Action* zoom = getActionByTag(kZoomActionTag)) {
    stopAction(zoom);
  } else {
    _originalScale = getScale();
  }
  zoomTo(_originalScale * 1.2f);
}

void MenuItemLabel::unselected()
{
  if (!_enabled) {
    return;
  }
  MenuItem::unselected();
  stopActionByTag(kZoomActionTag);
  zoomTo(_originalScale);
}

void MenuItemLabel::zoomTo(float scale)
{
  Action* zoom = ScaleTo::create(0.1f, scale);
  zoom->setTag(kZoomActionTag);
  runAction(zoom);
}

void MenuItemLabel::setEnabled(bool enabled)
{
  if (_enabled != enabled && _label) {
    if (enabled) {
      _label->setColor(_colorBackup);
    } else {
      _colorBackup = _label->getColor();
      _label->setColor(_disabledColor);
    }
  }
  MenuItem::setEnabled(enabled);
}

NS_CC_END
