#pragma once

#include "ui/DetailLayerListener.h"

#include "cocos2d.h"
#include "cocos2d/extension/ScrollView.h"

#include <vector>

class MonsterBase;

// The monster page of the documents tab: every monster of the normal mode's table for one pair of
// difficulties (1-2 or 3-4), grouped by areas of 20 floors (a title, twelve monsters, the boss).
// Met monsters show their head and name, the others "??????". A tap on a met monster opens the
// paged bestiary; a bar of floor marks beside the list follows it and jumps through it.
class BagDocumentMonstersLayer : public cocos2d::Layer,
                                 public cocos2d::extension::ScrollViewDelegate,
                                 public DetailLayerListener {
 public:
  static constexpr int kGreedyTag = 1;
  static constexpr int kVoidTag = 2;
  static constexpr int kGroupSize = 13;
  static constexpr int kBossIdFrom = 5001;
  static constexpr float kRowSpacing = 10;
  static constexpr float kVisibleRows = 9.2f;
  static constexpr int kClickSound = 140;
  static constexpr int kDetailZOrder = 999;
  static constexpr int kBarZOrder = 999;
  static constexpr const char* kUnknown = "??????";

  static BagDocumentMonstersLayer* create();
  bool init() override;

  void selectDifficultyTab(cocos2d::MenuItemSprite* tab, bool withSound);
  void refreshMonsterList(int difficulty);
  static bool isKnownMonster(cocos2d::__Array* knownIds, int monsterId);
  bool highlightScrollPoint(cocos2d::Node* point);
  void handleScrollPointTouch(const cocos2d::Vec2& location);
  void scrollToBanner(cocos2d::Node* row);
  void showMonsterDetail(int monsterId);

  // Display order: twelve ordinary monsters, then the next boss, and so on.
  static std::vector<MonsterBase*> arrangeEntries(const std::vector<MonsterBase*>& all);
  // Entries plus one title for every started group of thirteen.
  static int rowCountFor(int entries) { return entries + (entries + kGroupSize - 1) / kGroupSize; }
  // The text of the title of the area that starts at a floor (F = 1, 21, ...).
  static std::string areaTitle(int firstFloor, int difficulty, int deepestVisited);
  // The top row index the bar highlights for a distance scrolled down from the top.
  static int topRowForScroll(float scrolled, float pitch);

  bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void scrollViewDidScroll(cocos2d::extension::ScrollView* view) override;
  void scrollViewDidZoom(cocos2d::extension::ScrollView*) override {}

  // The detail view's notices: the list follows its paging; a page set aside gets its
  // difficulty menu back for the list's difficulty.
  void switchPageCallback(int pageIndex) override;
  cocos2d::Node* createPageView(cocos2d::Ref* entry) override;
  void updatePageView(cocos2d::Node* page) override;

  int getDifficulty() const { return _difficulty; }
  cocos2d::MenuItemSprite* getGreedyTab() const { return _greedyTab; }
  cocos2d::MenuItemSprite* getVoidTab() const { return _voidTab; }
  cocos2d::extension::ScrollView* getList() const { return _list; }
  cocos2d::__Array* getRows() const { return _rows; }
  cocos2d::__Array* getScrollPoints() const { return _scrollPoints; }
  cocos2d::__Array* getKnownIds() const { return _knownIds; }
  int getHighlightedTag() const { return _highlightedTag; }
  int getRowCount() const { return _rowCount; }
  float getRowPitch() const { return _rowHeight + kRowSpacing; }

 protected:
  BagDocumentMonstersLayer() = default;
  ~BagDocumentMonstersLayer() override;

 private:
  void createDifficultyTabs();
  void buildRows(cocos2d::Layer* container);
  void buildScrollBar();
  cocos2d::Rect listArea() const;
  bool isFloorLabel(const cocos2d::Node* point) const;

  cocos2d::Node* _scrollBar = nullptr;
  int _difficulty = 1;
  cocos2d::MenuItemSprite* _greedyTab = nullptr;
  cocos2d::MenuItemSprite* _voidTab = nullptr;
  cocos2d::__Array* _knownIds = nullptr;
  float _listOffset = 0;
  cocos2d::extension::ScrollView* _list = nullptr;
  float _rowWidth = 0;
  float _rowHeight = 0;
  cocos2d::__Array* _entries = nullptr;
  cocos2d::__Array* _rows = nullptr;
  cocos2d::__Array* _scrollPoints = nullptr;
  cocos2d::Vec2 _touchStart;
  cocos2d::Vec2 _touchNow;
  float _largestMove = 0;
  bool _beganOutsideList = false;
  cocos2d::Sprite* _bottomCover = nullptr;
  cocos2d::Sprite* _topCover = nullptr;
  int _highlightedTag = 0;
  int _rowCount = 0;
};
