// Where a slide-in screen's goods detail box stands: its banner fills the right panel, which rests
// on the screen's right edge on the right panel line, clear of the top panel's button.
#pragma once

#include "items/GoodsDetailBox.h"
#include "town/CampDragLayer.h"
#include "ui/SlideInUILayer.h"

#include <gtest/gtest.h>

namespace test_support {

inline void expectDetailBoxFillsRightPanel(GoodsDetailBox* detail, cocos2d::Node* button)
{
  ASSERT_NE(detail, nullptr);
  ASSERT_NE(detail->getBanner(), nullptr) << "an empty box still shows its banner";
  const cocos2d::Director* director = cocos2d::Director::getInstance();
  const cocos2d::Rect panel = CampDragLayer::worldBox(detail->getParent());
  EXPECT_NEAR(panel.getMaxX(), director->getWinSize().width, 0.5);
  EXPECT_NEAR(panel.getMinY(), SlideInUILayer::rightPanelY, 0.5);
  const cocos2d::Rect banner = CampDragLayer::worldBox(detail->getBanner());
  EXPECT_NEAR(banner.getMinX(), panel.getMinX(), 0.5) << "the banner fills its panel";
  EXPECT_NEAR(banner.getMaxX(), panel.getMaxX(), 0.5);
  EXPECT_NEAR(banner.getMinY(), panel.getMinY() + director->getVisibleOrigin().y, 0.5);
  if (button) {
    EXPECT_FALSE(banner.intersectsRect(CampDragLayer::worldBox(button))) << "the box covers the screen's button";
  }
}

}  // namespace test_support
