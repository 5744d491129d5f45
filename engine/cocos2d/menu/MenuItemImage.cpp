#include "cocos2d/menu/MenuItemImage.h"

#include "cocos2d/sprite/Sprite.h"

NS_CC_BEGIN

namespace {

Node* spriteFor(const std::string& file)
{
  return file.empty() ? nullptr : Sprite::create(file);
}

Node* spriteFor(SpriteFrame* frame)
{
  return frame ? Sprite::createWithSpriteFrame(frame) : nullptr;
}

}  // namespace

MenuItemImage* MenuItemImage::create()
{
  return create("", "", "", ccMenuCallback());
}

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage)
{
  return create(normalImage, selectedImage, "", ccMenuCallback());
}

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                     const std::string& disabledImage)
{
  return create(normalImage, selectedImage, disabledImage, ccMenuCallback());
}

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                     const ccMenuCallback& callback)
{
  return create(normalImage, selectedImage, "", callback);
}

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                     Ref* target, SEL_MenuHandler selector)
{
  return create(normalImage, selectedImage, "", bindSelector(target, selector));
}

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                     const std::string& disabledImage, const ccMenuCallback& callback)
{
  return cocos2d::autoreleaseIfInit(new (std::nothrow) MenuItemImage(), [&](MenuItemImage* object) { return object->initWithNormalImage(normalImage, selectedImage, disabledImage, callback); });
}

bool MenuItemImage::init()
{
  return initWithNormalImage("", "", "", ccMenuCallback());
}

bool MenuItemImage::initWithNormalImage(const std::string& normalImage, const std::string& selectedImage,
                                        const std::string& disabledImage, const ccMenuCallback& callback)
{
  return initWithNormalSprite(spriteFor(normalImage), spriteFor(selectedImage), spriteFor(disabledImage),
                              callback);
}

void MenuItemImage::setNormalSpriteFrame(SpriteFrame* frame)
{
  setNormalImage(spriteFor(frame));
}

void MenuItemImage::setSelectedSpriteFrame(SpriteFrame* frame)
{
  setSelectedImage(spriteFor(frame));
}

void MenuItemImage::setDisabledSpriteFrame(SpriteFrame* frame)
{
  setDisabledImage(spriteFor(frame));
}

NS_CC_END
