#pragma once

#include "ui/BaseLayer.h"

#include "cocos2d.h"
#include "cocos2d/extension/ScrollView.h"
#include "cocos2d/extension/ScrollViewDelegate.h"

#include <vector>

class AnnouncementPanelCell;

// The announcement board: the game and activity notices in two tabs, each a list of cells that
// expand to their text. The first notice of a tab opens expanded; a toggle rebuilds the list,
// keeping the scroll position while it still lies inside the new content. A tap outside the
// banner closes it; closing in simplified Chinese offers the user agreement once.
class AnnouncementLayer : public BaseLayer, public cocos2d::extension::ScrollViewDelegate {
 public:
  static constexpr int kZOrder = 1000;
  static constexpr int kActivityTabTag = 100;
  static constexpr int kGameTabTag = 200;
  static constexpr float kListWidth = 478;
  static constexpr float kViewWidth = 480;
  static constexpr float kViewHeight = 718;
  static constexpr float kListBottom = 131;
  static constexpr int kEmptyText = 700150;
  static constexpr int kTabSound = 140;

  static AnnouncementLayer* create();
  bool init() override;
  void onExit() override;

  void refreshPanel(bool expandFirst);
  void onTabClicked(cocos2d::Ref* sender);
  // The mask's touch handlers; locations in world space.
  void touchBegan(const cocos2d::Vec2& location);
  void touchMoved(const cocos2d::Vec2& location);
  void touchEnded(const cocos2d::Vec2& location);
  // The banner's area, in the board's space.
  cocos2d::Rect bannerArea() const;

  int getCurrentKind() const { return _currentKind; }
  float getContentHeight() const { return _contentHeight; }
  const std::vector<AnnouncementPanelCell*>& getCells() const { return _cells; }
  cocos2d::extension::ScrollView* getScrollView() const { return _scrollView; }
  cocos2d::Sprite* getBanner() const { return _banner; }
  cocos2d::Label* getEmptyLabel() const { return _emptyLabel; }
  cocos2d::MenuItemSprite* getActivityTab() const { return _activityTabItem; }
  cocos2d::MenuItemSprite* getGameTab() const { return _gameTabItem; }

 private:
  AnnouncementLayer();
  ~AnnouncementLayer() override = default;
  cocos2d::MenuItemSprite* addTab(const char* normal, const char* shown, int tag, float x);

  cocos2d::extension::ScrollView* _scrollView = nullptr;
  float _contentHeight = 0;
  cocos2d::Sprite* _banner = nullptr;
  cocos2d::MenuItemSprite* _activityTabItem = nullptr;
  cocos2d::MenuItemSprite* _gameTabItem = nullptr;
  std::vector<AnnouncementPanelCell*> _cells;
  int _currentKind = 1;
  cocos2d::Vec2 _savedOffset = cocos2d::Vec2(0, 1);
  bool _closeCandidate = false;
  cocos2d::Vec2 _touchBeganPos;
  cocos2d::Label* _emptyLabel = nullptr;
};
