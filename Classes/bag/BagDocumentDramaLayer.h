#pragma once

#include "ui/DetailLayerListener.h"

#include "cocos2d.h"
#include "cocos2d/extension/ScrollView.h"

#include <utility>

class DocumentStorySource;
class MainTitleEntry;

// The story tab's list: one row per story and comic chapter in a vertical scroll view. Touching a
// chapter expands it (collapsing the others) while the rows below slide; touching a collected
// page opens the paged detail view over the chapter's collected pages. Pages opened or paged to
// lose their new mark in the list and in their store.
class BagDocumentDramaLayer : public cocos2d::Layer, public DetailLayerListener {
 public:
  static constexpr float kRowGap = 20;
  static constexpr float kTopGap = 10;
  static constexpr int kVisibleRows = 10;
  static constexpr float kMoveSeconds = 0.15f;
  static constexpr int kClickSound = 140;
  static constexpr int kDetailZOrder = 999;

  // Null when no story source is installed or it holds no chapter.
  static BagDocumentDramaLayer* create();
  // The sheets the list and its chapter and page rows draw from (the constructor loads them).
  static void loadSheets();
  bool init() override;

  // A main title's row was tapped: it opens or closes its page list.
  void selectMainTitleAtIndex(int index);

  void switchPageCallback(int pageIndex) override;
  cocos2d::Node* createPageView(cocos2d::Ref* entry) override;

  const cocos2d::Vector<MainTitleEntry*>& getTitles() const { return _titles; }
  cocos2d::extension::ScrollView* getScrollView() const { return _scrollView; }
  bool isBusy() const { return _busy; }
  cocos2d::__Array* getOpenPages() const { return _openPages; }

 protected:
  BagDocumentDramaLayer();
  ~BagDocumentDramaLayer() override;

 private:
  void selectSubTitleAtIndex(std::pair<int, int> rowAndPage);
  void markSubTitleSeen(std::pair<int, int> rowAndPage);
  // The first page of the detail view for a touched page: its place among the collected ones.
  static int startPageFor(const std::vector<bool>& collected, int touched);
  void finishMove(float delta, int touched, float target);
  void stackRows(bool truncate);

  DocumentStorySource* _source = nullptr;
  bool _busy = false;
  cocos2d::extension::ScrollView* _scrollView = nullptr;
  cocos2d::Vector<MainTitleEntry*> _titles;
  float _viewHeight = 0;
  // The pages handed to the open detail view (page positions in their chapter) and that chapter's row.
  cocos2d::__Array* _openPages = nullptr;
  int _openRow = -1;
};
