#pragma once

#include "home/HomeUnlockDeliverData.h"

#include "cocos2d.h"
#include "cocos2d/extension/ScrollView.h"

#include <memory>
#include <vector>

class UnlockHeroHomeCell;

// Unlocking the villa (kind 1) or the dock (kind 5): the deliveries it asks for, then, once every
// delivery is full and the place still locked, the unlock button that pays the last price.
class UnlockHeroHomeLayer : public cocos2d::Node, public cocos2d::extension::ScrollViewDelegate {
 public:
  static constexpr int kVilla = 1;
  static constexpr int kDock = 5;
  static constexpr float kRowPitch = 119;

  static UnlockHeroHomeLayer* create(int kind);
  bool init(int kind);
  void refreshView();
  void checkGuide();
  // The unlock button.
  void unlock();
  // The price of the kind ("unlockVilla" or "unlockDock" of the general configuration): item, count.
  static std::pair<int, int> price(int kind);

  const std::vector<UnlockHeroHomeCell*>& getCells() const { return _cells; }
  cocos2d::Menu* getUnlockMenu() const { return _unlockMenu; }

 private:
  UnlockHeroHomeLayer() = default;

  cocos2d::extension::ScrollView* _scrollView = nullptr;
  cocos2d::Vec2 _savedOffset{0, 1};
  int _kind = kVilla;
  std::vector<UnlockHeroHomeCell*> _cells;
  std::vector<std::shared_ptr<HomeUnlockDeliverData>> _tasks;
  cocos2d::Menu* _unlockMenu = nullptr;
  cocos2d::Label* _priceLabel = nullptr;
};
