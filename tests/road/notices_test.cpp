// Dialogs and overlays that sit on any screen: the update prompts, the health and damaged-data
// notices and the wait overlay.
#include "RoadDriver.h"
#include "../support/CreationTables.h"

#include "app/HealthNotices.h"
#include "app/PlatformServices.h"
#include "app/UpdatePrompt.h"
#include "data/DataController.h"
#include "dungeon/runtime/GameLogic.h"
#include "services/InteriorPush.h"
#include "state/GameController.h"
#include "ui/LocalString.h"
#include "ui/LockViewLayer.h"
#include "ui/MyUtil.h"
#include "ui/SafeFormat.h"
#include "ui/TipsLayer.h"

#include "cocos2d/testing/LogGuard.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

USING_NS_CC;

namespace {

class NoticeTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    RoadDriver::useLanguage("en_US.UTF-8");
    _road = std::make_unique<RoadDriver>();
    _road->driver().step();
    UpdatePrompt::getInstance()->reset();
    UpdatePrompt::getInstance()->setEndGame([this] { ++_ended; });
    HealthNotices::getInstance()->setEndGame([this] { ++_ended; });
  }

  int countNamed(const std::string& name) const
  {
    int count = 0;
    for (Node* child : Director::getInstance()->getRunningScene()->getChildren()) {
      count += child->getName() == name ? 1 : 0;
    }
    return count;
  }

  std::unique_ptr<RoadDriver> _road;
  int _ended = 0;
};

TEST_F(NoticeTest, AForcedUpdateReplacesTheOptionalPromptAndIsShownOnce)
{
  UpdatePrompt* prompt = UpdatePrompt::getInstance();
  prompt->setUpdateAvailable(true);
  prompt->judgeUpdateVersion(false);
  EXPECT_EQ(countNamed("OptionalUpdate"), 1);
  prompt->setForcedUpdate(true);
  prompt->judgeUpdateVersion(false);
  prompt->judgeUpdateVersion(false);
  EXPECT_EQ(countNamed("OptionalUpdate"), 0);
  EXPECT_EQ(countNamed("ForcedUpdate"), 1);
  prompt->setForcedUpdate(false);
  prompt->setUpdateAvailable(false);
  prompt->judgeUpdateVersion(false);
  EXPECT_EQ(countNamed("ForcedUpdate"), 0);
}

// A version reply that has just marked the update as forced asks with true; with no forced flag
// known such a call closes the optional prompt and shows none.
TEST_F(NoticeTest, ACallForAForcedUpdateWithoutTheForcedFlagClosesTheOptionalPrompt)
{
  ASSERT_TRUE(_road->waitFor("MainScene"));  // the launch has made the save's tables
  UpdatePrompt* prompt = UpdatePrompt::getInstance();
  DataController::setLastShowUpdate(MyUtil::getCurrentTimeLong() - 2 * 86400);
  prompt->setUpdateAvailable(true);
  prompt->judgeUpdateVersion(false);
  ASSERT_EQ(countNamed("OptionalUpdate"), 1);
  prompt->judgeUpdateVersion(true);
  EXPECT_EQ(countNamed("OptionalUpdate"), 0);
  EXPECT_EQ(countNamed("ForcedUpdate"), 0);
  EXPECT_FALSE(prompt->isAnswered()) << "closed, not answered";
  prompt->judgeUpdateVersion(false);
  EXPECT_EQ(countNamed("OptionalUpdate"), 1) << "the next ordinary call asks again";
}

TEST_F(NoticeTest, AnAnsweredOptionalUpdateWaitsForALaterDayAndARestart)
{
  ASSERT_TRUE(_road->waitFor("MainScene"));  // the launch has made the save's tables
  UpdatePrompt* prompt = UpdatePrompt::getInstance();
  prompt->setUpdateAvailable(true);
  prompt->judgeUpdateVersion(false);
  ASSERT_TRUE(_road->tap("CancelButton"));
  EXPECT_TRUE(prompt->isAnswered());
  EXPECT_GE(DataController::getLastShowUpdate(), MyUtil::getCurrentTimeLong() - 5);
  prompt->judgeUpdateVersion(false);
  EXPECT_EQ(countNamed("OptionalUpdate"), 0);
  // The answer holds for this launch even once a later day has come.
  DataController::setLastShowUpdate(MyUtil::getCurrentTimeLong() - 2 * 86400);
  prompt->judgeUpdateVersion(false);
  EXPECT_EQ(countNamed("OptionalUpdate"), 0) << "answered in this launch";
  DataController::setLastShowUpdate(MyUtil::getCurrentTimeLong());
  prompt->reset();
  prompt->judgeUpdateVersion(false);
  EXPECT_EQ(countNamed("OptionalUpdate"), 0) << "same UTC day after a restart";
  DataController::setLastShowUpdate(MyUtil::getCurrentTimeLong() - 2 * 86400);
  prompt->judgeUpdateVersion(false);
  EXPECT_EQ(countNamed("OptionalUpdate"), 1);
}

TEST_F(NoticeTest, TheOptionalUpdateStaysOutOfTheDungeonAndEndsTheGameWithoutAnAddress)
{
  ASSERT_TRUE(_road->waitFor("MainScene"));  // the launch has made the save's tables
  UpdatePrompt* prompt = UpdatePrompt::getInstance();
  prompt->setUpdateAvailable(true);
  prompt->judgeUpdateVersion(false);
  GameController::getInstance()->setLocation(2);
  prompt->judgeUpdateVersion(false);
  EXPECT_EQ(countNamed("OptionalUpdate"), 0);
  GameController::getInstance()->setLocation(1);
  prompt->setUpdatePageUrl("");
  prompt->judgeUpdateVersion(false);
  ASSERT_TRUE(_road->tap("ConfirmButton"));
  EXPECT_EQ(_ended, 1);
}

// The dungeon asks again each time its screen has come up: a forced update is shown over it, an
// optional one never.
TEST_F(NoticeTest, EnteringTheDungeonShowsTheForcedUpdateButNoOptionalOne)
{
  ASSERT_TRUE(_road->reachStartScreen());
  DataController::setIsCrash(false);
  const bool newHero = !GameController::getInstance()->getIsCreateCharacter();
  ASSERT_TRUE(_road->tap("StartButton"));
  if (newHero) {
    ASSERT_TRUE(_road->waitFor("CreateCharacter", 1));
    _road->driver().step(30);
    ASSERT_TRUE(_road->tap("ConfirmButton"));
  }
  ASSERT_TRUE(_road->enterDungeon());
  UpdatePrompt* prompt = UpdatePrompt::getInstance();
  prompt->setForcedUpdate(true);
  ASSERT_EQ(countNamed("ForcedUpdate"), 0) << "nothing asked in town since the flag was set";
  ASSERT_TRUE(_road->waitFor("GameLayer"));
  EXPECT_TRUE(_road->waitFor("ForcedUpdate"));
  EXPECT_EQ(countNamed("ForcedUpdate"), 1);

  // Followed (no address to open here), the prompt goes but its flag stays; the leave dialog,
  // cancelled, resumes the screen, which asks again.
  const auto followAndResume = [this] {
    ASSERT_TRUE(_road->tap("ConfirmButton"));
    ASSERT_EQ(countNamed("ForcedUpdate"), 0);
    _road->driver().pressKey(EventKeyboard::KeyCode::KEY_BACK);
    _road->driver().step(2);
    ASSERT_TRUE(_road->waitFor("LeaveDialog", 1));
    ASSERT_TRUE(_road->tap("CancelButton"));
  };
  prompt->setUpdatePageUrl("");
  followAndResume();
  EXPECT_EQ(countNamed("ForcedUpdate"), 1) << "asked again on resuming";
  // With only an optional update known, nothing is asked in the dungeon.
  prompt->setForcedUpdate(false);
  prompt->setUpdateAvailable(true);
  DataController::setLastShowUpdate(MyUtil::getCurrentTimeLong() - 2 * 86400);
  followAndResume();
  EXPECT_EQ(countNamed("ForcedUpdate"), 0);
  EXPECT_EQ(countNamed("OptionalUpdate"), 0);
}

TEST_F(NoticeTest, AnEmptyDataTableShowsTheDamagedDataNoticeOnEveryScreen)
{
  ASSERT_TRUE(_road->waitFor("MainScene"));  // the launch has made the save's tables
  HealthNotices* notices = HealthNotices::getInstance();
  notices->showViolationTips();
  EXPECT_EQ(countNamed("ViolationNotice"), 0);
  {
    const cocos2d::testing::LogAllowance missing("no file found for 'no_such_table.plist'");
    EXPECT_TRUE(notices->getPlistDictionary("no_such_table.plist").empty());
  }
  EXPECT_TRUE(notices->isViolation());
  EXPECT_EQ(countNamed("ViolationNotice"), 1) << "the load itself shows the notice";
  notices->showViolationTips();
  EXPECT_EQ(countNamed("ViolationNotice"), 1) << "shown again, in place of the first";
  ASSERT_TRUE(_road->tap("ConfirmButton"));
  EXPECT_EQ(_ended, 1);
}

TEST_F(NoticeTest, TheMinutesNoteReplacesItselfAndFadesAway)
{
  HealthNotices* notices = HealthNotices::getInstance();
  notices->showAboutToExitNode(30);
  notices->showAboutToExitNode(15);
  _road->driver().step();
  EXPECT_EQ(countNamed(HealthNotices::kPaperName), 1);
  ASSERT_NE(_road->driver().findNode(HealthNotices::kPaperName), nullptr);
  EXPECT_EQ(_road->driver().findNode(HealthNotices::kPaperName)->getLocalZOrder(), 2997);
  EXPECT_NE(_road->labelText("PaperText").find("15"), std::string::npos);
  _road->driver().step(60 * 6);
  EXPECT_EQ(countNamed(HealthNotices::kPaperName), 0);

  notices->showFirstAATips(false, 20, 47);
  EXPECT_EQ(countNamed(HealthNotices::kPaperName), 0);
  notices->showFirstAATips(true, 20, 47);
  EXPECT_NE(_road->labelText("PaperText").find("13"), std::string::npos);
  _road->driver().step(60 * 6);
  notices->showFirstAATips(true, 20, 50);
  EXPECT_EQ(countNamed(HealthNotices::kPaperName), 0) << "once per launch";
}

// The minutes note: the paper centred across the window with its lower edge 40 points above the
// safe area's bottom; its text dark brown (78, 60, 24), in the player's language, drawn at 0.85 within
// 0.8 x 0.62 of the paper, centred on it; the close button 23 and 24 points in from its upper right
// corner, and a press removes it.
TEST_F(NoticeTest, TheMinutesNoteStandsFortyPointsUpWithItsTextAndCloseButton)
{
  HealthNotices::getInstance()->showAboutToExitNode(15);
  _road->driver().step();
  auto* paper = dynamic_cast<Sprite*>(_road->driver().findNode(HealthNotices::kPaperName));
  ASSERT_NE(paper, nullptr);
  const Size size = paper->getContentSize();
  const Rect safe = Director::getInstance()->getOpenGLView()->getSafeAreaRect();
  EXPECT_FLOAT_EQ(paper->getPositionX(), Director::getInstance()->getWinSize().width / 2);
  EXPECT_FLOAT_EQ(paper->getBoundingBox().getMinY(), safe.getMinY() + 40);
  auto* text = dynamic_cast<Label*>(paper->getChildByName("PaperText"));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->getColor(), Color3B(78, 60, 24));
  EXPECT_EQ(text->getString(), SafeFormat::fill(LocalString::getLocalString("1200030"), {"15"}));
  EXPECT_FLOAT_EQ(text->getScale(), 0.85f);
  EXPECT_LE(text->getContentSize().width * text->getScale(), size.width * 0.8f + 0.01f);
  EXPECT_LE(text->getContentSize().height * text->getScale(), size.height * 0.62f + 0.01f);
  EXPECT_EQ(text->getPosition(), Vec2(size.width / 2, size.height / 2));
  EXPECT_EQ(text->getAnchorPoint(), Vec2(0.5f, 0.5f));
  Node* close = _road->driver().findNode("PaperClose");
  ASSERT_NE(close, nullptr);
  ASSERT_EQ(close->getParent()->getParent(), paper);
  EXPECT_EQ(close->getParent()->getPosition(), Vec2(size.width - 23, size.height - 24));
  ASSERT_TRUE(_road->tap("PaperClose"));
  _road->driver().step();
  EXPECT_EQ(countNamed(HealthNotices::kPaperName), 0);
}

TEST_F(NoticeTest, ThePlayTimeDialogIsShownOnce)
{
  HealthNotices* notices = HealthNotices::getInstance();
  notices->showItsGameTime(false, 0);
  notices->showItsGameTime(true, 10);
  EXPECT_EQ(countNamed("GameTimeOver"), 1);
  EXPECT_TRUE(notices->isGameTimeShown());
  // Its one-line message stands 40 points above the place a one-line message has in the dialog.
  auto* dialog = dynamic_cast<TipsLayer*>(_road->driver().findNode("GameTimeOver"));
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(dialog->contentLabel && dialog->background);
  const float panelHeight = dialog->background->getContentSize().height;
  const float dy = panelHeight * (1 - 0.55f) / 4;
  const float usual = dialog->visibleSize.height / 2 - dy - 60 + 0.55f * 28 + 300 * 0.95f / 2;
  EXPECT_NEAR(dialog->contentLabel->getPositionY(), usual + 40, 1e-2);
}

// The dialog ends the game: in the dungeon a run still being played is saved first, one the
// player has given up is not; a busy hero puts the dialog off.
TEST_F(NoticeTest, ThePlayTimeDialogSavesARunStillPlayed)
{
  ASSERT_TRUE(_road->waitFor("MainScene"));
  makeCreationTables();  // a made character's tables, which the run's save writes
  GameController* game = GameController::getInstance();
  GameLogic* logic = GameLogic::getInstance();
  game->setLocation(2);
  const struct {
    bool givenUp;
    int saves;
  } cases[] = {{false, 1}, {true, 0}};
  for (const auto& c : cases) {
    HealthNotices::destroyInstance();
    HealthNotices::getInstance()->setEndGame([this] { ++_ended; });
    game->setSuppressDungeonSave(c.givenUp);
    const int before = logic->getCommitCount();
    HealthNotices::getInstance()->showItsGameTime(false, 0);
    EXPECT_EQ(logic->getCommitCount() - before, c.saves) << "given up " << c.givenUp;
    EXPECT_NE(_road->driver().findNode("GameTimeOver"), nullptr);
    if (Node* dialog = _road->driver().findNode("GameTimeOver")) dialog->removeFromParent();
  }
  game->setSuppressDungeonSave(false);
  game->setLocation(1);
}

TEST_F(NoticeTest, TheLockViewSwallowsTouchesUntilUnlockedAndItsHandleOutlivesIt)
{
  LockViewLayer* view = LockViewLayer::create(false, false);
  Director::getInstance()->getRunningScene()->addChild(view, 3996);
  view->lock();
  EXPECT_FALSE(view->getChildByName("LoadingCircle")->isVisible());
  EXPECT_TRUE(view->onTouchBegan(nullptr, nullptr));
  view->unLock();
  EXPECT_FALSE(view->onTouchBegan(nullptr, nullptr));
  const LockViewLayer::Handle handle = view->getHandle();
  EXPECT_FALSE(LockViewLayer::isWildPointer(handle));
  Director::getInstance()->replaceScene(Scene::create());
  _road->driver().step(2);
  EXPECT_TRUE(LockViewLayer::isWildPointer(handle));
}

// The overlay dims the window at half opacity (clear without backdrop), turns its circle at the
// centre 180 degrees a second and writes the waiting text 40 points under it; unlocking hides only
// the circle.
TEST_F(NoticeTest, TheLockViewDimsTheWindowAndWritesItsTextUnderTheTurningCircle)
{
  const Size win = Director::getInstance()->getWinSize();
  const auto backdropOf = [](Node* view) -> LayerColor* {
    for (Node* child : view->getChildren()) {
      if (auto* layer = dynamic_cast<LayerColor*>(child)) return layer;
    }
    return nullptr;
  };
  LockViewLayer* view = LockViewLayer::create(true, true);
  Director::getInstance()->getRunningScene()->addChild(view, 3996);
  view->lock();
  LayerColor* backdrop = backdropOf(view);
  ASSERT_NE(backdrop, nullptr);
  EXPECT_EQ(backdrop->getOpacity(), 128);
  EXPECT_EQ(backdrop->getColor(), Color3B::BLACK);
  EXPECT_EQ(backdrop->getContentSize(), win);
  Node* circle = view->getChildByName("LoadingCircle");
  auto* text = dynamic_cast<Label*>(view->getChildByName("WaitingText"));
  ASSERT_TRUE(circle && text);
  EXPECT_EQ(circle->getPosition(), Vec2(win.width / 2, win.height / 2));
  EXPECT_EQ(circle->getAnchorPoint(), Vec2(0.5f, 0.5f));
  EXPECT_EQ(circle->getLocalZOrder(), 333);
  EXPECT_EQ(text->getLocalZOrder(), 333);
  EXPECT_EQ(text->getString(), LocalString::getLocalString("521189"));
  EXPECT_EQ(text->getBMFontFilePath(), "font_title.fnt");
  EXPECT_EQ(text->getPosition(), Vec2(circle->getPositionX(), circle->getPositionY() - circle->getContentSize().height / 2 - 40));
  EXPECT_TRUE(text->isVisible());
  const float before = circle->getRotation();
  _road->driver().step(30);
  EXPECT_NEAR(circle->getRotation() - before, 90, 6) << "half a second turns it a quarter";
  view->unLock();
  EXPECT_FALSE(circle->isVisible());
  EXPECT_TRUE(text->isVisible()) << "the text keeps its visibility";
  view->removeFromParent();

  LockViewLayer* clear = LockViewLayer::create(false, false);
  Director::getInstance()->getRunningScene()->addChild(clear, 3996);
  clear->lock();
  ASSERT_NE(backdropOf(clear), nullptr);
  EXPECT_EQ(backdropOf(clear)->getOpacity(), 0);
  EXPECT_FALSE(clear->getChildByName("WaitingText")->isVisible());
  EXPECT_FALSE(clear->getChildByName("LoadingCircle")->isVisible());
  EXPECT_TRUE(clear->onTouchBegan(nullptr, nullptr)) << "clear, yet it takes every touch";
  clear->removeFromParent();
}

// The game state's wait overlay: one at a time, locked over the screens, unlocked as it goes.
TEST_F(NoticeTest, TheGameStatesLockViewIsLockedOverTheScreensAndUnlockedAsItGoes)
{
  GameController* game = GameController::getInstance();
  game->showLockView(true, true);
  game->showLockView(true, true);
  ASSERT_EQ(countNamed("LockViewLayer"), 1);
  auto* view = dynamic_cast<LockViewLayer*>(Director::getInstance()->getRunningScene()->getChildByName("LockViewLayer"));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->getLocalZOrder(), 3996);
  EXPECT_FALSE(view->isReleased());
  EXPECT_TRUE(view->getChildByName("LoadingCircle")->isVisible());
  EXPECT_TRUE(view->onTouchBegan(nullptr, nullptr));
  view->retain();
  game->removeLockView();
  EXPECT_EQ(view->getParent(), nullptr);
  EXPECT_TRUE(view->isReleased()) << "unlocked before it leaves the scene";
  EXPECT_FALSE(view->getChildByName("LoadingCircle")->isVisible());
  view->release();
  EXPECT_FALSE(game->isLockViewShown());
}

// A request started after the screen changed still locks the new screen: the view that went with
// its scene is forgotten and a fresh one is shown.
TEST_F(NoticeTest, ALockViewGoneWithItsSceneGivesWayToOneOnTheNewScene)
{
  GameController* game = GameController::getInstance();
  game->showLockView(true, true);
  auto* first = dynamic_cast<LockViewLayer*>(Director::getInstance()->getRunningScene()->getChildByName("LockViewLayer"));
  ASSERT_NE(first, nullptr);
  const LockViewLayer::Handle handle = first->getHandle();
  Director::getInstance()->replaceScene(Scene::create());
  _road->driver().step(2);
  ASSERT_TRUE(LockViewLayer::isWildPointer(handle)) << "the old view went with its scene";
  EXPECT_FALSE(game->isLockViewShown());
  game->showLockView(true, true);
  EXPECT_EQ(countNamed("LockViewLayer"), 1);
  EXPECT_TRUE(game->isLockViewShown());
  game->removeLockView();
  EXPECT_EQ(countNamed("LockViewLayer"), 0);
}

// Each notice as a player sees it, over the start screen, in both languages.
class NoticeScreenTest : public ::testing::TestWithParam<test_support::TestLanguage> {};

TEST_P(NoticeScreenTest, EveryNoticePassesTheScreenCheck)
{
  RoadDriver::useLanguage(GetParam().locale);
  RoadDriver road;
  ASSERT_TRUE(road.reachStartScreen());
  ASSERT_TRUE(road.acceptConsents());
  UpdatePrompt* prompt = UpdatePrompt::getInstance();
  prompt->reset();
  DataController::setLastShowUpdate(0);  // an earlier case may have answered it today
  prompt->setEndGame([] {});
  HealthNotices::getInstance()->setEndGame([] {});
  std::filesystem::create_directories(VORN_TEST_OUTPUT);
  const std::string code = GetParam().code;
  // The play-time dialog is written in Chinese in every language.
  const auto check = [&road, &code](const char* screen, const char* node, const char* closer, bool chineseOnly = false) {
    road.driver().step(10);
    cocos2d::testing::ScreenCheck::Expect expect;
    for (const char* fixed : {HealthNotices::kPaperName, "PaperText", "Content"}) {
      auto* label = dynamic_cast<cocos2d::Label*>(road.driver().findNode(fixed));
      if (chineseOnly && label) expect.foreignTexts.push_back(label->getString());
    }
    road.expectCleanScreen(screen, expect);
    road.driver().saveFrame(std::string(VORN_TEST_OUTPUT) + "/" + node + "_" + code + ".png");
    if (closer) {
      ASSERT_TRUE(road.tap(closer)) << screen;
      road.driver().step(2);
    }
    EXPECT_TRUE(closer == nullptr || road.driver().findNode(node) == nullptr) << screen;
  };
  prompt->setUpdateAvailable(true);
  prompt->judgeUpdateVersion(false);
  check("optional update", "OptionalUpdate", "CancelButton");
  HealthNotices::getInstance()->showAboutToExitNode(15);
  {
    // The note is written in the player's language, readable, and the start button and the health
    // advice stay clear of it.
    road.driver().step(10);
    auto* paper = road.driver().findNode(HealthNotices::kPaperName);
    auto* text = dynamic_cast<cocos2d::Label*>(road.driver().findNode("PaperText"));
    ASSERT_NE(paper, nullptr);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), SafeFormat::fill(LocalString::getLocalString("1200030"), {"15"}));
    EXPECT_GE(text->getScale(), 0.8f) << text->getString();
    const Rect note = paper->getBoundingBox();
    EXPECT_LE(note.getMaxY(), Director::getInstance()->getWinSize().height) << "the note stays in the window";
    std::map<std::string, int> shownNodes;
    for (const char* name : {"StartButton", "HealthAdviceLine"}) {
      Director::getInstance()->getRunningScene()->enumerateChildren(std::string("//") + name, [&](Node* node) {
        bool shown = true;
        for (const Node* up = node; up && shown; up = up->getParent()) shown = up->isVisible();
        if (!shown) return false;
        ++shownNodes[name];
        const Rect box = RectApplyAffineTransform(Rect(Vec2::ZERO, node->getContentSize()), node->getNodeToWorldAffineTransform());
        EXPECT_FALSE(note.intersectsRect(box)) << "the note lies over " << name;
        return false;
      });
    }
    // The start buttons of both backgrounds, and in simplified Chinese the five lines of the advice.
    EXPECT_EQ(shownNodes["StartButton"], 2);
    EXPECT_EQ(shownNodes["HealthAdviceLine"], code == "zh" ? 5 : 0);
  }
  check("minutes note", HealthNotices::kPaperName, "PaperClose");
  road.driver().step(60 * 6);
  HealthNotices::getInstance()->showItsGameTime(true, 10);
  check("play-time dialog", "GameTimeOver", nullptr, true);
}

INSTANTIATE_TEST_SUITE_P(Languages, NoticeScreenTest, ::testing::ValuesIn(test_support::kAllLanguages));

// The platform as the desktop wires it: reminders go to the local notification service.
class ReminderPlatform : public PlatformServices {
 public:
  void scheduleReminder(const std::string& text) override { scheduleLocalPushNotification(text); }
  void cancelReminders() override { cancelLocalPushNotifications(); }
};

// Leaving the game leaves one reminder addressed by nick name; coming back or a new launch takes it away.
TEST(LeftReminder, TheBackgroundLeavesOneNamedReminderThatTheReturnAndTheNextLaunchRemove)
{
  RoadDriver::useLanguage("en_US.UTF-8");
  InteriorPush::install(nullptr);
  PlatformServices::install(std::make_unique<ReminderPlatform>());
  LocalNotificationService& notes = InteriorPush::service();
  {
    RoadDriver road;
    road.driver().step();
    DataController::setKTPlayUserNickName("Ann");
    const std::string body = "Ann" + LocalString::getLocalString("700065");
    ASSERT_NE(body, "Ann") << "the reminder's text is in the tables";
    for (int visit = 0; visit < 2; ++visit) {
      road.app().applicationDidEnterBackground();
      ASSERT_EQ(notes.scheduled().size(), 1u) << visit;
      EXPECT_EQ(notes.scheduled()[0].alertBody, body);
      EXPECT_EQ(notes.scheduled()[0].userInfo.count(InteriorPush::kUserInfoKey), 1u);
      road.app().applicationWillEnterForeground();
      EXPECT_TRUE(notes.scheduled().empty()) << visit;
    }
    // The game ends while it is away: the reminder stays with the platform.
    road.app().applicationDidEnterBackground();
    ASSERT_EQ(notes.scheduled().size(), 1u);
  }
  RoadDriver next;
  EXPECT_TRUE(notes.scheduled().empty()) << "the next launch cancels it";
  PlatformServices::install(nullptr);
  InteriorPush::install(nullptr);
}

}  // namespace
