#pragma once

#include "cocos2d.h"

#include <functional>

struct FashionData;

// One square of the costume grid: the rarity frame and icon, a lock mark when it is sold for
// coupons and not owned, a worn mark when it is stored as worn. A click inside the list's
// visible part reports the cell's position and its costume.
class FashionEquipCell : public cocos2d::Node {
 public:
  using Callback = std::function<void(const cocos2d::Vec2&, FashionData*)>;
  static constexpr float kWidth = 74;
  static constexpr float kHeight = 72;

  static FashionEquipCell* create(FashionData* data, Callback onClick);
  bool init(FashionData* data, Callback onClick);
  // The rarity frame of a rarity.
  static const char* rarityFrame(int rare);
  // The list's view, with a margin, in the space of the screen's background.
  static cocos2d::Rect visibleArea() { return cocos2d::Rect(78, 48, 520, 260); }

  bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event);
  void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event);
  void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event);

  FashionData* getData() const { return data; }

 protected:
  FashionEquipCell();
  ~FashionEquipCell() override;

 private:
  FashionData* data = nullptr;
  cocos2d::Sprite* background = nullptr;
  cocos2d::Vec2 touchStart;
  Callback onClick;
  bool clicked = false;
};
