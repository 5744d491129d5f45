#pragma once

#include "cocos2d/base/Ref.h"

NS_CC_BEGIN

class Node;

// Base of everything the EventDispatcher delivers.
class Event : public Ref {
 public:
  enum class Type {
    TOUCH,
    KEYBOARD,
    ACCELERATION,
    MOUSE,
    FOCUS,
    GAME_CONTROLLER,
    CUSTOM,
  };

  explicit Event(Type type);

  Type getType() const { return _type; }
  // Later listeners of this dispatch are skipped.
  void stopPropagation() { _isStopped = true; }
  bool isStopped() const { return _isStopped; }
  // The node of the listener being called (nullptr for fixed-priority listeners).
  Node* getCurrentTarget() { return _currentTarget; }

 protected:
  friend class EventDispatcher;
  void setCurrentTarget(Node* target) { _currentTarget = target; }

  Type _type;
  bool _isStopped = false;
  Node* _currentTarget = nullptr;
};

NS_CC_END
