#pragma once

#include "cocos2d.h"

#include <functional>

class GoodsData;

// One offered goods in the relic's list: its icon and a check mark that shows it is chosen. A tap
// (a touch that stays within 10 points, inside the list window) calls the tap callback.
class RelicCell : public cocos2d::Node {
 public:
  static constexpr float kSize = 86;
  static constexpr float kTapTravel = 10;
  // The screen's background, whose coordinates the list window is given in.
  static constexpr const char* kBackgroundName = "relicBackground";

  static RelicCell* create(GoodsData* goods, std::function<void()> onTap);

  void switchSelected();
  bool isSelected() const;
  GoodsData* getGoods() const { return _goods; }
  // The list window in the coordinates of the screen's background.
  static cocos2d::Rect listWindow() { return cocos2d::Rect(93, 433, 190, 288); }

 private:
  RelicCell() = default;
  ~RelicCell() override;
  bool init(GoodsData* goods, std::function<void()> onTap);
  bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event);
  void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event);
  void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event);

  GoodsData* _goods = nullptr;
  cocos2d::Vec2 _touchStart;
  bool _pressed = false;
  cocos2d::Sprite* _checkMark = nullptr;
  std::function<void()> _onTap;
};
