#pragma once

#include "cocos2d.h"

// A stage button of the endless stage panel: shows the stage's number within its list; a tap
// pays one ticket and starts the run of that stage.
class DifficultBtnCell : public cocos2d::Node {
 public:
  static constexpr int kStageText = 513064;

  static DifficultBtnCell* create(int stage);

  bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event);
  void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event);
  void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event);
  // Pays the ticket and writes the run's start in one commit, then loads the dungeon; false when
  // the commit failed (nothing paid or started) or no loading screen could be made.
  [[nodiscard]] static bool startRun(int stage);

  int getStage() const { return stage; }
  cocos2d::Label* getLabel() const { return label; }

 private:
  DifficultBtnCell();
  bool init(int number);

  int stage = 0;
  cocos2d::Sprite* button = nullptr;
  cocos2d::Label* label = nullptr;
  cocos2d::Vec2 touchStart;
  bool pressed = false;
};
