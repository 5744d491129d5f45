#pragma once

#include "cocos2d.h"

#include <functional>

struct AnnouncementCellData;

// One announcement of the board's list: a title bar (title, date, hot badge, arrow, a hint mark
// while unseen) and, expanded, its styled body lines on a stretched background. A tap on the
// title bar inside the list window flips the entry's expanded mark and calls back; the board
// rebuilds its list inside that call, so nothing touches the cell after it.
class AnnouncementPanelCell : public cocos2d::Node {
 public:
  static constexpr float kBodyStart = 20;
  static constexpr float kWrapWidth = 420;
  static constexpr float kTapSlop = 10;
  // The list window in the banner's space.
  static constexpr float kWindowX = 32;
  static constexpr float kWindowY = 130;
  static constexpr float kWindowWidth = 480;
  static constexpr float kWindowHeight = 720;
  static constexpr int kToggleSound = 140;

  // The record stays the store's; kind 1 game notice, 2 activity notice.
  static AnnouncementPanelCell* create(AnnouncementCellData* record, int kind, bool expanded, std::function<void()> onToggled);

  void updateLayout();
  // What the touch listener runs; location in world space.
  bool touchBegan(const cocos2d::Vec2& location);
  void touchMoved(const cocos2d::Vec2& location);
  void touchEnded();

  bool isExpanded() const { return _expanded; }
  float getBodyHeight() const { return _bodyHeight; }
  cocos2d::Sprite* getTitleSprite() const { return _titleSprite; }
  cocos2d::Node* getBodyBackground() const { return _bodyBackground; }
  cocos2d::Sprite* getHintMark() const { return _hint; }
  cocos2d::Sprite* getArrow() const { return _arrowSprite; }

 private:
  AnnouncementPanelCell();
  bool init(AnnouncementCellData* record, int kind, bool expanded, std::function<void()> onToggled);

  // The record's id: a new reply may replace the record while the cell is shown.
  int _id = 0;
  cocos2d::Sprite* _titleSprite = nullptr;
  cocos2d::Vec2 _touchBeganPos;
  cocos2d::Sprite* _arrowSprite = nullptr;
  cocos2d::Node* _bodyBackground = nullptr;
  cocos2d::Sprite* _hint = nullptr;
  float _bodyHeight = kBodyStart;
  bool _pressed = false;
  bool _expanded = false;
  int _kind = 1;
  std::function<void()> _onToggled;
};
