#pragma once

#include "cocos2d.h"
#include "cocos2d/extension/ScrollView.h"

namespace test_support {

// A list with a 200 x 200 window whose lower-left corner stands at (100, 100) on the parent; its
// container, of the given size, is where the test puts the cells.
inline cocos2d::Layer* addClipList(cocos2d::Node* parent, const cocos2d::Size& content, cocos2d::extension::ScrollView** list)
{
  cocos2d::Layer* container = cocos2d::Layer::create();
  container->setContentSize(content);
  *list = cocos2d::extension::ScrollView::create(cocos2d::Size(200, 200), container);
  (*list)->setPosition(100, 100);
  parent->addChild(*list);
  return container;
}

}  // namespace test_support
