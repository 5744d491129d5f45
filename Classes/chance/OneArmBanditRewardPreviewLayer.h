#pragma once

#include "cocos2d.h"
#include "cocos2d/extension/ScrollViewDelegate.h"

#include <string>


// What one weekly box of the bandit holds and how many pulls it still needs: two lines over a
// scrolling grid of its rewards. A tap outside the paper closes it; it changes nothing.
class OneArmBanditRewardPreviewLayer : public cocos2d::Layer, public cocos2d::extension::ScrollViewDelegate {
 public:
  static constexpr int kColumns = 5;
  static constexpr float kCell = 82.0f;
  static constexpr float kMargin = 3.0f;
  static constexpr float kViewWidth = 450.0f;
  static constexpr float kViewHeight = 220.0f;
  static constexpr float kStep = 0.05f;

  static OneArmBanditRewardPreviewLayer* create(const std::string& boxId);
  virtual bool init(const std::string& boxId);

  // The grid's content height for that many rewards (at least the view's).
  static float gridHeight(int rewards);
  cocos2d::Node* getGrid() const { return _grid; }
  cocos2d::Sprite* getPaper() const { return _paper; }

 protected:
  OneArmBanditRewardPreviewLayer();
  ~OneArmBanditRewardPreviewLayer() override = default;

 private:
  bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event) override;
  cocos2d::Rect paperRect() const;
  void buildGrid(const std::string& rewards);

  cocos2d::Sprite* _paper = nullptr;
  bool _closeArmed = false;
  cocos2d::Vec2 _touchStart;
  cocos2d::Node* _grid = nullptr;
};
