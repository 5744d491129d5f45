#pragma once

#include "cocos2d.h"
#include "cocos2d/extension/ScrollView.h"

#include <string>

class GoodsData;

// A modal sheet with the goods a ghost level can pay, in a grid of five columns; a tap that begins
// and ends outside the sheet closes it.
class GhostRewardPreviewLayer : public cocos2d::Layer, public cocos2d::extension::ScrollViewDelegate {
 public:
  static constexpr int kTitleText = 5192190;
  static constexpr float kCell = 82;
  static constexpr float kMargin = 3;
  static constexpr int kColumns = 5;
  static constexpr float kViewWidth = 450;
  static constexpr float kViewHeight = 220;
  static constexpr float kSheetWidth = 565;
  static constexpr float kIconDelay = 0.05f;
  static constexpr float kTapSlop = 10;

  static GhostRewardPreviewLayer* create(std::string goodsList);
  virtual bool init(std::string goodsList);
  void initView();

  // The content height of a grid of count goods, at least the view's.
  static float contentHeight(int count);
  // Where goods i stands, measured from the top left of the content.
  static cocos2d::Vec2 cellCentre(int index);
  cocos2d::Rect sheetRect() const;
  cocos2d::extension::ScrollView* getScrollView() const { return _scrollView; }

  bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event) override;

 protected:
  GhostRewardPreviewLayer();
  ~GhostRewardPreviewLayer() override;

 private:
  cocos2d::Sprite* _paper = nullptr;
  cocos2d::extension::ScrollView* _scrollView = nullptr;
  bool _tap = false;
  cocos2d::Vec2 _touchStart;
  std::string _goodsList;
  cocos2d::Vector<GoodsData*> _pending;
};
