/*
 * Declares a layer made through create(), whose text column refreshPanel() can replace on its own.
 */
#pragma once

#include "ui/BaseLayer.h"

#include "cocos2d/extension/ScrollView.h"
#include "cocos2d/extension/ScrollViewDelegate.h"

// The publisher's privacy text, read only, over the privacy consent; its one button closes it.
class PrivacyDetailedLayer : public BaseLayer, public cocos2d::extension::ScrollViewDelegate {
 public:
  static constexpr const char* kTextId = "750301";

  static PrivacyDetailedLayer* create();
  bool init() override;
  void refreshPanel();
  bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event) override;

 protected:
  PrivacyDetailedLayer();
  // Leaves the sprite frames in the cache; the privacy consent that opens this layer loads the
  // same three sheets.
  ~PrivacyDetailedLayer() override = default;

 private:
  cocos2d::EventListenerTouchOneByOne* _layerListener = nullptr;
  // Null until refreshPanel() first runs; replaced on each later call.
  cocos2d::extension::ScrollView* _scrollView = nullptr;
  float _contentHeight = 0;
  cocos2d::Sprite* _panel = nullptr;
  cocos2d::Sprite* _upperShade = nullptr;
  cocos2d::Sprite* _lowerShade = nullptr;
};
