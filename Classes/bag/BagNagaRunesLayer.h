#pragma once

#include "cocos2d.h"
#include "cocos2d/extension/ScrollView.h"
#include "cocos2d/ui/PageView.h"
#include "cocos2d/ui/Layout.h"

#include <vector>

class BagNagaRuneSkillCell;
class NagaRunesEntry;
class NagaSkillData;
class RunesData;

// The naga race's rune page, laid over the scene: the selected race skill, the row of its rune
// stones, the chosen rune's text, the rune score and the use and upgrade buttons, and a paged
// strip of the owned race skills. A tap outside the paper closes it; after a change the race's
// state is saved and applied once.
class BagNagaRunesLayer : public cocos2d::Layer, public cocos2d::extension::ScrollViewDelegate {
 public:
  static constexpr int kEmptyRuneId = 3000;
  static constexpr int kTopLevel = 6;
  static constexpr int kPages = 3;
  static constexpr int kCellsPerPage = 4;
  static constexpr float kRowY = 528.0f;
  static constexpr float kRowWidth = 450.0f;
  static constexpr int kPassiveTextId = 513044;
  static constexpr int kTooLittleScoreTextId = 513067;
  static constexpr int kScoreTextId = 513072;
  static constexpr int kUpgradeTextId = 513073;
  static constexpr int kNextLevelTextId = 513075;
  static constexpr int kTopLevelTextId = 513076;
  static constexpr int kLockedTextId = 513077;
  static constexpr int kNoSkillRuneTextId = 450001;
  static constexpr int kCaptionTag = 666;
  static constexpr int kUnlockSound = 148;
  static constexpr const char* kCloseEvent = "EVENT_LAYER_UPDATE_NAGA_SKILL";

  static BagNagaRunesLayer* create();
  // The sheets the page, its stones and its skill strip draw from (the constructor loads them).
  static void loadSheets();
  // The strip's order: active skills first, each group by skill number.
  static void sortForStrip(std::vector<NagaSkillData*>& skills);
  // The page of the strip that holds cell index; cells past the last page stay on it.
  static int pageOfCell(int index);
  ~BagNagaRunesLayer() override;
  bool init() override;
  void scrollViewDidScroll(cocos2d::extension::ScrollView*) override {}
  void scrollViewDidZoom(cocos2d::extension::ScrollView*) override {}

  void refreshData(int skillIndex, int runeIndex);
  void refreshView();
  void clickUse();
  void clickUpgrade();
  void turnPage(int step);
  void close();

  // Read back for tests.
  NagaSkillData* getSelectedSkill() const { return _selectedSkill; }
  const std::vector<BagNagaRuneSkillCell*>& getCells() const { return _cells; }
  const cocos2d::Vector<NagaRunesEntry*>& getEntries() const { return _entries; }
  cocos2d::ui::PageView* getPageView() const { return _pageView; }
  cocos2d::Menu* getLeftArrow() const { return _leftArrowMenu; }
  cocos2d::Menu* getRightArrow() const { return _rightArrowMenu; }
  const std::vector<cocos2d::Sprite*>& getPageDots() const { return _pageDots; }
  cocos2d::Label* getPointsLabel() const { return _pointsLabel; }
  cocos2d::Label* getRuneTextLabel() const { return _runeTextLabel; }
  cocos2d::Label* getSkillTextLabel() const { return _skillTextLabel; }
  cocos2d::Label* getPassiveLabel() const { return _passiveLabel; }
  cocos2d::Node* getCostNode() const { return _costNode; }
  cocos2d::Label* getCostLabel() const { return _costLabel; }
  cocos2d::MenuItemSprite* getUseItem() const;
  cocos2d::MenuItemSprite* getUpgradeItem() const;
  cocos2d::Sprite* getPaper() const { return _paper; }
  cocos2d::Sprite* getFittedRuneStone() const { return _fittedRuneStone; }
  int getCurrentPage() const { return _currentPage; }
  bool isDirty() const { return _dirty; }
  void touchBegan(const cocos2d::Vec2& point);
  void touchMoved(const cocos2d::Vec2& point);
  void touchEnded(const cocos2d::Vec2& point);

 private:
  BagNagaRunesLayer();
  void pageViewEvent(cocos2d::Ref* sender, cocos2d::ui::PageView::EventType type);
  NagaRunesEntry* selectedEntry() const;
  void selectEntry(NagaRunesEntry* tapped);
  void showPage(int page);
  static void tip(int textId);

  cocos2d::Sprite* _paper = nullptr;
  cocos2d::Sprite* _skillIcon = nullptr;
  NagaSkillData* _selectedSkill = nullptr;
  cocos2d::Label* _costLabel = nullptr;
  cocos2d::Sprite* _fittedRuneStone = nullptr;
  cocos2d::Vector<NagaRunesEntry*> _entries;
  cocos2d::Label* _runeTextLabel = nullptr;
  cocos2d::Sprite* _arrow = nullptr;
  cocos2d::Node* _pointsNode = nullptr;
  cocos2d::Label* _pointsLabel = nullptr;
  cocos2d::Menu* _unlockMenu = nullptr;
  cocos2d::Menu* _upgradeMenu = nullptr;
  cocos2d::Label* _skillNameLabel = nullptr;
  cocos2d::Label* _passiveLabel = nullptr;
  cocos2d::Node* _costNode = nullptr;
  cocos2d::Label* _skillTextLabel = nullptr;
  cocos2d::Node* _runeRow = nullptr;
  int _selectedSkillIndex = 0;
  int _selectedRuneIndex = 0;
  bool _tap = false;
  cocos2d::Vec2 _touchStart;
  int _currentPage = 0;
  cocos2d::ui::PageView* _pageView = nullptr;
  std::vector<cocos2d::Sprite*> _pageDots;
  cocos2d::Menu* _leftArrowMenu = nullptr;
  cocos2d::Menu* _rightArrowMenu = nullptr;
  bool _dirty = false;
  std::vector<BagNagaRuneSkillCell*> _cells;
  cocos2d::extension::ScrollView* _scrollView = nullptr;
  cocos2d::Layer* _scrollContainer = nullptr;
  cocos2d::EventListenerTouchOneByOne* _touchListener = nullptr;
  // The empty rune that heads every row: no rune in use.
  RunesData* _emptyRune = nullptr;
};
