#pragma once

#include "home/HomeScreenKit.h"

#include "cocos2d.h"

#include <functional>

// The card of one level of one decoration: the level's two looks; reached, a tapped look is shown
// in the home; upgradable (the next level, the house high enough), a tap buys the level; locked,
// it names the house level it needs. It calls back after a change.
class HomeOutSideViewCell : public cocos2d::Node {
 public:
  enum class State { Reached, Upgradable, Locked };
  static constexpr int kTooLittleTip = 700048;
  const static cocos2d::Color3B kShortColour;
  const static cocos2d::Color3B kPriceColour;

  static HomeOutSideViewCell* create(int kind, int level, std::function<void()> callback);
  ~HomeOutSideViewCell() override;
  bool init(int kind, int level, std::function<void()> callback);
  bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event);
  void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event);
  void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event);
  // The state of a card of a level, given the decoration's and the house's level.
  static State stateOf(int level, int current, int houseLevel);
  // A tap on a look (1 left, 2 right) of a reached card, or on an upgradable card.
  void chooseLook(int look);
  void offerUpgrade();

  State getState() const { return _reached ? State::Reached : _upgradable ? State::Upgradable : State::Locked; }
  cocos2d::Sprite* getLeftFrame() const { return _leftFrame; }
  cocos2d::Sprite* getRightFrame() const { return _rightFrame; }
  cocos2d::Sprite* getBackground() const { return _background; }
  int getPriceItem() const { return _priceItem; }
  int getPriceAmount() const { return _priceAmount; }

 private:
  HomeOutSideViewCell();
  void addPriceRow(cocos2d::Node* overlay, const cocos2d::Size& size);

  std::function<void()> _callback;
  HomeScreenKit::Tap _tap;
  int _level = 0;
  bool _upgradable = false;
  bool _reached = false;
  int _priceItem = 0;
  int _priceAmount = 0;
  cocos2d::Sprite* _background = nullptr;
  int _kind = 0;
  cocos2d::Sprite* _leftFrame = nullptr;
  cocos2d::Sprite* _rightFrame = nullptr;
};
