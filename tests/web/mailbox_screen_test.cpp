// The mailbox against the local services server: the list and its buttons, opening, claiming and
// deleting mail, and closing, checked on screen in each language.
#include "ServicesFixture.h"

#include "../support/TestLanguages.h"
#include "ScreenShot.h"
#include "ServerWords.h"
#include "app/AppDelegate.h"
#include "app/WebWiring.h"
#include "data/DataController.h"
#include "data/HeaderStringConstants.h"
#include "items/EquipmentManager.h"
#include "items/GoodsData.h"
#include "items/GoodsView.h"
#include "items/MultifunctionControlManager.h"
#include "quests/MailBoxCell.h"
#include "quests/MailBoxLayer.h"
#include "quests/MailRewardStrip.h"
#include "state/GameController.h"
#include "town/WealthStatusLayer.h"
#include "ui/LocalString.h"
#include "ui/SafeFormat.h"
#include "ui/TipsLayer.h"
#include "web/MailManager.h"

#include "cocos2d/io/UserDefault.h"
#include "cocos2d/sprite/SpriteFrameCache.h"
#include "cocos2d/scene/Scene.h"
#include "cocos2d/math/AffineTransform.h"
#include "cocos2d/testing/TestDriver.h"


using namespace web_test;
USING_NS_CC;

namespace {

TEST(MailBoxRules, DaysLeftAndTheGoodsThatNeedRoom)
{
  WebMail mail;
  mail.startTime = 1000;
  struct Case {
    long long endTime, now;
    int days;
  };
  for (const Case& c : std::vector<Case>{{1000 + 86400 * 12 / 10, 1000, 2}, {1000 + 86400, 1000, 1}, {1000, 1000, 0},
                                         {1000 + 86400, 1400000000, 1} /* no server time: from the start */}) {
    mail.endTime = c.endTime;
    EXPECT_EQ(MailBoxCell::daysLeft(mail, c.now), c.days) << c.endTime << " " << c.now;
  }
  WebMail a, b;
  a.rewards = {{93001, 5}, {93011, 1}, {93012, 1}, {90001, 2}};
  b.rewards = {{10001, 1}, {93000, 1}};
  EXPECT_EQ(MailBoxLayer::goodsNeedingRoom({&a, &b}), 4);
}

class MailBoxScreen : public ServicesFixture, public ::testing::WithParamInterface<test_support::TestLanguage> {
 protected:
  void SetUp() override
  {
    test_support::useLocale(GetParam().locale);
    LocalString::reset();
    ServicesFixture::SetUp();
    AppDelegate::setResourceSearchPaths();
    pk = logIn();
    GameController* game = GameController::getInstance();
    game->initRootTable();
    game->createDefaultTable();
    MultifunctionControlManager::getInstance()->reset();
    ASSERT_TRUE(MultifunctionControlManager::getInstance()->ensureDueTable());
    WebWiring::install();
    cocos2d::UserDefault::getInstance()->setStringForKey(MailManager::kReadListKey, "");
    MailManager::getInstance()->init();
    driver = std::make_unique<cocos2d::testing::TestDriver>();
    scene = Scene::create();
    driver->runWithScene(scene);
    driver->step(2);
  }
  void TearDown() override
  {
    driver.reset();
    ServicesFixture::TearDown();
    LocalString::reset();
  }
  MailBoxLayer* open()
  {
    WebWiring::openMailBox();
    auto* box = dynamic_cast<MailBoxLayer*>(scene->getChildByName("MailBoxLayer"));
    EXPECT_TRUE(settle());
    driver->step(40);  // the pop-in
    return box;
  }
  bool settle()
  {
    const bool answered = allAnswered();
    driver->step(2);
    return answered;
  }
  void check(const std::string& name) { web_test::checkShot(*driver, name, GetParam().code); }
  std::vector<MailBoxCell*> rows() const
  {
    std::vector<MailBoxCell*> found;
    auto* list = dynamic_cast<extension::ScrollView*>(driver->findNode("MailList"));
    if (!list) return found;
    for (Node* child : list->getContainer()->getChildren()) {
      if (auto* row = dynamic_cast<MailBoxCell*>(child)) found.push_back(row);
    }
    std::sort(found.begin(), found.end(), [](MailBoxCell* a, MailBoxCell* b) { return a->getPositionY() > b->getPositionY(); });
    return found;
  }
  static Vec2 centreOf(Node* node)
  {
    return node->convertToWorldSpace(Vec2(node->getContentSize().width / 2, node->getContentSize().height / 2));
  }
  std::string words(const web_test::ServerWords& words) const { return words.in(GetParam().code); }
  std::string title(const web_test::ServerWords& text) const
  {
    const std::string words = this->words(text);
    return R"([{"text":")" + words + R"(","color":"#ffd54f","fontSize":22,"bold":true}])";
  }
  AppDelegate app;  // the language is the application's
  std::unique_ptr<cocos2d::testing::TestDriver> driver;
  Scene* scene = nullptr;
  int pk = 0;
};

TEST_P(MailBoxScreen, AnEmptyBoxSaysSoWithoutButtonsAndATapOutsideCloses)
{
  int closed = 0;
  auto* heard = Director::getInstance()->getEventDispatcher()->addCustomEventListener(MailManager::kClosedEvent,
                                                                                     [&closed](EventCustom*) { ++closed; });
  MailBoxLayer* box = open();
  ASSERT_NE(box, nullptr);
  auto* none = dynamic_cast<Label*>(driver->findNode("MailNone"));
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->getString(), LocalString::getLocalString("1200019"));
  EXPECT_EQ(driver->findNode("MailDeleteAll"), nullptr);
  EXPECT_EQ(driver->findNode("MailReceiveAll"), nullptr);
  check("mailbox_empty");
  // The 720 x 1136 board stands centred on the window, wider than it, and the frame over the list
  // surrounds the list rather than crossing it.
  const Size win = Director::getInstance()->getWinSize();
  const auto worldRect = [](Node* node) {
    return RectApplyTransform(Rect(Vec2::ZERO, node->getContentSize()), node->getNodeToWorldTransform());
  };
  const Rect board = worldRect(driver->findNode("MailBoxBoard"));
  EXPECT_NEAR(board.size.width, 720, 1);
  EXPECT_NEAR(board.size.height, 1136, 1);
  EXPECT_NEAR(board.getMidX(), win.width / 2, 1);
  Node* frame = driver->findNode("MailListFrame");
  Node* list = driver->findNode("MailList");
  ASSERT_TRUE(frame && list);
  const Rect listArea(list->convertToWorldSpace(Vec2::ZERO), dynamic_cast<extension::ScrollView*>(list)->getViewSize());
  const Rect around = worldRect(frame);
  EXPECT_NEAR(around.getMidX(), listArea.getMidX(), 12);
  EXPECT_GE(around.size.height, listArea.size.height * 0.9f) << "the list's frame is a strip across it";
  // A touch from the panel to outside keeps the box; a tap outside closes it after the shrink.
  driver->touchDown(Vec2(320, 568));
  driver->touchUp(Vec2(5, 5));
  driver->step(30);
  EXPECT_NE(scene->getChildByName("MailBoxLayer"), nullptr);
  driver->tap(Vec2(5, 5));
  driver->step(30);
  EXPECT_EQ(scene->getChildByName("MailBoxLayer"), nullptr);
  EXPECT_EQ(closed, 1);
  Director::getInstance()->getEventDispatcher()->removeEventListener(heard);
}

// Without a mail reply the board stays empty, even with a list held from an earlier reply; a tap
// outside still closes the box.
TEST_P(MailBoxScreen, WithoutAReplyTheBoardStaysEmpty)
{
  services->addMail(pk, title({"A letter", "一封信", "一封信", "Ein Brief", "Письмо", "편지", "手紙"}), "[]", "[]");
  web()->httpRequestMailData();
  ASSERT_TRUE(settle());
  ASSERT_EQ(MailManager::getInstance()->sortedMails().size(), 1u);
  services->addFault({services::FaultMode::HttpError, "", 503, -1});
  MailBoxLayer* box = open();
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(rows().empty());
  EXPECT_EQ(driver->findNode("MailList"), nullptr);
  EXPECT_EQ(driver->findNode("MailNone"), nullptr);
  services->clearFaults();
  driver->tap(Vec2(5, 5));
  driver->step(30);
  EXPECT_EQ(scene->getChildByName("MailBoxLayer"), nullptr);
}

// The back key does what a tap outside the panel does: from an opened mail back to the list, then
// the box closes once after its shrink.
TEST_P(MailBoxScreen, TheBackKeyNeitherLeavesALetterNorClosesTheBox)
{
  services->addMail(pk, title({"A letter", "一封信", "一封信", "Ein Brief", "Письмо", "편지", "手紙"}), "[]", "[]");
  int closed = 0;
  auto* heard = Director::getInstance()->getEventDispatcher()->addCustomEventListener(MailManager::kClosedEvent,
                                                                                     [&closed](EventCustom*) { ++closed; });
  MailBoxLayer* box = open();
  ASSERT_NE(box, nullptr);
  driver->pressKey(EventKeyboard::KeyCode::KEY_BACK);
  driver->step(30);
  ASSERT_NE(scene->getChildByName("MailBoxLayer"), nullptr) << "the key closed the box";
  std::vector<MailBoxCell*> list = rows();
  ASSERT_EQ(list.size(), 1u);
  driver->tap(centreOf(list[0]->getBackground()));
  driver->step(3);
  ASSERT_TRUE(box->isContentShown());
  driver->pressKey(EventKeyboard::KeyCode::KEY_BACK);
  driver->step(30);
  EXPECT_TRUE(box->isContentShown()) << "the key left the opened mail";
  EXPECT_NE(scene->getChildByName("MailBoxLayer"), nullptr);
  EXPECT_EQ(closed, 0);
  Director::getInstance()->getEventDispatcher()->removeEventListener(heard);
}

// A tap closes the box only outside the panel: the rectangle from (w/2 - 312, h/2 - 348), 540 x 820,
// where the touch begins, and the board's panel rectangle, where it ends, are one on the board.
TEST_P(MailBoxScreen, ATapClosesJustOutsideThePanelAndNotJustInside)
{
  const Size win = Director::getInstance()->getWinSize();
  const float left = win.width / 2 - 312, right = left + 540, bottom = win.height / 2 - 348, top = bottom + 820;
  const struct {
    Vec2 at;
    bool closes;
  } cases[] = {
      {{right + 4, win.height / 2}, true},  {{right - 4, win.height / 2}, false}, {{left - 4, win.height / 2}, true},
      {{left + 4, win.height / 2}, false},  {{right - 4, bottom - 4}, true},       {{right - 4, bottom + 4}, false},
      {{win.width / 2, top + 4}, true},      {{win.width / 2, top - 4}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.at.x << "," << c.at.y);
    MailBoxLayer* box = open();
    ASSERT_NE(box, nullptr);
    driver->tap(c.at);
    driver->step(30);
    EXPECT_EQ(scene->getChildByName("MailBoxLayer") == nullptr, c.closes);
    if (Node* left = scene->getChildByName("MailBoxLayer")) left->removeFromParent();
    driver->step(2);
  }
}

TEST_P(MailBoxScreen, RowsOpenClaimAndDeleteThroughTheServer)
{
  const int letter = services->addMail(pk, title({"A letter", "一封信", "一封信", "Ein Brief", "Письмо", "편지", "手紙"}), "[]", "[]");
  const int gift = services->addMail(pk, title({"A gift", "一份礼物", "一份禮物", "Ein Geschenk", "Подарок", "선물", "プレゼント"}),
                                     std::string(R"([{"text":")") + words({"Thank you for playing.", "感谢您的游玩。", "感謝您的遊玩。", "Danke fürs Spielen.",
                                                                                "Спасибо за игру.", "플레이해 주셔서 감사합니다.", "遊んでくれてありがとう。"}) +
                                         R"("},{"text":"#1","color":"not a colour","fontSize":-1}])",
                                     R"([{"id":93002,"num":5},{"id":93001,"num":300}])");
  const int read = services->addMail(pk, title({"Old news", "旧消息", "舊消息", "Alte Nachricht", "Старая новость", "지난 소식", "古い知らせ"}), "[]", "[]");
  cocos2d::UserDefault::getInstance()->setStringForKey(MailManager::kReadListKey, std::to_string(read) + "_999");
  MailBoxLayer* box = open();
  ASSERT_NE(box, nullptr);
  std::vector<MailBoxCell*> list = rows();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0]->getMailId(), gift);
  EXPECT_EQ(list[1]->getMailId(), letter);
  EXPECT_EQ(list[2]->getMailId(), read);
  EXPECT_EQ(cocos2d::UserDefault::getInstance()->getStringForKey(MailManager::kReadListKey, ""), std::to_string(read));
  Node* deleteAll = driver->findNode("MailDeleteAll");
  Node* receiveAll = driver->findNode("MailReceiveAll");
  ASSERT_NE(deleteAll, nullptr);
  ASSERT_NE(receiveAll, nullptr);
  const float width = box->getContentNode()->getContentSize().width;
  EXPECT_FLOAT_EQ(deleteAll->getParent()->getPositionX(), width * 0.3f);
  EXPECT_FLOAT_EQ(receiveAll->getParent()->getPositionX(), width * 0.7f);
  EXPECT_FLOAT_EQ(receiveAll->getParent()->getPositionY(), MailBoxLayer::kButtonY);
  check("mailbox_list");

  // Opening the gift marks it read; its strip holds both currencies.
  driver->tap(centreOf(list[0]->getBackground()));
  driver->step(3);
  ASSERT_TRUE(box->isContentShown());
  Node* strip = driver->findNode("MailRewardStrip");
  ASSERT_NE(strip, nullptr);
  EXPECT_FLOAT_EQ(strip->getContentSize().width, 2 * MailRewardStrip::kStep + 5);
  EXPECT_TRUE(MailManager::getInstance()->getMailDataById(gift)->hasRead);
  check("mailbox_opened");

  const int gems = GameController::getInstance()->getDiamond(kSaveDatabaseName);
  auto* receive = dynamic_cast<MenuItem*>(driver->findNode("MailReceive"));
  ASSERT_NE(receive, nullptr);
  receive->activate();
  ASSERT_NE(box->getWaitingNode(), nullptr);
  // The card stands on the window's centre line, its two lines below it.
  Node* card = box->getWaitingNode()->getChildByName("MailWaitingCard");
  ASSERT_NE(card, nullptr);
  EXPECT_FLOAT_EQ(card->getPositionY(), card->getContentSize().height / 2);
  ASSERT_TRUE(settle());
  EXPECT_EQ(box->getWaitingNode(), nullptr) << "the new list takes the waiting card away";
  EXPECT_FALSE(box->isContentShown()) << "and shows the list";
  EXPECT_EQ(GameController::getInstance()->getDiamond(kSaveDatabaseName), gems + 5);
  EXPECT_FALSE(MailManager::getInstance()->hasUnreceivedReward());
  EXPECT_EQ(driver->findNode("MailReceiveAll"), nullptr);
  // The reward dialog the grant showed.
  for (Node* child : std::vector<Node*>(scene->getChildren().begin(), scene->getChildren().end())) {
    if (child != box) child->removeFromParent();
  }

  // Opening a handled mail offers its deletion; a tap outside goes back to the list first.
  list = rows();
  ASSERT_EQ(list.size(), 3u);
  driver->tap(centreOf(list[2]->getBackground()));
  driver->step(3);
  ASSERT_TRUE(box->isContentShown());
  EXPECT_NE(driver->findNode("MailDelete"), nullptr);
  EXPECT_EQ(driver->findNode("MailReceive"), nullptr);
  driver->tap(Vec2(5, 5));
  driver->step(3);
  EXPECT_FALSE(box->isContentShown());
  EXPECT_NE(scene->getChildByName("MailBoxLayer"), nullptr);

  // Deleting every handled mail: the gift (received) and the old news; the unread letter stays.
  box->deleteAll();
  auto* ask = dynamic_cast<TipsLayer*>(driver->findNode("MailDeleteAllQuestion"));
  ASSERT_NE(ask, nullptr);
  auto* confirm = dynamic_cast<MenuItem*>(driver->findNode("ConfirmButton"));
  ASSERT_NE(confirm, nullptr);
  confirm->activate();
  ASSERT_TRUE(settle());
  EXPECT_TRUE(services->mailDeleted(gift) && services->mailDeleted(read));
  EXPECT_FALSE(services->mailDeleted(letter));
  list = rows();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0]->getMailId(), letter);
  EXPECT_EQ(driver->findNode("MailDeleteAll"), nullptr) << "the letter is not read yet";
}

// The list keeps its scroll position across an opened mail while the position still lies within the
// new content; a list grown too short for it starts at its top. Rows 104 high and 10 apart from 10
// below the top: n rows make 10 + 114 n of content in a view 622 high, whose top is at offset
// 622 - content.
TEST_P(MailBoxScreen, TheListKeepsItsScrollPositionWhileTheNewContentReachesIt)
{
  const auto topOffset = [](int rows) { return MailBoxLayer::kListHeight - std::max(10.0f + 114.0f * rows, MailBoxLayer::kListHeight); };
  std::string readList;
  for (int n = 0; n < 10; ++n) {
    const int id = services->addMail(pk, title({"A letter", "一封信", "一封信", "Ein Brief", "Письмо", "편지", "手紙"}), "[]", "[]");
    if (n < 3) readList += (readList.empty() ? "" : "_") + std::to_string(id);
  }
  cocos2d::UserDefault::getInstance()->setStringForKey(MailManager::kReadListKey, readList);
  MailBoxLayer* box = open();
  ASSERT_NE(box, nullptr);
  const auto offset = [this] {
    auto* list = dynamic_cast<extension::ScrollView*>(driver->findNode("MailList"));
    return list ? list->getContentOffset().y : 1.0f;
  };
  ASSERT_EQ(rows().size(), 10u);
  EXPECT_FLOAT_EQ(offset(), topOffset(10)) << "the first list starts at its top";

  // Scrolled part-way down, a row in view is opened; a tap outside brings the list back where it was.
  constexpr float kScrolled = -300;
  ASSERT_GT(kScrolled, topOffset(10));
  dynamic_cast<extension::ScrollView*>(driver->findNode("MailList"))->setContentOffset(Vec2(0, kScrolled), false);
  driver->step(2);
  Node* view = driver->findNode("MailList");
  const Rect shown(view->convertToWorldSpace(Vec2::ZERO), dynamic_cast<extension::ScrollView*>(view)->getViewSize());
  MailBoxCell* unread = nullptr;
  for (MailBoxCell* row : rows()) {
    const WebMail* mail = MailManager::getInstance()->getMailDataById(row->getMailId());
    if (mail && !mail->hasRead && shown.containsPoint(centreOf(row->getBackground()))) unread = row;
  }
  ASSERT_NE(unread, nullptr);
  driver->tap(centreOf(unread->getBackground()));
  driver->step(3);
  ASSERT_TRUE(box->isContentShown());
  driver->tap(Vec2(5, 5));
  driver->step(3);
  ASSERT_FALSE(box->isContentShown());
  EXPECT_FLOAT_EQ(offset(), kScrolled) << "the list came back at its top";

  // Deleting the four read mails leaves six rows: the kept position lies below the new top.
  Node* deleteAll = driver->findNode("MailDeleteAll");
  ASSERT_NE(deleteAll, nullptr);
  driver->tap(centreOf(deleteAll));
  driver->step(2);
  auto* confirm = dynamic_cast<MenuItem*>(driver->findNode("ConfirmButton"));
  ASSERT_NE(confirm, nullptr);
  confirm->activate();
  ASSERT_TRUE(settle());
  ASSERT_EQ(rows().size(), 6u);
  ASSERT_LT(kScrolled, topOffset(6));
  EXPECT_FLOAT_EQ(offset(), topOffset(6)) << "a list too short for the kept position starts at its top";
}

// Receive-all and delete-all name the mails in the order the list shows them (the mail with more
// rewards first), not in the order the server sent them.
TEST_P(MailBoxScreen, ReceiveAllAndDeleteAllNameTheMailsInTheListsOrder)
{
  const int one = services->addMail(pk, title({"One", "一", "一", "Eins", "Один", "하나", "一つ"}), "[]", R"([{"id":93002,"num":1}])");
  const int two = services->addMail(pk, title({"Two", "二", "二", "Zwei", "Два", "둘", "二つ"}), "[]",
                                    R"([{"id":93002,"num":2},{"id":93001,"num":20}])");
  MailBoxLayer* box = open();
  ASSERT_NE(box, nullptr);
  std::vector<MailBoxCell*> list = rows();
  ASSERT_EQ(list.size(), 2u);
  ASSERT_EQ(list[0]->getMailId(), two);
  ASSERT_EQ(list[1]->getMailId(), one);
  box->receiveAll();
  ASSERT_TRUE(settle());
  std::vector<std::string> claims;
  for (const services::SeenRequest& seen : services->requestsTo("vorn/v1/client/message/")) claims.push_back(seen.path);
  const auto claimOf = [this](int id) { return "vorn/v1/client/message/" + std::to_string(id) + "/reward/pk/" + std::to_string(pk); };
  EXPECT_EQ(claims, (std::vector<std::string>{claimOf(two), claimOf(one)}));
  ASSERT_TRUE(services->mailReceived(one) && services->mailReceived(two));
  for (Node* child : std::vector<Node*>(scene->getChildren().begin(), scene->getChildren().end())) {
    if (child != box) child->removeFromParent();
  }
  box->deleteAll();
  auto* confirm = dynamic_cast<MenuItem*>(driver->findNode("ConfirmButton"));
  ASSERT_NE(confirm, nullptr);
  confirm->activate();
  ASSERT_TRUE(settle());
  const std::vector<services::SeenRequest> deletes = services->requestsTo("vorn/v1/client/messagedel/");
  ASSERT_EQ(deletes.size(), 1u);
  EXPECT_EQ(deletes[0].body, R"({"id":[)" + std::to_string(two) + "," + std::to_string(one) + "]}");
}

// A row's days left are red below two days and brown otherwise, its date brown; a handled mail's
// row is covered by the handled overlay at its centre, over its texts.
TEST_P(MailBoxScreen, RowsColourTheirDaysAndCoverHandledMails)
{
  ASSERT_NE(open(), nullptr) << "the mailbox's sheets";
  constexpr long long kNow = 1'800'000'000;
  DataController::setNetWorkTime(kNow);
  const Color3B brown(82, 68, 35);
  const Color3B red(129, 3, 8);
  struct Case {
    long long endsIn;  // seconds after now
    size_t rewards;
    bool read, received;
    int days;
    bool handled;
  };
  const Case cases[] = {
      {86400 * 12 / 10, 0, false, false, 2, false},  // 1.2 days: 2, brown; unread letter
      {86400, 0, true, false, 1, true},               // one day: 1, red; read letter
      {86400 * 3, 2, true, false, 3, false},          // attachments waiting, read or not
      {86400 / 2, 1, false, true, 1, true},           // attachments received
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.endsIn);
    WebMail mail;
    mail.id = 1;
    mail.startTime = kNow - 3600;
    mail.endTime = kNow + c.endsIn;
    for (size_t i = 0; i < c.rewards; ++i) mail.rewards.push_back({93001, 10});
    mail.hasRead = c.read;
    mail.hasReceivedReward = c.received;
    MailBoxCell* row = MailBoxCell::create(mail);
    ASSERT_NE(row, nullptr);
    Sprite* background = row->getBackground();
    auto* days = dynamic_cast<Label*>(background->getChildByName("MailDaysLeft"));
    auto* date = dynamic_cast<Label*>(background->getChildByName("MailDate"));
    ASSERT_NE(days, nullptr);
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(days->getString(), SafeFormat::fill(LocalString::getLocalString("521176"), {std::to_string(c.days)}));
    EXPECT_TRUE(days->getColor() == (c.days < 2 ? red : brown));
    EXPECT_TRUE(date->getColor() == brown);
    EXPECT_TRUE(background->getColor() == Color3B::WHITE) << "the row itself is not tinted";
    auto* overlay = dynamic_cast<Sprite*>(background->getChildByName("MailHandled"));
    ASSERT_EQ(overlay != nullptr, c.handled);
    if (!overlay) continue;
    EXPECT_TRUE(overlay->isFrameDisplayed(SpriteFrameCache::getInstance()->getSpriteFrameByName("ui_mailbox_article_02.png")));
    EXPECT_EQ(overlay->getLocalZOrder(), 10);
    EXPECT_FLOAT_EQ(overlay->getPositionX(), background->getContentSize().width / 2);
    EXPECT_FLOAT_EQ(overlay->getPositionY(), background->getContentSize().height / 2);
    EXPECT_GT(overlay->getLocalZOrder(), days->getLocalZOrder());
  }
}

// A claim whose goods the bag has no room for asks first (text 1200020) and sends nothing; the
// dialog's confirm sends the claim and shows the waiting card.
TEST_P(MailBoxScreen, AClaimTheBagHasNoRoomForAsksFirst)
{
  constexpr int kSword = 10001;
  const int gift = services->addMail(pk, title({"A gift", "一份礼物", "一份禮物", "Ein Geschenk", "Подарок", "선물", "プレゼント"}), "[]",
                                     R"([{"id":10001,"num":1},{"id":93001,"num":300}])");
  EquipmentManager* bag = EquipmentManager::getInstance();
  ASSERT_TRUE(bag->createTables());
  GameController::getInstance()->setBagPageCount(1);
  while (bag->hasBagSpace(1)) ASSERT_TRUE(bag->addGoods(1, bag->createGoodsData(1, kSword, true, false), false));
  MailBoxLayer* box = open();
  ASSERT_NE(box, nullptr);
  std::vector<MailBoxCell*> list = rows();
  ASSERT_EQ(list.size(), 1u);
  driver->tap(centreOf(list[0]->getBackground()));
  driver->step(3);
  ASSERT_TRUE(box->isContentShown());
  auto* receive = dynamic_cast<MenuItem*>(driver->findNode("MailReceive"));
  ASSERT_NE(receive, nullptr);
  receive->activate();
  driver->step(2);
  ASSERT_NE(driver->findNode("MailBagShort"), nullptr);
  auto* content = dynamic_cast<Label*>(driver->findNode("Content"));
  ASSERT_NE(content, nullptr);
  EXPECT_EQ(content->getString(), LocalString::getLocalString("1200020"));
  EXPECT_EQ(box->getWaitingNode(), nullptr) << "nothing sent before the answer";
  EXPECT_TRUE(settle());
  EXPECT_TRUE(MailManager::getInstance()->hasUnreceivedReward());
  auto* confirm = dynamic_cast<MenuItem*>(driver->findNode("ConfirmButton"));
  ASSERT_NE(confirm, nullptr);
  confirm->activate();
  EXPECT_NE(box->getWaitingNode(), nullptr) << "the confirmed claim waits for its answer";
  ASSERT_TRUE(settle());
  EXPECT_FALSE(MailManager::getInstance()->getMailDataById(gift) && MailManager::getInstance()->hasUnreceivedReward())
      << "the claim was sent";
}

// The money banner's mail button: the pin while attachments wait, the glow while any mail is
// unhandled; both follow each new list and the mailbox's closing.
// Icons 83 apart on 88-wide frames; a goods icon that draws no count of its own (kind 0) gets the
// strip's count label at (34, -34) when more than one is given.
TEST_P(MailBoxScreen, TheRewardStripCountsGoodsWhoseIconsDrawNoCount)
{
  constexpr int kSword = 10001;
  GoodsData* probe = EquipmentManager::getInstance()->createGoodsData(1, kSword, true, false);
  ASSERT_NE(probe, nullptr);
  ASSERT_EQ(probe->getGoodsKind(), 0) << "the fixture's goods draws no count of its own";
  for (const int count : {3, 1}) {
    SCOPED_TRACE(count);
    Node* strip = MailRewardStrip::create({{93001, 1}, {93002, 1}, {kSword, count}});
    ASSERT_NE(strip, nullptr);
    EXPECT_FLOAT_EQ(strip->getContentSize().width, 3 * 83 + 5);
    GoodsView* icon = nullptr;
    for (Node* child : strip->getChildren()) {
      if (auto* view = dynamic_cast<GoodsView*>(child)) icon = view;
    }
    ASSERT_NE(icon, nullptr);
    EXPECT_FLOAT_EQ(icon->getPositionX(), 2 * 83 + 44);
    std::vector<Label*> counts;
    for (Node* child : icon->getChildren()) {
      if (auto* label = dynamic_cast<Label*>(child); label && label->getString() == std::to_string(count)) counts.push_back(label);
    }
    if (count == 1) {
      EXPECT_TRUE(counts.empty()) << "one of it shows no count";
      continue;
    }
    ASSERT_EQ(counts.size(), 1u);
    EXPECT_EQ(counts[0]->getPosition(), Vec2(34, -34));
    EXPECT_EQ(counts[0]->getLocalZOrder(), 20);
    EXPECT_FLOAT_EQ(counts[0]->getScale(), 0.7f);
  }
  // 83 × n + 5 wide, an empty strip too.
  Node* empty = MailRewardStrip::create({});
  ASSERT_NE(empty, nullptr);
  EXPECT_FLOAT_EQ(empty->getContentSize().width, 5);
}

TEST_P(MailBoxScreen, TheBannerMarksFollowTheMail)
{
  WealthStatusLayer* banner = WealthStatusLayer::create(1);
  ASSERT_NE(banner, nullptr);
  scene->addChild(banner);
  Node* pin = banner->getMailNode()->getChildByName("WealthMailPin");
  Node* glow = banner->getMailNode()->getChildByName("fSp1");
  ASSERT_TRUE(pin && glow);
  EXPECT_FALSE(pin->isVisible());
  EXPECT_FALSE(glow->isVisible());
  const int gift = services->addMail(pk, "[]", "[]", R"([{"id":93002,"num":5}])");
  const int letter = services->addMail(pk, "[]", "[]", "[]");
  web()->httpRequestMailData();
  ASSERT_TRUE(settle());
  EXPECT_TRUE(pin->isVisible());
  EXPECT_TRUE(glow->isVisible());
  web()->httpRequestReceiveAward({gift});
  ASSERT_TRUE(settle());
  EXPECT_FALSE(pin->isVisible());
  EXPECT_TRUE(glow->isVisible()) << "the letter is still unread";
  MailManager::getInstance()->markMailRead(letter);
  Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(MailManager::kClosedEvent);
  EXPECT_FALSE(glow->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Languages, MailBoxScreen, ::testing::ValuesIn(test_support::kAllLanguages),
                         test_support::LanguageName());

}  // namespace
