#pragma once

#include "cocos2d.h"

class Pet;
class PetSkillData;

// The skill page of the pet screen: the battle pet's five skills as a column of slots and, for the
// chosen slot, its name, bean cost, effect now and at the next level, the player's pet books and
// the button that unlocks or raises it.
class PetSkillLayer : public cocos2d::Layer {
 public:
  static constexpr int kUpgradeSound = 148;
  static constexpr int kGuideId = 1000037;

  static PetSkillLayer* create();
  ~PetSkillLayer() override;
  bool init() override;
  void onEnterTransitionDidFinish() override;

  void refreshView(int slot);
  void upgradeSkill();
  static std::string getSkillDescription(PetSkillData* skill);
  // A skill's level strip in the game language: "LV.%d", "等级.%d" in simplified Chinese.
  static constexpr int kSimplifiedChinese = 1;
  static std::string levelText(int level, int language);

  // --- Read back ---
  int getSelectedSlot() const { return _selectedSlot; }
  cocos2d::Menu* getUpgradeMenu() const { return _upgradeMenu; }
  cocos2d::Node* getRoot() const { return _root; }
  bool isEffectPending() const { return _playEffect; }

 private:
  PetSkillLayer();
  PetSkillData* skillOfSlot(Pet* pet, int slot) const;
  void buildSlot(Pet* pet, int slot, cocos2d::Sprite* column, cocos2d::Sprite* glow);
  void buildDetail(Pet* pet, PetSkillData* skill, int slot, cocos2d::Sprite* panel);

  cocos2d::Node* _root = nullptr;
  bool _playEffect = false;
  int _selectedSlot = 2;
  cocos2d::ValueMap _upgradeTable;
  cocos2d::Menu* _upgradeMenu = nullptr;
  cocos2d::Node* _figure = nullptr;
};
