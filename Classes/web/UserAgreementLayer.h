#pragma once

#include "ui/BaseLayer.h"

#include "cocos2d/extension/ScrollView.h"
#include "cocos2d/extension/ScrollViewDelegate.h"

// The user agreement: a title, the agreement in a scrolling column, accept (closes, stores
// nothing) and refuse (quits). Its openers keep KEY_IS_AGREE_AGREEMENT.
class UserAgreementLayer : public BaseLayer, public cocos2d::extension::ScrollViewDelegate {
 public:
  static constexpr int kFirstLineId = 752000;
  static constexpr int kLineCount = 238;
  static constexpr int kAcceptTag = 100;
  static constexpr int kRefuseTag = 200;

  static UserAgreementLayer* create();
  bool init() override;
  void clickButton(cocos2d::Ref* sender);
  void acceptAgreement();
  bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event) override;

 protected:
  UserAgreementLayer();
  ~UserAgreementLayer() override;

 private:
  cocos2d::EventListenerTouchOneByOne* _layerListener = nullptr;
  cocos2d::extension::ScrollView* _scrollView = nullptr;
  float _contentHeight = 0;
};
