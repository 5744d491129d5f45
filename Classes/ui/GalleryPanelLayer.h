#pragma once

#include "ui/SlideInUILayer.h"

// A sample panel screen of the widget gallery: a top and a bottom panel; a tap outside both
// panels closes it, as the feature screens do.
class GalleryPanelLayer : public SlideInUILayer {
 public:
  CREATE_FUNC(GalleryPanelLayer);
  bool init() override;

  cocos2d::Node* createNodeAtDirection(UIDirection direction) override;
  bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event) override;
};
