// The town's letter of a waiting mail, against the local services server: shown on arrival for
// the first unread pop-up mail, read back in every language, opening the mailbox on its mail
// when tapped, left alone by a drag and taken away by its close button.
#include "ServerWords.h"
#include "ServicesFixture.h"

#include "../road/RoadDriver.h"
#include "../support/TestLanguages.h"

#include "app/LoadingLayer.h"
#include "quests/MailBoxLayer.h"
#include "town/TownsNPCManager.h"
#include "town/TownsRootLayer.h"
#include "ui/LocalString.h"
#include "web/MailManager.h"

#include "cocos2d/testing/TestDriver.h"

#include <httplib.h>

#include <filesystem>

using namespace web_test;
USING_NS_CC;

namespace {

// The texts stand in one fixed language order, and words() picks the one for the parameter's code,
// so a new entry must keep that order.
const ServerWords kForTheList{"For the list", "列表邮件", "列表郵件", "Für die Liste", "Для списка", "목록용 우편", "リスト用の手紙"};
const ServerWords kGiftTitle{"A gift for you", "给你的礼物", "給你的禮物", "Ein Geschenk für dich", "Подарок для тебя",
                             "당신을 위한 선물", "あなたへの贈り物"};
const ServerWords kGiftText{"Thank you for playing every day.", "感谢您每天的游玩。", "感謝您每天的遊玩。",
                            "Danke, dass du jeden Tag spielst.", "Спасибо, что играешь каждый день.",
                            "매일 플레이해 주셔서 감사합니다.", "毎日遊んでくれてありがとう。"};

// Each test runs once per language. SetUp brings a logged-in role into a town without mail; a test
// then adds mail on the server and calls arriveWithMail() to have the town look at it.
class MailLetterTest : public ServicesFixture, public ::testing::WithParamInterface<test_support::TestLanguage> {
 protected:
  void SetUp() override
  {
    // The language comes first, so everything built afterwards, from the start screen on, is made
    // under it.
    RoadDriver::useLanguage(GetParam().locale);
    ServicesFixture::SetUp();
    road = std::make_unique<RoadDriver>();
    ASSERT_TRUE(road->reachStartScreen());
    GameController::getInstance()->createDefaultTable();
    TownsNPCManager::getInstance()->reset();
    DataController::setNeedShowBlackText(false);
    Director::getInstance()->replaceScene(LoadingLayer::createScene(4));
    ASSERT_TRUE(road->waitFor("TownsRootLayer", 12));
    road->driver().step(30);
    town = TownsRootLayer::getInstance();
    ASSERT_NE(town, nullptr);
    ASSERT_TRUE(allAnswered());
    // atoi gives 0 for an empty or non-numeric id, so the check for a value above 0 also catches a
    // login that never finished.
    pk = std::atoi(DataController::getWebUserID().c_str());
    ASSERT_GT(pk, 0) << "the loading screen logged the role in";
    // The player binds an adult's identity when the Chinese arrival asks (tests/compliance plays
    // the asking); later arrivals ask nothing.
    httplib::Client client("127.0.0.1", services->port());
    ASSERT_TRUE(client.Post("/vorn/v1/client/player/data",
                            R"({"pk":")" + std::to_string(pk) + R"(","name":"Li Lei","idCard":"110101199001011234","age":30})",
                            "application/json"));
    // Waiting for the dialog before removing it keeps it from appearing later over the town and
    // taking the tests' touches. The loop is there because getChildByName returns one match at a
    // time.
    if (zh()) {
      const auto binding = [] { return Director::getInstance()->getRunningScene()->getChildByName("IdentityBinding"); };
      EXPECT_TRUE(stepUntil([&binding] { return binding() != nullptr; }));
      while (Node* shown = binding()) shown->removeFromParent();
    }
    EXPECT_EQ(town->getMailLetter(), nullptr) << "no mail, no letter";
  }
  void TearDown() override
  {
    // Reverse of SetUp: the driver goes first, while the services fixture still stands.
    road.reset();
    ServicesFixture::TearDown();
  }
  bool zh() const { return std::string(GetParam().code) == "zh"; }
  std::string words(const ServerWords& words) const { return words.in(GetParam().code); }
  std::string line(const ServerWords& words, const char* colour) const
  {
    // One coloured run of text as JSON: "News" with "#ffd54f" gives
    // [{"text":"News","color":"#ffd54f"}]. The words go in unescaped, so they must hold no quote
    // or backslash. The parameter hides the method of the same name, hence this->.
    return std::string(R"([{"text":")") + this->words(words) + R"(","color":")" + colour + R"("}])";
  }
  // The new list, then the town arrived at again (a screen pushed over it was closed).
  int arriveWithMail()
  {
    // Counts the closed events from the list request to the end of the arrival, and is the return
    // value.
    int posted = 0;
    auto* heard = Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        MailManager::kClosedEvent, [&posted](EventCustom*) { ++posted; });
    web()->httpRequestMailData();
    EXPECT_TRUE(allAnswered());
    // Pushing and popping an empty scene makes the town leave and enter again. The director
    // changes scenes on a frame, so each change needs its steps before the next.
    Director::getInstance()->pushScene(Scene::create());
    road->driver().step(2);
    Director::getInstance()->popScene();
    road->driver().step(2);
    EXPECT_TRUE(allAnswered());
    // The listener holds a reference to the local counter and must be gone before this method
    // returns.
    Director::getInstance()->getEventDispatcher()->removeEventListener(heard);
    return posted;
  }
  static bool shows(const char* name, const char* frame)
  {
    // Needs a letter on show, since the result of getMailLetter() is used unchecked; a missing
    // child or one that is no sprite gives false.
    auto* sprite = dynamic_cast<Sprite*>(TownsRootLayer::getInstance()->getMailLetter()->getChildByName(name));
    return sprite && sprite->isFrameDisplayed(SpriteFrameCache::getInstance()->getSpriteFrameByName(frame));
  }
  std::string labelText(const std::string& name) { return road->labelText(name); }
  // A point of the paper clear of its close button and icon.
  Vec2 paperPoint() const
  {
    const Size size = town->getMailLetter()->getContentSize();
    return town->getMailLetter()->convertToWorldSpace(Vec2(size.width * 0.6f, 20));
  }
  MailBoxLayer* mailbox() const
  {
    // Null while no mailbox is a direct child of the running scene, which the tests use as "shut".
    return dynamic_cast<MailBoxLayer*>(Director::getInstance()->getRunningScene()->getChildByName("MailBoxLayer"));
  }

  std::unique_ptr<RoadDriver> road;
  // Borrowed from the running scene, not owned; the empty scene in arriveWithMail() is pushed over
  // it, so the pointer stays good across an arrival.
  TownsRootLayer* town = nullptr;
  int pk = 0;
};

TEST_P(MailLetterTest, TheFirstUnreadPopUpMailShowsItsLetterAndATapOpensTheMailboxOnIt)
{
  // A mail for the list only comes first; the pop-up gift is the one announced.
  (void)services->addMail(pk, line(kForTheList, "#ffd54f"), "[]", "[]");
  // The closing 1 makes this a pop-up mail; the mail before it leaves that argument out. The id is
  // kept to look up the read mark later.
  const int gift = services->addMail(pk, line(kGiftTitle, "#ffd54f"),
                                     line(kGiftText, "#5d4037"),
                                     R"([{"id":93002,"num":5}])", 1);
  EXPECT_EQ(arriveWithMail(), 1) << "the letter tells the banner";
  Node* letter = town->getMailLetter();
  ASSERT_NE(letter, nullptr);
  EXPECT_EQ(letter->getParent(), town);
  EXPECT_EQ(letter->getLocalZOrder(), TownsRootLayer::kHudZ);
  const Size win = Director::getInstance()->getWinSize();
  EXPECT_FLOAT_EQ(letter->getPositionX(), win.width / 2);
  // The position is the letter's centre, so half the height is taken off to reach its bottom edge.
  EXPECT_FLOAT_EQ(letter->getPositionY() - letter->getContentSize().height / 2, TownsRootLayer::kLetterBottom);
  EXPECT_EQ(labelText("MailLetterTitle"), words(kGiftTitle));
  EXPECT_EQ(labelText("MailLetterContent"), words(kGiftText));
  EXPECT_EQ(labelText("MailLetterView"), LocalString::getLocalString("521177"));
  EXPECT_TRUE(shows("MailLetterIcon", "ui_mailbox_icon_letter2.png")) << "its attachments wait";
  // The letter lies over the town's bottom buttons until it is tapped or closed.
  cocos2d::testing::ScreenCheck::Expect expect;
  expect.overlays = {"TownMailLetter"};
  road->expectCleanScreen("town with its mail letter", expect);
  // Does no harm when the directory exists already; the language code in the file name keeps one
  // run from overwriting another's picture.
  std::filesystem::create_directories(VORN_TEST_OUTPUT);
  road->driver().saveFrame(std::string(VORN_TEST_OUTPUT) + "/mail_letter_" + GetParam().code + ".png");

  road->driver().tap(paperPoint());
  road->driver().step(3);
  EXPECT_EQ(town->getMailLetter(), nullptr);
  MailBoxLayer* box = mailbox();
  ASSERT_NE(box, nullptr);
  // The box can show the announced mail only once its requests are answered, and the further steps
  // let its opening animation finish.
  ASSERT_TRUE(allAnswered());
  road->driver().step(40);
  EXPECT_TRUE(box->isContentShown()) << "opened on the announced mail";
  EXPECT_TRUE(MailManager::getInstance()->getMailDataById(gift)->hasRead);
  EXPECT_EQ(TownsRootLayer::getInstance()->getPage(), 0) << "the tap turned no building";

  // Read now: the next arrival shows no letter.
  box->removeFromParent();
  arriveWithMail();
  // The list-only mail is still unread here, so this also shows that such a mail brings up no
  // letter by itself.
  EXPECT_EQ(town->getMailLetter(), nullptr);
}

TEST_P(MailLetterTest, ADragFromTheLetterAndItsCloseButtonLeaveTheMailboxShut)
{
  (void)services->addMail(pk, line({"News", "消息", "消息", "Neuigkeiten", "Новости", "소식", "お知らせ"}, "#ffd54f"), "[]", "[]", 1);
  arriveWithMail();
  ASSERT_NE(town->getMailLetter(), nullptr);
  EXPECT_TRUE(shows("MailLetterIcon", "ui_mailbox_icon_letter1.png")) << "unread, without attachments";
  EXPECT_EQ(town->getMailLetter()->getChildByName("MailLetterWindow"), nullptr) << "no content line";

  const Vec2 from = paperPoint();
  road->driver().touchDown(from);
  road->driver().touchMove(from + Vec2(40, 0));
  road->driver().touchUp(from + Vec2(40, 0));
  // A long wait, so that a mailbox opened late by the drag would still be caught.
  road->driver().step(120);
  EXPECT_EQ(mailbox(), nullptr);
  ASSERT_NE(town->getMailLetter(), nullptr);

  // A raised letter stands on 40 + 1 points.
  town->setLetterRaised(true);
  // The mail is still unread, so the check puts a letter up again. The flag is raised only around
  // this call, and the height read afterwards shows that the letter keeps the place it was given
  // here.
  town->checkMailNeedToView();
  town->setLetterRaised(false);
  ASSERT_NE(town->getMailLetter(), nullptr);
  // With its bottom edge at 41, a letter 200 high would have its centre at y = 141.
  EXPECT_FLOAT_EQ(town->getMailLetter()->getPositionY() - town->getMailLetter()->getContentSize().height / 2, 41);

  auto* close = dynamic_cast<MenuItem*>(road->driver().findNode("MailLetterClose"));
  ASSERT_NE(close, nullptr);
  // A real tap at the button's centre, not activate(), so the touch also has to get past the
  // paper, which would open the mailbox.
  road->driver().tap(close->convertToWorldSpace(Vec2(close->getContentSize().width / 2, close->getContentSize().height / 2)));
  road->driver().step(3);
  EXPECT_EQ(town->getMailLetter(), nullptr);
  // Looks in the node tree as well, since the town could drop its pointer and leave the node on
  // screen.
  EXPECT_EQ(road->driver().findNode("TownMailLetter"), nullptr);
  EXPECT_EQ(mailbox(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Languages, MailLetterTest, ::testing::ValuesIn(test_support::kAllLanguages),
                         test_support::LanguageName());

}  // namespace
