#pragma once

#include "cocos2d/scene/Node.h"

#include <string>

class ItemData;
class SkillData;

namespace cocos2d {
class Label;
class Sprite;
}  // namespace cocos2d

namespace spine {
class SkeletonAnimation;
}

// One place of the dungeon's item bar: a bar slot (numbered 1-4, stored on every change) or an
// entry of the fold-out list. It holds a goods item or a hero skill, draws its icon with the owned
// count or the mana cost, greys out what cannot be used, shows its effects and runs cool-downs.
class ItemGame : public cocos2d::Node {
 public:
  static constexpr int kKindNone = 0;
  static constexpr int kKindStoredGoods = 1;
  static constexpr int kKindGoods = 2;
  static constexpr int kKindSkill = 3;
  static constexpr float kWidth = 88;
  static constexpr float kHeight = 84;
  static const cocos2d::Color3B kUsableColour;
  static const cocos2d::Color3B kGreyColour;
  static constexpr uint8_t kGreyOpacity = 178;
  static const cocos2d::Color3B kCostColour;

  // thing is an ItemData for kinds 1 and 2, a SkillData for kind 3 (or null).
  static ItemGame* create(cocos2d::Ref* thing, int kind, int listFlag, int slotIndex);
  ~ItemGame() override;
  bool init() override;

  // Changes what the node holds; a bar slot writes its row at once.
  void setItem(cocos2d::Ref* thing, int kind);
  // A preview's bar slot writes no row.
  void setStoresRow(bool stores) { _storesRow = stores; }
  int getItemId() const;
  int getItemKind() const { return _itemKind; }
  bool isListEntry() const { return _isListEntry != 0; }
  int getSlotIndex() const { return _slotIndex; }
  // Null unless the node holds that kind of thing.
  ItemData* getItem() const;
  SkillData* getSkill() const;
  cocos2d::Ref* getHeldData() const { return _heldData; }

  void updateView();
  void updateCount();
  void updateState();
  void setUseStatus(bool usable);
  bool getUseStatus() const { return _useStatus; }
  bool isReady() const { return _isReady; }
  void setSelected(bool selected);
  bool isSelected() const { return _isSelected; }
  void showSlotEffect(bool show);
  void showSelectEffect(bool show);
  void showClickEffect();
  void showUseEffect();
  void startCoolDown(float seconds);
  void setEquippedMarkVisible(bool visible);

  cocos2d::Sprite* createIconSprite() const;
  std::string getIconName() const;
  std::string getNameText() const;
  std::string getDescriptionText() const;

  // What the views and the tests look at.
  cocos2d::Sprite* getIcon() const { return _icon; }
  cocos2d::Label* getCountLabel() const { return _countLabel; }
  cocos2d::Label* getCostLabel() const { return _costLabel; }
  cocos2d::Sprite* getSlotBase() const { return _slotBase; }
  cocos2d::Sprite* getEquippedMark() const { return _equippedMark; }
  spine::SkeletonAnimation* getSlotEffect() const { return _slotEffect; }
  cocos2d::Node* getCoolDownOverlay() const { return _coolDown; }
  // The skill's mana cost after rune and hero reductions; 0 without a skill.
  int getEffectiveCost() const;

 private:
  ItemGame(cocos2d::Ref* thing, int kind, int listFlag);
  void applyLook(bool usable);
  spine::SkeletonAnimation* addEffect(const char* name, const char* animation, int track, bool loop, int z);

  int _isListEntry = 0;
  int _itemKind = kKindNone;
  bool _isReady = true;
  int _slotIndex = 0;
  cocos2d::Ref* _heldData = nullptr;
  cocos2d::Sprite* _slotBase = nullptr;
  spine::SkeletonAnimation* _slotEffect = nullptr;
  spine::SkeletonAnimation* _selectedEffect = nullptr;
  spine::SkeletonAnimation* _selectEffect = nullptr;
  cocos2d::Sprite* _icon = nullptr;
  cocos2d::Sprite* _equippedMark = nullptr;
  cocos2d::Label* _countLabel = nullptr;
  cocos2d::Label* _costLabel = nullptr;
  cocos2d::Node* _coolDown = nullptr;
  bool _isSelected = false;
  bool _useStatus = true;
  bool _storesRow = true;
};
