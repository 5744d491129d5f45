#pragma once

#include "cocos2d.h"

#include <functional>

struct DocumentChapter;
class SubTitleEntry;

// One chapter of the story list: a banner with its title ("???" while nothing is collected) and
// its new mark. It owns a row per page and slides them out under the banner when expanded.
class MainTitleEntry : public cocos2d::Node {
 public:
  using TouchHandler = std::function<void(cocos2d::Node*)>;
  static constexpr float kSubGap = 16;
  static constexpr float kSlideSeconds = 0.15f;
  static constexpr int kFirstRowTag = 77;
  static constexpr float kLongTitleWidth = 410;
  static constexpr const char* kUnknown = "???";

  static MainTitleEntry* create(DocumentChapter* chapter);
  void setTouchHandler(const TouchHandler& handler) { _touchHandler = handler; }
  // Requests a state; ignored while animating or when already in it.
  void setExpanded(bool expanded);
  void expand();
  void shrink();
  cocos2d::Size getExpandedSize() const;
  cocos2d::Size getLayoutSize() const;
  void setNewVisible(bool visible);
  bool isNewVisible() const;

  const cocos2d::Vector<SubTitleEntry*>& getSubTitles() const { return _subTitles; }
  bool isExpanded() const { return _expanded; }
  bool isAnimating() const { return _animating; }
  DocumentChapter* getChapter() const { return _chapter; }
  cocos2d::Sprite* getBanner() const { return _banner; }
  cocos2d::Label* getTitleLabel() const { return _titleLabel; }
  cocos2d::Sprite* getNewMark() const { return _newMark; }
  bool isTouchOn(const cocos2d::Vec2& world) const;

 private:
  MainTitleEntry() = default;
  bool init(DocumentChapter* chapter);
  void initView();

  DocumentChapter* _chapter = nullptr;
  TouchHandler _touchHandler;
  cocos2d::Sprite* _newMark = nullptr;
  cocos2d::Sprite* _banner = nullptr;
  cocos2d::Label* _titleLabel = nullptr;
  cocos2d::Vector<SubTitleEntry*> _subTitles;
  bool _expanded = false;
  bool _animating = false;
};
