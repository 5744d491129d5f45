#pragma once

#include "cocos2d/base/Ref.h"
#include "cocos2d/base/Types.h"
#include "cocos2d/base/Vector.h"
#include "cocos2d/math/AffineTransform.h"
#include "cocos2d/math/Mat4.h"
#include "cocos2d/math/Rect.h"
#include "cocos2d/math/Size.h"
#include "cocos2d/math/Vec2.h"

#include <cstdint>
#include <functional>
#include <string>
#include <sys/types.h>

NS_CC_BEGIN

class Action;
class ActionManager;
class Director;
class EventDispatcher;
class GLProgram;
class GLProgramState;
class Renderer;
class Scene;
class Scheduler;
class Sprite;
class Touch;

class Node;
// Draw order among siblings: local z, then order of arrival.
bool nodeComparisonLess(Node* n1, Node* n2);

// The scene graph element: a transform (position, anchor, scale, rotation, skew), children drawn
// in z order, colour and opacity that may cascade to children, and the node's schedules, actions
// and event listeners, which run only while the node is part of the running scene.
class Node : public Ref {
 public:
  static const int INVALID_TAG = -1;

  // Flags handed down by visit() to draw().
  enum {
    FLAGS_TRANSFORM_DIRTY = (1 << 0),
    FLAGS_CONTENT_SIZE_DIRTY = (1 << 1),
    FLAGS_RENDER_AS_3D = (1 << 3),
    FLAGS_DIRTY_MASK = (FLAGS_TRANSFORM_DIRTY | FLAGS_CONTENT_SIZE_DIRTY),
  };

  static Node* create();
  virtual bool init();

  virtual std::string getDescription() const;

  // Z order and arrival

  virtual void setLocalZOrder(int localZOrder);
  virtual int getLocalZOrder() const { return _localZOrder; }
  // Sets the value without telling the parent; for containers that keep their own order.
  void _setLocalZOrder(int z) { _localZOrder = z; }
  CC_DEPRECATED_ATTRIBUTE virtual void setZOrder(int localZOrder) { setLocalZOrder(localZOrder); }
  CC_DEPRECATED_ATTRIBUTE virtual int getZOrder() const { return getLocalZOrder(); }
  virtual void setGlobalZOrder(float globalZOrder);
  virtual float getGlobalZOrder() const { return _globalZOrder; }
  virtual void setOrderOfArrival(int orderOfArrival) { _orderOfArrival = orderOfArrival; }
  virtual int getOrderOfArrival() const { return _orderOfArrival; }

  // Geometry

  virtual void setScaleX(float scaleX);
  virtual float getScaleX() const { return _scaleX; }
  virtual void setScaleY(float scaleY);
  virtual float getScaleY() const { return _scaleY; }
  virtual void setScaleZ(float scaleZ);
  virtual float getScaleZ() const { return _scaleZ; }
  virtual void setScale(float scale);
  virtual void setScale(float scaleX, float scaleY);
  // The uniform scale; logs when X and Y differ and returns X.
  virtual float getScale() const;

  virtual void setPosition(const Vec2& position);
  virtual void setPosition(float x, float y);
  virtual const Vec2& getPosition() const { return _position; }
  virtual void getPosition(float* x, float* y) const;
  virtual void setPositionX(float x);
  virtual float getPositionX() const { return _position.x; }
  virtual void setPositionY(float y);
  virtual float getPositionY() const { return _position.y; }
  virtual void setPositionZ(float positionZ);
  virtual float getPositionZ() const { return _positionZ; }
  CC_DEPRECATED_ATTRIBUTE virtual void setVertexZ(float vertexZ) { setPositionZ(vertexZ); }
  CC_DEPRECATED_ATTRIBUTE virtual float getVertexZ() const { return getPositionZ(); }
  // Position as a fraction of the parent's content size, kept up to date when that size changes.
  virtual void setNormalizedPosition(const Vec2& position);
  virtual const Vec2& getNormalizedPosition() const { return _normalizedPosition; }

  virtual void setSkewX(float skewX);
  virtual float getSkewX() const { return _skewX; }
  virtual void setSkewY(float skewY);
  virtual float getSkewY() const { return _skewY; }

  // Normalised: (0,0) bottom left, (1,1) top right of the content. Node's default is (0,0).
  virtual void setAnchorPoint(const Vec2& anchorPoint);
  virtual const Vec2& getAnchorPoint() const { return _anchorPoint; }
  virtual const Vec2& getAnchorPointInPoints() const { return _anchorPointInPoints; }

  virtual void setContentSize(const Size& contentSize);
  virtual const Size& getContentSize() const { return _contentSize; }

  virtual void setVisible(bool visible);
  virtual bool isVisible() const { return _visible; }

  // Degrees, clockwise.
  virtual void setRotation(float rotation);
  // The rotation; logs when the two rotation skews differ and returns the X one.
  virtual float getRotation() const;
  // Rotates the node's Y axis (X) or X axis (Y) on its own, skewing the node.
  virtual void setRotationSkewX(float rotationX);
  virtual float getRotationSkewX() const { return _rotationZ_X; }
  virtual void setRotationSkewY(float rotationY);
  virtual float getRotationSkewY() const { return _rotationZ_Y; }

  // When set, the position places the bottom left corner whatever the anchor (Scene, Layer).
  virtual void ignoreAnchorPointForPosition(bool ignore);
  virtual bool isIgnoreAnchorPointForPosition() const { return _ignoreAnchorPointForPosition; }

  // Children

  virtual void addChild(Node* child);
  virtual void addChild(Node* child, int localZOrder);
  virtual void addChild(Node* child, int localZOrder, int tag);
  virtual void addChild(Node* child, int localZOrder, const std::string& name);

  virtual Node* getChildByTag(int tag) const;
  virtual Node* getChildByName(const std::string& name) const;
  template <typename T>
  T getChildByTag(int tag) const
  {
    return static_cast<T>(getChildByTag(tag));
  }
  template <typename T>
  T getChildByName(const std::string& name) const
  {
    return static_cast<T>(getChildByName(name));
  }
  // Calls callback for each child named name until it returns true; a leading "//" searches the
  // whole subtree. Returns true when the callback stopped the search.
  virtual bool enumerateChildren(const std::string& name, const std::function<bool(Node*)>& callback) const;

  // In draw order once sortAllChildren() has run (visit() does it).
  virtual Vector<Node*>& getChildren() { return _children; }
  virtual const Vector<Node*>& getChildren() const { return _children; }
  virtual ssize_t getChildrenCount() const { return _children.size(); }

  virtual void setParent(Node* parent);
  virtual Node* getParent() { return _parent; }
  virtual const Node* getParent() const { return _parent; }

  virtual void removeFromParent();
  virtual void removeFromParentAndCleanup(bool cleanup);
  virtual void removeChild(Node* child, bool cleanup = true);
  virtual void removeChildByTag(int tag, bool cleanup = true);
  virtual void removeChildByName(const std::string& name, bool cleanup = true);
  virtual void removeAllChildren();
  virtual void removeAllChildrenWithCleanup(bool cleanup);

  virtual void reorderChild(Node* child, int localZOrder);
  virtual void sortAllChildren();

  // Identity and user data

  virtual int getTag() const { return _tag; }
  virtual void setTag(int tag) { _tag = tag; }
  virtual const std::string& getName() const { return _name; }
  virtual void setName(const std::string& name) { _name = name; }
  // Not retained.
  virtual void* getUserData() { return _userData; }
  virtual const void* getUserData() const { return _userData; }
  virtual void setUserData(void* userData) { _userData = userData; }
  // Retained until replaced or the node dies.
  virtual Ref* getUserObject() { return _userObject; }
  virtual const Ref* getUserObject() const { return _userObject; }
  virtual void setUserObject(Ref* userObject);

  // Shader

  GLProgram* getGLProgram() const;
  virtual void setGLProgram(GLProgram* glProgram);
  GLProgramState* getGLProgramState() const { return _glProgramState; }
  virtual void setGLProgramState(GLProgramState* glProgramState);

  // Life cycle in the running scene

  virtual bool isRunning() const { return _running; }
  // Enters the children, then resumes this node's schedules, actions and listeners.
  virtual void onEnter();
  virtual void onEnterTransitionDidFinish();
  virtual void onExitTransitionDidStart();
  // Pauses this node, then exits the children.
  virtual void onExit();
  // Stops actions and unschedules everything, here and in all descendants.
  virtual void cleanup();

  void setOnEnterCallback(const std::function<void()>& callback) { _onEnterCallback = callback; }
  const std::function<void()>& getOnEnterCallback() const { return _onEnterCallback; }
  void setOnExitCallback(const std::function<void()>& callback) { _onExitCallback = callback; }
  const std::function<void()>& getOnExitCallback() const { return _onExitCallback; }
  void setonEnterTransitionDidFinishCallback(const std::function<void()>& callback)
  {
    _onEnterTransitionDidFinishCallback = callback;
  }
  void setonExitTransitionDidStartCallback(const std::function<void()>& callback)
  {
    _onExitTransitionDidStartCallback = callback;
  }

  // Drawing

  // Draws this node and its children: children with z < 0 first, then draw(), then the rest.
  virtual void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags);
  // Visits with the director's renderer and current model-view matrix.
  virtual void visit() final;
  // Adds this node's render commands; Node draws nothing.
  virtual void draw(Renderer* renderer, const Mat4& transform, uint32_t flags);
  virtual void draw() final;

  // The scene this node is in (itself for a scene), nullptr when not in one.
  Scene* getScene() const;

  virtual void setCameraMask(unsigned short mask, bool applyChildren = true);
  virtual unsigned short getCameraMask() const { return _cameraMask; }

  virtual Rect getBoundingBox() const;

  // This node as a sprite (of any sprite class), nullptr for another kind: a check without a cast.
  virtual Sprite* asSprite() { return nullptr; }
  virtual const Sprite* asSprite() const { return nullptr; }

  // Managers, the director's by default

  virtual void setEventDispatcher(EventDispatcher* dispatcher);
  virtual EventDispatcher* getEventDispatcher() const { return _eventDispatcher; }
  virtual void setActionManager(ActionManager* actionManager);
  virtual ActionManager* getActionManager() { return _actionManager; }
  virtual const ActionManager* getActionManager() const { return _actionManager; }
  virtual void setScheduler(Scheduler* scheduler);
  virtual Scheduler* getScheduler() { return _scheduler; }
  virtual const Scheduler* getScheduler() const { return _scheduler; }

  // Actions

  // Starts the action now, paused while the node is not running.
  virtual Action* runAction(Action* action);
  void stopAllActions();
  void stopAction(Action* action);
  void stopActionByTag(int tag);
  void stopAllActionsByTag(int tag);
  Action* getActionByTag(int tag);
  ssize_t getNumberOfRunningActions() const;

  // Schedules (paused while the node is not running)

  bool isScheduled(SEL_SCHEDULE selector);
  bool isScheduled(const std::string& key);
  // Calls update(dt) every frame; lower priorities first.
  void scheduleUpdate();
  void scheduleUpdateWithPriority(int priority);
  void unscheduleUpdate();
  // repeat n: n + 1 calls, the first after delay.
  void schedule(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay);
  void schedule(SEL_SCHEDULE selector, float interval);
  void schedule(SEL_SCHEDULE selector);
  void scheduleOnce(SEL_SCHEDULE selector, float delay);
  void schedule(const std::function<void(float)>& callback, const std::string& key);
  void schedule(const std::function<void(float)>& callback, float interval, const std::string& key);
  void schedule(const std::function<void(float)>& callback, float interval, unsigned int repeat, float delay,
                const std::string& key);
  void scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key);
  void unschedule(SEL_SCHEDULE selector);
  void unschedule(const std::string& key);
  void unscheduleAllCallbacks();
  CC_DEPRECATED_ATTRIBUTE void unscheduleAllSelectors() { unscheduleAllCallbacks(); }

  // Resumes / pauses this node's schedules, actions and event listeners.
  virtual void resume();
  virtual void pause();
  CC_DEPRECATED_ATTRIBUTE void resumeSchedulerAndActions() { resume(); }
  CC_DEPRECATED_ATTRIBUTE void pauseSchedulerAndActions() { pause(); }

  // Called every frame after scheduleUpdate().
  virtual void update(float delta);

  // Transforms

  virtual const Mat4& getNodeToParentTransform() const;
  virtual AffineTransform getNodeToParentAffineTransform() const;
  // To the space of ancestor (the world when ancestor is nullptr or not an ancestor).
  virtual Mat4 getNodeToParentTransform(Node* ancestor) const;
  virtual AffineTransform getNodeToParentAffineTransform(Node* ancestor) const;
  // Replaces the computed transform until the next geometry change.
  virtual void setNodeToParentTransform(const Mat4& transform);
  virtual const Mat4& getParentToNodeTransform() const;
  virtual AffineTransform getParentToNodeAffineTransform() const;
  virtual Mat4 getNodeToWorldTransform() const;
  virtual AffineTransform getNodeToWorldAffineTransform() const;
  virtual Mat4 getWorldToNodeTransform() const;
  virtual AffineTransform getWorldToNodeAffineTransform() const;
  // Applied after the node's own transform; nullptr removes it.
  void setAdditionalTransform(Mat4* additionalTransform);
  void setAdditionalTransform(const AffineTransform& additionalTransform);

  Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
  Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
  // Relative to the anchor point.
  Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
  Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
  Vec2 convertTouchToNodeSpace(Touch* touch) const;
  Vec2 convertTouchToNodeSpaceAR(Touch* touch) const;

  // Colour and opacity. Displayed = own x parent's displayed, when the parent cascades.

  virtual uint8_t getOpacity() const { return _realOpacity; }
  virtual uint8_t getDisplayedOpacity() const { return _displayedOpacity; }
  virtual void setOpacity(uint8_t opacity);
  virtual void updateDisplayedOpacity(uint8_t parentOpacity);
  virtual bool isCascadeOpacityEnabled() const { return _cascadeOpacityEnabled; }
  virtual void setCascadeOpacityEnabled(bool cascadeOpacityEnabled);

  virtual const Color3B& getColor() const { return _realColor; }
  virtual const Color3B& getDisplayedColor() const { return _displayedColor; }
  virtual void setColor(const Color3B& color);
  virtual void updateDisplayedColor(const Color3B& parentColor);
  virtual bool isCascadeColorEnabled() const { return _cascadeColorEnabled; }
  virtual void setCascadeColorEnabled(bool cascadeColorEnabled);

  // For nodes whose vertex colours carry premultiplied alpha (sprites, labels).
  virtual void setOpacityModifyRGB(bool value) { CC_UNUSED_PARAM(value); }
  virtual bool isOpacityModifyRGB() const { return false; }

 protected:
  Node();
  ~Node() override;

  // Computes the model-view transform when this node or an ancestor changed; returns the flags for
  // the children.
  uint32_t processParentFlags(const Mat4& parentTransform, uint32_t parentFlags);
  Mat4 transform(const Mat4& parentTransform);
  // The middle of visit(), with this node's transform loaded and its children sorted: children
  // with z < 0, draw(), then the rest.
  virtual void visitChildren(Renderer* renderer, uint32_t flags);

  virtual void updateColor() {}
  void updateCascadeOpacity();
  void disableCascadeOpacity();
  void updateCascadeColor();
  void disableCascadeColor();

  void childrenAlloc() { _children.reserve(4); }
  void addChildHelper(Node* child, int localZOrder, int tag, const std::string& name, bool setTag);
  virtual void insertChild(Node* child, int z);
  void detachChild(Node* child, ssize_t index, bool doCleanup);

  void markTransformDirty()
  {
    _transformUpdated = _transformDirty = _inverseDirty = true;
    touchParent();
  }
  // Tells the parent that something it may keep of this child's drawing changed.
  void touchParent()
  {
    if (_parent) {
      _parent->_childDrawingChanged = true;
    }
  }
  void updateNormalizedPosition();
  Mat4 computeNodeToParentTransform() const;
  // Calls f on each child, holding its own retained copy of the list.
  void forEachChildSnapshot(const std::function<void(Node*)>& f) const;

  static int s_globalOrderOfArrival;

  float _rotationZ_X = 0.0f;
  float _rotationZ_Y = 0.0f;
  float _scaleX = 1.0f;
  float _scaleY = 1.0f;
  float _scaleZ = 1.0f;
  Vec2 _position;
  float _positionZ = 0.0f;
  Vec2 _normalizedPosition;
  bool _usingNormalizedPosition = false;
  bool _normalizedPositionDirty = false;
  float _skewX = 0.0f;
  float _skewY = 0.0f;
  Vec2 _anchorPointInPoints;
  Vec2 _anchorPoint;
  Size _contentSize;
  bool _contentSizeDirty = true;

  Mat4 _modelViewTransform;
  mutable Mat4 _transform;
  mutable bool _transformDirty = true;
  mutable Mat4 _inverse;
  mutable bool _inverseDirty = true;
  Mat4 _additionalTransform;
  bool _useAdditionalTransform = false;
  bool _transformUpdated = true;

  int _localZOrder = 0;
  float _globalZOrder = 0.0f;
  int _orderOfArrival = 0;

  Vector<Node*> _children;
  Node* _parent = nullptr;
  Director* _director = nullptr;
  int _tag = INVALID_TAG;
  std::string _name;
  void* _userData = nullptr;
  Ref* _userObject = nullptr;
  GLProgramState* _glProgramState = nullptr;

  Scheduler* _scheduler = nullptr;
  ActionManager* _actionManager = nullptr;
  EventDispatcher* _eventDispatcher = nullptr;

  bool _running = false;
  bool _visible = true;
  bool _ignoreAnchorPointForPosition = false;
  bool _reorderChildDirty = false;
  // A child's geometry, look or children changed since a container last cleared it.
  bool _childDrawingChanged = false;
  bool _isTransitionFinished = false;

  uint8_t _displayedOpacity = 255;
  uint8_t _realOpacity = 255;
  Color3B _displayedColor;
  Color3B _realColor;
  bool _cascadeColorEnabled = false;
  bool _cascadeOpacityEnabled = false;

  unsigned short _cameraMask = 1;

  std::function<void()> _onEnterCallback;
  std::function<void()> _onExitCallback;
  std::function<void()> _onEnterTransitionDidFinishCallback;
  std::function<void()> _onExitTransitionDidStartCallback;
};

NS_CC_END
