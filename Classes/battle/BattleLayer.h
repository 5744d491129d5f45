#pragma once

#include "cocos2d.h"

#include <algorithm>
#include <vector>

class BattleMonster;
class BattleRaceSkill;
class BuffLayer;
class SkillData;

// The fight view while the hero fights one monster: the monster's banner, health bar and buff bar,
// the monster panel (stats, elemental attacks and defences, weak point) shown or hidden by touch,
// the escape button with its gauge, the pet's bars and the hero's skill bar with its cooldowns
// and free-cast effects.
class BattleLayer : public cocos2d::Node {
 public:
  static constexpr int kZOrder = 996;
  static constexpr int kEscapingTag = 100;
  static constexpr int kEscapeSound = 140;
  static constexpr int kSkillGuide = 1000016;
  static constexpr int kBeanGuide = 1000036;
  static constexpr int kPetWithoutBars = 109;
  static constexpr int kPetWithEnergyTank = 114;
  static constexpr float kMinCooldown = 2.0f;

  // The dungeon screen's entry: replaces the shown view by one for this monster, at kZOrder.
  static BattleLayer* showFor(cocos2d::Node* parent, BattleMonster* monster);
  // Removes the shown view; nothing when there is none.
  static void removeShown();
  // The shown view, or null; callers outside do nothing without one.
  static BattleLayer* current();

  static BattleLayer* create(BattleMonster* monster);
  ~BattleLayer() override;
  bool init(BattleMonster* monster);

  void onEnterTransitionDidFinish() override;
  virtual bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event);
  virtual void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event);
  virtual void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event);

  void createView();
  void refreshMonsterInfo();
  void updateBattle(float dt);
  void refreshSkillCosts();
  void petSkillInCdAnim();
  void showNotCostManaAnim();
  void dismissNotCostManaAnim();
  void dismissPetNotCostManaAnim();
  void menuEscapeCallback();
  void refreshPetBeans();
  void refreshPetSkills();
  void refreshPetEnergy();
  void checkNoviceGuide(float dt);
  // The touch at a window point, as the touch listener gives it.
  void touchAt(const cocos2d::Vec2& point);

  // --- Read back (tests, gallery, the buff rules) ---
  BuffLayer* getBuffBar() const { return _buffBar; }
  BattleMonster* getMonster() const { return _monster; }
  bool isFreeCast() const { return _freeCast; }
  bool areSkillsLocked() const { return _skillsLocked; }
  bool arePetSkillsLocked() const { return _petSkillsLocked; }
  bool isEscaping() const { return _escapeMenu && _escapeMenu->getTag() == kEscapingTag; }
  int disabledTag() const { return _disabledTag; }
  const cocos2d::Vector<cocos2d::Sprite*>& getSkillSlots() const { return _skillSlots; }
  const cocos2d::Vector<cocos2d::Sprite*>& getPetSkillSlots() const { return _petSkillSlots; }
  const cocos2d::Vector<cocos2d::Label*>& getCostLabels() const { return _costLabels; }
  const cocos2d::Vector<cocos2d::Sprite*>& getBeanIcons() const { return _beanIcons; }
  cocos2d::Sprite* getHpBarBack() const { return _hpBarBack; }
  cocos2d::Sprite* getHpBarFill() const { return _hpBarFill; }
  cocos2d::Sprite* getHpBarFrame() const { return _hpBarFrame; }
  cocos2d::Sprite* getInfoBanner() const { return _infoBanner; }
  cocos2d::Label* getNameLabel() const { return _nameLabel; }
  cocos2d::Label* getHpLabel() const { return _hpLabel; }
  cocos2d::Menu* getEscapeMenu() const { return _escapeMenu; }
  cocos2d::Sprite* getEscapeGauge() const { return _escapeGauge; }
  cocos2d::Layer* getInfoLayer() const { return _infoLayer; }
  cocos2d::Layer* getStatsRow() const { return _statsRow; }
  cocos2d::Layer* getElementAttackRow() const { return _elementAttackRow; }
  cocos2d::Layer* getElementDefenceRow() const { return _elementDefenceRow; }
  cocos2d::Layer* getWeakPointRow() const { return _weakPointRow; }
  cocos2d::Layer* getSkillBar() const { return _skillBar; }
  cocos2d::Layer* getPetSkillBar() const { return _petSkillBar; }
  cocos2d::Layer* getEnergyBar() const { return _energyBar; }
  cocos2d::ProgressTimer* getEnergyTimer() const { return _energyTimer; }
  cocos2d::Sprite* getBeanBox() const { return _beanBox; }
  // Width a panel row of width w gets as background.
  float backgroundWidth(float rowWidth) const { return std::max(rowWidth + _panelPadding, _panelMinWidth); }

 private:
  void skillInCdAnim(BattleRaceSkill* used);
  BattleLayer() = default;

  bool isNaga() const;
  void setSlotUsable(cocos2d::Sprite* slot, bool usable);
  void addRowBackground(cocos2d::Layer* row, float width);
  cocos2d::Layer* buildElementRow(const cocos2d::Vector<cocos2d::Sprite*>& icons, float numberWidth);
  void buildWeakPointRow();
  void buildSkillBar();
  void buildPetBars();
  cocos2d::ProgressTimer* addCooldownBar(cocos2d::Sprite* slot, const std::string& frame);
  void endCooldown(cocos2d::Sprite* slot, cocos2d::ProgressTimer* bar, BattleRaceSkill* skill);
  static bool hits(cocos2d::Node* node, const cocos2d::Vec2& offset, const cocos2d::Vec2& point);
  void endEscape();

  BuffLayer* _buffBar = nullptr;
  bool _freeCast = false;
  bool _petFreeCast = false;
  cocos2d::Rect _panelCapInsets{60, 34, 20, 3};
  float _panelPadding = 80.0f;
  float _panelMinWidth = 210.0f;
  bool _guideChecked = false;
  bool _skillsLocked = false;
  bool _petSkillsLocked = false;
  int _escapeSeconds = 3;
  int _iconTag = 4;
  int _cooldownEffectTag = 3;
  float _infoTextScale = 0.65f;
  BattleMonster* _monster = nullptr;  // its battle object retained
  cocos2d::Sprite* _hpBarBack = nullptr;
  cocos2d::Sprite* _hpBarFill = nullptr;
  cocos2d::Sprite* _hpBarFrame = nullptr;
  cocos2d::Label* _nameLabel = nullptr;
  cocos2d::Label* _hpLabel = nullptr;
  cocos2d::Menu* _escapeMenu = nullptr;
  cocos2d::Sprite* _infoBanner = nullptr;
  cocos2d::Sprite* _beanBox = nullptr;
  cocos2d::Vector<cocos2d::Sprite*> _elementAttackIcons;
  cocos2d::Vector<cocos2d::Sprite*> _elementDefenceIcons;
  cocos2d::Layer* _infoLayer = nullptr;
  cocos2d::Layer* _statsRow = nullptr;
  cocos2d::Layer* _elementAttackRow = nullptr;
  cocos2d::Layer* _elementDefenceRow = nullptr;
  std::vector<cocos2d::Node*> _rowBackgrounds;
  cocos2d::Layer* _skillBar = nullptr;
  cocos2d::Layer* _petSkillBar = nullptr;
  cocos2d::Layer* _energyBar = nullptr;
  cocos2d::ProgressTimer* _energyTimer = nullptr;
  cocos2d::Layer* _weakPointRow = nullptr;
  cocos2d::Node* _weakPointBackground = nullptr;
  // One entry per slot: hero skills (retained) or the naga skills of the naga manager.
  cocos2d::Vector<SkillData*> _heroSkills;
  std::vector<BattleRaceSkill*> _nagaSkills;
  cocos2d::Vector<cocos2d::Sprite*> _skillSlots;
  std::vector<int> _petSkillIds;
  cocos2d::Vector<cocos2d::Sprite*> _petSkillSlots;
  cocos2d::Vector<cocos2d::Label*> _costLabels;
  cocos2d::Vector<cocos2d::Sprite*> _beanIcons;
  int _maxBeans = 0;
  int _disabledTag = 101;
  cocos2d::Sprite* _escapeGauge = nullptr;
};
