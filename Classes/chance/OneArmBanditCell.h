#pragma once

#include "cocos2d.h"

#include <functional>
#include <string>

// One prize place of the bandit's ring: the goods it pays (or the jackpot's gold), a rare mark and
// the selection frame the spin lights. A tap on the jackpot place opens the treasure shop.
class OneArmBanditCell : public cocos2d::Node {
 public:
  static constexpr float kFadeSeconds = 0.2f;
  static constexpr float kFlashStep = 0.1f;
  static constexpr int kStepSound = 203;
  static constexpr int kJackpotFlashSound = 201;
  static constexpr int kFlashSound = 202;
  static constexpr int kJackpotText = 513093;

  static OneArmBanditCell* create(const std::string& id);
  bool init(const std::string& id);

  const std::string& getId() const { return _id; }
  bool isJackpot() const { return _jackpot; }
  bool isFlashing() const { return _flashing; }
  cocos2d::Sprite* getSelectionFrame() const { return _selection; }
  bool hasRareMark() const { return _rareMark; }
  void setSelected(bool lit);
  void showOnce();
  void showFlashing(std::function<void()> callback);

  // The shop opener of the jackpot place (the game installs the treasure shop).
  static void setShopOpener(std::function<void()> opener);

 protected:
  ~OneArmBanditCell() override;

 private:
  bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event);
  void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event);
  void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event);
  bool contains(const cocos2d::Vec2& world) const;

  std::string _id;
  int _itemId = 0;
  int _amount = 0;
  bool _rareMark = false;
  int _rate = 0;
  bool _jackpot = false;
  cocos2d::Vec2 _touchStart;
  bool _tapArmed = false;
  cocos2d::Sprite* _background = nullptr;
  cocos2d::Sprite* _selection = nullptr;
  bool _flashing = false;
};
