#pragma once

#include "ui/BaseLayer.h"

#include <functional>
#include <memory>
#include <string>

class MonsterBase;
namespace cocos2d {
class MenuItemSprite;
}
namespace spine {
class SkeletonAnimation;
}

// The dialog over a dead hero: a countdown, a revival (free the first time, else for coupons),
// a revival after a rewarded video, and giving up. The end of the countdown or giving up ends
// the run with the death message. In the dream mode the run ends at once, without a dialog.
class GameReviveLayer : public BaseLayer {
 public:
  static constexpr int kMenuTag = 12345;
  static constexpr int kSymbolTag = 12346;
  static constexpr int kPriceTag = 12347;
  static constexpr int kVideoAdType = 3;
  static constexpr float kTextSeconds = 1.5f;

  // What the dialog pays with: the coupon balance and its spending, and the purchase shop.
  class Payments {
   public:
    virtual ~Payments() = default;
    virtual int couponBalance();
    // onResult(true) once the coupons are spent; onCancel when the player refused.
    virtual void spendCoupons(int amount, std::function<void(bool)> onResult, std::function<void()> onCancel);
    // The purchase shop; onClosed runs when it closes. Not available yet: it closes at once.
    virtual void openShop(std::function<void()> onClosed);
  };
  static Payments& payments();
  // None puts the default one back.
  static void installPayments(std::unique_ptr<Payments> payments);

  // The killer is kept alive while the dialog is up (null when the death had no killer).
  static GameReviveLayer* create(MonsterBase* killer);
  bool init() override;
  bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event) override;
  // The back key only writes the log line.
  void onKeyReleased(cocos2d::EventKeyboard::KeyCode keyCode, cocos2d::Event* event) override;

  void initTimeOut();
  void menuReviveClick();
  void adReviveCallback();
  void handleRivive();
  void toExitGame();
  // The death text ids for a floor and mode; both are looked up in the text table.
  static std::string deathTextId(int floor, bool hard, bool killerInSecondFight);
  std::string secondTextId() const;

  spine::SkeletonAnimation* getCountdown() const { return _countdown; }
  cocos2d::MenuItemSprite* getVideoButton() const { return _videoButton; }
  bool isEnding() const { return _ending; }

 protected:
  explicit GameReviveLayer(MonsterBase* killer);
  ~GameReviveLayer() override;

 private:
  void pauseCountdown();
  void resumeCountdown();
  void restartCountdown();
  void reviveHero();
  void endRun();
  void showDeathText(const std::string& first, const std::string& second);

  MonsterBase* _killer = nullptr;
  spine::SkeletonAnimation* _countdown = nullptr;
  cocos2d::MenuItemSprite* _videoButton = nullptr;
  bool _ending = false;
  bool _reviving = false;
};
