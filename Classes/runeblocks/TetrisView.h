#pragma once

#include "cocos2d.h"
#include "cocos2d/extension/ScrollView.h"

#include <functional>

struct TetrisData;

// One rune block as an 88 x 88 tile: its box with the coloured cells drawn small (at kCellScale, or
// smaller so that a long block stays kInset inside the box), a cover when it is not available and
// a cancel mark when it is chosen. With a tap callback it is also a button
// that reports clean taps inside the visible part of its list.
class TetrisView : public cocos2d::Node {
 public:
  using TapCallback = std::function<void(TetrisView*)>;
  static constexpr float kSide = 88.0f;
  static constexpr float kCellScale = 0.58f;
  static constexpr float kInset = 6.0f;

  static TetrisView* create(TetrisData* block, TapCallback onTap, cocos2d::extension::ScrollView* clipView);
  bool init(TetrisData* block, TapCallback onTap, cocos2d::extension::ScrollView* clipView);

  TetrisData* getTetrisData() const { return _block; }
  void setAvailable(bool available);
  bool isAvailable() const { return _available; }
  void setCancelVisible(bool visible);
  bool isCancelVisible() const;
  cocos2d::Rect getClipRect() const;
  // World location where the last claimed touch began.
  const cocos2d::Vec2& getTouchStart() const { return _touchStart; }
  // The cells drawn, in drawing order (tests read them).
  cocos2d::Node* getCellHolder() const { return _holder; }

 private:
  void drawBlock();
  bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event);
  void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event);
  void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event);

  TapCallback _onTap;
  TetrisData* _block = nullptr;
  cocos2d::Sprite* _box = nullptr;
  cocos2d::Sprite* _cancel = nullptr;
  cocos2d::extension::ScrollView* _clipView = nullptr;
  cocos2d::Vec2 _touchStart;
  bool _tapArmed = false;
  bool _available = true;
  cocos2d::Sprite* _cover = nullptr;
  cocos2d::Node* _holder = nullptr;
};
