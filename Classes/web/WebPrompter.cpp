/*
 * Forwards the prompts of web requests to the game's lock view and tip dialogs. Dialogs need a
 * running scene, so each dialog method checks for one first.
 */
#include "web/WebPrompter.h"

#include "state/GameController.h"

#include "cocos2d/base/Director.h"
#include "ui/LocalString.h"
#include "ui/TipsLayer.h"

USING_NS_CC;

void WebPrompter::showLockView()
{
  GameController::getInstance()->showLockView(true, true);
}

void WebPrompter::showLockViewOn(bool darkBackdrop)
{
  GameController::getInstance()->showLockView(darkBackdrop, true);
}

void WebPrompter::removeLockView()
{
  GameController::getInstance()->removeLockView();
}

void WebPrompter::confirm(const std::string& message, std::function<void()> onConfirm, std::function<void()> onCancel)
{
  if (!Director::getInstance()->getRunningScene()) {
    // With no scene to ask in, the question counts as cancelled, so the caller still gets an
    // answer.
    onCancel ? onCancel() : void();
    return;
  }
  TipsLayer::createNormal(message, "", std::move(onConfirm), std::move(onCancel), "CENTER")->show();
}

void WebPrompter::tip(int textId, bool twoButtons)
{
  if (!Director::getInstance()->getRunningScene()) {
    return;
  }
  // Id 0 skips the table and gives an empty text.
  const std::string text = textId ? LocalString::getLocalString(std::to_string(textId)) : std::string();
  TipsLayer* layer = twoButtons ? TipsLayer::createNormal(text, "", nullptr, nullptr, "CENTER")
                                : TipsLayer::createSingle(text, "", nullptr, "CENTER");
  layer->show();
}

void WebPrompter::offer(int textId, std::function<void()> onConfirm)
{
  if (!Director::getInstance()->getRunningScene()) {
    // Unlike confirm(), this drops the offer silently: onConfirm is not called.
    return;
  }
  TipsLayer::createNormal(LocalString::getLocalString(std::to_string(textId)), "", std::move(onConfirm), nullptr, "CENTER")
      ->show();
}
