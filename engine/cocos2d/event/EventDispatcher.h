#pragma once

#include "cocos2d/base/Ref.h"
#include "cocos2d/event/EventListener.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

NS_CC_BEGIN

class Event;
class EventCustom;
class EventListenerCustom;
class EventTouch;
class Node;
class Touch;

// Delivers events to listeners, in priority order: fixed priorities below 0 (lowest first),
// then scene-graph listeners (the node drawn on top first), then fixed priorities above 0.
// Listeners are retained while registered. Listeners added during a dispatch take part from
// the next dispatch on; removed ones are skipped at once.
class EventDispatcher : public Ref {
 public:
  EventDispatcher();
  ~EventDispatcher() override;

  // The listener follows the node: paused while it is not running, ordered by draw order.
  void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
  // priority must not be 0 (that value marks scene-graph listeners).
  void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
  // A custom listener with fixed priority 1.
  EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                              const std::function<void(EventCustom*)>& callback);

  void removeEventListener(EventListener* listener);
  void removeEventListenersForType(EventListener::Type listenerType);
  // Only the node's own listeners unless recursive.
  void removeEventListenersForTarget(Node* target, bool recursive = false);
  void removeCustomEventListeners(const std::string& customEventName);
  void removeAllEventListeners();

  void pauseEventListenersForTarget(Node* target, bool recursive = false);
  void resumeEventListenersForTarget(Node* target, bool recursive = false);

  // Only for fixed-priority listeners.
  void setPriority(EventListener* listener, int fixedPriority);

  // A disabled dispatcher delivers nothing.
  void setEnabled(bool isEnabled) { _isEnabled = isEnabled; }
  bool isEnabled() const { return _isEnabled; }

  void dispatchEvent(Event* event);
  // The data is only valid during the call.
  void dispatchCustomEvent(const std::string& eventName, void* optionalUserData = nullptr);

  bool hasEventListener(const EventListener::ListenerID& listenerID) const;

  // The node (or a descendant) changed its place in the draw order.
  void setDirtyForNode(Node* node);

 private:
  enum class DirtyFlag { NONE = 0, FIXED_PRIORITY = 1, SCENE_GRAPH_PRIORITY = 2 };

  // The listeners of one ListenerID; fixed ones sorted by priority, gt0Index the first > 0.
  struct ListenerVector {
    std::vector<EventListener*> fixedListeners;
    std::vector<EventListener*> sceneGraphListeners;
    size_t gt0Index = 0;
    bool empty() const { return fixedListeners.empty() && sceneGraphListeners.empty(); }
  };

  using ListenerPredicate = std::function<bool(EventListener*)>;
  // Returns true to stop the dispatch.
  using ListenerCallback = std::function<bool(EventListener*)>;

  // Shared tail of the two add calls; node is null for a fixed priority.
  void registerEventListener(EventListener* listener, Node* node, int fixedPriority);
  void addEventListener(EventListener* listener);
  void forceAddEventListener(EventListener* listener);
  void associateNodeAndEventListener(Node* node, EventListener* listener);
  void dissociateNodeAndEventListener(Node* node, EventListener* listener);
  // Drops the listener from its ID's vectors, and the ID once it has none left.
  void eraseFromListenerMap(EventListener* listener);
  void removeListenersIf(const ListenerPredicate& predicate);
  // Registered and pending listeners of the node (and its descendants when recursive).
  void forEachTargetListener(Node* target, bool recursive, const std::function<void(EventListener*)>& fn);

  // The listeners of an ID in dispatch order, as they are when the dispatch starts.
  std::vector<EventListener*> orderedListeners(const EventListener::ListenerID& listenerID) const;
  // Calls onEvent for each active listener until it returns true.
  static void dispatchEventToListeners(const std::vector<EventListener*>& listeners, const ListenerCallback& onEvent);
  void dispatchTouchEvent(EventTouch* event);
  // Returns true when a claiming listener swallowed the touch.
  static bool dispatchTouchToOneByOne(EventTouch* event, Touch* touch, const std::vector<EventListener*>& listeners);
  static void forgetEndedTouches(const std::vector<Touch*>& touches, const std::vector<EventListener*>& listeners);
  static void dispatchTouchesToAllAtOnce(EventTouch* event, const std::vector<Touch*>& touches,
                                         const std::vector<EventListener*>& listeners);

  void setDirty(const EventListener::ListenerID& listenerID, DirtyFlag flag);
  void updateDirtyFlagForSceneGraph();
  void sortEventListeners(const EventListener::ListenerID& listenerID);
  void sortEventListenersOfSceneGraphPriority(ListenerVector* listeners, Node* rootNode);
  static void sortEventListenersOfFixedPriority(ListenerVector* listeners);
  // Collects the nodes with listeners in draw order, grouped by global z.
  void visitTarget(Node* node, std::map<float, std::vector<Node*>>* nodesByGlobalZ) const;
  // After the outermost dispatch: drops removed listeners, adds the pending ones.
  void updateListeners();

  std::unordered_map<EventListener::ListenerID, std::unique_ptr<ListenerVector>> _listenerMap;
  std::unordered_map<EventListener::ListenerID, int> _priorityDirtyFlagMap;
  std::unordered_map<Node*, std::vector<EventListener*>> _nodeListenersMap;
  std::unordered_map<Node*, int> _nodePriorityMap;
  std::vector<EventListener*> _toAddedListeners;
  std::vector<EventListener*> _toRemovedListeners;
  std::set<Node*> _dirtyNodes;
  int _inDispatch = 0;
  bool _isEnabled = true;
};

NS_CC_END
