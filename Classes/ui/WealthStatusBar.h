#pragma once

#include "cocos2d.h"

#include <array>
#include <string>

// The strip of currency counters above a goods grid. It reads the values once and then follows the
// game state's change events; every change after the first floats its signed difference.
class WealthStatusBar : public cocos2d::Node {
 public:
  // 1 to 5 are the game modes; the named values are special bars.
  enum class Type {
    MODE_1 = 1,
    DREAM_MODE = 2,
    ORDINARY_SENIOR = 10,
    STRENGTHENING_STONE = 11,
    MODIFICATION_HAMMER = 12,
    SOUL_CURRENCY = 13,
    SOUL_CURRENCY_SHOP = 14,
  };

  static WealthStatusBar* create(Type type);
  virtual bool init(Type type);

  void setGold(int value);
  void setDiamond(int value);
  void setDreamScore(int value);
  void setErmn(int value);
  void setErms(int value);
  void setStrengthen(int value);
  void setRemodel(int value);
  void setSoul(int value);

  void animateForModified(int change, const cocos2d::Vec2& start, const cocos2d::Vec2& end);

  // The plain number below a billion, else billions with two decimals and "b".
  static std::string numberText(int value);

  cocos2d::Sprite* getBanner(int counter) const { return _counters[counter].banner; }
  cocos2d::Label* getCounterLabel(int counter) const { return _counters[counter].label; }
  cocos2d::MenuItem* getPlusButton() const { return _plusButton; }

  enum Counter { GOLD, DIAMOND, DREAM, ERMN, ERMS, STONE, HAMMER, SOUL, COUNTER_COUNT };

  // Where the bars read their amounts; the game state's is installed at start. Until then every
  // amount reads 0.
  class AmountSource {
   public:
    virtual ~AmountSource() = default;
    // The mode the mode-dependent amounts follow: the chosen mode in the dungeon, else 1.
    virtual int currentMode() = 0;
    // Diamonds and dream crystals ignore the mode.
    virtual int amountOf(Counter counter, int mode) = 0;
  };
  static void setAmountSource(AmountSource* source);

 protected:
  WealthStatusBar();
  ~WealthStatusBar() override;

 private:
  struct CounterView {
    cocos2d::Sprite* banner = nullptr;
    cocos2d::Label* label = nullptr;
    int last = 0;
    cocos2d::EventListenerCustom* listener = nullptr;
  };

  void buildCounter(Counter counter);
  void buildPlusButton();
  void listen(Counter counter);
  void setCounter(Counter counter, int value);
  void onPlusPressed(cocos2d::Ref* sender);

  int _type = 0;
  std::array<CounterView, COUNTER_COUNT> _counters;
  cocos2d::MenuItem* _plusButton = nullptr;
};
