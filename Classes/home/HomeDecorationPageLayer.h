#pragma once

#include "cocos2d.h"
#include "cocos2d/extension/ScrollView.h"

#include <array>

// A page of three decorations (the outside's house number, street lamp and fence, or the room's
// sofa, table and bed): a title, a tab per decoration, a subtitle naming the chosen one and the
// five level cards of it. Every refresh rebuilds the cards and keeps the scroll offset that still fits.
class HomeDecorationPageLayer : public cocos2d::Node, public cocos2d::extension::ScrollViewDelegate {
 public:
  struct Tab {
    int kind;
    const char* frame;
    const char* disabledFrame;
    int textId;
  };
  // What distinguishes the two pages.
  struct Page {
    int titleId;
    std::array<Tab, 3> tabs;  // left, middle, right
    int firstGuide;
    int secondGuide;
  };
  static constexpr float kRowPitch = 160;
  static constexpr int kLevels = 5;

  bool init(const Page& page, int tabType);
  void switchTab();
  void refreshView();
  void checkGuide();
  // A tab button's action.
  void chooseTab(int kind);

  int getTabType() const { return _tabType; }
  cocos2d::extension::ScrollView* getScrollView() const { return _scrollView; }
  cocos2d::Label* getSubtitle() const { return _subtitleLabel; }
  cocos2d::MenuItemSprite* getTabButton(int position) const { return _tabButtons[position]; }

 protected:
  HomeDecorationPageLayer() = default;

 private:
  const Tab* tabOf(int kind) const;

  Page _page{};
  int _tabType = 0;
  cocos2d::extension::ScrollView* _scrollView = nullptr;
  cocos2d::Vec2 _savedOffset{0, 1};
  cocos2d::Label* _subtitleLabel = nullptr;
  std::array<cocos2d::Menu*, 3> _tabMenus{};
  std::array<cocos2d::MenuItemSprite*, 3> _tabButtons{};
};
