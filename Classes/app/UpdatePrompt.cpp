/*
 * Decides whether an update dialog belongs on screen and keeps at most one of the two kinds.
 * judgeUpdateVersion can be called repeatedly: it combines the local flags with the version reply,
 * drops the dialog that no longer applies and leaves a fitting one that is still shown. A forced
 * update wins over an optional one. Held dialogs carry a reference of this class, which drop or
 * the dialog's own answer gives back.
 */
#include "app/UpdatePrompt.h"

#include "ui/GameExit.h"

#include "ui/DeviceFunctions.h"
#include "data/DataController.h"
#include "state/GameController.h"
#include "ui/LocalString.h"
#include "ui/MyUtil.h"
#include "ui/TipsLayer.h"
#include "web/WebRequestController.h"

#include "cocos2d.h"

#include <cstdlib>
#include <ctime>

namespace {

// Whether `later` falls on a later UTC calendar day than `earlier`.
bool isLaterUtcDay(long long earlier, long long later)
{
  return DataController::isLaterUtcDay(earlier, later);
}

}  // namespace

namespace {
UpdatePrompt* sharedPrompt = nullptr;
}

UpdatePrompt* UpdatePrompt::getInstance()
{
  if (!sharedPrompt) {
    sharedPrompt = new UpdatePrompt();
  }
  return sharedPrompt;
}

void UpdatePrompt::destroyInstance()
{
  delete sharedPrompt;
  sharedPrompt = nullptr;
}

UpdatePrompt::~UpdatePrompt()
{
  drop(_forcedDialog);
  drop(_optionalDialog);
}

UpdatePrompt::UpdatePrompt()
    : _endGame([] { GameExit::end(); })
{
}

// The update flags, the page address and the end-game action are kept; only what the player saw
// and answered is cleared.
void UpdatePrompt::reset()
{
  drop(_forcedDialog);
  drop(_optionalDialog);
  _answered = false;
}

void UpdatePrompt::drop(TipsLayer*& dialog)
{
  if (!dialog) {
    return;
  }
  // Leaving the scene releases the parent's reference; the one held here keeps the dialog alive
  // until the release below.
  if (dialog->getParent()) {
    dialog->removeFromParent();
  }
  dialog->release();
  dialog = nullptr;
}

// True when the dialog is still on screen; a held dialog that left the screen is let go.
bool UpdatePrompt::keepShown(TipsLayer*& dialog)
{
  if (dialog && dialog->getParent()) {
    return true;
  }
  drop(dialog);
  return false;
}

// With forcedNow true the call considers a forced update only, and an optional dialog on screen is
// taken away.
void UpdatePrompt::judgeUpdateVersion(bool forcedNow)
{
  cocos2d::Director* director = cocos2d::Director::getInstance();
  // Without a running scene a dialog has nowhere to appear, so nothing is decided until a later
  // call.
  if (!director || !director->getRunningScene()) {
    return;
  }
  const WebSwitches& reply = WebRequestController::getInstance()->getSwitches();
  // An empty address in the reply does not erase one that was set earlier.
  if (!reply.updateUrl.empty()) {
    _updatePageUrl = reply.updateUrl;
  }
  if (_forced || reply.forceUpdate) {
    drop(_optionalDialog);
    if (!keepShown(_forcedDialog)) {
      showForced();
    }
    return;
  }
  drop(_forcedDialog);
  const bool inDungeon = GameController::getInstance()->getLocation() == 2;
  if (!forcedNow && !inDungeon && (_updateAvailable || reply.hasUpdate)) {
    if (keepShown(_optionalDialog)) {
      return;
    }
    const long long now = MyUtil::getCurrentTimeLong();
    // The saved time is compared by UTC day: saved at 23:50, the prompt may return at 00:10, but
    // not if it was already answered in this launch.
    if (isLaterUtcDay(static_cast<long long>(DataController::getLastShowUpdate()), now) && !_answered) {
      showOptional(now);
      return;
    }
  }
  drop(_optionalDialog);
}

void UpdatePrompt::showForced()
{
  _forcedDialog = TipsLayer::createSingle(
      LocalString::getLocalString("700100"), "",
      [this] {
        // Giving up the reference and the pointer first means the next judgeUpdateVersion finds no
        // held dialog and shows a new one.
        _forcedDialog->release();
        _forcedDialog = nullptr;
        openURL(_updatePageUrl.c_str());
      },
      "CENTER");
  if (!_forcedDialog) {
    cocos2d::log("update prompt: the forced update dialog cannot load");
    return;
  }
  _forcedDialog->setName("ForcedUpdate");
  _forcedDialog->show();
  _forcedDialog->retain();
}

void UpdatePrompt::showOptional(long long now)
{
  _optionalDialog = TipsLayer::createNormal(
      LocalString::getLocalString("700070"), "",
      [this, now] {
        // The answer is stored before the game ends or the page opens, because _endGame may not
        // come back to the answerOptional call below.
        DataController::setLastShowUpdate(now);
        _answered = true;
        if (_updatePageUrl.empty()) {
          _endGame();
        } else {
          openURL(_updatePageUrl.c_str());
        }
        answerOptional(now);
      },
      [this, now] { answerOptional(now); }, "CENTER");
  if (!_optionalDialog) {
    cocos2d::log("update prompt: the optional update dialog cannot load");
    return;
  }
  _optionalDialog->setName("OptionalUpdate");
  _optionalDialog->show();
  _optionalDialog->retain();
}

// The time stored is when the dialog was shown, not when it was answered. A dialog dropped without
// an answer stores nothing, so it can be shown again the same day.
void UpdatePrompt::answerOptional(long long shownAt)
{
  DataController::setLastShowUpdate(shownAt);
  _answered = true;
  if (_optionalDialog) {
    _optionalDialog->release();
    _optionalDialog = nullptr;
  }
}
