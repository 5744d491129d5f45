#pragma once

#include "cocos2d.h"
#include "cocos2d/extension/ScrollView.h"

#include <vector>

class RunesData;
class RunesEntry;
class SkillData;

// The rune stones page of one hero skill: the skill, the rune in use, a row of stones headed by the
// empty rune, the selected rune's description with its next level, and the rune score. The use
// button unlocks a locked rune or puts the selected one to use; the upgrade button raises it.
// A tap outside the paper shrinks the page away and sends "EVENT_LAYER_UPDATE_INFO".
class BagRunesLayer : public cocos2d::Layer, public cocos2d::extension::ScrollViewDelegate {
 public:
  static constexpr int kEmptyRuneId = 3000;
  static constexpr int kHighestLevel = 11;
  static constexpr int kClickSound = 140;
  static constexpr int kPaySound = 148;
  static constexpr int kZOrder = 999;
  static constexpr int kCaptionTag = 666;
  static constexpr const char* kClosedEvent = "EVENT_LAYER_UPDATE_INFO";

  // Null for a null skill.
  static BagRunesLayer* create(SkillData* skill);
  // What the skill page's replace button does: sound 140, the page on the running scene at 999.
  static BagRunesLayer* open(SkillData* skill);
  bool init(SkillData* skill);
  void refreshData();

  // The mode whose tables the rune changes go to: the chosen mode, but the dream mode counts as
  // the normal one outside the dungeon.
  static int runeMode();
  // Skills shown without their mana line (text 513044 instead).
  static bool hidesMpLine(int skillId);
  static bool isActiveKind(int kind);

  // The buttons' actions (also what a tap on them runs).
  void pressUse();
  void pressUpgrade();
  void selectEntry(cocos2d::Node* entry);
  void close();

  const cocos2d::Vector<RunesEntry*>& getEntries() const { return _entries; }
  RunesEntry* getSelectedEntry() const;
  cocos2d::Sprite* getPaper() const { return _paper; }
  cocos2d::Sprite* getUsedRuneSlot() const { return _usedSlot; }
  cocos2d::Sprite* getArrow() const { return _arrow; }
  cocos2d::MenuItemSprite* getUseItem() const;
  cocos2d::MenuItemSprite* getUpgradeItem() const;
  cocos2d::Label* getDescriptionLabel() const { return _runeDescription; }
  cocos2d::Label* getScoreLabel() const { return _scoreLabel; }
  cocos2d::Node* getScoreNode() const { return _scoreNode; }
  cocos2d::Node* getMpLine() const { return _mpLine; }
  cocos2d::Label* getNoMpLabel() const { return _noMpLabel; }
  SkillData* getSkill() const { return _skill; }

 protected:
  BagRunesLayer();
  ~BagRunesLayer() override;

 private:
  void buildPaper();
  void buildEntries();
  void refreshUsedSlot();
  void refreshDescription(RunesData* rune);
  void refreshScore();
  void refreshButtons(RunesData* rune);
  void refreshCaption(RunesData* rune);
  bool canPay(RunesData* rune);

  cocos2d::Sprite* _paper = nullptr;
  SkillData* _skill = nullptr;
  cocos2d::Label* _mpCostLabel = nullptr;
  cocos2d::Node* _mpLine = nullptr;
  cocos2d::Label* _noMpLabel = nullptr;
  cocos2d::Sprite* _usedSlot = nullptr;
  cocos2d::Vector<RunesEntry*> _entries;
  cocos2d::Label* _runeDescription = nullptr;
  cocos2d::Sprite* _arrow = nullptr;
  cocos2d::Node* _scoreNode = nullptr;
  cocos2d::Label* _scoreLabel = nullptr;
  cocos2d::Menu* _useMenu = nullptr;
  cocos2d::Menu* _upgradeMenu = nullptr;
  cocos2d::extension::ScrollView* _descriptionView = nullptr;
  cocos2d::Layer* _descriptionContainer = nullptr;
  cocos2d::EventListenerTouchOneByOne* _touchListener = nullptr;
  // The empty rune that heads the row; the page keeps it alive.
  RunesData* _emptyRune = nullptr;
  bool _closing = false;
};
