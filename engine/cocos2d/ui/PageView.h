#pragma once

#include "cocos2d/base/Vector.h"
#include "cocos2d/ui/Layout.h"

#include <functional>

NS_CC_BEGIN
namespace ui {

// Pages side by side, each as large as the view, one in sight at a time (clipped). A drag moves
// them; on release the view turns to the next or previous page when the current one was dragged
// past the threshold (half a page unless setCustomScrollThreshold) or flung, and settles back
// otherwise. TURNING is sent whenever such a move (or scrollToPage) has come to rest.
class PageView : public Layout {
 public:
  enum class EventType { TURNING };
  using ccPageViewCallback = std::function<void(Ref*, EventType)>;

  static PageView* create();
  bool init() override;

  void addWidgetToPage(Widget* widget, ssize_t pageIdx, bool forceCreate);
  void addPage(Layout* page);
  // Past the end it appends.
  void insertPage(Layout* page, int idx);
  void removePage(Layout* page);
  void removePageAtIndex(ssize_t index);
  void removeAllPages();

  // Glides to the page; an index out of range is ignored.
  void scrollToPage(ssize_t idx);
  ssize_t getCurPageIndex() const { return _curPageIdx; }
  ssize_t getCurrentPageIndex() const { return _curPageIdx; }
  Vector<Layout*>& getPages() { return _pages; }
  Layout* getPage(ssize_t index);
  ssize_t getPageCount() const { return _pages.size(); }

  void setCustomScrollThreshold(float threshold);
  float getCustomScrollThreshold() const { return _customScrollThreshold; }
  void setUsingCustomScrollThreshold(bool flag) { _usingCustomScrollThreshold = flag; }
  bool isUsingCustomScrollThreshold() const { return _usingCustomScrollThreshold; }

  void addEventListener(const ccPageViewCallback& callback) { _eventCallback = callback; }

  void setContentSize(const Size& size) override;
  void update(float dt) override;
  // A drag in progress settles on the current page.
  void onExit() override;

  bool onTouchBegan(Touch* touch, Event* event) override;
  void onTouchMoved(Touch* touch, Event* event) override;
  void onTouchEnded(Touch* touch, Event* event) override;
  void onTouchCancelled(Touch* touch, Event* event) override;

 protected:
  PageView() = default;

  void layoutPages();
  // Moves every page by offset, never past the first or the last page.
  void scrollPages(float offset);
  void movePages(float offset);
  void handleRelease(Touch* touch);
  void pageTurningEvent();

  Vector<Layout*> _pages;
  ssize_t _curPageIdx = 0;
  float _customScrollThreshold = 0.0f;
  bool _usingCustomScrollThreshold = false;
  bool _isAutoScrolling = false;
  float _autoScrollDistance = 0.0f;
  float _autoScrollSpeed = 0.0f;
  bool _touching = false;
  float _touchDuration = 0.0f;
  ccPageViewCallback _eventCallback;
};

}  // namespace ui
NS_CC_END
