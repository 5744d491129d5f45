#pragma once

#include "ui/BaseLayer.h"

#include "cocos2d/extension/ScrollView.h"
#include "cocos2d/extension/ScrollViewDelegate.h"

#include <functional>

// The privacy consent: the policy in a scrolling column, agree (stores IS_PRIVACY_AGREE) or
// refuse and quit, and a link at the foot to the publisher's privacy text. Every closing asks
// for push registration, whose answer never holds the close up.
class PrivacyLayer : public BaseLayer, public cocos2d::extension::ScrollViewDelegate {
 public:
  static constexpr int kFirstLineId = 751000;
  static constexpr int kLineCount = 173;
  static constexpr int kRefuseTag = 200;

  // Asks the platform to register for push notices; it runs the completion once it has answered.
  using PushRegistration = std::function<void(std::function<void()> completion)>;
  static void setPushRegistration(PushRegistration registration);

  static PrivacyLayer* create();
  // Queues the pictures of the layer's sheets.
  static void prefetchTextures(cocos2d::TextureLoader& loader);
  bool init() override;
  void refreshPanel();
  void setExitCallback(std::function<void()> callback) { _exitCallback = std::move(callback); }
  void onEnter() override;
  void onExit() override;
  bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event) override;
  // The link answers taps only while it is scrolled into the view (the clipped rest is hidden).
  void scrollViewDidScroll(cocos2d::extension::ScrollView* view) override;

 protected:
  PrivacyLayer();
  ~PrivacyLayer() override;

 private:
  std::function<void()> _exitCallback;
  cocos2d::EventListenerTouchOneByOne* _layerListener = nullptr;
  cocos2d::extension::ScrollView* _scrollView = nullptr;
  float _contentHeight = 0;
  cocos2d::Sprite* _panel = nullptr;
  cocos2d::Sprite* _upperShade = nullptr;
  cocos2d::Sprite* _lowerShade = nullptr;
  cocos2d::Menu* _linkMenu = nullptr;
};
