#pragma once

#include "cocos2d/base/Vector.h"
#include "cocos2d/label/Label.h"
#include "cocos2d/scene/Node.h"

#include <array>
#include <vector>

// The floating numbers over an actor. Types: 0 physical dealt, 1 critical, 2 magic dealt,
// 3 health restored, 4 mana restored, 5/6 physical/magic taken by the hero, 7 the dodge word,
// 8 damage of attack kind 3; any other type is a white bouncing number. Numbers wait in three
// lanes so that numbers of one moment start apart in time and place.
class DamageLayer : public cocos2d::Node {
 public:
  static constexpr int kLaneCount = 3;
  // A lane starts its next number this long after the previous one.
  static constexpr float kLaneTurn = 0.15f;
  static constexpr int kDamageGuide = 1000023;
  static constexpr const char* kFont = "font-gaming.fnt";

  struct Shown {
    int kind = 0;
    int value = 0;
  };

  static DamageLayer* create();
  ~DamageLayer() override;
  bool init() override;

  void showDamage(int type, int value);
  bool hasPendingNumbers() const;

  // Labels of a lane, the one showing first; empty before the first number.
  const cocos2d::Vector<cocos2d::Label*>& laneQueue(int lane) const { return _lanes[lane]; }
  int laneCount() const { return _laneCount; }
  static cocos2d::Vec2 laneStart(int lane);
  static cocos2d::Color3B colourOf(int type);
  // The last 64 numbers asked for, newest last.
  const std::vector<Shown>& getShown() const { return _shown; }

 private:
  DamageLayer() = default;
  void showDamageSeq(int lane);
  // The lane that took the label; 0 without storing it when there are no lanes.
  int pushToLane(cocos2d::Label* label);
  void updateNumberScale(float dt);
  void showDamageGuide(float dt);

  std::array<cocos2d::Vector<cocos2d::Label*>, kLaneCount> _lanes;
  int _laneCount = 0;
  std::vector<Shown> _shown;
};
