/*
 * Declares a cocos2d layer assembled from a skills node, an attributes node and an info node, each
 * with its own create method. Skills and attributes are addressed by integer index in the lookup,
 * select, learn and upgrade methods, while the detail panel is filled from a SkillData pointer.
 * The selected index and the shown skill are the state that ties a selection to the panel. A named
 * custom event brings the page back to its selected skill after the runes page closes.
 */
#pragma once

#include "cocos2d.h"
#include "cocos2d/extension/ScrollView.h"
#include "cocos2d/spine/SkeletonAnimation.h"

#include <functional>

class AttributeEntry;
class SkillData;
class SkillEntry;

// The bag's skill tab: the twelve-row skill tree of red and blue active skills, the attributes
// panel with the free skill points, and the detail panel of the skill last tapped. Every change
// goes through SkillManager, which saves it before the page shows it.
class BagSkillLayer : public cocos2d::Layer, public cocos2d::extension::ScrollViewDelegate {
 public:
  static constexpr int kRows = 12;
  static constexpr int kUpperRows = 9;
  static constexpr float kBaseY = 250.0f;
  static constexpr float kRowStep = 75.0f;
  static constexpr int kRedKind = 10;
  static constexpr int kBlueKind = 20;
  static constexpr int kRedPointsPerRow = 3;
  static constexpr int kBluePointsPerRow = 5;
  static constexpr int kPointsGuide = 1000013;
  static constexpr int kPairGuide = 1000015;
  static constexpr int kRunesGuide = 1000032;
  static constexpr int kRuneBoxGuide = 1000033;
  static constexpr int kPassiveTextId = 513044;
  // The event dispatcher matches custom events by name, so sender and listener must use exactly
  // this string.
  static constexpr const char* kUpdateEvent = "EVENT_LAYER_UPDATE_INFO";


  // The constructor is private, so outside code gets its page here. Construction alone leaves the
  // node pointers null and the entry lists empty.
  static BagSkillLayer* create();
  // The sheets the page and its entries draw from (init loads them).
  static void loadSheets();
  ~BagSkillLayer() override;
  bool init() override;
  // cocos2d calls this after init, once the enter transition has ended, and again whenever the
  // layer re-enters a running scene, so one-time work here needs a guard.
  void onEnterTransitionDidFinish() override;
  void scrollViewDidScroll(cocos2d::extension::ScrollView*) override {}
  void scrollViewDidZoom(cocos2d::extension::ScrollView*) override {}

  cocos2d::Node* createSkillsNode();
  cocos2d::Node* createAttributesNode();
  cocos2d::Node* createInfoNode();
  void updateInfo(SkillData* skill);
  // Skill and attribute indexes are separate number spaces that share the type int, so the
  // compiler does not catch one passed for the other.
  void updateInfoForSkillAtIndex(int index);
  void updateInfoForAttributeAtIndex(int index);
  SkillData* getSkillDataAtIndex(int index) const;
  SkillData* getAttributeDataAtIndex(int index) const;
  void updateSkillEntryAtIndex(int index);
  void updateSelectedPairEntries();
  void updateSkillLines();
  void drawRowBranch(int row, const cocos2d::Vec2& point, bool red);
  void unlockSkillEntryPairAtIndex(int index);
  void highlightSelectedPairEntry();
  void learnSkillAtIndex(int index);
  void upgradeAttributeAtIndex(int index);
  void selectSkillAtIndex(int index);
  void selectAttributeAtIndex(int index);
  void openRunesPage();
  // The update event's handler: the selected skill again, with its new rune.
  void onRunesPageClosed();

  // Read back for tests.
  const cocos2d::Vector<SkillEntry*>& getSkillEntries() const { return _skillEntries; }
  // The const reference stops callers from adding or removing entries, but the entries themselves
  // can still be changed through it.
  const cocos2d::Vector<AttributeEntry*>& getAttributeEntries() const { return _attributeEntries; }
  const cocos2d::Vector<cocos2d::Sprite*>& getRowDots() const { return _rowDots; }
  cocos2d::Node* getLinesNode() const { return _linesNode; }
  cocos2d::Label* getPointsLabel() const { return _pointsLabel; }
  cocos2d::Label* getNameLabel() const { return _nameLabel; }
  cocos2d::Label* getPassiveLabel() const { return _passiveLabel; }
  cocos2d::Node* getManaNode() const { return _manaNode; }
  cocos2d::Label* getManaLabel() const { return _manaLabel; }
  cocos2d::Node* getRuneNode() const { return _runeNode; }
  cocos2d::Sprite* getRuneBox() const { return _runeBox; }
  cocos2d::Sprite* getInfoIcon() const { return _infoIcon; }
  cocos2d::Label* getDescriptionLabel() const { return _descriptionLabel; }
  SkillData* getShownSkill() const { return _shownSkill; }
  int getSelectedSkillIndex() const { return _selectedSkillIndex; }
  spine::SkeletonAnimation* getStartPointEffect() const { return _startPointEffect; }

 private:
  BagSkillLayer() = default;
  void playRowEffect(const cocos2d::Vec2& point, const char* animation);

  cocos2d::EventListenerCustom* _updateListener = nullptr;
  cocos2d::Node* _skillsNode = nullptr;
  cocos2d::Node* _linesNode = nullptr;
  cocos2d::Node* _infoNode = nullptr;
  cocos2d::Node* _attributesNode = nullptr;
  // cocos2d::Vector retains its elements, so dots and entries outlive their removal from the scene
  // graph. The plain node pointers beside them hold no reference and dangle once their node is
  // destroyed.
  cocos2d::Vector<cocos2d::Sprite*> _rowDots;
  spine::SkeletonAnimation* _startPointEffect = nullptr;
  cocos2d::Vector<SkillEntry*> _skillEntries;
  cocos2d::Sprite* _pointsBanner = nullptr;
  cocos2d::Vector<AttributeEntry*> _attributeEntries;
  cocos2d::Label* _pointsLabel = nullptr;
  // Starts at -1, which is no valid list position, so check it before using it as an index.
  int _selectedSkillIndex = -1;
  int _startAttributeIndex = 0;
  int _lastRedTotal = 0;
  int _lastBlueTotal = 0;
  bool _firstEntry = true;

  // The detail panel.
  cocos2d::extension::ScrollView* _descriptionView = nullptr;
  float _descriptionHeight = 0.0f;
  cocos2d::Sprite* _infoIcon = nullptr;
  cocos2d::Node* _manaNode = nullptr;
  cocos2d::Label* _manaLabel = nullptr;
  cocos2d::Label* _nameLabel = nullptr;
  cocos2d::Label* _descriptionLabel = nullptr;
  cocos2d::Label* _passiveLabel = nullptr;
  cocos2d::Node* _descriptionContainer = nullptr;
  cocos2d::Node* _runeNode = nullptr;
  cocos2d::Sprite* _runeBox = nullptr;
  // Not retained here: the skill's owner must keep it alive for as long as the panel refers to it.
  SkillData* _shownSkill = nullptr;
};
