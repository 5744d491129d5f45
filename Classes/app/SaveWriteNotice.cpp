#include "app/SaveWriteNotice.h"

#include "ui/LocalString.h"
#include "ui/TipsLayer.h"

#include "cocos2d.h"

USING_NS_CC;

namespace {

constexpr const char* kShowKey = "SaveWriteNotice.show";

}  // namespace

const char* SaveWriteNotice::textIdOf(Problem problem)
{
  switch (problem) {
    case Problem::ReadOnlyFile:
      return "730104";
    case Problem::ReadOnlyFolder:
      return "730105";
    case Problem::MissingFolder:
      return "730106";
    case Problem::DiskFull:
      return "730107";
    default:
      return "730108";
  }
}

const char* SaveWriteNotice::quitTextIdOf(Problem problem, bool saveWasThere)
{
  if (problem == Problem::Unreachable) {
    return "730114";
  }
  if (saveWasThere) {
    return "730113";
  }
  switch (problem) {
    case Problem::MissingFolder:
      return "730109";
    case Problem::ReadOnlyFolder:
    case Problem::ReadOnlyFile:
      return "730110";
    case Problem::DiskFull:
      return "730111";
    default:
      return "730112";
  }
}

SaveWriteNotice::~SaveWriteNotice()
{
  if (_dialog) {
    _dialog->release();
  }
}

void SaveWriteNotice::saveCannotBeWritten(Problem problem)
{
  if (_told) {
    return;
  }
  // The first cause found is kept, unless a more exact one follows a vague one.
  if (_pending == Problem::None || (_pending == Problem::Other && problem != Problem::None)) {
    if (_pending == Problem::None) {
      log("save: a change could not be written (%s); the player will be told", textIdOf(problem));
    }
    _pending = problem;
  }
  showWhenPossible();
}

void SaveWriteNotice::screenIsUp()
{
  _screenUp = true;
  showWhenPossible();
}

// Never inside the write that failed: from the next frame on, until a running scene has drawn it.
void SaveWriteNotice::showWhenPossible()
{
  Scheduler* scheduler = Director::getInstance()->getScheduler();
  if (!_screenUp || _told || _pending == Problem::None || scheduler->isScheduled(kShowKey, this)) {
    return;
  }
  // The notice may go before the scheduler does: the callback holds only a weak mark of it.
  std::weak_ptr<bool> alive = _alive;
  scheduler->schedule(
      [this, alive](float) {
        if (alive.expired() || showNow()) {
          Director::getInstance()->getScheduler()->unschedule(kShowKey, this);
        }
      },
      this, 0.0f, false, kShowKey);
}

// The dialog is put in the running scene; one frame on it counts as shown when it is still there
// (a scene switched away in between took it along, and it is put in the new one).
bool SaveWriteNotice::showNow()
{
  Scene* running = Director::getInstance()->getRunningScene();
  if (_dialog) {
    Node* dialog = _dialog;
    _dialog = nullptr;
    if (dialog->isRunning() && dialog->getScene() == running) {
      dialog->release();
      _told = true;
      log("save: the player is told that the save cannot be written (%s)", textIdOf(_pending));
      return true;
    }
    dialog->removeFromParent();
    dialog->release();
  }
  if (!running) {
    return false;
  }
  auto* dialog = TipsLayer::createSingle(LocalString::getLocalString(textIdOf(_pending)), "", nullptr, "CENTER");
  if (!dialog) {
    return false;
  }
  dialog->setName(kNodeName);
  dialog->show();
  dialog->retain();
  _dialog = dialog;
  return false;
}
