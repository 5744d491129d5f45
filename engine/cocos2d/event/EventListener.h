#pragma once

#include "cocos2d/base/Ref.h"

#include <functional>
#include <string>

NS_CC_BEGIN

class Event;
class Node;

// Something registered with the EventDispatcher. Listeners of the same ListenerID receive the
// same events; a listener belongs to one dispatcher registration at a time.
class EventListener : public Ref {
 public:
  enum class Type {
    UNKNOWN,
    TOUCH_ONE_BY_ONE,
    TOUCH_ALL_AT_ONCE,
    KEYBOARD,
    MOUSE,
    ACCELERATION,
    FOCUS,
    GAME_CONTROLLER,
    CUSTOM,
  };

  using ListenerID = std::string;

  // False when the callbacks a listener of this kind needs are missing.
  virtual bool checkAvailable() = 0;
  // A new (autoreleased) listener with the same callbacks and settings, not registered.
  virtual EventListener* clone() = 0;

  // A disabled listener stays registered but receives nothing.
  void setEnabled(bool enabled) { _isEnabled = enabled; }
  bool isEnabled() const { return _isEnabled; }

  Type getType() const { return _type; }
  const ListenerID& getListenerID() const { return _listenerID; }
  // Paused while the node of a scene-graph listener is not running.
  bool isPaused() const { return _paused; }
  bool isRegistered() const { return _isRegistered; }
  // 0 for scene-graph listeners.
  int getFixedPriority() const { return _fixedPriority; }
  Node* getAssociatedNode() const { return _node; }

 protected:
  EventListener() = default;
  bool init(Type type, const ListenerID& listenerID, const std::function<void(Event*)>& callback);

  void setPaused(bool paused) { _paused = paused; }
  void setRegistered(bool registered) { _isRegistered = registered; }
  void setFixedPriority(int fixedPriority) { _fixedPriority = fixedPriority; }
  void setAssociatedNode(Node* node) { _node = node; }

  friend class EventDispatcher;

  std::function<void(Event*)> _onEvent;
  Type _type = Type::UNKNOWN;
  ListenerID _listenerID;
  bool _isRegistered = false;
  int _fixedPriority = 0;
  Node* _node = nullptr;
  bool _paused = true;
  bool _isEnabled = true;
};

NS_CC_END
