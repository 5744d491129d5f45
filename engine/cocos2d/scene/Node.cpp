/*
 * Implements the scene tree: geometry, children, life cycle, drawing, and the colour and opacity
 * handed down to children. Setters store a value and mark the transform dirty; the local matrix is
 * rebuilt when next asked for and the model-view matrix during visit, which draws children below z
 * 0, then the node, then the rest. onEnter and onExit resume and pause the node in the scheduler,
 * action manager and event dispatcher it retains. Callbacks may change the child list, so the
 * life-cycle walks go by index or over a copy.
 */
#include "cocos2d/scene/Node.h"

#include "cocos2d/action/ActionManager.h"
#include "cocos2d/base/Director.h"
#include "cocos2d/base/Log.h"
#include "cocos2d/base/Scheduler.h"
#include "cocos2d/event/EventDispatcher.h"
#include "cocos2d/event/Touch.h"
#include "cocos2d/render/GLProgramState.h"
#include "cocos2d/scene/Scene.h"

#include <algorithm>
#include <cmath>
#include <numbers>

NS_CC_BEGIN

namespace {

float radians(float degrees)
{
  return degrees * std::numbers::pi_v<float> / 180.0f;
}

// The 2D part of an affine matrix applied to a point on the z = 0 plane.
Vec2 applyToPoint(const Mat4& m, const Vec2& p)
{
  return Vec2(m.m[0] * p.x + m.m[4] * p.y + m.m[12], m.m[1] * p.x + m.m[5] * p.y + m.m[13]);
}

AffineTransform toAffine(const Mat4& m)
{
  // Keeps the X axis, the Y axis and the translation. Depth scale and depth position are dropped,
  // so a trip through fromAffine does not bring them back.
  return AffineTransformMake(m.m[0], m.m[1], m.m[4], m.m[5], m.m[12], m.m[13]);
}

Mat4 fromAffine(const AffineTransform& t)
{
  Mat4 m = Mat4::IDENTITY;
  m.m[0] = t.a;
  m.m[1] = t.b;
  m.m[4] = t.c;
  m.m[5] = t.d;
  m.m[12] = t.tx;
  m.m[13] = t.ty;
  return m;
}

}  // namespace

// One counter for all nodes. It is raised on each add and reorder, so among siblings a larger
// number means placed later.
int Node::s_globalOrderOfArrival = 1;

// Z order first, arrival second: z 0 with arrival 7 comes before z 0 with arrival 9, and both come
// before z 1 with arrival 3.
bool nodeComparisonLess(Node* n1, Node* n2)
{
  return n1->getLocalZOrder() < n2->getLocalZOrder() ||
         (n1->getLocalZOrder() == n2->getLocalZOrder() && n1->getOrderOfArrival() < n2->getOrderOfArrival());
}

Node::Node()
    : _transform(Mat4::IDENTITY),
      _inverse(Mat4::IDENTITY),
      _additionalTransform(Mat4::IDENTITY),
      _director(Director::getInstance()),
      _displayedColor(Color3B::WHITE),
      _realColor(Color3B::WHITE)
{
  _modelViewTransform = Mat4::IDENTITY;
  // The three managers are retained because the destructor still calls them, whatever the director
  // holds by then.
  _scheduler = _director->getScheduler();
  CC_SAFE_RETAIN(_scheduler);
  _actionManager = _director->getActionManager();
  CC_SAFE_RETAIN(_actionManager);
  _eventDispatcher = _director->getEventDispatcher();
  CC_SAFE_RETAIN(_eventDispatcher);
}

Node::~Node()
{
  // The user object may hold a weak reference to this node and still use it.
  CC_SAFE_RELEASE_NULL(_userObject);
  CC_SAFE_RELEASE_NULL(_glProgramState);
  // A child that someone else retains outlives this node; without this its _parent would point to
  // freed memory.
  for (Node* child : _children) {
    child->_parent = nullptr;
  }
  // The node is taken out of the managers before they are released below.
  stopAllActions();
  unscheduleAllCallbacks();
  if (_eventDispatcher) {
    _eventDispatcher->removeEventListenersForTarget(this);
  }
  CC_SAFE_RELEASE(_actionManager);
  CC_SAFE_RELEASE(_scheduler);
  CC_SAFE_RELEASE(_eventDispatcher);
}

Node* Node::create()
{
  return cocos2d::autoreleaseIfInit(new (std::nothrow) Node(), [](Node* object) { return object->init(); });
}

bool Node::init()
{
  return true;
}

std::string Node::getDescription() const
{
  return "<Node | Tag = " + std::to_string(_tag) + ">";
}

// Z order

void Node::setLocalZOrder(int localZOrder)
{
  // Setting the same value keeps the node's place among its siblings. A real change goes through
  // reorderChild, which also gives it a new arrival number and so puts it after the siblings
  // already at that z.
  if (_localZOrder == localZOrder) {
    return;
  }
  _localZOrder = localZOrder;
  if (_parent) {
    _parent->reorderChild(this, localZOrder);
  }
  if (_eventDispatcher) {
    _eventDispatcher->setDirtyForNode(this);
  }
}

void Node::setGlobalZOrder(float globalZOrder)
{
  if (_globalZOrder == globalZOrder) {
    return;
  }
  _globalZOrder = globalZOrder;
  touchParent();
  if (_eventDispatcher) {
    _eventDispatcher->setDirtyForNode(this);
  }
}

// Geometry

void Node::setScaleX(float scaleX)
{
  if (_scaleX == scaleX) {
    return;
  }
  _scaleX = scaleX;
  markTransformDirty();
}

void Node::setScaleY(float scaleY)
{
  if (_scaleY == scaleY) {
    return;
  }
  _scaleY = scaleY;
  markTransformDirty();
}

void Node::setScaleZ(float scaleZ)
{
  if (_scaleZ == scaleZ) {
    return;
  }
  _scaleZ = scaleZ;
  markTransformDirty();
}

void Node::setScale(float scale)
{
  if (_scaleX == scale && _scaleY == scale && _scaleZ == scale) {
    return;
  }
  _scaleX = _scaleY = _scaleZ = scale;
  markTransformDirty();
}

void Node::setScale(float scaleX, float scaleY)
{
  // Unlike the one-value version, this leaves the Z scale as it is.
  if (_scaleX == scaleX && _scaleY == scaleY) {
    return;
  }
  _scaleX = scaleX;
  _scaleY = scaleY;
  markTransformDirty();
}

float Node::getScale() const
{
  if (_scaleX != _scaleY) {
    log("Node::getScale: scale X (%g) and Y (%g) differ", _scaleX, _scaleY);
  }
  return _scaleX;
}

void Node::setPosition(const Vec2& position)
{
  setPosition(position.x, position.y);
}

void Node::setPosition(float x, float y)
{
  // Done before the equality test: even an unchanged position given in points ends the normalized
  // mode, or a later visit could overwrite it.
  _usingNormalizedPosition = false;
  if (_position.x == x && _position.y == y) {
    return;
  }
  _position.x = x;
  _position.y = y;
  markTransformDirty();
}

void Node::getPosition(float* x, float* y) const
{
  *x = _position.x;
  *y = _position.y;
}

void Node::setPositionX(float x)
{
  setPosition(x, _position.y);
}

void Node::setPositionY(float y)
{
  setPosition(_position.x, y);
}

void Node::setPositionZ(float positionZ)
{
  if (_positionZ == positionZ) {
    return;
  }
  _positionZ = positionZ;
  markTransformDirty();
}

void Node::setNormalizedPosition(const Vec2& position)
{
  _normalizedPosition = position;
  _usingNormalizedPosition = true;
  _normalizedPositionDirty = true;
  markTransformDirty();
  // Without a parent there is no size to multiply by; setParent does the calculation later.
  if (_parent) {
    updateNormalizedPosition();
  }
}

void Node::updateNormalizedPosition()
{
  // A normalized (0.5, 0.25) in a 200 x 100 parent gives (100, 25). Callers make sure there is a
  // parent. _position is written directly because setPosition would switch the normalized mode
  // off.
  const Size& size = _parent->getContentSize();
  _position = Vec2(_normalizedPosition.x * size.width, _normalizedPosition.y * size.height);
  _normalizedPositionDirty = false;
  markTransformDirty();
}

void Node::setSkewX(float skewX)
{
  if (_skewX == skewX) {
    return;
  }
  _skewX = skewX;
  markTransformDirty();
}

void Node::setSkewY(float skewY)
{
  if (_skewY == skewY) {
    return;
  }
  _skewY = skewY;
  markTransformDirty();
}

void Node::setAnchorPoint(const Vec2& anchorPoint)
{
  if (anchorPoint.x == _anchorPoint.x && anchorPoint.y == _anchorPoint.y) {
    return;
  }
  _anchorPoint = anchorPoint;
  // Depends on both anchor and size, so setContentSize repeats it: anchor 0.5 on a width of 200
  // gives 100.
  _anchorPointInPoints = Vec2(_contentSize.width * anchorPoint.x, _contentSize.height * anchorPoint.y);
  markTransformDirty();
}

void Node::setContentSize(const Size& contentSize)
{
  if (contentSize.width == _contentSize.width && contentSize.height == _contentSize.height) {
    return;
  }
  _contentSize = contentSize;
  _anchorPointInPoints = Vec2(_contentSize.width * _anchorPoint.x, _contentSize.height * _anchorPoint.y);
  markTransformDirty();
  // processParentFlags passes this on to the children, whose normalized positions depend on this
  // size.
  _contentSizeDirty = true;
}

void Node::setVisible(bool visible)
{
  if (visible == _visible) {
    return;
  }
  _visible = visible;
  touchParent();
  if (_visible) {
    // visit skips hidden nodes, so changes of the parent's transform did not reach this one;
    // marking it dirty gets its model-view matrix rebuilt.
    markTransformDirty();
  }
}

void Node::setRotation(float rotation)
{
  if (_rotationZ_X == rotation && _rotationZ_Y == rotation) {
    return;
  }
  _rotationZ_X = _rotationZ_Y = rotation;
  markTransformDirty();
}

float Node::getRotation() const
{
  if (_rotationZ_X != _rotationZ_Y) {
    log("Node::getRotation: rotation skew X (%g) and Y (%g) differ", _rotationZ_X, _rotationZ_Y);
  }
  return _rotationZ_X;
}

void Node::setRotationSkewX(float rotationX)
{
  if (_rotationZ_X == rotationX) {
    return;
  }
  _rotationZ_X = rotationX;
  markTransformDirty();
}

void Node::setRotationSkewY(float rotationY)
{
  if (_rotationZ_Y == rotationY) {
    return;
  }
  _rotationZ_Y = rotationY;
  markTransformDirty();
}

void Node::ignoreAnchorPointForPosition(bool ignore)
{
  if (ignore == _ignoreAnchorPointForPosition) {
    return;
  }
  _ignoreAnchorPointForPosition = ignore;
  markTransformDirty();
}

// Children

void Node::addChild(Node* child)
{
  if (!child) {
    log("Node::addChild: child is null");
    return;
  }
  addChild(child, child->_localZOrder, child->_name);
}

void Node::addChild(Node* child, int localZOrder)
{
  if (!child) {
    log("Node::addChild: child is null");
    return;
  }
  addChild(child, localZOrder, child->_name);
}

void Node::addChild(Node* child, int localZOrder, int tag)
{
  addChildHelper(child, localZOrder, tag, "", true);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name)
{
  addChildHelper(child, localZOrder, INVALID_TAG, name, false);
}

void Node::addChildHelper(Node* child, int localZOrder, int tag, const std::string& name, bool setTag)
{
  if (!child || child == this) {
    log("Node::addChild: %s", child ? "a node cannot be its own child" : "child is null");
    return;
  }
  // A child is not moved between parents implicitly; it has to be removed from the old one first.
  if (child->_parent) {
    log("Node::addChild: %s already has a parent", child->getDescription().c_str());
    return;
  }
  if (_children.empty()) {
    childrenAlloc();
  }
  insertChild(child, localZOrder);
  // Only one label is written: adding by tag keeps the child's name, adding by name keeps its tag,
  // and the other argument is ignored.
  if (setTag) {
    child->setTag(tag);
  } else {
    child->setName(name);
  }
  // Comes before onEnter, so the child's callbacks already see the parent and a normalized
  // position is resolved.
  child->setParent(this);
  child->setOrderOfArrival(s_globalOrderOfArrival++);
  if (_eventDispatcher) {
    _eventDispatcher->setDirtyForNode(child);
  }
  // If this node is not running yet, the child is entered later by this node's own onEnter.
  if (_running) {
    child->onEnter();
    // A child added from inside onEnter gets its onEnterTransitionDidFinish with the others.
    if (_isTransitionFinished) {
      child->onEnterTransitionDidFinish();
    }
  }
  // Recomputes from this node downwards, which gives the new child its share of the inherited
  // colour.
  if (_cascadeColorEnabled) {
    updateCascadeColor();
  }
  if (_cascadeOpacityEnabled) {
    updateCascadeOpacity();
  }
}

void Node::insertChild(Node* child, int z)
{
  _transformUpdated = true;
  // Only marks the order as stale. Sorting waits for the next visit, so adding many children costs
  // one sort.
  _reorderChildDirty = true;
  touchParent();
  _children.pushBack(child);
  child->_localZOrder = z;
}

Node* Node::getChildByTag(int tag) const
{
  // Looks at direct children only and returns the first match in list order, which a sort can
  // change when tags repeat.
  for (Node* child : _children) {
    if (child && child->_tag == tag) {
      return child;
    }
  }
  return nullptr;
}

Node* Node::getChildByName(const std::string& name) const
{
  for (Node* child : _children) {
    if (child && child->_name == name) {
      return child;
    }
  }
  return nullptr;
}

bool Node::enumerateChildren(const std::string& name, const std::function<bool(Node*)>& callback) const
{
  // The prefix is kept in the name passed down, so deeper levels recurse as well. A node is
  // offered to the callback before its descendants, and a true result ends the whole search. The
  // live list is walked here, so the callback must not add or remove children in it.
  const bool recursive = name.starts_with("//");
  const std::string wanted = recursive ? name.substr(2) : name;
  for (Node* child : _children) {
    if (child->_name == wanted && callback(child)) {
      return true;
    }
    if (recursive && child->enumerateChildren(name, callback)) {
      return true;
    }
  }
  return false;
}

void Node::setParent(Node* parent)
{
  _parent = parent;
  markTransformDirty();
  // When detached, a node with a normalized position keeps the last position computed.
  if (_parent && _usingNormalizedPosition) {
    updateNormalizedPosition();
  }
}

void Node::removeFromParent()
{
  removeFromParentAndCleanup(true);
}

void Node::removeFromParentAndCleanup(bool cleanup)
{
  if (_parent) {
    _parent->removeChild(this, cleanup);
  }
}

void Node::removeChild(Node* child, bool cleanup)
{
  if (!child || _children.empty()) {
    return;
  }
  ssize_t index = _children.getIndex(child);
  if (index != CC_INVALID_INDEX) {
    detachChild(child, index, cleanup);
  }
}

void Node::removeChildByTag(int tag, bool cleanup)
{
  if (Node* child = getChildByTag(tag)) {
    removeChild(child, cleanup);
  } else {
    log("Node::removeChildByTag(%d): child not found", tag);
  }
}

void Node::removeChildByName(const std::string& name, bool cleanup)
{
  if (Node* child = getChildByName(name)) {
    removeChild(child, cleanup);
  } else {
    log("Node::removeChildByName(%s): child not found", name.c_str());
  }
}

void Node::removeAllChildren()
{
  removeAllChildrenWithCleanup(true);
}

void Node::removeAllChildrenWithCleanup(bool cleanup)
{
  // Held until the end: a child's onExit may remove its siblings.
  Vector<Node*> children = _children;
  for (Node* child : children) {
    // An earlier sibling's callback may have removed this child already; it must not exit twice or
    // lose a new parent.
    if (child->_parent != this) {
      continue;
    }
    if (_running) {
      child->onExitTransitionDidStart();
      child->onExit();
    }
    if (cleanup) {
      child->cleanup();
    }
    child->setParent(nullptr);
  }
  _children.clear();
  touchParent();
}

void Node::detachChild(Node* child, ssize_t index, bool doCleanup)
{
  // Exit first, then clean up, then let go.
  if (_running) {
    child->onExitTransitionDidStart();
    child->onExit();
  }
  if (doCleanup) {
    child->cleanup();
  }
  // Has to come before the erase, which may drop the last reference to the child.
  child->setParent(nullptr);
  // The callbacks above may have moved the child in the list.
  if (index >= _children.size() || _children.at(index) != child) {
    index = _children.getIndex(child);
  }
  // A callback may already have taken the child out, and then nothing is left to erase.
  if (index != CC_INVALID_INDEX) {
    _children.erase(index);
  }
  touchParent();
}

void Node::reorderChild(Node* child, int localZOrder)
{
  if (!child) {
    return;
  }
  _reorderChildDirty = true;
  // A fresh arrival number puts the child after its siblings of equal z, even when its z order
  // stays the same.
  child->setOrderOfArrival(s_globalOrderOfArrival++);
  child->_localZOrder = localZOrder;
}

void Node::sortAllChildren()
{
  // visitChildren relies on this order to find where the children below z 0 end.
  if (!_reorderChildDirty) {
    return;
  }
  std::stable_sort(_children.begin(), _children.end(), nodeComparisonLess);
  _reorderChildDirty = false;
}

void Node::setUserObject(Ref* userObject)
{
  // Retained before the old object is released, so setting the same object again cannot free it.
  CC_SAFE_RETAIN(userObject);
  CC_SAFE_RELEASE(_userObject);
  _userObject = userObject;
}

// Shader

GLProgram* Node::getGLProgram() const
{
  return _glProgramState ? _glProgramState->getGLProgram() : nullptr;
}

void Node::setGLProgram(GLProgram* glProgram)
{
  if (!glProgram) {
    setGLProgramState(nullptr);
    return;
  }
  // With the same program the present state is kept, along with whatever was set on it.
  if (!_glProgramState || _glProgramState->getGLProgram() != glProgram) {
    setGLProgramState(GLProgramState::getOrCreateWithGLProgram(glProgram));
  }
}

void Node::setGLProgramState(GLProgramState* glProgramState)
{
  if (glProgramState == _glProgramState) {
    return;
  }
  CC_SAFE_RETAIN(glProgramState);
  CC_SAFE_RELEASE(_glProgramState);
  _glProgramState = glProgramState;
  touchParent();
}

// Life cycle

void Node::forEachChildSnapshot(const std::function<void(Node*)>& f) const
{
  if (_children.empty()) {
    return;
  }
  // The copy retains the children, so f may remove any of them without upsetting the loop.
  // Children added meanwhile are not visited.
  Vector<Node*> children = _children;
  for (Node* child : children) {
    f(child);
  }
}

void Node::onEnter()
{
  if (_onEnterCallback) {
    _onEnterCallback();
  }
  // Cleared before the children enter, so that a node entered again does not report a finished
  // transition from last time.
  _isTransitionFinished = false;
  // By index: children added meanwhile are entered too (this node is not running yet).
  for (ssize_t i = 0; i < _children.size(); ++i) {
    Node* child = _children.at(i);
    // Keeps the child alive if its own onEnter removes it from the tree.
    child->retain();
    child->onEnter();
    child->release();
  }
  // Actions and schedules added while the node was not running were added paused; this starts
  // them.
  resume();
  _running = true;
}

void Node::onEnterTransitionDidFinish()
{
  if (_onEnterTransitionDidFinishCallback) {
    _onEnterTransitionDidFinishCallback();
  }
  _isTransitionFinished = true;
  forEachChildSnapshot([](Node* child) { child->onEnterTransitionDidFinish(); });
}

void Node::onExitTransitionDidStart()
{
  if (_onExitTransitionDidStartCallback) {
    _onExitTransitionDidStartCallback();
  }
  forEachChildSnapshot([](Node* child) { child->onExitTransitionDidStart(); });
}

void Node::onExit()
{
  if (_onExitCallback) {
    _onExitCallback();
  }
  // The node stops before its children do, the reverse of onEnter. A child added from a child's
  // onExit is therefore not entered.
  pause();
  _running = false;
  forEachChildSnapshot([](Node* child) { child->onExit(); });
}

// Where onExit only pauses, this drops the actions and schedules of the whole subtree, so entering
// again does not bring them back. Event listeners are left alone.
void Node::cleanup()
{
  stopAllActions();
  unscheduleAllCallbacks();
  forEachChildSnapshot([](Node* child) { child->cleanup(); });
}

// Drawing

uint32_t Node::processParentFlags(const Mat4& parentTransform, uint32_t parentFlags)
{
  // Has to run before the flags are gathered: it marks the transform dirty, and the lines below
  // must pick that up in the same visit.
  if (_usingNormalizedPosition && _parent &&
      ((parentFlags & FLAGS_CONTENT_SIZE_DIRTY) || _normalizedPositionDirty)) {
    updateNormalizedPosition();
  }
  uint32_t flags = parentFlags;
  flags |= _transformUpdated ? FLAGS_TRANSFORM_DIRTY : 0;
  flags |= _contentSizeDirty ? FLAGS_CONTENT_SIZE_DIRTY : 0;
  // When neither the parent nor this node has changed, the matrix of the last visit is used again.
  if (flags & FLAGS_DIRTY_MASK) {
    _modelViewTransform = transform(parentTransform);
  }
  // The changes now live in the returned flags, which visitChildren hands down, so they dirty the
  // subtree for this visit only.
  _transformUpdated = false;
  _contentSizeDirty = false;
  return flags;
}

Mat4 Node::transform(const Mat4& parentTransform)
{
  // The parent stands on the left: a point goes through the node's own transform first, then the
  // parent's.
  return parentTransform * getNodeToParentTransform();
}

void Node::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags)
{
  if (!_visible) {
    return;
  }
  const uint32_t flags = processParentFlags(parentTransform, parentFlags);
  if (_children.empty()) {
    // A leaf draws with its own transform: nothing below it reads the matrix stack.
    visitChildren(renderer, flags);
    return;
  }
  // Puts this node's matrix on the director's stack for code below that reads it. The pop at the
  // end has to match, so nothing between may return early.
  _director->pushMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
  _director->loadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW, _modelViewTransform);
  sortAllChildren();
  visitChildren(renderer, flags);
  _director->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
}

void Node::visitChildren(Renderer* renderer, uint32_t flags)
{
  // Kept across both loops. With z orders -2, -1, 0 and 3, the first two children are drawn, then
  // this node, then the other two.
  ssize_t i = 0;
  for (; i < _children.size(); ++i) {
    Node* child = _children.at(i);
    if (child->_localZOrder >= 0) {
      break;
    }
    child->visit(renderer, _modelViewTransform, flags);
  }
  draw(renderer, _modelViewTransform, flags);
  for (; i < _children.size(); ++i) {
    _children.at(i)->visit(renderer, _modelViewTransform, flags);
  }
}

void Node::visit()
{
  // A copy: visiting pushes onto the stack the reference would point into.
  const Mat4 parentTransform = _director->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
  // The dirty flag forces a rebuild, since the matrix on the stack may differ from the one used at
  // the last visit.
  visit(_director->getRenderer(), parentTransform, FLAGS_TRANSFORM_DIRTY);
}

void Node::draw(Renderer* renderer, const Mat4& transform, uint32_t flags)
{
  CC_UNUSED_PARAM(renderer);
  CC_UNUSED_PARAM(transform);
  CC_UNUSED_PARAM(flags);
}

void Node::draw()
{
  draw(_director->getRenderer(), _modelViewTransform, FLAGS_TRANSFORM_DIRTY);
}

Scene* Node::getScene() const
{
  // Climbs to the root, which may be this node itself. The cast gives null when the root is not a
  // Scene, as in a detached subtree.
  const Node* root = this;
  while (root->_parent) {
    root = root->_parent;
  }
  return dynamic_cast<Scene*>(const_cast<Node*>(root));
}

void Node::setCameraMask(unsigned short mask, bool applyChildren)
{
  _cameraMask = mask;
  // Reaches the descendants present now; children added later keep their own mask.
  if (applyChildren) {
    for (Node* child : _children) {
      child->setCameraMask(mask, applyChildren);
    }
  }
}

Rect Node::getBoundingBox() const
{
  // The box is in the parent's space, parallel to its axes, and leaves children out. A 100 x 100
  // node turned by 45 degrees gives a box about 141 wide.
  return RectApplyTransform(Rect(Vec2::ZERO, _contentSize), getNodeToParentTransform());
}

// Managers

void Node::setEventDispatcher(EventDispatcher* dispatcher)
{
  if (dispatcher == _eventDispatcher) {
    return;
  }
  if (_eventDispatcher) {
    // Listeners are dropped, not moved: they have to be added again to the new dispatcher.
    _eventDispatcher->removeEventListenersForTarget(this);
  }
  CC_SAFE_RETAIN(dispatcher);
  CC_SAFE_RELEASE(_eventDispatcher);
  _eventDispatcher = dispatcher;
}

void Node::setActionManager(ActionManager* actionManager)
{
  if (actionManager == _actionManager) {
    return;
  }
  // Must run before the swap, while _actionManager is still the manager that holds the actions.
  // setScheduler follows the same order.
  stopAllActions();
  CC_SAFE_RETAIN(actionManager);
  CC_SAFE_RELEASE(_actionManager);
  _actionManager = actionManager;
}

void Node::setScheduler(Scheduler* scheduler)
{
  if (scheduler == _scheduler) {
    return;
  }
  unscheduleAllCallbacks();
  CC_SAFE_RETAIN(scheduler);
  CC_SAFE_RELEASE(_scheduler);
  _scheduler = scheduler;
}

// Actions

Action* Node::runAction(Action* action)
{
  if (!action) {
    log("Node::runAction: action is null");
    return nullptr;
  }
  // The last argument adds the action paused when the node is not running; the resume in onEnter
  // starts it.
  _actionManager->addAction(action, this, !_running);
  return action;
}

void Node::stopAllActions()
{
  if (_actionManager) {
    _actionManager->removeAllActionsFromTarget(this);
  }
}

void Node::stopAction(Action* action)
{
  _actionManager->removeAction(action);
}

void Node::stopActionByTag(int tag)
{
  _actionManager->removeActionByTag(tag, this);
}

void Node::stopAllActionsByTag(int tag)
{
  _actionManager->removeAllActionsByTag(tag, this);
}

Action* Node::getActionByTag(int tag)
{
  return _actionManager->getActionByTag(tag, this);
}

ssize_t Node::getNumberOfRunningActions() const
{
  return _actionManager->getNumberOfRunningActionsInTarget(this);
}

// Schedules

bool Node::isScheduled(SEL_SCHEDULE selector)
{
  return _scheduler->isScheduled(selector, this);
}

bool Node::isScheduled(const std::string& key)
{
  return _scheduler->isScheduled(key, this);
}

void Node::scheduleUpdate()
{
  scheduleUpdateWithPriority(0);
}

void Node::scheduleUpdateWithPriority(int priority)
{
  _scheduler->scheduleUpdate(this, priority, !_running);
}

void Node::unscheduleUpdate()
{
  _scheduler->unscheduleUpdate(this);
}

void Node::schedule(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay)
{
  _scheduler->schedule(selector, this, interval, repeat, delay, !_running);
}

void Node::schedule(SEL_SCHEDULE selector, float interval)
{
  schedule(selector, interval, CC_REPEAT_FOREVER, 0.0f);
}

void Node::schedule(SEL_SCHEDULE selector)
{
  schedule(selector, 0.0f, CC_REPEAT_FOREVER, 0.0f);
}

void Node::scheduleOnce(SEL_SCHEDULE selector, float delay)
{
  // The repeat count covers the calls after the first, so 0 means a single call once the delay has
  // passed.
  schedule(selector, 0.0f, 0, delay);
}

void Node::schedule(const std::function<void(float)>& callback, const std::string& key)
{
  _scheduler->schedule(callback, this, 0.0f, !_running, key);
}

void Node::schedule(const std::function<void(float)>& callback, float interval, const std::string& key)
{
  _scheduler->schedule(callback, this, interval, !_running, key);
}

void Node::schedule(const std::function<void(float)>& callback, float interval, unsigned int repeat, float delay,
                    const std::string& key)
{
  _scheduler->schedule(callback, this, interval, repeat, delay, !_running, key);
}

void Node::scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key)
{
  _scheduler->schedule(callback, this, 0.0f, 0, delay, !_running, key);
}

void Node::unschedule(SEL_SCHEDULE selector)
{
  if (selector) {
    _scheduler->unschedule(selector, this);
  }
}

void Node::unschedule(const std::string& key)
{
  _scheduler->unschedule(key, this);
}

void Node::unscheduleAllCallbacks()
{
  if (_scheduler) {
    _scheduler->unscheduleAllForTarget(this);
  }
}

void Node::resume()
{
  _scheduler->resumeTarget(this);
  _actionManager->resumeTarget(this);
  _eventDispatcher->resumeEventListenersForTarget(this);
}

void Node::pause()
{
  _scheduler->pauseTarget(this);
  _actionManager->pauseTarget(this);
  _eventDispatcher->pauseEventListenersForTarget(this);
}

void Node::update(float delta)
{
  CC_UNUSED_PARAM(delta);
}

// Transforms

Mat4 Node::computeNodeToParentTransform() const
{
  float x = _position.x;
  float y = _position.y;
  // The position then names the bottom left corner. With size 200 x 100 and a centred anchor this
  // adds (100, 50), which the translation below takes off again when there is no scale or
  // rotation.
  if (_ignoreAnchorPointForPosition) {
    x += _anchorPointInPoints.x;
    y += _anchorPointInPoints.y;
  }
  // Clockwise rotation skews: rotation Y turns the X axis, rotation X the Y axis.
  const float radiansX = -radians(_rotationZ_X);
  // Negated because sine and cosine count anticlockwise. A rotation of 90 at scale 1 gives the X
  // axis (0, -1) and the Y axis (1, 0).
  const float radiansY = -radians(_rotationZ_Y);
  const float xAxisX = std::cos(radiansY) * _scaleX;
  const float xAxisY = std::sin(radiansY) * _scaleX;
  const float yAxisX = -std::sin(radiansX) * _scaleY;
  const float yAxisY = std::cos(radiansX) * _scaleY;
  // Skew applies before rotation and scale.
  const float tanX = std::tan(radians(_skewX));
  const float tanY = std::tan(radians(_skewY));

  Mat4 t = Mat4::IDENTITY;
  // The skew tangents mix the two finished axes. With skew X 45 and no rotation or scale, m[4] is
  // 1, so the point (0, 10) moves to (10, 10).
  t.m[0] = xAxisX + tanY * yAxisX;
  t.m[1] = xAxisY + tanY * yAxisY;
  t.m[4] = tanX * xAxisX + yAxisX;
  t.m[5] = tanX * xAxisY + yAxisY;
  t.m[10] = _scaleZ;
  // The anchor point lands on the position.
  t.m[12] = x - (t.m[0] * _anchorPointInPoints.x + t.m[4] * _anchorPointInPoints.y);
  // Uses the finished axes, so it has to follow them. At scale 2, with the anchor at y 50 and the
  // position at y 20, this is 20 - 100 = -80, and 50 * 2 - 80 is 20 again.
  t.m[13] = y - (t.m[1] * _anchorPointInPoints.x + t.m[5] * _anchorPointInPoints.y);
  t.m[14] = _positionZ;
  if (_useAdditionalTransform) {
    // On the right, so it acts on points before the node's own transform.
    t = t * _additionalTransform;
  }
  return t;
}

const Mat4& Node::getNodeToParentTransform() const
{
  // Several setters in a row cost one rebuild. The reference returned is to the cached member,
  // whose content changes with the next rebuild.
  if (_transformDirty) {
    _transform = computeNodeToParentTransform();
    _transformDirty = false;
  }
  return _transform;
}

AffineTransform Node::getNodeToParentAffineTransform() const
{
  return toAffine(getNodeToParentTransform());
}

Mat4 Node::getNodeToParentTransform(Node* ancestor) const
{
  Mat4 t = getNodeToParentTransform();
  // Stops below the ancestor, whose own transform is left out. With null, or a node that is not an
  // ancestor, the climb goes to the root and gives the world transform.
  for (const Node* p = _parent; p && p != ancestor; p = p->_parent) {
    t = p->getNodeToParentTransform() * t;
  }
  return t;
}

AffineTransform Node::getNodeToParentAffineTransform(Node* ancestor) const
{
  return toAffine(getNodeToParentTransform(ancestor));
}

void Node::setNodeToParentTransform(const Mat4& transform)
{
  // The given matrix stands until something marks the transform dirty; then it is computed again
  // from position, scale and the rest.
  _transform = transform;
  _transformDirty = false;
  _transformUpdated = true;
  _inverseDirty = true;
  touchParent();
}

const Mat4& Node::getParentToNodeTransform() const
{
  // The inverse has its own flag because any caller of getNodeToParentTransform clears
  // _transformDirty while the inverse is still old.
  if (_inverseDirty || _transformDirty) {
    _inverse = getNodeToParentTransform().getInversed();
    _inverseDirty = false;
  }
  return _inverse;
}

AffineTransform Node::getParentToNodeAffineTransform() const
{
  return toAffine(getParentToNodeTransform());
}

Mat4 Node::getNodeToWorldTransform() const
{
  return getNodeToParentTransform(nullptr);
}

AffineTransform Node::getNodeToWorldAffineTransform() const
{
  return toAffine(getNodeToWorldTransform());
}

Mat4 Node::getWorldToNodeTransform() const
{
  // Climbs the tree and inverts on each call, so fetch it once when converting many points.
  return getNodeToWorldTransform().getInversed();
}

AffineTransform Node::getWorldToNodeAffineTransform() const
{
  return toAffine(getWorldToNodeTransform());
}

void Node::setAdditionalTransform(Mat4* additionalTransform)
{
  // The matrix is copied, so the caller's need not live on; null switches the extra transform off.
  _useAdditionalTransform = additionalTransform != nullptr;
  _additionalTransform = additionalTransform ? *additionalTransform : Mat4::IDENTITY;
  markTransformDirty();
}

void Node::setAdditionalTransform(const AffineTransform& additionalTransform)
{
  Mat4 m = fromAffine(additionalTransform);
  setAdditionalTransform(&m);
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const
{
  return applyToPoint(getWorldToNodeTransform(), worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const
{
  return applyToPoint(getNodeToWorldTransform(), nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const
{
  // Measured from the anchor: in a 200 x 100 node with a centred anchor, the node point (100, 50)
  // becomes (0, 0).
  return convertToNodeSpace(worldPoint) - _anchorPointInPoints;
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const
{
  return convertToWorldSpace(nodePoint + _anchorPointInPoints);
}

Vec2 Node::convertTouchToNodeSpace(Touch* touch) const
{
  return convertToNodeSpace(touch->getLocation());
}

Vec2 Node::convertTouchToNodeSpaceAR(Touch* touch) const
{
  return convertToNodeSpaceAR(touch->getLocation());
}

// Colour and opacity

void Node::setOpacity(uint8_t opacity)
{
  _displayedOpacity = _realOpacity = opacity;
  updateCascadeOpacity();
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity)
{
  // 128 under a parent of 128 gives 64.25, cut to 64. It starts from the real opacity, which stays
  // untouched, so repeated updates do not darken the node step by step.
  _displayedOpacity = static_cast<uint8_t>(_realOpacity * parentOpacity / 255.0);
  // Lets a subclass refresh what it derives from the colour, as LayerColor does with its corner
  // colours.
  updateColor();
  if (_cascadeOpacityEnabled) {
    for (Node* child : _children) {
      child->updateDisplayedOpacity(_displayedOpacity);
    }
  }
}

void Node::setCascadeOpacityEnabled(bool cascadeOpacityEnabled)
{
  if (_cascadeOpacityEnabled == cascadeOpacityEnabled) {
    return;
  }
  _cascadeOpacityEnabled = cascadeOpacityEnabled;
  if (cascadeOpacityEnabled) {
    updateCascadeOpacity();
  } else {
    disableCascadeOpacity();
  }
}

void Node::updateCascadeOpacity()
{
  // 255 changes nothing, so a node without a parent, or under one that does not cascade, shows its
  // own opacity.
  uint8_t parentOpacity = 255;
  if (_parent && _parent->isCascadeOpacityEnabled()) {
    parentOpacity = _parent->getDisplayedOpacity();
  }
  updateDisplayedOpacity(parentOpacity);
}

void Node::disableCascadeOpacity()
{
  _displayedOpacity = _realOpacity;
  for (Node* child : _children) {
    // The children are computed as if under an opaque parent, and those that cascade pass the
    // result on.
    child->updateDisplayedOpacity(255);
  }
}

void Node::setColor(const Color3B& color)
{
  _displayedColor = _realColor = color;
  updateCascadeColor();
}

void Node::updateDisplayedColor(const Color3B& parentColor)
{
  // Each channel is scaled on its own: 200 under 128 gives 100.39, cut to 100. White leaves the
  // real colour unchanged.
  _displayedColor.r = static_cast<uint8_t>(_realColor.r * parentColor.r / 255.0);
  _displayedColor.g = static_cast<uint8_t>(_realColor.g * parentColor.g / 255.0);
  _displayedColor.b = static_cast<uint8_t>(_realColor.b * parentColor.b / 255.0);
  updateColor();
  if (_cascadeColorEnabled) {
    for (Node* child : _children) {
      child->updateDisplayedColor(_displayedColor);
    }
  }
}

void Node::setCascadeColorEnabled(bool cascadeColorEnabled)
{
  if (_cascadeColorEnabled == cascadeColorEnabled) {
    return;
  }
  _cascadeColorEnabled = cascadeColorEnabled;
  if (cascadeColorEnabled) {
    updateCascadeColor();
  } else {
    disableCascadeColor();
  }
}

void Node::updateCascadeColor()
{
  Color3B parentColor = Color3B::WHITE;
  if (_parent && _parent->isCascadeColorEnabled()) {
    parentColor = _parent->getDisplayedColor();
  }
  updateDisplayedColor(parentColor);
}

void Node::disableCascadeColor()
{
  for (Node* child : _children) {
    // White as the parent colour gives the children their own colours back.
    child->updateDisplayedColor(Color3B::WHITE);
  }
}

NS_CC_END
