#pragma once

#include "cocos2d/scene/Node.h"

#include <functional>

namespace cocos2d {
class FiniteTimeAction;
class LayerColor;
class Touch;
class Event;
}  // namespace cocos2d

// The dungeon's camera: pans and shakes the dungeon screen's map holder (the hero's own scrolling
// moves the map layer inside it) and fades black bars in while a boss is shown; touches on the
// bars are swallowed.
class CameraLayer : public cocos2d::Node {
 public:
  static CameraLayer* create();
  static CameraLayer* getInstance() { return s_instance; }
  ~CameraLayer() override;
  bool init() override;

  virtual bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event);
  virtual void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event);
  virtual void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event);

  // cycles -1 shakes until the holder's actions are stopped; then runs the action (may be null).
  void shakeScreen(int cycles, float amplitude, cocos2d::FiniteTimeAction* then);
  void shake(float /*seconds*/, float amplitude) { shakeScreen(5, amplitude, nullptr); }
  // Each pan ends when holder + map layer stand at the target offset.
  void moveCameraToBoss(const cocos2d::Vec2& target, float moveTime, float delay);
  void moveCameraToHero(const cocos2d::Vec2& target, float moveTime, float delay);
  void moveCameraToEventTarget(const cocos2d::Vec2& target, float moveTime, float delay);
  void moveCameraToEventHero(const cocos2d::Vec2& target, float moveTime, float delay);
  void showUpBottomBlackBar();
  void dismissUpBottomBlackBar();
  // From a boss introduction's start until its bars have faded out: the fights are held meanwhile.
  bool isIntroducingBoss() const { return _introducingBoss; }
  cocos2d::LayerColor* getTopBar() const { return _topBar; }
  cocos2d::LayerColor* getBottomBar() const { return _bottomBar; }

 private:
  // Runs wait, pan and the callback on the holder; false without a dungeon screen or holder.
  bool pan(const cocos2d::Vec2& target, float moveTime, float delay, std::function<void()> then);
  static cocos2d::Vec2 heroOffset();
  void endBossIntroduction();
  static void resumeHero();
  // The mission notes panel, when the dungeon screen has one, opens again.
  static void unfoldNotes();

  static CameraLayer* s_instance;
  cocos2d::LayerColor* _topBar = nullptr;
  cocos2d::LayerColor* _bottomBar = nullptr;
  bool _introducingBoss = false;
};
