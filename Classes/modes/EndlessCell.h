#pragma once

#include "modes/EndlessRules.h"

#include "cocos2d.h"

// One entry of the endless dungeon's entry screen: a stage list (normal or hard), guarded by the
// ticket balance, or a timed daily entry counting down its window.
class EndlessCell : public cocos2d::Node {
 public:
  static constexpr int kNoTicketText = 513074;
  static constexpr int kCoverTag = 100;
  static constexpr const char* kStageEvent = "ENDLESS_LAYER_STAGE";
  static constexpr const char* kRefreshEvent = "ENDLESS_LAYER_REFRESH";
  // The list window in window coordinates: touches outside it reach no cell.
  static cocos2d::Rect listWindow() { return cocos2d::Rect(58, 153, 524, 825); }
  // Whether a list cell (an entry or a stage button) claims a touch at a window location: inside
  // the cell and inside the list window.
  static bool claims(const cocos2d::Node* cell, const cocos2d::Vec2& location);
  static constexpr float kTapSlop = 10;

  static EndlessCell* create(ENDLESS_CELL_TYPE type);
  ~EndlessCell() override;

  std::string getTimeString() const { return EndlessRules::timeString(secondsLeft); }
  void updateTime(float dt);
  bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event);
  void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event);
  void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event);
  // What a tap does: the stage list of the entry, or the tip when no ticket is left.
  void act();

  ENDLESS_CELL_TYPE getType() const { return type; }
  cocos2d::Sprite* getBanner() const { return banner; }
  cocos2d::Label* getCountdownLabel() const { return countdownLabel; }
  int getSecondsLeft() const { return secondsLeft; }

 private:
  EndlessCell();
  bool init(ENDLESS_CELL_TYPE kind);
  void addTouchListener();
  void scalePressed(float scale);

  cocos2d::Label* countdownLabel = nullptr;
  int secondsLeft = 0;
  ENDLESS_CELL_TYPE type = ENDLESS_CELL_NORMAL;
  cocos2d::Sprite* banner = nullptr;
  cocos2d::Vec2 touchStart;
  bool pressed = false;
};
