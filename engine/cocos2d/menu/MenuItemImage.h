#pragma once

#include "cocos2d/menu/MenuItemSprite.h"

#include <string>

NS_CC_BEGIN

class SpriteFrame;

// A MenuItemSprite whose images are sprites made from image files or sprite frames.
class MenuItemImage : public MenuItemSprite {
 public:
  static MenuItemImage* create();
  static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage);
  static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                               const std::string& disabledImage);
  static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                               const ccMenuCallback& callback);
  static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                               const std::string& disabledImage, const ccMenuCallback& callback);
  CC_DEPRECATED_ATTRIBUTE static MenuItemImage* create(const std::string& normalImage,
                                                       const std::string& selectedImage, Ref* target,
                                                       SEL_MenuHandler selector);

  void setNormalSpriteFrame(SpriteFrame* frame);
  void setSelectedSpriteFrame(SpriteFrame* frame);
  void setDisabledSpriteFrame(SpriteFrame* frame);

  bool init() override;
  // An empty name leaves that image out.
  bool initWithNormalImage(const std::string& normalImage, const std::string& selectedImage,
                           const std::string& disabledImage, const ccMenuCallback& callback);

 protected:
  MenuItemImage() = default;
  ~MenuItemImage() override = default;
};

NS_CC_END
