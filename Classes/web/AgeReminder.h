#pragma once

#include "ui/BaseLayer.h"

#include "cocos2d/extension/ScrollView.h"
#include "cocos2d/extension/ScrollViewDelegate.h"

// The age-appropriateness notice of the start screen: a title, the notice in a scroll view and
// one button that closes it.
class AgeReminder : public BaseLayer, public cocos2d::extension::ScrollViewDelegate {
 public:
  static constexpr int kKnowTag = 100;

  static AgeReminder* create();
  bool init() override;
  void onEnter() override;
  void onKnowButton(cocos2d::Ref* sender);
  bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event) override;

 protected:
  AgeReminder();
  ~AgeReminder() override;

 private:
  cocos2d::EventListenerTouchOneByOne* _layerListener = nullptr;
  cocos2d::extension::ScrollView* _scrollView = nullptr;
  float _contentHeight = 0;
};
