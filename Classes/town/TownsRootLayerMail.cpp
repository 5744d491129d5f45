// The letter of a waiting mail over the town, and its tap that opens the mailbox.
#include "town/TownsRootLayer.h"

#include "town/TownScreens.h"
#include "ui/SoundController.h"
#include "web/MailManager.h"

#include "cocos2d/base/Log.h"

// Puts a letter for the first pending mail over the town and turns a tap on it into opening the
// mailbox. The letter node comes from a maker installed from outside. The ring's touch handlers
// drive the tap: _letterPressed carries it from press to release, and a sideways drag clears it.
USING_NS_CC;

namespace {

constexpr int kLetterSound = 140;

// Built on first use and returned by reference, so the setter can install a maker before a town
// exists.
TownsRootLayer::MailLetterMaker& letterMaker()
{
  static TownsRootLayer::MailLetterMaker maker;
  return maker;
}

}  // namespace

void TownsRootLayer::setMailLetterMaker(MailLetterMaker maker) { letterMaker() = std::move(maker); }

void TownsRootLayer::checkMailNeedToView()
{
  MailManager* mails = MailManager::getInstance();
  const int id = mails->getFirstPendingMailId();
  if (id == 0) return;
  _eventDispatcher->dispatchCustomEvent(MailManager::kClosedEvent);
  const WebMail* mail = mails->getMailDataById(id);
  if (!mail) return;
  // The old letter goes first, so two never overlap.
  removeMailLetter();
  if (!letterMaker()) {
    log("town: no mail letter was installed; mail %d waits in the mailbox", id);
    return;
  }
  Node* letter = letterMaker()(*mail, [this] { removeMailLetter(); });
  if (!letter) return;
  letter->setName("TownMailLetter");
  const Size size = Director::getInstance()->getWinSize();
  letter->setPosition(size.width / 2, letterBottom() + letter->getContentSize().height / 2);
  addChild(letter, kHudZ);
  _mailLetter = letter;
}

void TownsRootLayer::removeMailLetter()
{
  if (_mailLetter) _mailLetter->removeFromParent();
  _mailLetter = nullptr;
  _letterPressed = false;
}

void TownsRootLayer::letterTouchBegan(const Vec2& point)
{
  // Stored before the early returns because ringTouchMoved measures its drag from here even
  // without a letter.
  _letterTouchX = point.x;
  _letterPressed = false;
  if (!_mailLetter) return;
  const Size letter = _mailLetter->getContentSize();
  const Size size = Director::getInstance()->getWinSize();
  // Same place as in checkMailNeedToView, in this layer's space, hence the converted point.
  const Rect area(size.width / 2 - letter.width / 2, letterBottom(), letter.width, letter.height);
  if (!area.containsPoint(convertToNodeSpace(point))) return;
  _letterPressed = true;
  // The buildings and other players under the letter leave this tap alone.
  lockTownTouches();
}

void TownsRootLayer::letterTouchEnded()
{
  if (!_letterPressed || !_mailLetter) return;
  const int id = MailManager::getInstance()->getFirstPendingMailId();
  if (id == 0) return;
  // Set before the Mail screen opens, so the id is already there.
  MailManager::getInstance()->openMailId = id;
  removeMailLetter();
  SoundController::PlaySoundWithType(kLetterSound);
  TownScreens::open(TownScreen::Mail);
}
