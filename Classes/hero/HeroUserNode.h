#pragma once

#include "cocos2d.h"

#include <cstdint>
#include <functional>

class GamePlayer;
class HeroFigure;

// Another player's hero in the town: it wears the player's face and equipment under its nickname,
// wanders round its parent's origin by turning, walks and rests at random and opens the player's
// details when tapped. The node itself stays at the origin; the hero stands 520 to 670 above it.
class HeroUserNode : public cocos2d::Node {
 public:
  // Uniform over all unsigned 32-bit values.
  using Random = std::function<uint32_t()>;
  // Whether a world point belongs to something else of the town that a tap must reach.
  using TapYield = std::function<bool(const cocos2d::Vec2& worldPoint)>;
  // Whether a world box (the figure's, as tapRect gives it) lies on something of the town the
  // walkers keep off: the player's hero, a townsperson, a caption, a button.
  using KeepOff = std::function<bool(const cocos2d::Rect& worldBox)>;

  static constexpr float kHeroScale = 1.2f;
  static constexpr float kHeroBaseY = 600;
  static constexpr float kLabelOffsetY = 130;
  static constexpr float kLabelWidth = 148;
  static constexpr float kNameFontSize = 18;
  static constexpr float kTapHalfWidth = 50;
  static constexpr float kTapHeight = 160;
  static constexpr float kTapSlop = 5;
  static constexpr int kDetailZ = 999;
  // Degrees a frame a walker turns while it steps off something it found itself standing on,
  // and the farthest it looks for a free place either way.
  static constexpr float kStepAsideSpeed = 0.5f;
  static constexpr float kStepAsideReach = 90;

  // The town screen a tapped player's details open on, its touches locked first; null while
  // there is none. The town installs it; until then a tap opens nothing.
  static void setDetailsHost(std::function<cocos2d::Node*()> lockedHost);

  // With the platform's uniform source.
  static HeroUserNode* create(GamePlayer* player);
  // With a source of the caller's (a seeded one in tests).
  static HeroUserNode* create(GamePlayer* player, Random random);
  ~HeroUserNode() override;

  bool init(GamePlayer* player);
  void onEnter() override;

  void walk(float dt);

  virtual bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event);
  virtual void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event);
  virtual void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event);

  // The town's buildings keep their tap areas: a touch there is left to them.
  void setTapYield(TapYield yield) { _tapYield = std::move(yield); }
  // The town's places the walker keeps off: it turns round before one and steps off one that came
  // onto it (the ring turned, the hero arrived).
  void setKeepOff(KeepOff keepOff) { _keepOff = std::move(keepOff); }
  // The world box of the figure as it would stand at that rotation of the node.
  cocos2d::Rect tapRectAt(float rotation);
  // The town blocks taps while a dialog is open; a new touch clears it.
  void setTouchMoved(bool moved) { _touchMoved = moved; }
  bool isTouchMoved() const { return _touchMoved; }
  int getDirection() const { return _direction; }
  float getSpeed() const { return _speed; }
  GamePlayer* getPlayer() const { return _player; }
  HeroFigure* getHero() const { return _hero; }
  cocos2d::Label* getNameLabel() const { return _nameLabel; }
  // The world rectangle a touch must begin in.
  cocos2d::Rect tapRect() const;

  // Pace of the town walk by speed: up to 0.1 slow (3), up to 0.15 (2), faster (1).
  static int paceForSpeed(float speed);

 private:
  HeroUserNode() = default;
  void stand(float dt);
  void updateRotation(float dt);
  // A random fraction in [0, 1).
  float fraction();
  // Re-arms walking after a scene's cleanup dropped the node's schedules.
  void startWandering();
  bool keptOffAt(float rotation);
  // Faces and plays the walk for a sense of rotation (1 or -1) at a speed.
  void faceWalk(int direction, float speed);
  // Turns towards the nearer free place while this one is kept off, keeping the sense it chose
  // until it stands free; false when it is free.
  bool stepAside();

  int _direction = 1;
  float _speed = 0.1f;
  cocos2d::Vec2 _touchStart;
  bool _touchMoved = false;
  GamePlayer* _player = nullptr;
  HeroFigure* _hero = nullptr;
  cocos2d::Label* _nameLabel = nullptr;
  Random _random;
  TapYield _tapYield;
  KeepOff _keepOff;
  bool _steppingAside = false;
  // The sense (1 or -1) chosen when the walker began to step aside; 0 while it stands free.
  int _asideSense = 0;
};
