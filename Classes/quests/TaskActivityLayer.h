#pragma once

#include "cocos2d/extension/ScrollViewDelegate.h"
#include "cocos2d/scene/Layer.h"

namespace cocos2d {
class Sprite;
class Touch;
class Event;
namespace extension {
class ScrollView;
}
}  // namespace cocos2d

// The task activity's pop-up (activity 6): a dimmed layer with a framed panel, its title and a
// list holding the activity's group cell. A collection rebuilds the list in place, keeping the
// scroll position; a tap outside the panel closes it.
class TaskActivityLayer : public cocos2d::Layer, public cocos2d::extension::ScrollViewDelegate {
 public:
  static constexpr int kTitleText = 5193148;
  static constexpr float kListWidth = 485, kListHeight = 748;
  static constexpr float kTapSlop = 10;
  static constexpr int kZOrder = 999;

  static TaskActivityLayer* create();
  ~TaskActivityLayer() override;
  bool init() override;
  void showView();

  bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event);
  void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event);
  void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event);

  cocos2d::extension::ScrollView* getScrollView() const { return scrollView; }
  cocos2d::Sprite* getBackground() const { return background; }

 private:
  cocos2d::extension::ScrollView* scrollView = nullptr;
  cocos2d::Node* contentNode = nullptr;
  cocos2d::Vec2 touchStartPos;
  bool isTap = false;
  cocos2d::Sprite* background = nullptr;
  cocos2d::Vec2 savedOffset = cocos2d::Vec2(0, 1);
};
