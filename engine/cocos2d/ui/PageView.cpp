/*
 * Shows one page at a time from a horizontal row and lets the user drag or fling between them. The
 * current page rests at x 0 and the others sit whole page widths away. A drag moves the row
 * directly; its release picks a target page, and update() then glides the row there and fires the
 * turning event on arrival. Changes to the pages or the size lay the row out afresh from the
 * current index.
 */
#include "cocos2d/ui/PageView.h"

#include "cocos2d/event/Touch.h"

#include <algorithm>
#include <cmath>

NS_CC_BEGIN
namespace ui {

namespace {

constexpr float kAutoScrollDuration = 0.2f;
// A release faster than this (points per second) over at least kFlingMinDistance turns the page.
constexpr float kFlingSpeed = 600.0f;
constexpr float kFlingMinDistance = 10.0f;

}  // namespace

PageView* PageView::create()
{
  return cocos2d::autoreleaseIfInit(new (std::nothrow) PageView(), [](PageView* object) { return object->init(); });
}

bool PageView::init()
{
  if (!Layout::init()) {
    return false;
  }
  setClippingEnabled(true);
  setTouchEnabled(true);
  // Both the glide and the timing of touches depend on update() being called each frame.
  scheduleUpdate();
  return true;
}

void PageView::addWidgetToPage(Widget* widget, ssize_t pageIdx, bool forceCreate)
{
  if (!widget || pageIdx < 0) {
    return;
  }
  if (pageIdx < getPageCount()) {
    _pages.at(pageIdx)->addChild(widget);
  } else if (forceCreate) {
    // Appends just one page, however large the index: with 2 pages, index 7 creates the third
    // page, at index 2. Without forceCreate the widget is not added.
    Layout* page = Layout::create();
    page->addChild(widget);
    addPage(page);
  }
}

void PageView::addPage(Layout* page)
{
  if (!page || _pages.contains(page)) {
    return;
  }
  _pages.pushBack(page);
  addChild(page);
  layoutPages();
}

void PageView::insertPage(Layout* page, int idx)
{
  if (!page || idx < 0 || _pages.contains(page)) {
    return;
  }
  if (idx >= getPageCount()) {
    addPage(page);
    return;
  }
  // The current index keeps its number, so inserting at or before it changes which page is shown:
  // with index 1 current, an insert at 0 makes the former page 0 the current one.
  _pages.insert(idx, page);
  addChild(page);
  layoutPages();
}

void PageView::removePage(Layout* page)
{
  if (!page || !_pages.contains(page)) {
    return;
  }
  removeChild(page);
  _pages.eraseObject(page);
  layoutPages();
}

void PageView::removePageAtIndex(ssize_t index)
{
  if (index >= 0 && index < getPageCount()) {
    removePage(_pages.at(index));
  }
}

void PageView::removeAllPages()
{
  for (Layout* page : _pages) {
    removeChild(page);
  }
  _pages.clear();
  _curPageIdx = 0;
  _isAutoScrolling = false;
}

Layout* PageView::getPage(ssize_t index)
{
  return index >= 0 && index < getPageCount() ? _pages.at(index) : nullptr;
}

void PageView::setCustomScrollThreshold(float threshold)
{
  _customScrollThreshold = threshold;
  _usingCustomScrollThreshold = true;
}

void PageView::setContentSize(const Size& size)
{
  Layout::setContentSize(size);
  layoutPages();
}

void PageView::layoutPages()
{
  const ssize_t count = getPageCount();
  // Keeps the index valid after a removal: if the last of 3 pages was current, index 2 becomes 1.
  // An empty view uses 0.
  _curPageIdx = count == 0 ? 0 : std::min(_curPageIdx, count - 1);
  const float pageWidth = _contentSize.width;
  for (ssize_t i = 0; i < count; ++i) {
    Layout* page = _pages.at(i);
    page->setContentSize(_contentSize);
    // With a width of 300 and page 1 current, pages 0, 1 and 2 stand at -300, 0 and 300.
    page->setPosition(Vec2(float(i - _curPageIdx) * pageWidth, 0));
  }
}

void PageView::scrollToPage(ssize_t idx)
{
  if (idx < 0 || idx >= getPageCount()) {
    return;
  }
  // The index changes at once, before the pages move. The distance is what brings the target to x
  // 0: a page at 300 needs -300, and covering that in 0.2 s takes 1500 points per second. A page
  // already in place has distance 0, and the next update() still ends the scroll and fires the
  // event.
  _curPageIdx = idx;
  _autoScrollDistance = -_pages.at(idx)->getPositionX();
  _autoScrollSpeed = std::fabs(_autoScrollDistance) / kAutoScrollDuration;
  _isAutoScrolling = true;
}

void PageView::update(float dt)
{
  if (_touching) {
    _touchDuration += dt;
  }
  if (!_isAutoScrolling) {
    return;
  }
  const float step = _autoScrollSpeed * dt;
  float move = _autoScrollDistance > 0 ? step : -step;
  // The last step is cut to the exact remainder, so the page lands on x 0 without overshooting. At
  // 1500 points per second and 60 frames per second, each step is 25 points.
  if (std::fabs(move) >= std::fabs(_autoScrollDistance)) {
    move = _autoScrollDistance;
    _isAutoScrolling = false;
  }
  _autoScrollDistance -= move;
  movePages(move);
  // Runs after the flag is cleared and the pages have moved, so the callback may start another
  // scroll.
  if (!_isAutoScrolling) {
    pageTurningEvent();
  }
}

void PageView::movePages(float offset)
{
  for (Layout* page : _pages) {
    page->setPositionX(page->getPositionX() + offset);
  }
}

void PageView::scrollPages(float offset)
{
  if (_pages.empty()) {
    return;
  }
  const float firstX = _pages.front()->getPositionX();
  const float lastX = _pages.back()->getPositionX();
  // The first page may not move right of the view, nor the last one left of it.
  offset = std::min(offset, -firstX);
  // If the first page stands at -20, a drag of 50 is cut to 20. If the last one stands at 0, a
  // drag of -30 becomes 0.
  offset = std::max(offset, -lastX);
  movePages(offset);
}

void PageView::onExit()
{
  Layout::onExit();
  if (_touching) {
    _touching = false;
    // A drag cut off by leaving the scene would leave the row between pages; this sets up a glide
    // back, which update() carries out.
    scrollToPage(_curPageIdx);
  }
}

bool PageView::onTouchBegan(Touch* touch, Event* event)
{
  if (!Layout::onTouchBegan(touch, event)) {
    return false;
  }
  // Catches a gliding row where it is. The release starts a new scroll, which aligns the pages
  // again.
  _isAutoScrolling = false;
  _touching = true;
  _touchDuration = 0.0f;
  return true;
}

void PageView::onTouchMoved(Touch* touch, Event* event)
{
  CC_UNUSED_PARAM(event);
  scrollPages(touch->getLocation().x - touch->getPreviousLocation().x);
}

void PageView::onTouchEnded(Touch* touch, Event* event)
{
  CC_UNUSED_PARAM(event);
  _touching = false;
  handleRelease(touch);
}

void PageView::onTouchCancelled(Touch* touch, Event* event)
{
  CC_UNUSED_PARAM(event);
  _touching = false;
  // Handled like a normal release, because the row must not stay between two pages.
  handleRelease(touch);
}

void PageView::handleRelease(Touch* touch)
{
  if (_pages.empty()) {
    return;
  }
  // Position and drag are judged separately: the position also includes what was left of a glide
  // the touch interrupted, while the drag covers this touch alone.
  const float pageX = _pages.at(_curPageIdx)->getPositionX();
  const float threshold = _usingCustomScrollThreshold ? _customScrollThreshold : _contentSize.width / 2;
  const float dragged = touch->getLocation().x - touch->getStartLocation().x;
  // The floor of one frame avoids dividing by zero when a touch ends before any update(). A drag
  // of -40 in 0.05 s gives 800, enough for a fling to the next page even if the threshold was not
  // reached.
  const float speed = std::fabs(dragged) / std::max(_touchDuration, 1.0f / 60.0f);
  const bool flung = speed >= kFlingSpeed && std::fabs(dragged) >= kFlingMinDistance;
  const bool towardNext = pageX <= -threshold || (flung && dragged < 0);
  const bool towardPrevious = pageX >= threshold || (flung && dragged > 0);
  ssize_t target = _curPageIdx;
  if (towardNext && _curPageIdx < getPageCount() - 1) {
    target = _curPageIdx + 1;
  } else if (towardPrevious && _curPageIdx > 0) {
    target = _curPageIdx - 1;
  }
  // At either end, or after too short a drag, the target is the current page: the row glides back
  // and the turning event fires all the same.
  scrollToPage(target);
}

void PageView::pageTurningEvent()
{
  if (_eventCallback) {
    // The callback may remove the view from its parent; the extra reference keeps it alive until
    // the call returns.
    retain();
    _eventCallback(this, EventType::TURNING);
    release();
  }
}

}  // namespace ui
NS_CC_END
