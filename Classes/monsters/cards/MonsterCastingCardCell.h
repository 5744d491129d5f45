#pragma once

#include "monsters/cards/CardRecords.h"

#include "cocos2d.h"

// One casting slot row: locked, empty, holding a card, casting (with a countdown) or ended.
class MonsterCastingCardCell : public cocos2d::Node {
 public:
  static constexpr int kIdle = 1;
  static constexpr int kCasting = 2;
  static constexpr int kEnded = 3;

  static MonsterCastingCardCell* create(int slotIndex, CastingPtr casting);
  bool init(int slotIndex, CastingPtr casting);

  int getState() const { return _state; }
  bool isLocked() const { return _locked; }
  int getRemainingSeconds() const { return _remainingSeconds; }

  // The slot's actions.
  void chooseCard();
  void startCasting();
  void tick();
  void finishNow();
  void collect();

 private:
  MonsterCastingCardCell();
  CastingPtr _casting;
  int _slotIndex = 1;
  bool _locked = false;
  int _remainingSeconds = 0;
  int _state = kIdle;
  cocos2d::Label* _countdown = nullptr;
};
