#pragma once

#include "ui/SlideInUILayer.h"

#include "cocos2d/extension/ScrollView.h"
#include "cocos2d/extension/ScrollViewDelegate.h"

#include <functional>
#include <vector>

class BarCell;

// The tavern: a board that drops in from the top with a card for every race of the race table,
// two to a row. Any card's change rebuilds the whole list; a tap outside the board closes it.
// A slide-in screen without panels, so that the dungeon's NPC panels can open it.
class BarLayer : public SlideInUILayer, public cocos2d::extension::ScrollViewDelegate {
 public:
  static constexpr float kTapSlop = 10.0f;
  static constexpr float kRise = 127.0f;
  static constexpr int kHelpType = 9;

  static BarLayer* create(std::function<void()> onClose);
  // The rise of the dropped-in board for a bottom safe-area margin.
  static float riseFor(float bottomMargin) { return bottomMargin > 30 ? 0 : kRise; }
  // Height of the list content for n cards.
  static float contentHeight(size_t cards);

  void showView();
  const std::vector<BarCell*>& getCards() const { return cards; }
  cocos2d::extension::ScrollView* getScrollView() const { return scrollView; }
  cocos2d::Sprite* getBoard() const { return board; }
  bool isReady() const { return ready; }

 protected:
  BarLayer();
  ~BarLayer() override;

 private:
  bool initWith(std::function<void()> onClose);
  void close();

  cocos2d::extension::ScrollView* scrollView = nullptr;
  std::vector<BarCell*> cards;
  cocos2d::Vec2 touchStart;
  bool tap = false;
  bool ready = false;
  cocos2d::Sprite* board = nullptr;
  std::function<void()> closeCallback;
};
