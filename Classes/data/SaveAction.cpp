/*
 * Ties DBUtil's begin and end calls to an object's lifetime, so that an action is ended once, by
 * commit or by the destructor. One action can also be parked in a static slot until a queued
 * callback commits it.
 */
#include "data/SaveAction.h"

#include "data/DBUtil.h"
#include "data/DataController.h"

#include "cocos2d/base/Director.h"
#include "cocos2d/base/Scheduler.h"

#include <memory>

namespace {

std::unique_ptr<SaveAction>& held()
{
  static std::unique_ptr<SaveAction> action;
  return action;
}

}  // namespace

SaveAction::SaveAction()
{
  DBUtil::beginAction(DataController::getSavePath());
}

SaveAction::~SaveAction()
{
  if (_open) {
    (void)commit();
  }
}

bool SaveAction::commit()
{
  if (_open) {
    // Cleared first, so that a second call returns the stored result and does not end an outer
    // action.
    _open = false;
    _committed = DBUtil::endAction();
  }
  return _committed;
}

void SaveAction::holdUntilNextFrame()
{
  if (held()) {
    return;
  }
  held() = std::make_unique<SaveAction>();
  cocos2d::Director::getInstance()->getScheduler()->performFunctionInCocosThread([] { (void)commitHeld(); });
}

bool SaveAction::commitHeld()
{
  // Moving empties the slot, so a later hold can open a new action; a callback that finds it empty
  // reports true.
  std::unique_ptr<SaveAction> action = std::move(held());
  return !action || action->commit();
}
