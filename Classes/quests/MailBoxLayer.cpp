/*
 * Shows the mailbox as a board whose content is rebuilt from the mail store on each refresh event.
 * init requests the mail data and listens for that event; refreshMailBox then draws either the
 * list or one letter, depending on the store's openMailId. Rows and buttons do not redraw by
 * themselves: they change the store or send a web request, and the next event brings the new
 * state. Touches outside the panel go to closeOrBack, which leaves a letter first and closes the
 * box from the list.
 */
#include "quests/MailBoxLayer.h"

#include "quests/TouchBinding.h"
#include "quests/MailBoxCell.h"
#include "quests/MailRewardStrip.h"
#include "quests/StyledLabel.h"
#include "items/EquipmentManager.h"
#include "ui/BackKey.h"
#include "ui/FrameButton.h"
#include "ui/LocalString.h"
#include "ui/TipsLayer.h"
#include "web/MailManager.h"
#include "web/WebRequestController.h"

USING_NS_CC;

namespace {

const Color3B kNoMailColour(50, 36, 3);
constexpr float kTapSlop = 10;
constexpr float kPanelWidth = 540;
constexpr float kPanelHeight = 820;
constexpr int kOpenedTitleSize = 25;
constexpr int kOpenedLineSize = 20;
constexpr float kLineWidth = 359;

std::string text(int id) { return LocalString::getLocalString(std::to_string(id)); }

WebRequestController* web() { return WebRequestController::getInstance(); }

}  // namespace

MailBoxLayer* MailBoxLayer::create()
{
  auto* layer = new (std::nothrow) MailBoxLayer();
  if (layer && layer->init()) {
    layer->autorelease();
    return layer;
  }
  delete layer;
  return nullptr;
}

MailBoxLayer::~MailBoxLayer()
{
  // Drops the button frames that init loaded.
  SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("ui_mailbox_btn.plist");
  // A custom listener added this way is not tied to a node's lifetime. It holds this layer's
  // pointer, so without the removal a later refresh event would call into a destroyed layer.
  if (_refreshListener) _eventDispatcher->removeEventListener(_refreshListener);
}

bool MailBoxLayer::init()
{
  if (!Layer::init()) return false;
  setName("MailBoxLayer");
  SpriteFrameCache* frames = SpriteFrameCache::getInstance();
  frames->addSpriteFramesWithFile("ui_mailbox.plist");
  frames->addSpriteFramesWithFile("ui_mailbox_btn.plist");
  TouchBinding::bind(
      this, true,
      [this](const Vec2& at) {
        // The touch is accepted wherever it starts, so the move and end handlers get to run;
        // touchBegan merely notes whether it may close the box.
        touchBegan(at);
        return true;
      },
      [this](const Vec2& at) { touchMoved(at); }, [this](const Vec2& at) { touchEnded(at); });
  const Size win = Director::getInstance()->getWinSize();
  addChild(LayerColor::create(Color4B(0, 0, 0, 150), win.width, win.height));
  _board = Sprite::createWithSpriteFrameName("ui_mailbox_bg.png");
  _board->setName("MailBoxBoard");
  _board->setPosition(win.width / 2, win.height / 2);
  addChild(_board);
  // Not a base layer: the back key neither closes the box nor leaves a letter; it stops here.
  BackKey::bind(this, nullptr);
  web()->httpRequestMailData();
  _refreshListener =
      _eventDispatcher->addCustomEventListener(WebRequestController::kMailRefreshEvent, [this](EventCustom*) { refreshMailBox(); });
  // The board stays empty until the reply redraws it.
  _board->setScale(0.01f);
  _board->runAction(Sequence::create(ScaleTo::create(0.2f, 1.05f), ScaleTo::create(0.1f, 0.95f), ScaleTo::create(0.1f, 1),
                                     nullptr));
  return true;
}

// One step back for each call: from a letter to the list, from the list to closed. Calls during
// the closing animation are ignored, so the closed event is sent once.
void MailBoxLayer::closeOrBack()
{
  if (_closing) return;
  if (_contentShown) {
    _contentShown = false;
    // The store's openMailId was reset to 0 when the letter was drawn, so this refresh draws the
    // list.
    refreshMailBox();
    return;
  }
  _closing = true;
  // Ends an opening animation that may still run, as it would scale the board against the
  // shrinking.
  _board->stopAllActions();
  _board->runAction(Sequence::create(ScaleTo::create(0.2f, 0), CallFunc::create([this] {
                                       // Removing the layer can destroy it, so the dispatcher is
                                       // kept in a local and the event is sent through that.
                                       EventDispatcher* events = _eventDispatcher;
                                       removeFromParent();
                                       events->dispatchCustomEvent(MailManager::kClosedEvent);
                                     }),
                                     nullptr));
}

// The content node is made on the first refresh and reused; its children are thrown away and built
// anew each time.
void MailBoxLayer::refreshMailBox()
{
  removeWaitingNode();
  if (!_contentNode) {
    _contentNode = Node::create();
    _contentNode->setName("MailBoxContent");
    _contentNode->setContentSize(_board->getContentSize());
    _board->addChild(_contentNode, 1);
  }
  // The offset must be read before the children are removed. While a letter is open the pointer is
  // null, so the list's last offset survives the visit and is used on return.
  if (_listScrollView) _savedOffset = _listScrollView->getContentOffset();
  _contentNode->removeAllChildren();
  // The scroll view went with the children, so the pointer must not outlive them.
  _listScrollView = nullptr;
  MailManager* store = MailManager::getInstance();
  if (store->openMailId != 0) {
    refreshMailContent(store->openMailId);
  } else {
    refreshMailList();
  }
}

void MailBoxLayer::addButton(Node* parent, const char* frame, const Vec2& at, const char* name, const ccMenuCallback& action)
{
  MenuItemSprite* item = FrameButton::create(frame, action);
  // Without a button item nothing is added, and the caller is not told.
  if (!item) return;
  item->setName(name);
  auto* menu = Menu::createWithItem(item);
  menu->setPosition(at);
  parent->addChild(menu);
}

void MailBoxLayer::refreshMailList()
{
  _contentShown = false;
  auto* frame = Sprite::createWithSpriteFrameName("ui_mailbox_up.png");
  frame->setName("MailListFrame");
  frame->setAnchorPoint(Vec2::ZERO);
  frame->setPosition(70, 274);
  // The frame lies above the scroll view, so rows slide beneath its edge.
  _contentNode->addChild(frame, 10);

  const std::vector<const WebMail*> mails = MailManager::getInstance()->sortedMails();
  auto* container = Layer::create();
  container->setContentSize(Size(kListWidth, kListHeight));
  _listScrollView = extension::ScrollView::create(Size(kListWidth, kListHeight), container);
  _listScrollView->setName("MailList");
  _listScrollView->setDirection(extension::ScrollView::Direction::VERTICAL);
  _listScrollView->setPosition(60, 274);
  _listScrollView->setDelegate(this);
  _contentNode->addChild(_listScrollView);

  std::vector<MailBoxCell*> rows;
  float total = 10;
  for (const WebMail* mail : mails) {
    MailBoxCell* row = MailBoxCell::create(*mail);
    if (!row) continue;
    rows.push_back(row);
    container->addChild(row);
    total += MailBoxCell::kHeight + 10;
  }
  // The content is at least as tall as the view, which keeps a short list at the top. Three rows
  // need 10 + 3 * 114 = 352.
  const float height = std::max(total, kListHeight);
  float top = 10;
  // Rows are placed once the height is known, because y counts up from the bottom. The first
  // centre is at height - 67, the second at height - 181.
  for (MailBoxCell* row : rows) {
    // Each row's top 5 + the running total below the top of the content.
    row->setPosition(kListWidth / 2, height - (top + 5) - MailBoxCell::kHeight / 2);
    top += MailBoxCell::kHeight + 10;
  }
  container->setContentSize(Size(kListWidth, height));
  _listScrollView->setContentSize(Size(kListWidth, height));
  // This offset shows the top of the list: content 400 taller than the view starts at -400.
  _listScrollView->setContentOffset(Vec2(0, kListHeight - height), false);
  // Returns to the earlier scroll position if it still fits. After deletions the list may be too
  // short for it, and then the view stays at the top.
  if (_savedOffset.y <= 0 && _savedOffset.y > kListHeight - height) _listScrollView->setContentOffset(_savedOffset, false);

  const Size content = _contentNode->getContentSize();
  if (mails.empty()) {
    Label* none = Label::createWithBMFont("font_text_content.fnt", text(kNoMailText));
    none->setName("MailNone");
    none->setColor(kNoMailColour);
    none->setPosition(content.width / 2, content.height / 2);
    _contentNode->addChild(none);
    return;
  }
  const bool anyHandled = std::any_of(mails.begin(), mails.end(), [](const WebMail* m) { return MailManager::isMailHandled(*m); });
  const bool anyClaimable = std::any_of(mails.begin(), mails.end(), [](const WebMail* m) { return MailManager::isClaimable(*m); });
  // With both buttons present they stand at 30 and 70 percent of the width; a single one is
  // centred.
  const bool both = anyHandled && anyClaimable;
  if (anyHandled) {
    addButton(_contentNode, "ui_btn_all_delete.png", Vec2(content.width * (both ? 0.3f : 0.5f), kButtonY), "MailDeleteAll",
              [this](Ref*) { deleteAll(); });
  }
  if (anyClaimable) {
    addButton(_contentNode, "ui_btn_all_receive.png", Vec2(content.width * (both ? 0.7f : 0.5f), kButtonY), "MailReceiveAll",
              [this](Ref*) { receiveAll(); });
  }
}

// Draws one letter and marks it read. The mail is looked up after the marking, so the icon is
// chosen from the store's state at that point.
void MailBoxLayer::refreshMailContent(int mailId)
{
  _contentShown = true;
  MailManager* store = MailManager::getInstance();
  // Uses up the request to open, so the next refresh, for instance after a reward is received,
  // shows the list instead of this letter.
  store->openMailId = 0;
  store->markMailRead(mailId);
  const WebMail* found = store->getMailDataById(mailId);
  // The new list may no longer hold the mail the town opened the box on: show the list.
  if (!found) {
    // This also sets _contentShown back to false, so the next outside tap closes the box.
    refreshMailList();
    return;
  }
  const WebMail mail = *found;
  auto* paper = Sprite::createWithSpriteFrameName("ui_mailbox_open_bg.png");
  paper->setName("MailOpened");
  paper->setAnchorPoint(Vec2::ZERO);
  paper->setPosition(80, 199);
  _contentNode->addChild(paper);
  const Size size = paper->getContentSize();
  auto* letter = Sprite::createWithSpriteFrameName(MailBoxCell::letterFrame(mail));
  letter->setPosition(52, size.height - 54);
  paper->addChild(letter);
  if (!mail.titles.empty()) {
    if (Label* title = StyledLabel::create(mail.titles.front(), 0, kOpenedTitleSize)) {
      title->setName("MailTitle");
      title->setAnchorPoint(Vec2(0, 1));
      title->setPosition(98, size.height - 24);
      paper->addChild(title);
    }
  }
  Label* days = MailBoxCell::daysLabel(mail);
  days->setPosition(size.width - 12, size.height - 74);
  paper->addChild(days);
  Label* date = MailBoxCell::dateLabel(mail);
  date->setPosition(size.width - 12, size.height - 97);
  paper->addChild(date);

  if (!mail.contents.empty()) {
    auto* frame = Sprite::createWithSpriteFrameName("ui_mailbox_open_up.png");
    frame->setAnchorPoint(Vec2::ZERO);
    frame->setPosition(36, 190);
    paper->addChild(frame, 10);
    const Size view(396, 363);
    auto* container = Layer::create();
    auto* scroll = extension::ScrollView::create(view, container);
    scroll->setName("MailLines");
    scroll->setDirection(extension::ScrollView::Direction::VERTICAL);
    scroll->setPosition(38, 192);
    scroll->setDelegate(this);
    paper->addChild(scroll);
    std::vector<std::pair<Label*, float>> lines;
    float total = 10;
    for (const WebTextLine& line : mail.contents) {
      Label* label = StyledLabel::create(line, kLineWidth, kOpenedLineSize);
      if (!label) continue;
      // Each line takes its height plus a gap of 6. Two lines of 30 start at 16 and 52 below the
      // top and bring the total to 82.
      total += label->getContentSize().height + 6;
      lines.emplace_back(label, total - label->getContentSize().height);
    }
    const float height = std::max(total, view.height);
    // A second pass is needed because positions count from the bottom and the full height is known
    // only after measuring the lines.
    for (const auto& [label, top] : lines) {
      label->setAnchorPoint(Vec2(0, 1));
      label->setPosition(0, height - top);
      container->addChild(label);
    }
    container->setContentSize(Size(view.width, height));
    scroll->setContentSize(Size(view.width, height));
    scroll->setContentOffset(Vec2(0, view.height - height), false);
  }
  // The buttons capture the id rather than the mail, whose local copy ends with this method.
  const int id = mail.id;
  if (!mail.rewards.empty()) {
    Node* strip = MailRewardStrip::create(mail.rewards);
    strip->setPosition(size.width / 2 - strip->getContentSize().width / 2, 92);
    paper->addChild(strip);
    if (!mail.hasReceivedReward) {
      addButton(paper, "ui_btn_receive.png", Vec2(size.width / 2, 38), "MailReceive", [this, id](Ref*) { receiveMail(id); });
    }
  }
  // This is the exact opposite of the receive button's condition, so one of the two buttons is
  // wanted, never both, and they can share a place.
  if (mail.rewards.empty() || mail.hasReceivedReward) {
    addButton(paper, "ui_btn_delete.png", Vec2(size.width / 2, 38), "MailDelete", [this, id](Ref*) { deleteMail(id); });
  }
}

// Counts reward entries outside the currency id range, both ends of which are currencies. An entry
// counts once whatever its amount: two currencies and one other reward need room for 1.
int MailBoxLayer::goodsNeedingRoom(const std::vector<const WebMail*>& mails)
{
  int count = 0;
  for (const WebMail* mail : mails) {
    for (const MailRewardData& reward : mail->rewards) {
      if (reward.id < kFirstCurrency || reward.id > kLastCurrency) ++count;
    }
  }
  return count;
}

// Runs send at once when the goods fit; otherwise it hands send to a question, so it may run much
// later. The mail pointers are used just for the count here, and send should carry ids instead.
void MailBoxLayer::withBagRoom(const std::vector<const WebMail*>& mails, std::function<void()> send)
{
  if (EquipmentManager::getInstance()->hasBagSpace(goodsNeedingRoom(mails))) {
    send();
    return;
  }
  if (TipsLayer* ask = TipsLayer::createNormal(text(kBagShortText), "", send, nullptr, "CENTER")) {
    ask->setName("MailBagShort");
    ask->show();
  }
}

// Looks the mail up again by id and does nothing if it has gone since the letter was drawn. The
// waiting cover put up after the request stays until the next refreshMailBox.
void MailBoxLayer::receiveMail(int mailId)
{
  const WebMail* mail = MailManager::getInstance()->getMailDataById(mailId);
  if (!mail) return;
  withBagRoom({mail}, [this, mailId] {
    web()->httpRequestReceiveAward({mailId});
    showWaitingNode();
  });
}

// Gathers pointers for the room check and ids for the request in the same pass, so both describe
// the same mails.
void MailBoxLayer::receiveAll()
{
  std::vector<const WebMail*> claimable;
  std::vector<int> ids;
  for (const WebMail* mail : MailManager::getInstance()->sortedMails()) {
    if (!MailManager::isClaimable(*mail)) continue;
    claimable.push_back(mail);
    ids.push_back(mail->id);
  }
  if (ids.empty()) return;
  withBagRoom(claimable, [ids] { web()->httpRequestReceiveAward(ids); });
}

void MailBoxLayer::deleteMail(int mailId)
{
  web()->httpRequestDeleteMailID({mailId});
}

// The ids are fixed when the question appears, so mail that arrives or becomes handled while it is
// open is not deleted.
void MailBoxLayer::deleteAll()
{
  std::vector<int> ids;
  for (const WebMail* mail : MailManager::getInstance()->sortedMails()) {
    if (MailManager::isMailHandled(*mail)) ids.push_back(mail->id);
  }
  if (ids.empty()) return;
  if (TipsLayer* ask = TipsLayer::createNormal(text(kDeleteAllText), "", [ids] { web()->httpRequestDeleteMailID(ids); },
                                               nullptr, "CENTER")) {
    ask->setName("MailDeleteAllQuestion");
    ask->show();
  }
}

// Removes an earlier cover first, so there is at most one. It hangs on the layer, not on the
// content node, and refreshMailBox therefore has to take it down explicitly.
void MailBoxLayer::showWaitingNode()
{
  removeWaitingNode();
  const Size win = Director::getInstance()->getWinSize();
  _waitingNode = Node::create();
  _waitingNode->setName("MailWaiting");
  _waitingNode->setPosition(win.width / 2, win.height / 2);
  addChild(_waitingNode, 999);
  auto* shade = LayerColor::create(Color4B(0, 0, 0, 150), win.width, win.height);
  // The parent sits in the middle of the window, so the shade moves back by half its size to cover
  // the whole of it.
  shade->setPosition(-win.width / 2, -win.height / 2);
  _waitingNode->addChild(shade);
  auto* card = Sprite::createWithSpriteFrameName("ui_mailbox_card.png");
  card->setName("MailWaitingCard");
  // Puts the card's lower edge at the centre line; the text lines follow below it at -15, -50 and
  // so on.
  card->setPositionY(card->getContentSize().height / 2);
  _waitingNode->addChild(card);
  float y = -15;
  for (int id : kWaitingTexts) {
    Label* line = Label::createWithBMFont("font_title.fnt", text(id));
    line->setPosition(0, y);
    _waitingNode->addChild(line);
    y -= 35;
  }
}

void MailBoxLayer::removeWaitingNode()
{
  if (!_waitingNode) return;
  _waitingNode->removeFromParent();
  _waitingNode = nullptr;
}

// The panel in the layer's coordinates, starting 48 right of and 220 above the board's lower left
// corner. The board's scale is not taken into account.
Rect MailBoxLayer::panelArea() const
{
  const Vec2 at = _board->getPosition();
  const Size board = _board->getContentSize();
  return Rect(at.x + 48 - board.width / 2, at.y + 220 - board.height / 2, kPanelWidth, kPanelHeight);
}

void MailBoxLayer::touchBegan(const Vec2& location)
{
  _touchStart = location;
  // A touch begun outside the window-centred panel rectangle arms the close. Each touch decides
  // afresh: one that starts on the panel never closes.
  const Size win = Director::getInstance()->getWinSize();
  // In a window of 640 by 1136 this spans x from 8 to 548 and y from 220 to 1040.
  const Rect began(win.width / 2 - 312, win.height / 2 - 348, kPanelWidth, kPanelHeight);
  _closeArmed = !began.containsPoint(convertToNodeSpace(location));
}

void MailBoxLayer::touchMoved(const Vec2& location)
{
  // A drag disarms the close for the rest of the touch, even if it returns to its start.
  if (location.distance(_touchStart) >= kTapSlop) _closeArmed = false;
}

// Closing takes a touch that began outside, hardly moved and also ended outside the panel.
// Disarming first means one touch gives one step back.
void MailBoxLayer::touchEnded(const Vec2& location)
{
  if (!_closeArmed || panelArea().containsPoint(convertToNodeSpace(location))) return;
  _closeArmed = false;
  closeOrBack();
}
