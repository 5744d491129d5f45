#pragma once

#include "app/SceneSwitchHost.h"
#include "ui/BaseLayer.h"

// The dungeon scene until the floors are playable: the floor the player is on, a way down and
// the way back to town. Every descent is a save point of the run.
class GameLayer : public BaseLayer, public SceneSwitchHost {
 public:
  static cocos2d::Scene* createScene();
  CREATE_FUNC(GameLayer);

  bool init() override;
  void onKeyReleased(cocos2d::EventKeyboard::KeyCode keyCode, cocos2d::Event* event) override;
  void descend();
  // Ends the run as finished: its values are copied back to the main tables.
  void backToTown();

  cocos2d::Node* getMapBackgroundLayer() override { return nullptr; }
  void resetMapPosition() override {}
  void enterNextFloor() override;
  void heroEnterFloor() override;

 private:
  void refreshFloor();

  cocos2d::Label* _floorLabel = nullptr;
  bool _leaving = false;
  // A descent is under way until the hero has entered the new floor.
  bool _switching = false;
};
