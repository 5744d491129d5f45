/*
 * Shows part of a larger container node and scrolls by moving that container, whose position is
 * the content offset. A touch drags it through setContentOffset; on release deaccelerateScrolling
 * lets it glide with shrinking steps, and relocateContainer brings it back into range. Animated
 * scrolls run as an action on the container while a scheduled method keeps the delegate informed.
 * The _dragging flag links these paths: the scheduled methods stop themselves once it is set.
 * Children and content size are passed on to the container, while the layer itself keeps the view
 * size.
 */
#include "cocos2d/extension/ScrollView.h"

#include "cocos2d/action/CallFuncN.h"
#include "cocos2d/action/MoveTo.h"
#include "cocos2d/action/Sequence.h"
#include "cocos2d/app/GLView.h"
#include "cocos2d/base/Director.h"
#include "cocos2d/event/EventDispatcher.h"
#include "cocos2d/event/EventListenerTouchOneByOne.h"
#include "cocos2d/event/Touch.h"
#include "cocos2d/event/TouchListenerFor.h"

#include <algorithm>
#include <cmath>

NS_CC_BEGIN
namespace extension {

namespace {

// Applied once per scheduled step, whatever its length. A first step of 20 becomes 19, then 18.05,
// and drops to the stop distance of 1 after 59 steps.
constexpr float kDeaccelerationRate = 0.95f;
constexpr float kDeaccelerationStopDistance = 1.0f;
// How far past its range the container may be dragged, as a fraction of the view.
constexpr float kInsetRatio = 0.2f;
constexpr float kBounceDuration = 0.15f;
// A touch counts as a drag once it has moved this far on screen (7/160 inch at 160 dpi).
constexpr float kMoveThresholdPixels = 7.0f;
const char* const kZoomTweenKey = "ScrollView::zoomTween";

bool scrollsHorizontally(ScrollView::Direction direction)
{
  return direction == ScrollView::Direction::BOTH || direction == ScrollView::Direction::HORIZONTAL;
}

bool scrollsVertically(ScrollView::Direction direction)
{
  return direction == ScrollView::Direction::BOTH || direction == ScrollView::Direction::VERTICAL;
}

}  // namespace

ScrollView* ScrollView::create(Size size, Node* container)
{
  return cocos2d::autoreleaseIfInit(new (std::nothrow) ScrollView(), [&](ScrollView* object) { return object->initWithViewSize(size, container); });
}

ScrollView* ScrollView::create()
{
  return cocos2d::autoreleaseIfInit(new (std::nothrow) ScrollView(), [](ScrollView* object) { return object->init(); });
}

ScrollView::~ScrollView()
{
  // The listener's callbacks hold a raw pointer to this view, so it must not outlive the view.
  if (_touchListener) {
    _eventDispatcher->removeEventListener(_touchListener);
  }
}

bool ScrollView::init()
{
  return initWithViewSize(Size(200, 200), nullptr);
}

bool ScrollView::initWithViewSize(Size size, Node* container)
{
  if (!Layer::init()) {
    return false;
  }
  _container = container;
  if (!_container) {
    _container = Layer::create();
  }
  _container->ignoreAnchorPointForPosition(false);
  // With a zero anchor the container's position is its lower left corner, which makes it usable
  // directly as the offset.
  _container->setAnchorPoint(Vec2::ZERO);
  _container->setPosition(Vec2::ZERO);
  setViewSize(size);
  setTouchEnabled(true);
  // Calls the base directly because the container is a child of the layer, not of itself.
  Layer::addChild(_container, _container->getLocalZOrder(), _container->getTag());
  // Reads both the view size and the container's size, so it comes after they are set.
  updateInset();
  return true;
}

bool ScrollView::isNodeVisible(Node* node)
{
  const Vec2 offset = getContentOffset();
  const float scale = getZoomScale();
  // The view's area expressed in container coordinates: offset -100, scale 2 and a view 200 wide
  // give x from 50 to 150. The node's box must be in that space too, so it has to be a direct
  // child of the container.
  const Rect visible(-offset.x / scale, -offset.y / scale, _viewSize.width / scale, _viewSize.height / scale);
  return visible.intersectsRect(node->getBoundingBox());
}

void ScrollView::pause(Ref* sender)
{
  CC_UNUSED_PARAM(sender);
  _container->pause();
  // Reaches the container's direct children only; deeper nodes are not visited here.
  for (Node* child : _container->getChildren()) {
    child->pause();
  }
}

void ScrollView::resume(Ref* sender)
{
  CC_UNUSED_PARAM(sender);
  for (Node* child : _container->getChildren()) {
    child->resume();
  }
  _container->resume();
}

bool ScrollView::isTouchEnabled() const
{
  return _touchListener != nullptr;
}

void ScrollView::setTouchEnabled(bool enabled)
{
  // The old listener goes first, so enabling twice still leaves just one.
  if (_touchListener) {
    _eventDispatcher->removeEventListener(_touchListener);
    _touchListener = nullptr;
  }
  if (!enabled) {
    // With no listener, the end of a held touch would not be delivered, and a remembered touch
    // would block later ones.
    forgetTouches();
    return;
  }
  _touchListener = addTouchListenerFor(this, true);
}

void ScrollView::setContentOffset(Vec2 offset, bool animated)
{
  if (animated) {
    setContentOffsetInDuration(offset, kBounceDuration);
    return;
  }
  // A bouncing view may overshoot here and is pulled back later by relocateContainer. Otherwise a
  // container 500 wide in a view 200 wide stays between -300 and 0, so -350 becomes -300.
  if (!_bounceable) {
    const Vec2 minOffset = minContainerOffset();
    const Vec2 maxOffset = maxContainerOffset();
    offset.x = std::max(minOffset.x, std::min(maxOffset.x, offset.x));
    offset.y = std::max(minOffset.y, std::min(maxOffset.y, offset.y));
  }
  _container->setPosition(offset);
  if (_delegate) {
    _delegate->scrollViewDidScroll(this);
  }
}

void ScrollView::setContentOffsetInDuration(Vec2 offset, float dt)
{
  // The action moves the container without going through setContentOffset, so
  // performedAnimatedScroll reports the steps to the delegate. The closing callback ends that
  // reporting.
  auto* scroll = MoveTo::create(dt, offset);
  auto* expire = CallFuncN::create([this](Node* node) { stoppedAnimatedScroll(node); });
  _container->runAction(Sequence::create(scroll, expire, nullptr));
  schedule(CC_SCHEDULE_SELECTOR(ScrollView::performedAnimatedScroll));
}

Vec2 ScrollView::getContentOffset()
{
  return _container->getPosition();
}

void ScrollView::setZoomScale(float s)
{
  // An unchanged scale returns at once, without any delegate call.
  if (_container->getScale() == s) {
    return;
  }
  // Zoom around the middle of the view, keeping that point still on screen.
  const Vec2 center = convertToWorldSpace(Vec2(_viewSize.width / 2, _viewSize.height / 2));
  // Remembers which container point lies under the middle, then measures how far scaling moved it.
  // In a view 200 wide with offset 0, going from scale 1 to 2 moves point 100 to 200, so the
  // container shifts by -100.
  const Vec2 oldCenter = _container->convertToNodeSpace(center);
  _container->setScale(std::max(_minScale, std::min(_maxScale, s)));
  const Vec2 newCenter = _container->convertToWorldSpace(oldCenter);
  const Vec2 offset = center - newCenter;
  if (_delegate) {
    // Sent before the shift below, so the offset is not yet corrected; scrollViewDidScroll follows
    // with the final one.
    _delegate->scrollViewDidZoom(this);
  }
  setContentOffset(_container->getPosition() + offset);
}

float ScrollView::getZoomScale()
{
  return _container->getScale();
}

void ScrollView::setZoomScale(float s, bool animated)
{
  if (animated) {
    setZoomScaleInDuration(s, kBounceDuration);
  } else {
    setZoomScale(s);
  }
}

void ScrollView::setZoomScaleInDuration(float s, float dt)
{
  // A new zoom replaces one still running, which uses the same key.
  unschedule(kZoomTweenKey);
  // Applies the scale at once; the tween below would divide by dt.
  if (dt <= 0) {
    setZoomScale(s);
    return;
  }
  const float from = getZoomScale();
  float elapsed = 0.0f;
  schedule(
      [this, from, s, dt, elapsed](float delta) mutable {
        // Capping at dt makes the last step land on s. From 1 to 2 in 0.15 s, a first delta of
        // 0.05 gives a third of the way, about 1.33.
        elapsed = std::min(dt, elapsed + delta);
        setZoomScale(from + (s - from) * elapsed / dt);
        if (elapsed >= dt) {
          unschedule(kZoomTweenKey);
        }
      },
      kZoomTweenKey);
}

void ScrollView::setViewSize(Size size)
{
  _viewSize = size;
  // Goes to the base because this class's setContentSize resizes the container instead.
  Layer::setContentSize(size);
}

Node* ScrollView::getContainer()
{
  return _container;
}

void ScrollView::setContainer(Node* container)
{
  // Null is ignored, so the container stays set once the view has been initialised.
  if (!container) {
    return;
  }
  // Removes the old container along with everything in it. The new one keeps its current position,
  // unlike in initWithViewSize.
  removeAllChildrenWithCleanup(true);
  _container = container;
  _container->ignoreAnchorPointForPosition(false);
  _container->setAnchorPoint(Vec2::ZERO);
  Layer::addChild(_container, _container->getLocalZOrder(), _container->getTag());
  setViewSize(_viewSize);
  // The range depends on the new container's size and scale.
  updateInset();
}

void ScrollView::relocateContainer(bool animated)
{
  const Vec2 minOffset = minContainerOffset();
  const Vec2 maxOffset = maxContainerOffset();
  const Vec2 old = _container->getPosition();
  float x = old.x;
  float y = old.y;
  // A container smaller than the view settles at its left edge and at its top.
  if (scrollsHorizontally(_direction)) {
    // The nesting of min and max matters only when the container is smaller than the view. At 120
    // in a view of 200 the minimum is 80 and the maximum 0: here the maximum wins and x is 0.
    x = std::min(std::max(x, minOffset.x), maxOffset.x);
  }
  if (scrollsVertically(_direction)) {
    // Here the minimum wins: a height of 120 in a view of 200 gives y = 80, so the top edge sits
    // at 200.
    y = std::max(std::min(y, maxOffset.y), minOffset.y);
  }
  // A container already in place causes no scroll and no delegate call.
  if (x != old.x || y != old.y) {
    setContentOffset(Vec2(x, y), animated);
  }
}

Vec2 ScrollView::maxContainerOffset()
{
  const Vec2 anchor = _container->isIgnoreAnchorPointForPosition() ? Vec2::ZERO : _container->getAnchorPoint();
  const Size& content = _container->getContentSize();
  // The offset at which the container's left and bottom edges meet those of the view; with a zero
  // anchor it is (0, 0).
  return Vec2(anchor.x * content.width * _container->getScaleX(),
              anchor.y * content.height * _container->getScaleY());
}

Vec2 ScrollView::minContainerOffset()
{
  const Vec2 anchor = _container->isIgnoreAnchorPointForPosition() ? Vec2::ZERO : _container->getAnchorPoint();
  const float width = _container->getContentSize().width * _container->getScaleX();
  const float height = _container->getContentSize().height * _container->getScaleY();
  // The offset at which the right and top edges meet: a view 200 wide and a container 500 wide,
  // anchor 0, give -300.
  return Vec2(_viewSize.width - (1 - anchor.x) * width, _viewSize.height - (1 - anchor.y) * height);
}

void ScrollView::deaccelerateScrolling(float dt)
{
  CC_UNUSED_PARAM(dt);
  // A new touch takes over from the glide.
  if (_dragging) {
    unschedule(CC_SCHEDULE_SELECTOR(ScrollView::deaccelerateScrolling));
    return;
  }
  _container->setPosition(_container->getPosition() + _scrollDistance);
  // A bouncing view may glide on into the margin before it is turned back; any other stops at the
  // edge of its range.
  const Vec2 maxInset = _bounceable ? _maxInset : maxContainerOffset();
  const Vec2 minInset = _bounceable ? _minInset : minContainerOffset();
  // Read before setContentOffset, which may clamp, so the tests below see how far the step really
  // went.
  const float x = _container->getPositionX();
  const float y = _container->getPositionY();
  _scrollDistance = _scrollDistance * kDeaccelerationRate;
  setContentOffset(Vec2(x, y));

  const bool slow = std::fabs(_scrollDistance.x) <= kDeaccelerationStopDistance &&
                    std::fabs(_scrollDistance.y) <= kDeaccelerationStopDistance;
  const bool pastY = scrollsVertically(_direction) && (y >= maxInset.y || y <= minInset.y);
  const bool pastX = scrollsHorizontally(_direction) && (x >= maxInset.x || x <= minInset.x);
  // Either cause ends the glide, and relocateContainer animates back whatever lies out of range.
  if (slow || pastY || pastX) {
    unschedule(CC_SCHEDULE_SELECTOR(ScrollView::deaccelerateScrolling));
    relocateContainer(true);
  }
}

void ScrollView::stoppedAnimatedScroll(Node* node)
{
  CC_UNUSED_PARAM(node);
  unschedule(CC_SCHEDULE_SELECTOR(ScrollView::performedAnimatedScroll));
  if (_delegate) {
    // Reports the end position, as the periodic reports have just been stopped.
    _delegate->scrollViewDidScroll(this);
  }
}

void ScrollView::performedAnimatedScroll(float dt)
{
  CC_UNUSED_PARAM(dt);
  // During a drag setContentOffset informs the delegate itself.
  if (_dragging) {
    unschedule(CC_SCHEDULE_SELECTOR(ScrollView::performedAnimatedScroll));
    return;
  }
  if (_delegate) {
    _delegate->scrollViewDidScroll(this);
  }
}

const Size& ScrollView::getContentSize() const
{
  // To callers the content is the container; the layer's own size serves only until there is one.
  return _container ? _container->getContentSize() : Layer::getContentSize();
}

void ScrollView::setContentSize(const Size& size)
{
  if (!_container) {
    Layer::setContentSize(size);
    return;
  }
  _container->setContentSize(size);
  // A larger or smaller container changes how far it can scroll.
  updateInset();
}

void ScrollView::updateInset()
{
  if (!_container) {
    return;
  }
  const Vec2 margin(_viewSize.width * kInsetRatio, _viewSize.height * kInsetRatio);
  // With a view 200 wide the margin is 40, so a container 500 wide may be dragged from -340 to 40
  // instead of -300 to 0.
  _maxInset = maxContainerOffset() + margin;
  _minInset = minContainerOffset() - margin;
}

void ScrollView::addChild(Node* child, int zOrder, int tag)
{
  // Content goes into the container so that it scrolls and zooms with it; only the container
  // itself is attached to the layer.
  if (child != _container && _container) {
    _container->addChild(child, zOrder, tag);
  } else {
    Layer::addChild(child, zOrder, tag);
  }
}

void ScrollView::addChild(Node* child, int zOrder, const std::string& name)
{
  if (child != _container && _container) {
    _container->addChild(child, zOrder, name);
  } else {
    Layer::addChild(child, zOrder, name);
  }
}

void ScrollView::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags)
{
  if (!isVisible()) {
    return;
  }
  if (!_clippingToBounds) {
    Layer::visit(renderer, parentTransform, parentFlags);
    return;
  }
  // The push and pop must enclose the children's visit and stay paired, so that the clip covers
  // this view's content and nothing drawn later.
  _clip.push(renderer, _globalZOrder, getViewRect());
  Layer::visit(renderer, parentTransform, parentFlags);
  _clip.pop(renderer, _globalZOrder);
}

Rect ScrollView::getViewRect()
{
  Vec2 screenPos = convertToWorldSpace(Vec2::ZERO);
  float scaleX = getScaleX();
  float scaleY = getScaleY();
  // The rectangle is in world space, so each ancestor's scale counts: 0.5 here under a parent at 2
  // leaves a width of 200 at 200.
  for (Node* p = _parent; p; p = p->getParent()) {
    scaleX *= p->getScaleX();
    scaleY *= p->getScaleY();
  }
  // A mirrored view extends the other way from its origin.
  if (scaleX < 0) {
    // With an origin at 300, width 200 and scale -1, x becomes 100 and the width stays positive.
    screenPos.x += _viewSize.width * scaleX;
    scaleX = -scaleX;
  }
  if (scaleY < 0) {
    screenPos.y += _viewSize.height * scaleY;
    scaleY = -scaleY;
  }
  return Rect(screenPos.x, screenPos.y, _viewSize.width * scaleX, _viewSize.height * scaleY);
}

void ScrollView::onExit()
{
  Layer::onExit();
  // A touch held while leaving the scene may never report its end here.
  forgetTouches();
}

void ScrollView::forgetTouches()
{
  // All three are cleared together, because onTouchBegan refuses new touches while either _touches
  // or _touchMoved is left over.
  _dragging = false;
  _touchMoved = false;
  _touches.clear();
}

bool ScrollView::hasVisibleParents() const
{
  for (const Node* p = getParent(); p; p = p->getParent()) {
    if (!p->isVisible()) {
      return false;
    }
  }
  return true;
}

float ScrollView::toFramePixels(float points) const
{
  GLView* view = Director::getInstance()->getOpenGLView();
  // Averages the two axis scales: 2 and 3 give 2.5, so 10 points count as 25 pixels. Without a GL
  // view points are taken as pixels.
  const float factor = view ? (view->getScaleX() + view->getScaleY()) / 2 : 1.0f;
  return points * factor;
}

bool ScrollView::onTouchBegan(Touch* touch, Event* event)
{
  CC_UNUSED_PARAM(event);
  if (!isVisible() || !hasVisibleParents()) {
    return false;
  }
  // The dispatcher knows nothing of clipping: only touches inside the view are ours.
  if (!_touches.empty() || _touchMoved || !getViewRect().containsPoint(touch->getLocation())) {
    return false;
  }
  // Added only when the list is empty, so one finger at a time drives the view.
  _touches.push_back(touch);
  _touchPoint = convertTouchToNodeSpace(touch);
  _touchMoved = false;
  // Also makes a running glide stop at its next step.
  _dragging = true;
  _scrollDistance = Vec2::ZERO;
  return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event* event)
{
  CC_UNUSED_PARAM(event);
  if (!isVisible() || !_dragging || std::find(_touches.begin(), _touches.end(), touch) == _touches.end()) {
    return;
  }
  const Vec2 newPoint = convertTouchToNodeSpace(touch);
  Vec2 moveDistance = newPoint - _touchPoint;
  // Along a single axis the distance keeps its sign, hence the fabs in the threshold test.
  float distance = moveDistance.getLength();
  if (_direction == Direction::VERTICAL) {
    distance = moveDistance.y;
  } else if (_direction == Direction::HORIZONTAL) {
    distance = moveDistance.x;
  }
  // At a scale of 2, a move of 3 points is 6 pixels and is ignored, while 4 points make 8 and
  // start the drag. _touchPoint stays put on the early return, so slow small moves add up.
  if (!_touchMoved && std::fabs(toFramePixels(distance)) < kMoveThresholdPixels) {
    return;
  }
  // The move that starts a drag only takes it up; the container follows from the next one.
  if (!_touchMoved) {
    moveDistance = Vec2::ZERO;
  }
  _touchPoint = newPoint;
  _touchMoved = true;
  if (_direction == Direction::VERTICAL) {
    moveDistance.x = 0;
  } else if (_direction == Direction::HORIZONTAL) {
    moveDistance.y = 0;
  }
  // The last move before release becomes the first step of the glide.
  _scrollDistance = moveDistance;
  setContentOffset(_container->getPosition() + moveDistance);
}

void ScrollView::onTouchEnded(Touch* touch, Event* event)
{
  CC_UNUSED_PARAM(event);
  if (!isVisible()) {
    return;
  }
  auto found = std::find(_touches.begin(), _touches.end(), touch);
  if (found != _touches.end()) {
    // A mere tap starts no glide. _dragging is cleared further down, before the scheduled method
    // can run and mistake this touch for a new drag.
    if (_touchMoved) {
      schedule(CC_SCHEDULE_SELECTOR(ScrollView::deaccelerateScrolling));
    }
    _touches.erase(found);
  }
  if (_touches.empty()) {
    _dragging = false;
    _touchMoved = false;
  }
}

void ScrollView::onTouchCancelled(Touch* touch, Event* event)
{
  CC_UNUSED_PARAM(event);
  if (!isVisible()) {
    return;
  }
  auto found = std::find(_touches.begin(), _touches.end(), touch);
  if (found != _touches.end()) {
    // Unlike a normal end, a cancelled touch starts no glide.
    _touches.erase(found);
  }
  if (_touches.empty()) {
    _dragging = false;
    _touchMoved = false;
  }
}

}  // namespace extension
NS_CC_END
