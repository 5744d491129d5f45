/*
 * Builds one mailbox row from a mail and keeps just its id, so the row does not depend on the mail
 * afterwards. A touch runs through touchBegan, touchMoved and touchEnded; one that stays a tap
 * writes the id to the mail store and sends the refresh event, on which the box redraws itself
 * with that letter open. The static helpers give rows and the opened letter the same icon, days
 * and date.
 */
#include "quests/MailBoxCell.h"

#include "quests/TouchBinding.h"
#include "quests/StyledLabel.h"
#include "data/DataController.h"
#include "ui/LocalString.h"
#include "ui/SafeFormat.h"
#include "web/MailManager.h"
#include "web/WebRequestController.h"

#include <cmath>

USING_NS_CC;

namespace {

constexpr long long kNoServerTime = 1400000000;
constexpr int kDaysText = 521176;
// Brown on the paper of the rows and the opened letter; red when fewer than two days are left.
const Color3B kPaperText(82, 68, 35);
const Color3B kEndingSoon(129, 3, 8);
constexpr int kSoonDays = 2;
constexpr int kHandledZOrder = 10;

}  // namespace

MailBoxCell* MailBoxCell::create(const WebMail& mail)
{
  auto* cell = new (std::nothrow) MailBoxCell();
  if (cell && cell->init(mail)) {
    cell->autorelease();
    return cell;
  }
  delete cell;
  return nullptr;
}

// The claimable test comes first, so such a mail shows letter2 whether it was read or not. Letter1
// is left for unread mail without rewards.
const char* MailBoxCell::letterFrame(const WebMail& mail)
{
  if (MailManager::isClaimable(mail)) return "ui_mailbox_icon_letter2.png";
  if (mail.rewards.empty() && !mail.hasRead) return "ui_mailbox_icon_letter1.png";
  return "ui_mailbox_icon_letter3.png";
}

int MailBoxCell::daysLeft(const WebMail& mail, long long serverTime)
{
  const long long now = serverTime == kNoServerTime ? mail.startTime : serverTime;
  // A started day counts as whole: 100000 seconds left are about 1.16 days and give 2. At the end
  // time the result is 0, and one full day past it is -1.
  return static_cast<int>(std::ceil(static_cast<double>(mail.endTime - now) / 86400.0));
}

Label* MailBoxCell::daysLabel(const WebMail& mail)
{
  const int days = daysLeft(mail, DataController::getNetworkTime());
  Label* label = Label::createWithBMFont(
      "font_text_content.fnt", SafeFormat::fill(LocalString::getLocalString(std::to_string(kDaysText)), {std::to_string(days)}));
  label->setName("MailDaysLeft");
  label->setColor(days < kSoonDays ? kEndingSoon : kPaperText);
  label->setScale(0.6f);
  label->setAnchorPoint(Vec2(1, 0));
  return label;
}

Label* MailBoxCell::dateLabel(const WebMail& mail)
{
  Label* label = Label::createWithBMFont("font_text_content.fnt", MailManager::formatMailTime(mail.startTime));
  label->setName("MailDate");
  label->setColor(kPaperText);
  label->setScale(0.6f);
  label->setAnchorPoint(Vec2(1, 0));
  return label;
}

bool MailBoxCell::init(const WebMail& mail)
{
  _mailId = mail.id;
  setName("MailBoxCell");
  setContentSize(Size(kWidth, kHeight));
  setAnchorPoint(Vec2(0.5f, 0.5f));
  _background = Sprite::createWithSpriteFrameName("ui_mailbox_article_01.png");
  _background->setPosition(kWidth / 2, kHeight / 2);
  addChild(_background);
  const Size box = _background->getContentSize();
  if (MailManager::isMailHandled(mail)) {
    auto* handled = Sprite::createWithSpriteFrameName("ui_mailbox_article_02.png");
    handled->setName("MailHandled");
    handled->setPosition(box.width / 2, box.height / 2);
    // The raised z-order keeps this cover above the title, labels and letter that are added after
    // it.
    _background->addChild(handled, kHandledZOrder);
  }
  if (!mail.titles.empty()) {
    if (Label* title = StyledLabel::create(mail.titles.front())) {
      title->setName("MailTitle");
      title->setAnchorPoint(Vec2::ZERO);
      title->setPosition(98, 56);
      _background->addChild(title);
    }
  }
  Label* days = daysLabel(mail);
  days->setPosition(box.width - 12, 30);
  _background->addChild(days);
  Label* date = dateLabel(mail);
  date->setPosition(box.width - 12, 6);
  _background->addChild(date);
  auto* letter = Sprite::createWithSpriteFrameName(letterFrame(mail));
  letter->setName("MailLetter");
  letter->setPosition(52, box.height / 2);
  _background->addChild(letter);

  TouchBinding::bind(
      _background, false, [this](const Vec2& at) { return touchBegan(at); }, [this](const Vec2& at) { touchMoved(at); },
      [this](const Vec2&) { touchEnded(); });
  return true;
}

bool MailBoxCell::touchBegan(const Vec2& location)
{
  _touchStart = location;
  _pressed = false;
  Node* content = this;
  // Four parents up are the list's container, the scroll view, the content node and the board. The
  // window constants are in the board's space, so a change to this nesting has to change the count
  // too.
  for (int i = 0; i < 4 && content; ++i) content = content->getParent();
  if (!content || !_background->getBoundingBox().containsPoint(convertToNodeSpace(location))) return false;
  // Rows scrolled out of view still have their bounding boxes, so this test keeps them from taking
  // touches outside the list.
  if (!Rect(kWindowX, kWindowY, kWindowWidth, kWindowHeight).containsPoint(content->convertToNodeSpace(location))) return false;
  _background->setScale(1.05f);
  _pressed = true;
  return true;
}

void MailBoxCell::touchMoved(const Vec2& location)
{
  // Once cleared, the flag stays so until the next touch, even if the finger comes back; this
  // keeps a scroll from opening a letter.
  if (location.distance(_touchStart) >= kTapSlop) _pressed = false;
}

void MailBoxCell::touchEnded()
{
  _background->setScale(1);
  if (!_pressed) return;
  // The id has to be set before the event goes out, because listeners run inside the dispatch and
  // read it there.
  MailManager::getInstance()->openMailId = _mailId;
  // The redraw replaces this row.
  Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(WebRequestController::kMailRefreshEvent);
}
