/*
 * Keeps listeners per listener ID and calls them in priority order when an event of that ID is
 * dispatched. Each ID has a fixed-priority and a scene-graph vector; changes set dirty flags, and
 * sorting waits until the ID is next dispatched. A dispatch walks a copied list while _inDispatch
 * is above zero; meanwhile additions and removals wait in _toAddedListeners and
 * _toRemovedListeners, and updateListeners() applies them when the outermost dispatch ends. A
 * listener is retained on adding and released on removal, and an unregistered one is skipped even
 * while it is still stored.
 */
#include "cocos2d/event/EventDispatcher.h"

#include "cocos2d/base/Director.h"
#include "cocos2d/base/Log.h"
#include "cocos2d/event/EventCustom.h"
#include "cocos2d/event/EventListenerCustom.h"
#include "cocos2d/event/EventListenerKeyboard.h"
#include "cocos2d/event/EventListenerTouchAllAtOnce.h"
#include "cocos2d/event/EventListenerTouchOneByOne.h"
#include "cocos2d/event/EventTouch.h"
#include "cocos2d/scene/Node.h"
#include "cocos2d/scene/Scene.h"

#include <algorithm>

NS_CC_BEGIN

namespace {

// Chooses the key under which the event's listeners are stored. Touches are not looked up here:
// they go to two kinds of listener, which dispatchTouchEvent() handles itself.
EventListener::ListenerID listenerIdFor(Event* event)
{
  switch (event->getType()) {
    case Event::Type::KEYBOARD:
      return EventListenerKeyboard::LISTENER_ID;
    case Event::Type::CUSTOM:
      // A custom event's name is the ID itself, so each name has its own vectors and dirty flags.
      return static_cast<EventCustom*>(event)->getEventName();
    case Event::Type::ACCELERATION:
      return "__cc_acceleration";
    case Event::Type::MOUSE:
      return "__cc_mouse";
    case Event::Type::FOCUS:
      return "__cc_focus_event";
    case Event::Type::GAME_CONTROLLER:
      return "__cc_controller";
    case Event::Type::TOUCH:
      break;
  }
  return "";
}

// Removes the first match and keeps the order of the rest, so a sorted vector stays sorted. The
// result tells the caller whether the item was there.
template <class T>
bool eraseFirst(std::vector<T*>& items, T* item)
{
  const auto it = std::find(items.begin(), items.end(), item);
  if (it == items.end()) {
    return false;
  }
  items.erase(it);
  return true;
}

bool contains(const std::vector<Touch*>& touches, Touch* touch)
{
  return std::find(touches.begin(), touches.end(), touch) != touches.end();
}

// Counts a dispatch in progress for its lifetime.
class DispatchGuard {
 public:
  // Counting down in the destructor covers every way out of the scope. A copy would count down
  // twice, hence the deleted operations.
  explicit DispatchGuard(int& count) : _count(count) { ++_count; }
  ~DispatchGuard() { --_count; }
  DispatchGuard(const DispatchGuard&) = delete;
  DispatchGuard& operator=(const DispatchGuard&) = delete;

 private:
  int& _count;
};

}  // namespace

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher()
{
  removeAllEventListeners();
}

// Registration

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node)
{
  if (!listener || !node) {
    log("EventDispatcher: a listener and a node are required");
    return;
  }
  registerEventListener(listener, node, 0);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority)
{
  if (!listener) {
    log("EventDispatcher: no listener to add");
    return;
  }
  // The sign decides the place: negative priorities run before the scene-graph listeners, positive
  // ones after. forceAddEventListener() also uses 0 to tell the two kinds apart.
  if (fixedPriority == 0) {
    log("EventDispatcher: fixed priority 0 is reserved for scene-graph listeners");
    return;
  }
  registerEventListener(listener, nullptr, fixedPriority);
}

void EventDispatcher::registerEventListener(EventListener* listener, Node* node, int fixedPriority)
{
  // A listener holds one node, one priority and one paused flag, so it can only be registered once
  // at a time.
  if (listener->isRegistered()) {
    log("EventDispatcher: the listener is already registered; add a clone() instead");
    return;
  }
  if (!listener->checkAvailable()) {
    return;
  }
  listener->setAssociatedNode(node);
  listener->setFixedPriority(fixedPriority);
  listener->setRegistered(true);
  // Node listeners start paused and are resumed when their node runs; fixed ones have no node to
  // wait for and start active.
  listener->setPaused(node != nullptr);
  addEventListener(listener);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& eventName,
                                                             const std::function<void(EventCustom*)>& callback)
{
  EventListenerCustom* listener = EventListenerCustom::create(eventName, callback);
  // Priority 1 is positive, so these run after any scene-graph listeners of the same ID.
  addEventListenerWithFixedPriority(listener, 1);
  return listener->isRegistered() ? listener : nullptr;
}

void EventDispatcher::addEventListener(EventListener* listener)
{
  // Taken before the branch, as a queued listener must stay alive as well; removal gives this
  // reference back.
  listener->retain();
  if (_inDispatch == 0) {
    forceAddEventListener(listener);
  } else {
    _toAddedListeners.push_back(listener);
  }
}

void EventDispatcher::forceAddEventListener(EventListener* listener)
{
  auto& listeners = _listenerMap[listener->getListenerID()];
  if (!listeners) {
    listeners = std::make_unique<ListenerVector>();
  }
  if (listener->getFixedPriority() != 0) {
    listeners->fixedListeners.push_back(listener);
    setDirty(listener->getListenerID(), DirtyFlag::FIXED_PRIORITY);
    return;
  }
  listeners->sceneGraphListeners.push_back(listener);
  setDirty(listener->getListenerID(), DirtyFlag::SCENE_GRAPH_PRIORITY);
  Node* node = listener->getAssociatedNode();
  associateNodeAndEventListener(node, listener);
  // For a running node the listener is resumed now; otherwise it stays paused until
  // resumeEventListenersForTarget() reaches its node.
  if (node->isRunning()) {
    resumeEventListenersForTarget(node);
  }
}

void EventDispatcher::associateNodeAndEventListener(Node* node, EventListener* listener)
{
  _nodeListenersMap[node].push_back(listener);
}

void EventDispatcher::dissociateNodeAndEventListener(Node* node, EventListener* listener)
{
  const auto it = _nodeListenersMap.find(node);
  if (it == _nodeListenersMap.end()) {
    return;
  }
  eraseFirst(it->second, listener);
  // Empty entries must go, because visitTarget() and setDirtyForNode() take an entry's existence
  // to mean that the node has listeners.
  if (it->second.empty()) {
    _nodeListenersMap.erase(it);
  }
}

// Removal

void EventDispatcher::removeEventListener(EventListener* listener)
{
  if (!listener || !listener->isRegistered()) {
    return;
  }
  // Cleared first: dispatchEventToListeners() skips the listener from now on, and a second removal
  // returns above.
  listener->setRegistered(false);
  // Still waiting to be added, so it is not yet linked to its node or stored by ID; the retain is
  // all there is to undo.
  if (eraseFirst(_toAddedListeners, listener)) {
    listener->setAssociatedNode(nullptr);
    listener->release();
    return;
  }
  if (Node* node = listener->getAssociatedNode()) {
    dissociateNodeAndEventListener(node, listener);
    listener->setAssociatedNode(nullptr);
  }
  // The release waits as well, so the pointers in a list being walked stay valid.
  if (_inDispatch > 0 && _listenerMap.count(listener->getListenerID()) != 0) {
    // Still in the vectors (a dispatch may be walking them); skipped as unregistered.
    _toRemovedListeners.push_back(listener);
    return;
  }
  eraseFromListenerMap(listener);
  listener->release();
}

void EventDispatcher::eraseFromListenerMap(EventListener* listener)
{
  const auto it = _listenerMap.find(listener->getListenerID());
  if (it == _listenerMap.end()) {
    return;
  }
  ListenerVector& listeners = *it->second;
  // Marked dirty although the order is unchanged, because gt0Index has to be counted again. With
  // priorities -2, -1 and 3 it is 2, and taking out -2 must make it 1.
  if (eraseFirst(listeners.fixedListeners, listener)) {
    setDirty(listener->getListenerID(), DirtyFlag::FIXED_PRIORITY);
  } else {
    eraseFirst(listeners.sceneGraphListeners, listener);
  }
  if (listeners.empty()) {
    // The flags go first, since it->first is gone once the map entry is erased.
    _priorityDirtyFlagMap.erase(it->first);
    _listenerMap.erase(it);
  }
}

void EventDispatcher::removeListenersIf(const ListenerPredicate& predicate)
{
  // Gathered before removing, as removal changes the map and vectors being walked. Listeners still
  // queued for adding are included; those already unregistered are not.
  std::vector<EventListener*> matches;
  auto collect = [&](const std::vector<EventListener*>& listeners) {
    std::copy_if(listeners.begin(), listeners.end(), std::back_inserter(matches),
                 [&](EventListener* l) { return l->isRegistered() && predicate(l); });
  };
  for (const auto& entry : _listenerMap) {
    collect(entry.second->fixedListeners);
    collect(entry.second->sceneGraphListeners);
  }
  collect(_toAddedListeners);
  for (EventListener* listener : matches) {
    removeEventListener(listener);
  }
}

void EventDispatcher::removeEventListenersForType(EventListener::Type listenerType)
{
  removeListenersIf([listenerType](EventListener* l) { return l->getType() == listenerType; });
}

void EventDispatcher::removeCustomEventListeners(const std::string& customEventName)
{
  removeListenersIf([&](EventListener* l) {
    return l->getType() == EventListener::Type::CUSTOM && l->getListenerID() == customEventName;
  });
}

void EventDispatcher::removeAllEventListeners()
{
  removeListenersIf([](EventListener*) { return true; });
}

void EventDispatcher::removeEventListenersForTarget(Node* target, bool recursive)
{
  // Drops the node as a key, so these two containers do not keep its pointer after it is
  // destroyed.
  _nodePriorityMap.erase(target);
  _dirtyNodes.erase(target);
  // Non-recursive calls come from node destructors: the children are not touched then.
  std::vector<EventListener*> listeners;
  forEachTargetListener(target, recursive, [&](EventListener* l) { listeners.push_back(l); });
  for (EventListener* listener : listeners) {
    removeEventListener(listener);
  }
}

void EventDispatcher::forEachTargetListener(Node* target, bool recursive,
                                            const std::function<void(EventListener*)>& fn)
{
  const auto it = _nodeListenersMap.find(target);
  if (it != _nodeListenersMap.end()) {
    // Copied, so fn may add or remove listeners without upsetting the loop.
    const std::vector<EventListener*> listeners = it->second;
    std::for_each(listeners.begin(), listeners.end(), fn);
  }
  // Queued listeners have no entry in _nodeListenersMap yet, so they are found by their node.
  const std::vector<EventListener*> pending = _toAddedListeners;
  for (EventListener* listener : pending) {
    if (listener->getAssociatedNode() == target) {
      fn(listener);
    }
  }
  if (recursive) {
    for (Node* child : target->getChildren()) {
      forEachTargetListener(child, true, fn);
    }
  }
}

// Pausing and priorities

void EventDispatcher::pauseEventListenersForTarget(Node* target, bool recursive)
{
  // Paused listeners keep their place in the vectors and are passed over by a dispatch, so nothing
  // needs sorting.
  forEachTargetListener(target, recursive, [](EventListener* l) { l->setPaused(true); });
}

void EventDispatcher::resumeEventListenersForTarget(Node* target, bool recursive)
{
  forEachTargetListener(target, recursive, [](EventListener* l) { l->setPaused(false); });
  // Marks the whole subtree, also when only the target itself was resumed.
  setDirtyForNode(target);
}

void EventDispatcher::setPriority(EventListener* listener, int fixedPriority)
{
  if (!listener || listener->getFixedPriority() == fixedPriority) {
    return;
  }
  // A scene-graph listener gets its place from its node, and a change to or from 0 would turn it
  // into the other kind while it sits in the wrong vector.
  if (listener->getAssociatedNode() || fixedPriority == 0) {
    log("EventDispatcher::setPriority: only fixed-priority listeners take a (non-zero) priority");
    return;
  }
  listener->setFixedPriority(fixedPriority);
  setDirty(listener->getListenerID(), DirtyFlag::FIXED_PRIORITY);
}

bool EventDispatcher::hasEventListener(const EventListener::ListenerID& listenerID) const
{
  const auto it = _listenerMap.find(listenerID);
  // Looks only at stored listeners: one added during a dispatch counts once updateListeners() has
  // moved it in.
  return it != _listenerMap.end() && !it->second->empty();
}

// Dispatch

void EventDispatcher::dispatchEvent(Event* event)
{
  if (!_isEnabled || !event) {
    return;
  }
  // Comes before any sorting, since it turns marked nodes into the flags that sortEventListeners()
  // reads.
  updateDirtyFlagForSceneGraph();
  {
    // The inner braces end the guard before updateListeners(), which does nothing while the count
    // is above zero. A callback may dispatch again: the count then reaches 2, and the inner call
    // leaves the queued changes to the outer one.
    DispatchGuard guard(_inDispatch);
    if (event->getType() == Event::Type::TOUCH) {
      dispatchTouchEvent(static_cast<EventTouch*>(event));
    } else {
      const EventListener::ListenerID listenerID = listenerIdFor(event);
      // Must precede orderedListeners(), which needs gt0Index to be up to date; an old value could
      // point past the end of the vector.
      sortEventListeners(listenerID);
      dispatchEventToListeners(orderedListeners(listenerID), [event](EventListener* l) {
        event->setCurrentTarget(l->getAssociatedNode());
        if (l->_onEvent) {
          l->_onEvent(event);
        }
        return event->isStopped();
      });
    }
  }
  updateListeners();
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* optionalUserData)
{
  // The event lives on the stack, so a listener must not keep a pointer to it beyond the call.
  EventCustom event(eventName);
  event.setUserData(optionalUserData);
  dispatchEvent(&event);
}

std::vector<EventListener*> EventDispatcher::orderedListeners(const EventListener::ListenerID& listenerID) const
{
  std::vector<EventListener*> ordered;
  const auto it = _listenerMap.find(listenerID);
  if (it == _listenerMap.end()) {
    return ordered;
  }
  const ListenerVector& listeners = *it->second;
  // Splits the fixed listeners at the first positive priority. Fixed -2 and 3 with scene-graph A
  // and B give -2, A, B, 3. The result is a copy, so callbacks may change the stored vectors.
  const auto gt0 = listeners.fixedListeners.begin() + static_cast<ptrdiff_t>(listeners.gt0Index);
  ordered.reserve(listeners.fixedListeners.size() + listeners.sceneGraphListeners.size());
  ordered.insert(ordered.end(), listeners.fixedListeners.begin(), gt0);
  ordered.insert(ordered.end(), listeners.sceneGraphListeners.begin(), listeners.sceneGraphListeners.end());
  ordered.insert(ordered.end(), gt0, listeners.fixedListeners.end());
  return ordered;
}

void EventDispatcher::dispatchEventToListeners(const std::vector<EventListener*>& listeners,
                                               const ListenerCallback& onEvent)
{
  // onEvent returns true to end the walk, for a stopped event or a swallowed touch.
  for (EventListener* listener : listeners) {
    // Checked at each step: an earlier callback may have removed, paused or disabled it.
    if (listener->isEnabled() && !listener->isPaused() && listener->isRegistered() && onEvent(listener)) {
      return;
    }
  }
}

void EventDispatcher::dispatchTouchEvent(EventTouch* event)
{
  sortEventListeners(EventListenerTouchOneByOne::LISTENER_ID);
  sortEventListeners(EventListenerTouchAllAtOnce::LISTENER_ID);
  const auto oneByOne = orderedListeners(EventListenerTouchOneByOne::LISTENER_ID);
  const auto allAtOnce = orderedListeners(EventListenerTouchAllAtOnce::LISTENER_ID);
  if (oneByOne.empty() && allAtOnce.empty()) {
    return;
  }
  const std::vector<Touch*> touches = event->getTouches();
  // Touches pass the one-by-one listeners first, and those not swallowed are handed on together.
  // Of three touches with one swallowed, the all-at-once listeners get two in a single call.
  std::vector<Touch*> notSwallowed;
  for (Touch* touch : touches) {
    const bool swallowed = dispatchTouchToOneByOne(event, touch, oneByOne);
    // A stopped event reaches neither the remaining touches nor the all-at-once listeners.
    if (event->isStopped()) {
      break;
    }
    if (!swallowed) {
      notSwallowed.push_back(touch);
    }
  }
  if (!event->isStopped() && !notSwallowed.empty()) {
    dispatchTouchesToAllAtOnce(event, notSwallowed, allAtOnce);
  }
  const auto code = event->getEventCode();
  if (code == EventTouch::EventCode::ENDED || code == EventTouch::EventCode::CANCELLED) {
    forgetEndedTouches(touches, oneByOne);
  }
}

// A touch that ends while its claimer is paused, disabled or behind a stopped event is never
// delivered to it; drop it anyway so no listener keeps a pointer to a finished touch.
void EventDispatcher::forgetEndedTouches(const std::vector<Touch*>& touches,
                                         const std::vector<EventListener*>& listeners)
{
  for (EventListener* l : listeners) {
    auto& claimed = static_cast<EventListenerTouchOneByOne*>(l)->_claimedTouches;
    for (Touch* touch : touches) {
      eraseFirst(claimed, touch);
    }
  }
}

bool EventDispatcher::dispatchTouchToOneByOne(EventTouch* event, Touch* touch,
                                              const std::vector<EventListener*>& listeners)
{
  bool swallowed = false;
  dispatchEventToListeners(listeners, [&](EventListener* l) {
    auto* listener = static_cast<EventListenerTouchOneByOne*>(l);
    event->setCurrentTarget(listener->getAssociatedNode());
    std::vector<Touch*>& claimed = listener->_claimedTouches;
    bool isClaimed = false;
    switch (event->getEventCode()) {
      case EventTouch::EventCode::BEGAN:
        // Returning true claims the touch, and its moves and its end go only to listeners that
        // claimed it. The callback may also have removed the listener, in which case nothing is
        // stored.
        isClaimed = listener->onTouchBegan && listener->onTouchBegan(touch, event);
        if (isClaimed && listener->isRegistered()) {
          claimed.push_back(touch);
        }
        break;
      case EventTouch::EventCode::MOVED:
        isClaimed = contains(claimed, touch);
        if (isClaimed && listener->onTouchMoved) {
          listener->onTouchMoved(touch, event);
        }
        break;
      case EventTouch::EventCode::ENDED:
      case EventTouch::EventCode::CANCELLED: {
        // The claim is dropped before the callback runs, so it is gone whatever the callback does.
        isClaimed = eraseFirst(claimed, touch);
        const auto& callback = event->getEventCode() == EventTouch::EventCode::ENDED ? listener->onTouchEnded
                                                                                      : listener->onTouchCancelled;
        if (isClaimed && callback) {
          callback(touch, event);
        }
        break;
      }
    }
    // Ends the walk but leaves swallowed as it is; the caller checks isStopped() itself.
    if (event->isStopped()) {
      return true;
    }
    // Read after the callback: onTouchBegan may change swallowing for this touch.
    if (isClaimed && listener->isRegistered() && listener->isSwallowTouches()) {
      swallowed = true;
      return true;
    }
    return false;
  });
  return swallowed;
}

void EventDispatcher::dispatchTouchesToAllAtOnce(EventTouch* event, const std::vector<Touch*>& touches,
                                                 const std::vector<EventListener*>& listeners)
{
  dispatchEventToListeners(listeners, [&](EventListener* l) {
    auto* listener = static_cast<EventListenerTouchAllAtOnce*>(l);
    event->setCurrentTarget(listener->getAssociatedNode());
    // The event code only picks the callback; an unset one is skipped, and the walk goes on to the
    // next listener.
    const EventListenerTouchAllAtOnce::TouchesCallback* callback = nullptr;
    switch (event->getEventCode()) {
      case EventTouch::EventCode::BEGAN:
        callback = &listener->onTouchesBegan;
        break;
      case EventTouch::EventCode::MOVED:
        callback = &listener->onTouchesMoved;
        break;
      case EventTouch::EventCode::ENDED:
        callback = &listener->onTouchesEnded;
        break;
      case EventTouch::EventCode::CANCELLED:
        callback = &listener->onTouchesCancelled;
        break;
    }
    if (*callback) {
      (*callback)(touches, event);
    }
    return event->isStopped();
  });
}

void EventDispatcher::updateListeners()
{
  if (_inDispatch > 0) {
    return;
  }
  std::vector<EventListener*> removed;
  // Swapped into a local, so the queue is empty again before anything runs that could add to it.
  removed.swap(_toRemovedListeners);
  // Removals go first: a listener removed and added again during one dispatch is in both lists,
  // and its old entry has to go before the new one comes.
  for (EventListener* listener : removed) {
    eraseFromListenerMap(listener);
  }
  std::vector<EventListener*> added;
  added.swap(_toAddedListeners);
  for (EventListener* listener : added) {
    forceAddEventListener(listener);
  }
  // Last: releasing may destroy nodes that call back into the dispatcher.
  for (EventListener* listener : removed) {
    listener->release();
  }
}

// Sorting

void EventDispatcher::setDirtyForNode(Node* node)
{
  if (!node) {
    return;
  }
  // A node without listeners has nothing to sort, but its children may, so the walk goes on below
  // it.
  if (_nodeListenersMap.count(node) != 0) {
    _dirtyNodes.insert(node);
  }
  for (Node* child : node->getChildren()) {
    setDirtyForNode(child);
  }
}

void EventDispatcher::setDirty(const EventListener::ListenerID& listenerID, DirtyFlag flag)
{
  // Flags are combined, so a fixed and a scene-graph change can both wait for the same sort.
  _priorityDirtyFlagMap[listenerID] |= static_cast<int>(flag);
}

void EventDispatcher::updateDirtyFlagForSceneGraph()
{
  // A marked node affects each ID it listens to: with a keyboard and a touch listener, both IDs
  // are flagged. A node whose last listener has gone is passed over.
  for (Node* node : _dirtyNodes) {
    const auto it = _nodeListenersMap.find(node);
    if (it == _nodeListenersMap.end()) {
      continue;
    }
    for (EventListener* listener : it->second) {
      setDirty(listener->getListenerID(), DirtyFlag::SCENE_GRAPH_PRIORITY);
    }
  }
  _dirtyNodes.clear();
}

void EventDispatcher::sortEventListeners(const EventListener::ListenerID& listenerID)
{
  const auto flagIt = _priorityDirtyFlagMap.find(listenerID);
  const auto listIt = _listenerMap.find(listenerID);
  // An ID with no change since its last sort costs two lookups and keeps its order.
  if (flagIt == _priorityDirtyFlagMap.end() || flagIt->second == 0 || listIt == _listenerMap.end()) {
    return;
  }
  const int flags = flagIt->second;
  flagIt->second = 0;
  if (flags & static_cast<int>(DirtyFlag::FIXED_PRIORITY)) {
    sortEventListenersOfFixedPriority(listIt->second.get());
  }
  if (flags & static_cast<int>(DirtyFlag::SCENE_GRAPH_PRIORITY)) {
    Director* director = Director::getInstance();
    if (Node* root = director ? director->getRunningScene() : nullptr) {
      sortEventListenersOfSceneGraphPriority(listIt->second.get(), root);
    }
  }
}

void EventDispatcher::sortEventListenersOfFixedPriority(ListenerVector* listeners)
{
  auto& fixed = listeners->fixedListeners;
  // Lower numbers run first, and equal ones keep their existing order. 5, -2, 1, -7 becomes -7,
  // -2, 1, 5 with gt0Index 2, the position of the first positive priority.
  std::stable_sort(fixed.begin(), fixed.end(), [](EventListener* a, EventListener* b) {
    return a->getFixedPriority() < b->getFixedPriority();
  });
  listeners->gt0Index = static_cast<size_t>(
      std::count_if(fixed.begin(), fixed.end(), [](EventListener* l) { return l->getFixedPriority() < 0; }));
}

void EventDispatcher::sortEventListenersOfSceneGraphPriority(ListenerVector* listeners, Node* rootNode)
{
  // The map runs through global Z in ascending order, and each vector holds its nodes in visit
  // order. With A and B at 0 and C at -1 the numbers are C 1, A 2 and B 3, so B, drawn last, is
  // called first.
  std::map<float, std::vector<Node*>> nodesByGlobalZ;
  visitTarget(rootNode, &nodesByGlobalZ);
  // Later in draw order means higher priority.
  _nodePriorityMap.clear();
  int priority = 0;
  for (const auto& entry : nodesByGlobalZ) {
    for (Node* node : entry.second) {
      _nodePriorityMap[node] = ++priority;
    }
  }
  auto priorityOf = [this](EventListener* l) {
    const auto it = _nodePriorityMap.find(l->getAssociatedNode());
    // Numbers start at 1, so a node outside the running scene gets 0 and its listeners come last.
    return it == _nodePriorityMap.end() ? 0 : it->second;
  };
  auto& sceneGraph = listeners->sceneGraphListeners;
  std::stable_sort(sceneGraph.begin(), sceneGraph.end(),
                   [&](EventListener* a, EventListener* b) { return priorityOf(a) > priorityOf(b); });
}

void EventDispatcher::visitTarget(Node* node, std::map<float, std::vector<Node*>>* nodesByGlobalZ) const
{
  // Draw order without reordering the node's own children (the scene graph may be mid-iteration).
  std::vector<Node*> children(node->getChildren().begin(), node->getChildren().end());
  std::stable_sort(children.begin(), children.end(), nodeComparisonLess);
  auto child = children.begin();
  // Children with a negative local Z are drawn behind their parent and so are recorded before it;
  // the second loop goes on with the rest.
  for (; child != children.end() && (*child)->getLocalZOrder() < 0; ++child) {
    visitTarget(*child, nodesByGlobalZ);
  }
  // Only nodes with listeners need a number; the others are walked through for the sake of their
  // children.
  if (_nodeListenersMap.count(node) != 0) {
    (*nodesByGlobalZ)[node->getGlobalZOrder()].push_back(node);
  }
  for (; child != children.end(); ++child) {
    visitTarget(*child, nodesByGlobalZ);
  }
}

NS_CC_END
