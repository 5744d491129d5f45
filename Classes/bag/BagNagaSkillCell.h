#pragma once

#include "cocos2d.h"

class FilterSprite;
class NagaSkillData;

// The wide row of one race skill: icon, name, mana cost or passive text, description and the
// pearl level it needs. In book mode every skill shows in full colour and without a rune icon.
class BagNagaSkillCell : public cocos2d::Node {
 public:
  static constexpr float kWidth = 528.0f;
  static constexpr float kHeight = 120.0f;
  static constexpr int kPassiveTextId = 5192197;
  static constexpr int kRequirementTextId = 5192198;

  static BagNagaSkillCell* create(NagaSkillData* skill, bool bookMode);
  bool init(NagaSkillData* skill, bool bookMode);
  void setSkillData(NagaSkillData* skill);

  NagaSkillData* getSkill() const { return _skill; }
  FilterSprite* getRuneIcon() const { return _runeIcon; }
  FilterSprite* getSkillIcon() const { return _skillIcon; }
  cocos2d::Label* getRequirementLabel() const { return _requirementLabel; }
  cocos2d::Sprite* getLock() const { return _lock; }
  cocos2d::Sprite* getOverlay() const { return _overlay; }

 private:
  BagNagaSkillCell();

  NagaSkillData* _skill = nullptr;
  FilterSprite* _runeIcon = nullptr;
  FilterSprite* _skillIcon = nullptr;
  cocos2d::Label* _requirementLabel = nullptr;
  cocos2d::Sprite* _lock = nullptr;
  cocos2d::Sprite* _overlay = nullptr;
};
