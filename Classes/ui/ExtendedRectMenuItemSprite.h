#pragma once

#include "cocos2d.h"

// A sprite menu item whose touch area (its content size) can be larger than its images.
class ExtendedRectMenuItemSprite : public cocos2d::MenuItemSprite {
 public:
  static ExtendedRectMenuItemSprite* create(cocos2d::Node* normalImage, cocos2d::Node* selectedImage,
                                            cocos2d::Node* disabledImage, const cocos2d::ccMenuCallback& callback);

  // Keeps the extended area whenever it is larger than the requested size in both dimensions.
  void setContentSize(const cocos2d::Size& size) override;

  virtual void setSpriteAnchorPoint(const cocos2d::Vec2& anchor);
  virtual void setSpritePosition(const cocos2d::Vec2& position);
  virtual void setExtendedSize(const cocos2d::Size& size);

 protected:
  ExtendedRectMenuItemSprite() = default;
  ~ExtendedRectMenuItemSprite() override = default;

 private:
  template <typename Apply>
  void forEachImage(Apply apply);

  cocos2d::Size _extendedSize = cocos2d::Size::ZERO;
};
