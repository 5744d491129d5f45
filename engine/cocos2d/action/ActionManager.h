#pragma once

#include "cocos2d/base/Ref.h"
#include "cocos2d/base/Vector.h"

#include <memory>
#include <sys/types.h>
#include <unordered_map>
#include <vector>

NS_CC_BEGIN

class Action;
class Node;

// Steps the running actions of every target once a frame. Targets are retained while they have
// actions and actions while they run. Actions may add, remove or stop actions (their own
// included) and remove their own target during update.
class ActionManager : public Ref {
 public:
  ActionManager() = default;
  ~ActionManager() override;

  // Starts the action on the target. paused only applies to a target with no actions yet.
  void addAction(Action* action, Node* target, bool paused);
  void removeAllActions();
  void removeAllActionsFromTarget(Node* target);
  void removeAction(Action* action);
  // The first action of the target with the tag.
  void removeActionByTag(int tag, Node* target);
  void removeAllActionsByTag(int tag, Node* target);
  // The first action of the target with the tag, nullptr when none.
  Action* getActionByTag(int tag, const Node* target) const;
  ssize_t getNumberOfRunningActionsInTarget(const Node* target) const;

  void pauseTarget(Node* target);
  void resumeTarget(Node* target);
  // Pauses every target with unpaused actions and returns them (for resumeTargets).
  Vector<Node*> pauseAllRunningActions();
  void resumeTargets(const Vector<Node*>& targetsToResume);

  void update(float dt);

 private:
  // The actions of one target. During update a removed action leaves a nullptr slot, swept
  // (with empty elements) once the update is over.
  struct Element {
    Node* target = nullptr;
    std::vector<Action*> actions;
    bool paused = false;
  };

  Element* findElement(const Node* target) const;
  void removeActionAt(Element* element, size_t index);
  void removeActionsByTag(Element* element, int tag, bool firstOnly);
  // Takes the element out of the manager; the caller releases its actions and target.
  std::unique_ptr<Element> detachElement(Element* element);
  static void releaseElement(std::unique_ptr<Element> element);
  void sweep();

  std::vector<std::unique_ptr<Element>> _elements;  // in the order targets arrived
  std::unordered_map<const Node*, Element*> _elementByTarget;
  std::vector<Action*> _removedDuringUpdate;  // released by sweep()
  int _updating = 0;
};

NS_CC_END
