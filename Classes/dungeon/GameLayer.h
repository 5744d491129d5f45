#pragma once

#include "ui/BaseLayer.h"

// The dungeon scene until the floors are playable: the floor the player is on, a way down and
// the way back to town. Every descent is a save point of the run.
class GameLayer : public BaseLayer {
 public:
  static cocos2d::Scene* createScene();
  CREATE_FUNC(GameLayer);

  bool init() override;
  void onKeyReleased(cocos2d::EventKeyboard::KeyCode keyCode, cocos2d::Event* event) override;
  void descend();
  // Ends the run as finished: its values are copied back to the main tables.
  void backToTown();

 private:
  void refreshFloor();

  cocos2d::Label* _floorLabel = nullptr;
  bool _leaving = false;
};
