#pragma once

#include "cocos2d/base/Ref.h"

NS_CC_BEGIN

class Node;

// Something that changes a node over time, driven by the ActionManager: startWithTarget once,
// then step(dt) every frame until isDone(), then stop().
class Action : public Ref {
 public:
  static const int INVALID_TAG = -1;

  // A fresh copy that has not started.
  virtual Action* clone() const = 0;
  // The action that undoes this one; nullptr (and a log line) when there is none.
  virtual Action* reverse() const = 0;

  virtual bool isDone() const { return true; }
  virtual void startWithTarget(Node* target);
  // Called once the action is done; the target is forgotten.
  virtual void stop();
  // One frame of dt seconds.
  virtual void step(float dt);
  // Shows the state at progress time, 0 the start and 1 the end.
  virtual void update(float time);

  Node* getTarget() const { return _target; }
  void setTarget(Node* target) { _target = target; }
  // The node the action was started on; it stays after stop().
  Node* getOriginalTarget() const { return _originalTarget; }
  void setOriginalTarget(Node* originalTarget) { _originalTarget = originalTarget; }

  int getTag() const { return _tag; }
  void setTag(int tag) { _tag = tag; }

 protected:
  Action() = default;

  Node* _originalTarget = nullptr;
  Node* _target = nullptr;
  int _tag = INVALID_TAG;
};

NS_CC_END
