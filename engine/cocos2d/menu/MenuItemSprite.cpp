#include "cocos2d/menu/MenuItemSprite.h"

NS_CC_BEGIN

namespace {
const int kNormalTag = 0x1;
const int kSelectedTag = 0x2;
const int kDisabledTag = 0x3;
}  // namespace

MenuItemSprite* MenuItemSprite::create(Node* normalSprite, Node* selectedSprite, Node* disabledSprite)
{
  return create(normalSprite, selectedSprite, disabledSprite, ccMenuCallback());
}

MenuItemSprite* MenuItemSprite::create(Node* normalSprite, Node* selectedSprite, const ccMenuCallback& callback)
{
  return create(normalSprite, selectedSprite, nullptr, callback);
}

MenuItemSprite* MenuItemSprite::create(Node* normalSprite, Node* selectedSprite, Ref* target,
                                       SEL_MenuHandler selector)
{
  return create(normalSprite, selectedSprite, nullptr, bindSelector(target, selector));
}

MenuItemSprite* MenuItemSprite::create(Node* normalSprite, Node* selectedSprite, Node* disabledSprite,
                                       const ccMenuCallback& callback)
{
  return cocos2d::autoreleaseIfInit(new (std::nothrow) MenuItemSprite(), [&](MenuItemSprite* object) { return object->initWithNormalSprite(normalSprite, selectedSprite, disabledSprite, callback); });
}

bool MenuItemSprite::initWithNormalSprite(Node* normalSprite, Node* selectedSprite, Node* disabledSprite,
                                          const ccMenuCallback& callback)
{
  if (!initWithCallback(callback)) {
    return false;
  }
  setNormalImage(normalSprite);
  setSelectedImage(selectedSprite);
  setDisabledImage(disabledSprite);
  return true;
}

void MenuItemSprite::setNormalImage(Node* image)
{
  replaceImage(_normalImage, image, kNormalTag);
}

void MenuItemSprite::setSelectedImage(Node* image)
{
  replaceImage(_selectedImage, image, kSelectedTag);
}

void MenuItemSprite::setDisabledImage(Node* image)
{
  replaceImage(_disabledImage, image, kDisabledTag);
}

void MenuItemSprite::replaceImage(Node*& slot, Node* image, int tag)
{
  if (image != slot) {
    if (image) {
      addChild(image, 0, tag);
      image->setAnchorPoint(Vec2::ZERO);
    }
    if (slot) {
      removeChild(slot, true);
    }
    slot = image;
  }
  if (_normalImage) {
    setContentSize(_normalImage->getContentSize());
  }
  updateImagesVisibility();
}

void MenuItemSprite::show(Node* image, bool visible)
{
  if (image) {
    image->setVisible(visible);
  }
}

void MenuItemSprite::selected()
{
  MenuItem::selected();
  if (_normalImage) {
    show(_disabledImage, false);
    show(_selectedImage, true);
    show(_normalImage, _selectedImage == nullptr);
  }
}

void MenuItemSprite::unselected()
{
  MenuItem::unselected();
  if (_normalImage) {
    show(_normalImage, true);
    show(_selectedImage, false);
    show(_disabledImage, false);
  }
}

void MenuItemSprite::setEnabled(bool enabled)
{
  if (_enabled != enabled) {
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
  }
}

void MenuItemSprite::updateImagesVisibility()
{
  const bool showDisabled = !_enabled && _disabledImage;
  show(_normalImage, !showDisabled);
  show(_selectedImage, false);
  show(_disabledImage, showDisabled);
}

NS_CC_END
