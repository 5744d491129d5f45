#pragma once

#include "cocos2d.h"

#include <string>

class HeroData;

// The modal sheet of a hero record's secondary attributes (critical, dodge, regeneration,
// penetration, luck, gold and experience bonuses, the five elements), each with the bonus of the
// active buffs; tinted against the dungeon hero's record while one exists.
class HeroDetailedAttributesLayer : public cocos2d::Layer {
 public:
  static constexpr int kZOrder = 999;

  // record is borrowed and may be null.
  static HeroDetailedAttributesLayer* create(HeroData* record);
  static cocos2d::Color3B getCompareColor(float inUse, float shown);
  // The gold (experience) row: the record's bonus times 1 + percent / 100 (0 at -100 % or less), plus the absolute bonus.
  static int bonusValue(int recordValue, float percent, int absolute);

  void createAttributeView();
  cocos2d::Sprite* getPanel() const { return panel; }

 private:
  HeroDetailedAttributesLayer();
  bool init(HeroData* shown);

  cocos2d::Sprite* panel = nullptr;
  HeroData* record = nullptr;
};
