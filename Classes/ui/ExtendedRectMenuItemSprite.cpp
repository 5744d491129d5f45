/*
 * Separates a menu item's touch area from the size of its images. setExtendedSize stores the area
 * and applies it at once; later requests pass through setContentSize, which keeps the stored area
 * if it is larger. The two sprite setters place the images inside it.
 */
#include "ui/ExtendedRectMenuItemSprite.h"

USING_NS_CC;

ExtendedRectMenuItemSprite* ExtendedRectMenuItemSprite::create(Node* normalImage, Node* selectedImage,
                                                               Node* disabledImage, const ccMenuCallback& callback)
{
  return cocos2d::autoreleaseIfInit(new (std::nothrow) ExtendedRectMenuItemSprite(), [&](ExtendedRectMenuItemSprite* object) { return object->initWithNormalSprite(normalImage, selectedImage, disabledImage, callback); });
}

void ExtendedRectMenuItemSprite::setContentSize(const Size& size)
{
  // Both dimensions must be larger: an extended 100 x 80 survives a request for 60 x 60, but 60 x
  // 90 replaces it.
  const bool keepExtended = _extendedSize.width > size.width && _extendedSize.height > size.height;
  MenuItemSprite::setContentSize(keepExtended ? _extendedSize : size);
}

template <typename Apply>
void ExtendedRectMenuItemSprite::forEachImage(Apply apply)
{
  for (Node* image : {getNormalImage(), getSelectedImage(), getDisabledImage()}) {
    if (image) apply(image);
  }
}

void ExtendedRectMenuItemSprite::setSpriteAnchorPoint(const Vec2& anchor)
{
  forEachImage([&](Node* image) { image->setAnchorPoint(anchor); });
}

void ExtendedRectMenuItemSprite::setSpritePosition(const Vec2& position)
{
  forEachImage([&](Node* image) { image->setPosition(position); });
}

void ExtendedRectMenuItemSprite::setExtendedSize(const Size& size)
{
  _extendedSize = size;
  MenuItemSprite::setContentSize(size);
}
