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

  static constexpr float kHeroScale = 1.2f;
  static constexpr float kHeroBaseY = 600;
  static constexpr float kLabelOffsetY = 130;
  static constexpr float kLabelWidth = 148;
  static constexpr float kNameFontSize = 18;
  static constexpr float kTapHalfWidth = 50;
  static constexpr float kTapHeight = 160;
  static constexpr float kTapSlop = 5;
  static constexpr int kDetailZ = 999;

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

  int _direction = 1;
  float _speed = 0.1f;
  cocos2d::Vec2 _touchStart;
  bool _touchMoved = false;
  GamePlayer* _player = nullptr;
  HeroFigure* _hero = nullptr;
  cocos2d::Label* _nameLabel = nullptr;
  Random _random;
  TapYield _tapYield;
};
