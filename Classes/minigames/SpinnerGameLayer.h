#pragma once

#include "minigames/WheelSpin.h"
#include "ui/BaseLayer.h"

#include "cocos2d.h"

// The prize wheel a dungeon event opens: ten sectors turned by a drag around the centre; a flick
// spins the wheel to a sector drawn at release by the table's thresholds, whose prize is granted
// before the event's result is applied and the wheel closes. A tap outside offers to give up.
class SpinnerGameLayer : public BaseLayer {
 public:
  static constexpr const char* kTable = "turnTableGame.plist";

  static SpinnerGameLayer* create();

  bool init() override;
  void onEnterTransitionDidFinish() override;
  void onExit() override;
  bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void onKeyReleased(cocos2d::EventKeyboard::KeyCode keyCode, cocos2d::Event* event) override;

  // The sector of a roll 1 to 100: the first whose threshold is not below it, else sector 0.
  int getRewardIndex(int roll) const;
  void playTurnSound(float dt);

  bool isSpinning() const { return _spinning; }
  int getSector() const { return _sector; }
  float getSpeed() const { return _speed; }
  const WheelSpin::Drag& getDrag() const { return _drag; }
  cocos2d::Node* getWheel() const { return _wheel; }
  const cocos2d::Vec2& getCentre() const { return _centre; }
  float getDiscRadius() const;

 protected:
  SpinnerGameLayer();
  ~SpinnerGameLayer() override;

 private:
  void initView();
  void spin();
  void getReward();

  bool _spinning = false;
  float _speed = 0;
  float _startRotation = 0;
  float _targetAngle = 0;
  WheelSpin::Drag _drag;
  int _sector = -1;
  cocos2d::ValueMap _config;
  cocos2d::Sprite* _disc = nullptr;
  cocos2d::Sprite* _pointer = nullptr;
  cocos2d::Node* _wheel = nullptr;
  float _lastSoundRotation = 0;
  cocos2d::Vec2 _centre;
  cocos2d::Vec2 _touchStart;
  cocos2d::Sprite* _wall = nullptr;
};
