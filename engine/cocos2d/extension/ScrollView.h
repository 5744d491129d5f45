#pragma once

#include "cocos2d/extension/ScrollViewDelegate.h"
#include "cocos2d/scene/Layer.h"
#include "cocos2d/ui/ScissorClip.h"

#include <vector>

NS_CC_BEGIN

class EventListenerTouchOneByOne;

namespace extension {

// A window onto a larger container. Dragging inside the view moves the container; on release it
// glides to a stop (deaccelerateScrolling, a scheduled selector) and bounces back into
// [minContainerOffset, maxContainerOffset] unless not bounceable. Drawing is clipped to the view.
// Like every layer it places its bottom left corner at its position (ignores its anchor).
// Children added to the view go into the container. One touch at a time: zoom is set by code.
class ScrollView : public Layer {
 public:
  enum class Direction { NONE = -1, HORIZONTAL = 0, VERTICAL, BOTH };

  static ScrollView* create(Size size, Node* container = nullptr);
  static ScrollView* create();

  bool init() override;
  // Without a container an empty layer becomes the container.
  virtual bool initWithViewSize(Size size, Node* container = nullptr);

  // Not animated: moves at once and tells the delegate. Animated: over 0.15 s.
  void setContentOffset(Vec2 offset, bool animated = false);
  Vec2 getContentOffset();
  // Moves over dt seconds, telling the delegate every frame.
  void setContentOffsetInDuration(Vec2 offset, float dt);

  // Clamped to [min scale, max scale], keeping the view's centre where it is.
  void setZoomScale(float s);
  void setZoomScale(float s, bool animated);
  float getZoomScale();
  void setZoomScaleInDuration(float s, float dt);
  void setMinScale(float minScale) { _minScale = minScale; }
  void setMaxScale(float maxScale) { _maxScale = maxScale; }

  // The lowest offset: view size minus the scaled content size.
  Vec2 minContainerOffset();
  Vec2 maxContainerOffset();

  // Whether the node's bounding box in the container overlaps the visible part.
  bool isNodeVisible(Node* node);

  // Pause or resume the container and its children (Node::pause/resume stay as they are).
  using Layer::pause;
  using Layer::resume;
  void pause(Ref* sender);
  void resume(Ref* sender);

  void setTouchEnabled(bool enabled);
  bool isTouchEnabled() const;
  bool isDragging() const { return _dragging; }
  bool isTouchMoved() const { return _touchMoved; }
  bool isBounceable() const { return _bounceable; }
  void setBounceable(bool bounceable) { _bounceable = bounceable; }

  Size getViewSize() const { return _viewSize; }
  void setViewSize(Size size);

  Node* getContainer();
  // Replaces the container; the old one is removed.
  void setContainer(Node* container);

  Direction getDirection() const { return _direction; }
  virtual void setDirection(Direction direction) { _direction = direction; }

  ScrollViewDelegate* getDelegate() { return _delegate; }
  void setDelegate(ScrollViewDelegate* delegate) { _delegate = delegate; }

  // Settles the container inside the offset range.
  void relocateContainer(bool animated);

  bool isClippingToBounds() { return _clippingToBounds; }
  void setClippingToBounds(bool clippingToBounds) { _clippingToBounds = clippingToBounds; }

  // One step of the glide after a drag; unscheduled when it ends or a new drag starts.
  void deaccelerateScrolling(float dt);

  bool onTouchBegan(Touch* touch, Event* event) override;
  void onTouchMoved(Touch* touch, Event* event) override;
  void onTouchEnded(Touch* touch, Event* event) override;
  void onTouchCancelled(Touch* touch, Event* event) override;

  // The content size is the container's.
  void setContentSize(const Size& size) override;
  const Size& getContentSize() const override;

  void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
  // A touch in progress is dropped: its end will not reach a view that left the scene.
  void onExit() override;

  using Node::addChild;
  void addChild(Node* child, int zOrder, int tag) override;
  void addChild(Node* child, int zOrder, const std::string& name) override;

  // The view's rectangle in world points.
  Rect getViewRect();

 protected:
  ScrollView() = default;
  ~ScrollView() override;

  void updateInset();
  void performedAnimatedScroll(float dt);
  void stoppedAnimatedScroll(Node* node);
  bool hasVisibleParents() const;
  void forgetTouches();
  // Points moved on screen, as frame pixels.
  float toFramePixels(float points) const;

  ScrollViewDelegate* _delegate = nullptr;
  Direction _direction = Direction::BOTH;
  bool _dragging = false;
  Node* _container = nullptr;
  bool _touchMoved = false;
  // The farthest the container may go past its range while dragging.
  Vec2 _maxInset;
  Vec2 _minInset;
  bool _bounceable = true;
  bool _clippingToBounds = true;
  Vec2 _scrollDistance;
  Vec2 _touchPoint;
  std::vector<Touch*> _touches;
  Size _viewSize;
  float _minScale = 1.0f;
  float _maxScale = 1.0f;
  EventListenerTouchOneByOne* _touchListener = nullptr;
  ui::ScissorClip _clip;
};

}  // namespace extension
NS_CC_END
