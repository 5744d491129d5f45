/*
 * Keeps one element per target, found through a map and stepped in order of arrival. Outside
 * update, a removal takes effect at once. While _updating is above 0 it only empties the action's
 * slot and queues the action, so indices and pointers held by the running loop stay valid; sweep
 * then compacts the lists and does the releases. An element whose last action goes is detached
 * first and released after, which gives back the target's reference.
 */
#include "cocos2d/action/ActionManager.h"

#include "cocos2d/action/Action.h"
#include "cocos2d/base/Log.h"
#include "cocos2d/scene/Node.h"

#include <algorithm>

NS_CC_BEGIN

ActionManager::~ActionManager()
{
  removeAllActions();
}

ActionManager::Element* ActionManager::findElement(const Node* target) const
{
  const auto it = _elementByTarget.find(target);
  return it == _elementByTarget.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused)
{
  if (!action || !target) {
    log("ActionManager::addAction: an action and a target are required");
    return;
  }
  Element* element = findElement(target);
  if (!element) {
    auto created = std::make_unique<Element>();
    created->target = target;
    created->paused = paused;
    // Held until releaseElement, so the target outlives its actions here.
    target->retain();
    element = created.get();
    _elementByTarget[target] = element;
    _elements.push_back(std::move(created));
  }
  // An action has a single target and elapsed time, so a second entry would step it twice a frame.
  if (std::find(element->actions.begin(), element->actions.end(), action) != element->actions.end()) {
    log("ActionManager::addAction: the action is already running on this target");
    return;
  }
  action->retain();
  element->actions.push_back(action);
  // Comes last, when the action is already listed and retained, so a start that calls back into
  // the manager finds it.
  action->startWithTarget(target);
}

// The element must be in the list, as the search result is used unchecked. Later elements move
// down one place.
std::unique_ptr<ActionManager::Element> ActionManager::detachElement(Element* element)
{
  _elementByTarget.erase(element->target);
  const auto it = std::find_if(_elements.begin(), _elements.end(),
                               [element](const std::unique_ptr<Element>& e) { return e.get() == element; });
  std::unique_ptr<Element> detached = std::move(*it);
  _elements.erase(it);
  return detached;
}

// Releasing may destroy nodes that call back into the manager, so it comes after detaching.
void ActionManager::releaseElement(std::unique_ptr<Element> element)
{
  for (Action* action : element->actions) {
    CC_SAFE_RELEASE(action);
  }
  element->target->release();
}

void ActionManager::removeActionAt(Element* element, size_t index)
{
  Action* action = element->actions[index];
  // The action stays alive in the queue, since it may be the very one whose step is running.
  if (_updating > 0) {
    element->actions[index] = nullptr;
    _removedDuringUpdate.push_back(action);
    return;
  }
  element->actions.erase(element->actions.begin() + static_cast<ptrdiff_t>(index));
  // Detached before the release below, because the action's destructor may call back into the
  // manager.
  std::unique_ptr<Element> emptied = element->actions.empty() ? detachElement(element) : nullptr;
  action->release();
  if (emptied) {
    releaseElement(std::move(emptied));
  }
}

void ActionManager::removeAllActions()
{
  // Copied first, since each removal outside update changes _elements.
  std::vector<Node*> targets;
  for (const auto& element : _elements) {
    targets.push_back(element->target);
  }
  for (Node* target : targets) {
    removeAllActionsFromTarget(target);
  }
}

void ActionManager::removeAllActionsFromTarget(Node* target)
{
  Element* element = findElement(target);
  if (!element) {
    return;
  }
  if (_updating > 0) {
    for (Action*& action : element->actions) {
      // Slots already emptied are skipped, so no action is queued and released twice.
      if (action) {
        _removedDuringUpdate.push_back(action);
        action = nullptr;
      }
    }
    return;
  }
  releaseElement(detachElement(element));
}

void ActionManager::removeAction(Action* action)
{
  if (!action) {
    return;
  }
  Element* element = findElement(action->getOriginalTarget());
  if (!element) {
    return;
  }
  const auto it = std::find(element->actions.begin(), element->actions.end(), action);
  if (it != element->actions.end()) {
    removeActionAt(element, static_cast<size_t>(it - element->actions.begin()));
  }
}

void ActionManager::removeActionsByTag(Element* element, int tag, bool firstOnly)
{
  // Collected before removing, because removeAction changes the list and may destroy the element
  // along with its last action.
  std::vector<Action*> matches;
  for (Action* action : element->actions) {
    if (action && action->getTag() == tag) {
      matches.push_back(action);
      if (firstOnly) {
        break;
      }
    }
  }
  for (Action* action : matches) {
    removeAction(action);
  }
}

void ActionManager::removeActionByTag(int tag, Node* target)
{
  if (Element* element = findElement(target)) {
    removeActionsByTag(element, tag, true);
  }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target)
{
  if (Element* element = findElement(target)) {
    removeActionsByTag(element, tag, false);
  }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const
{
  if (const Element* element = findElement(target)) {
    for (Action* action : element->actions) {
      if (action && action->getTag() == tag) {
        return action;
      }
    }
  }
  return nullptr;
}

// Slots emptied during an update do not count.
ssize_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const
{
  const Element* element = findElement(target);
  if (!element) {
    return 0;
  }
  return std::count_if(element->actions.begin(), element->actions.end(), [](Action* a) { return a != nullptr; });
}

void ActionManager::pauseTarget(Node* target)
{
  if (Element* element = findElement(target)) {
    element->paused = true;
  }
}

void ActionManager::resumeTarget(Node* target)
{
  if (Element* element = findElement(target)) {
    element->paused = false;
  }
}

// Targets that were already paused are left out, so passing the result to resumeTargets does not
// wake them.
Vector<Node*> ActionManager::pauseAllRunningActions()
{
  Vector<Node*> paused;
  for (const auto& element : _elements) {
    if (!element->paused) {
      element->paused = true;
      paused.pushBack(element->target);
    }
  }
  return paused;
}

void ActionManager::resumeTargets(const Vector<Node*>& targetsToResume)
{
  for (Node* target : targetsToResume) {
    resumeTarget(target);
  }
}

void ActionManager::update(float dt)
{
  ++_updating;
  // Indices, not iterators: actions and targets may be added while stepping.
  for (size_t i = 0; i < _elements.size(); ++i) {
    // Elements are held by pointer, so this one stays put when _elements grows during a step.
    Element* element = _elements[i].get();
    // The pause flag is read before each action, so an action that pauses its own target also
    // holds back the ones after it in this frame.
    for (size_t a = 0; a < element->actions.size() && !element->paused; ++a) {
      Action* action = element->actions[a];
      if (!action) {
        continue;
      }
      action->step(dt);
      // The step may have removed the action; its slot is then nullptr and it must not be stopped
      // or removed again. Reading the action is still valid, as its release waits for sweep.
      if (element->actions[a] == action && action->isDone()) {
        action->stop();
        removeActionAt(element, a);
      }
    }
  }
  --_updating;
  // An update called from within a step leaves the sweep to the outermost one.
  if (_updating == 0) {
    sweep();
  }
}

void ActionManager::sweep()
{
  std::vector<std::unique_ptr<Element>> emptied;
  for (size_t i = 0; i < _elements.size();) {
    auto& actions = _elements[i]->actions;
    actions.erase(std::remove(actions.begin(), actions.end(), nullptr), actions.end());
    if (actions.empty()) {
      // No ++i here: detaching moves the next element into this place.
      emptied.push_back(detachElement(_elements[i].get()));
    } else {
      ++i;
    }
  }
  std::vector<Action*> removed;
  // The queue is taken over before releasing, so destructors that call back do not touch the list
  // being walked.
  removed.swap(_removedDuringUpdate);
  for (Action* action : removed) {
    action->release();
  }
  for (auto& element : emptied) {
    releaseElement(std::move(element));
  }
}

NS_CC_END
