#pragma once

#include "cocos2d.h"

#include <functional>

struct DocumentChapter;
struct DocumentPage;

// One story paper or comic page under its chapter: its title ("??????" until collected) and its
// new mark. A touch on a collected page calls the touch handler with the row.
class SubTitleEntry : public cocos2d::Node {
 public:
  using TouchHandler = std::function<void(cocos2d::Node*)>;
  static constexpr float kTouchMargin = 8;
  static constexpr const char* kUnknown = "??????";

  static SubTitleEntry* create(const DocumentChapter* chapter, int pageIndex);
  void setTouchHandler(const TouchHandler& handler) { _touchHandler = handler; }
  void setNewVisible(bool visible);
  bool isNewVisible() const;
  const DocumentPage& getPage() const;

  // The title a row shows: the paper's title, the comic's "crosshead" text, or "??????".
  static std::string titleFor(const DocumentChapter& chapter, const DocumentPage& page);
  // Whether a touch at a world point is on the row (its box grown by 8 points).
  bool isTouchOn(const cocos2d::Vec2& world) const;

  cocos2d::Label* getTitleLabel() const { return _titleLabel; }
  cocos2d::Sprite* getBanner() const { return _banner; }
  cocos2d::Sprite* getNewMark() const { return _newMark; }

 private:
  SubTitleEntry() = default;
  bool init(const DocumentChapter* chapter, int pageIndex);

  const DocumentChapter* _chapter = nullptr;
  int _pageIndex = 0;
  TouchHandler _touchHandler;
  cocos2d::Sprite* _banner = nullptr;
  cocos2d::Sprite* _newMark = nullptr;
  cocos2d::Label* _titleLabel = nullptr;
};
