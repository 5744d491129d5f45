/*
 * Builds the store link and runs the two-button rating prompt. showAlertDialog numbers each prompt
 * and keeps its callback, and both buttons come back through onButton. That acts for the rating
 * button of the latest number alone: it goes to the store page, saves the rated flag through
 * DataController and then runs the callback. A newer prompt therefore silences an older one still
 * on screen.
 */
#include "services/GiveAMarkUtil.h"

#include "services/ShareManager.h"

#include "data/DataController.h"
#include "ui/LabelFit.h"
#include "ui/TipsLayer.h"

#include "cocos2d/label/Label.h"

#include "cocos2d/base/Log.h"
#include "cocos2d/base/String.h"

#include <utility>

GiveAMarkUtil* GiveAMarkUtil::getInstance()
{
  static GiveAMarkUtil* util = new GiveAMarkUtil();
  return util;
}

std::string GiveAMarkUtil::storeUrl(int systemMajor, int storeId)
{
  // With id 42, major version 7 gives a path ending in /app/id42, while 6 gives the review path
  // ending in id=42.
  const std::string id = std::to_string(storeId);
  if (systemMajor >= kAppPageSince) return std::string("itms-apps://") + kAppPageHost + "/app/id" + id;
  return std::string("itms-apps://") + kReviewHost +
         "/WebObjects/MZStore.woa/wa/viewContentsUserReviews?type=Purple+Software&id=" + id;
}

void GiveAMarkUtil::goToAppStore()
{
  cocos2d::log("macro define APPSTORE_ID:%d", _storeId);
  if (_storeId <= 0) {
    cocos2d::log("rating: this build names no store; there is no store page to open");
    return;
  }
  (void)ShareManager::getInstance()->platform().openUrl(storeUrl(_systemMajor, _storeId));
}

int GiveAMarkUtil::showAlertDialog(const std::string& /*title*/, const std::string& content, const std::string& button1,
                                   const std::string& button2, std::function<void()> onRated)
{
  // Counting up before use makes the first prompt 1, so the initial _lastPrompt of 0 matches no
  // prompt.
  const int prompt = ++_prompts;
  _lastPrompt = prompt;
  _onRated = std::move(onRated);
  TipsLayer* tips = TipsLayer::createNormal(
      content, "", [this, prompt] { onButton(prompt, kRateButton); }, [this, prompt] { onButton(prompt, kCancelButton); },
      "CENTER");
  if (!tips) return prompt;
  // A button given words wears them on a plain face; without words it keeps its own picture's.
  if (!button1.empty()) tips->cancelImage = kPlainCancelFrame;
  if (!button2.empty()) tips->confirmImage = kPlainRateFrame;
  tips->setName(kPromptName);
  tips->show();
  for (const auto& [name, words] : {std::pair{"CancelButton", button1}, std::pair{"ConfirmButton", button2}}) {
    if (words.empty()) continue;
    cocos2d::Node* button = nullptr;
    // The // prefix searches the whole subtree, not just direct children; returning true stops at
    // the first match.
    tips->enumerateChildren(std::string("//") + name, [&button](cocos2d::Node* found) {
      button = found;
      return true;
    });
    if (!button) continue;
    cocos2d::Label* caption = cocos2d::Label::createWithBMFont("font_title.fnt", words);
    // The caption keeps a margin inside the button: a 200 by 60 button leaves it 180 by 50.
    LabelFit::shrinkInto(caption, cocos2d::Size(button->getContentSize().width - 20, button->getContentSize().height - 10), 0.8f);
    caption->setPosition(button->getContentSize().width / 2, button->getContentSize().height / 2);
    caption->setName(kCaptionName);
    button->addChild(caption);
  }
  return prompt;
}

void GiveAMarkUtil::onButton(int prompt, int index)
{
  if (prompt != _lastPrompt || index != kRateButton) return;
  goToAppStore();
  if (!DataController::getGiveAMarkRated()) DataController::setGiveAMarkRated(true);
  // The prompt's own action runs once, however often its button is pressed.
  if (const auto rated = std::exchange(_onRated, nullptr)) rated();
}

bool GiveAMarkUtil::isRated() { return DataController::getGiveAMarkRated(); }

void openStoreRatingPage() { GiveAMarkUtil::getInstance()->goToAppStore(); }

GiveAMarkKeyHolder* GiveAMarkKeyHolder::getInstance()
{
  static GiveAMarkKeyHolder* holder = new GiveAMarkKeyHolder();
  return holder;
}

// create() returns an autoreleased string, so without the retain _key would dangle once the pool
// is cleared.
GiveAMarkKeyHolder::GiveAMarkKeyHolder() : _key(cocos2d::__String::create(GiveAMarkUtil::kRatedKey))
{
  if (_key) _key->retain();
}
