// Sharing and rating: the desktop answers "not installed" and grants nothing; the daily share
// reward on a success a scripted platform reports; the rating prompt's buttons and flag.
#include "../state/StateTestSupport.h"

#include "AppLinks.h"
#include "PartnerService.h"

#include "services/AnalyticsSink.h"
#include "services/GiveAMarkUtil.h"

#include "cocos2d/base/String.h"
#include "services/ShareLayer.h"
#include "services/ShareManager.h"

#include "data/HeaderStringConstants.h"
#include "data/SaveAction.h"
#include "ui/LocalString.h"

#include "cocos2d/app/AppEvents.h"
#include "cocos2d/base/Director.h"
#include "cocos2d/event/EventDispatcher.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// Drives the ShareManager singleton through its two seams, a platform that carries out requests
// and sources for the switch, the server time and the tips, and reads the result from diamonds,
// tips and the stored share time. A share has two halves: shareGame hands a request to the
// platform, and the reward rules run when a success comes back through a chat response, the social
// network's completion or a URL handed to AppLinks. The singletons outlive a test, so the fixture
// starts from a fresh save and takes its platform and sources away again. The rating prompt and
// the store URL are tested beside it, on the same platform.
constexpr long long kDay = 86400;
// 2026-01-01 00:00:00 UTC.
constexpr long long kNewYear = 1767225600;

// A phone's platform as a test scripts it: the chat app installed, every call recorded.
class ScriptedPlatform : public SharePlatform {
 public:
  // Kept outside the platform because setPlatform takes the platform over by unique_ptr; the test
  // goes on reading the calls from its own object.
  struct Calls {
    std::vector<ChatShareMessage> chat;
    std::vector<std::string> dialogs;
    std::vector<std::string> opened;
  };
  explicit ScriptedPlatform(Calls* calls) : _calls(calls) {}
  bool isChatAppInstalled() override { return true; }
  void sendChatMessage(const ChatShareMessage& message) override { _calls->chat.push_back(message); }
  void showLinkShareDialog(const std::string& link) override { _calls->dialogs.push_back(link); }
  bool openUrl(const std::string& url) override
  {
    _calls->opened.push_back(url);
    return true;
  }

 private:
  Calls* _calls;
};

class Sharing : public statetest::SaveTest {
 protected:
  void SetUp() override
  {
    statetest::SaveTest::SetUp();
    // A static initialiser runs once per process, so the search path is added by the first test
    // and not again by the later ones, which share the same FileUtils.
    static const bool english = [] {
      cocos2d::FileUtils::getInstance()->addSearchPath("ResourcesEN");
      return true;
    }();
    (void)english;
    makeFreshSave();
    // A null platform brings back the desktop's own, which answers "not installed".
    share()->setPlatform(nullptr);
    ShareManager::Sources sources;
    // The sources capture the fixture and read its fields when called, so a test can change
    // switchOn or now after SetUp and the next share sees it.
    sources.shareSwitch = [this] { return switchOn; };
    sources.serverTime = [this] { return now; };
    sources.showTip = [this](const std::string& text) { tips.push_back(text); };
    share()->setSources(std::move(sources));
  }
  // The source lambdas point into this fixture while the manager lives on, so they are dropped
  // before the fixture is destroyed.
  void TearDown() override
  {
    share()->setPlatform(nullptr);
    share()->setSources({});
  }
  static ShareManager* share() { return ShareManager::getInstance(); }
  static int diamonds() { return GameController::getInstance()->getDiamond(kSaveDatabaseName); }
  static std::string text(const char* id) { return LocalString::getLocalString(id); }
  static std::string rewardTip()
  {
    std::string tip = text(ShareManager::kRewardTip);
    // Two passes for the two %d of the text: once the first is replaced, find lands on the second.
    // With fewer placeholders find returns npos and replace throws, so a changed text fails
    // loudly.
    for (int i = 0; i < 2; ++i) tip.replace(tip.find("%d"), 2, "30");
    return tip;
  }

  bool switchOn = true;
  // Noon of the first day, 1767225600 + 43200. An empty value stands for a server time that is not
  // known.
  std::optional<long long> now = kNewYear + 12 * 3600;
  std::vector<std::string> tips;
};

TEST_F(Sharing, TheDesktopAnswersNotInstalledAndARefusedShareGrantsAndStoresNothing)
{
  const int before = diamonds();
  share()->shareGame(ShareManager::kChatApp, 0);
  share()->shareGame(ShareManager::kSocialNetwork, 0);
  // A channel that is neither of the two: three requests leave two tips, and the stored channel is
  // still the social network's.
  share()->shareGame(7, 0);
  EXPECT_EQ(tips, (std::vector<std::string>{text(ShareManager::kNotInstalledTip), text(ShareManager::kFailedTip)}));
  EXPECT_EQ(diamonds(), before);
  EXPECT_EQ(GameController::getInstance()->getShareTime(), 0);
  EXPECT_EQ(share()->getShareChannel(), ShareManager::kSocialNetwork) << "the dialog's share was asked for";
  // The chat app's failure codes grant nothing either; other codes do nothing.
  tips.clear();
  share()->onChatResponse(ShareManager::kChatFailed);
  share()->onChatResponse(ShareManager::kChatRefused);
  // The third code adds no tip, hence two failure tips for three responses.
  share()->onChatResponse(-2);
  EXPECT_EQ(tips, (std::vector<std::string>(2, text(ShareManager::kFailedTip))));
  EXPECT_EQ(diamonds(), before);
  // The store page opens nothing here and a review earns nothing.
  EXPECT_FALSE(share()->platform().openUrl("itms-apps://x"));
  share()->commentGame();
  EXPECT_EQ(diamonds(), before);
}

TEST_F(Sharing, ASuccessfulShareEarnsThirtyDiamondsOncePerUtcDayWhileTheSwitchIsOn)
{
  ScriptedPlatform::Calls calls;
  share()->setPlatform(std::make_unique<ScriptedPlatform>(&calls));
  share()->setStoreLink("https://example.invalid/vorn");
  // Later amounts are compared with this baseline, since the save may already hold diamonds.
  const int start = diamonds();
  share()->shareGame(ShareManager::kChatApp, 1);
  ASSERT_EQ(calls.chat.size(), 1u);
  const ChatShareMessage& sent = calls.chat[0];
  EXPECT_EQ(sent.url, "https://example.invalid/vorn");
  EXPECT_EQ(sent.scene, 1);
  EXPECT_FALSE(sent.textOnly);
  EXPECT_EQ(sent.fileDataBytes, 102400u);
  EXPECT_EQ(sent.extInfo, "<xml>extend info</xml>");
  bool knownText = false;
  // The title may be any one of six texts, so the test accepts each of the ids 521001 to 521006
  // instead of fixing one.
  for (int id = 521001; id <= 521006; ++id) knownText = knownText || sent.title == LocalString::getLocalString(std::to_string(id));
  EXPECT_TRUE(knownText) << sent.title;

  struct Step {
    const char* what;
    long long at;
    bool switchOn;
    int channel;
    // Counted from the start of the test, not per step: it stays at 30 through the refused shares
    // and reaches 60 with the second reward.
    int diamondsAfter;
    bool rewarded;
  };
  // Each reward is reported under its channel's source.
  std::filesystem::remove(AnalyticsSink::filePath());
  AnalyticsSink::setEnabled(true);
  // A shared_ptr runs its deleter even for a null pointer, so the sink is switched off when the
  // test ends, also when an ASSERT returns early.
  const std::shared_ptr<void> sinkOff(nullptr, [](void*) { AnalyticsSink::setEnabled(false); });
  std::vector<std::string> reported;
  const long long noon = kNewYear + 12 * 3600;
  const Step steps[] = {
      {"first share of the day", noon, true, ShareManager::kChatApp, 30, true},
      {"same UTC day", kNewYear + kDay - 1, true, ShareManager::kSocialNetwork, 30, false},
      {"next UTC day, switch off", kNewYear + kDay, false, ShareManager::kChatApp, 30, false},
      {"same day, switch back on", kNewYear + kDay + 60, true, ShareManager::kChatApp, 30, false},
      {"clock moved back", kNewYear + 3600, true, ShareManager::kChatApp, 30, false},
      {"a later day again", kNewYear + 2 * kDay, true, ShareManager::kSocialNetwork, 60, true},
  };
  // The steps build on each other through the stored share time. The share made with the switch
  // off still stores its time, so switching it back on 60 seconds later earns nothing that day.
  // Moving the clock back to 01:00 of the first day is not a later day either, but it does become
  // the stored time; the start of the third day then pays again.
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    tips.clear();
    now = step.at;
    switchOn = step.switchOn;
    if (step.channel == ShareManager::kChatApp) {
      share()->onChatResponse(ShareManager::kChatSent);
    } else {
      FacebookManager::getInstance()->onShareCompleted("{}");
    }
    EXPECT_EQ(diamonds(), start + step.diamondsAfter);
    EXPECT_EQ(tips, (std::vector<std::string>{step.rewarded ? rewardTip() : text(ShareManager::kNoRewardTip)}));
    EXPECT_EQ(GameController::getInstance()->getShareTime(), step.at) << "every success stores the share time";
    if (step.rewarded) reported.push_back(step.channel == ShareManager::kChatApp ? "award_wx_share" : "award_fb_share");
  }
  std::vector<std::string> logged;
  std::ifstream sink(AnalyticsSink::filePath());
  for (std::string line; std::getline(sink, line);) {
    rapidjson::Document document;
    document.Parse(line.c_str());
    ASSERT_FALSE(document.HasParseError()) << line;
    // The sink holds other calls too; just the bonus lines are compared with the rewards granted.
    if (std::string(document["call"].GetString()) != "bonus") continue;
    logged.push_back(document["properties"]["item"].GetString());
    EXPECT_EQ(document["properties"]["amount"].GetInt64(), 30);
  }
  // Comparing the whole lists checks order and count as well: a reward reported twice, or one
  // reported for a refused share, fails here.
  EXPECT_EQ(logged, reported);
}

TEST_F(Sharing, TheRewardRuleTakesTheFirstShareOfALaterUtcDayOnly)
{
  struct Case {
    bool switchOn;
    long long last;
    long long now;
    bool grant;
  };
  // Calendar days count, not elapsed hours: one second across midnight grants, while 86399 seconds
  // within one day do not. A last time of 0 means no share yet, and a last share dated a day ahead
  // of now grants nothing.
  const Case cases[] = {{true, 0, kNewYear, true},
                        {true, kNewYear - 1, kNewYear, true},
                        {true, kNewYear, kNewYear + kDay - 1, false},
                        {true, kNewYear + kDay, kNewYear, false},
                        {false, 0, kNewYear, false}};
  for (const Case& c : cases) {
    const ShareManager::Outcome outcome = ShareManager::rewardFor(c.switchOn, c.last, c.now);
    EXPECT_EQ(outcome.grant, c.grant) << c.last << " -> " << c.now;
    EXPECT_STREQ(outcome.tip, c.grant ? ShareManager::kRewardTip : ShareManager::kNoRewardTip);
  }
  // Without any server time a success stores nothing and grants nothing.
  now.reset();
  const int before = diamonds();
  share()->onShareSucceeded(ShareManager::kChatApp);
  EXPECT_EQ(diamonds(), before);
  EXPECT_EQ(GameController::getInstance()->getShareTime(), 0);
}

TEST_F(Sharing, TheBarShowsTheShareButtonsOnlyWhileTheSwitchIsOn)
{
  cocos2d::Director* director = cocos2d::Director::getInstance();
  const float w = director->getWinSize().width;
  struct Case {
    bool switchOn;
    bool vertical;
    std::vector<std::pair<int, cocos2d::Vec2>> menus;
    float scale;
  };
  // In a row the menus stand 140 apart around the middle, for a width of 640 at 180, 320 and 460;
  // in a column they stand 78 apart at scale 0.9. With the switch off, 1003 keeps its place and
  // does not move into the gap.
  const Case cases[] = {
      {true, false, {{1001, {w / 2 - 140, 0}}, {1002, {w / 2, 0}}, {1003, {w / 2 + 140, 0}}}, 1.0f},
      {true, true, {{1001, {0, 156}}, {1002, {0, 78}}, {1003, {0, 0}}}, 0.9f},
      {false, false, {{1003, {w / 2 + 140, 0}}}, 1.0f},
      {false, true, {{1003, {0, 0}}}, 0.9f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.switchOn ? "on" : "off") + (c.vertical ? " vertical" : " horizontal"));
    switchOn = c.switchOn;
    ShareLayer* bar = ShareLayer::create(c.vertical);
    ASSERT_NE(bar, nullptr);
    // The child count proves that the share menus are absent when the switch is off, not merely
    // hidden.
    EXPECT_EQ(static_cast<size_t>(bar->getChildrenCount()), c.menus.size());
    for (const auto& [tag, at] : c.menus) {
      cocos2d::Menu* menu = bar->menuOf(tag);
      ASSERT_NE(menu, nullptr) << tag;
      EXPECT_EQ(menu->getPosition(), at) << tag;
      EXPECT_FLOAT_EQ(menu->getScale(), c.scale);
    }
  }
  // The chat button shares to the chat app; on the desktop that is "not installed".
  switchOn = true;
  ShareLayer* bar = ShareLayer::create(false);
  tips.clear();
  bar->onShareButton(bar->menuOf(ShareLayer::kChatButton)->getChildByTag(ShareLayer::kChatButton));
  // A null sender is ignored, so the single tip below comes from the button before it.
  bar->onShareButton(nullptr);
  EXPECT_EQ(tips, (std::vector<std::string>{text(ShareManager::kNotInstalledTip)}));
}

TEST_F(Sharing, OnlyTheLastPromptsRatingButtonOpensTheStoreAndSetsTheFlagOnce)
{
  ScriptedPlatform::Calls calls;
  share()->setPlatform(std::make_unique<ScriptedPlatform>(&calls));
  GiveAMarkUtil* util = GiveAMarkUtil::getInstance();
  util->setStoreId(42);
  EXPECT_FALSE(GiveAMarkUtil::isRated());
  // The comment button opens the page without the prompt and leaves the flag alone.
  share()->commentGame();
  ASSERT_EQ(calls.opened.size(), 1u);
  EXPECT_FALSE(GiveAMarkUtil::isRated());
  ASSERT_NE(GiveAMarkKeyHolder::getInstance()->getKey(), nullptr) << "the comment action made the key holder";
  EXPECT_STREQ(GiveAMarkKeyHolder::getInstance()->getKey()->getCString(), "GIVEAMARK_KEY_1.0.4");
  // Two prompts are open at once, and the second takes over: from here the older one's buttons
  // count for nothing.
  const int older = util->showAlertDialog("", "Rate us?", "Later", "Rate");
  const int last = util->showAlertDialog("", "Rate us?", "Later", "Rate");
  // Cancel comes before the rating taps to show that it neither opens the store nor sets the flag,
  // and that the prompt can still be answered afterwards.
  util->onButton(last, GiveAMarkUtil::kCancelButton);
  util->onButton(older, GiveAMarkUtil::kRateButton);
  EXPECT_EQ(calls.opened.size(), 1u);
  EXPECT_FALSE(GiveAMarkUtil::isRated());
  util->onButton(last, GiveAMarkUtil::kRateButton);
  util->onButton(last, GiveAMarkUtil::kRateButton);
  // One opening from the comment button plus two from the rating taps: a repeated tap opens the
  // page again, while the flag simply stays set.
  EXPECT_EQ(calls.opened.size(), 3u);
  EXPECT_TRUE(GiveAMarkUtil::isRated());
  EXPECT_TRUE(cocos2d::UserDefault::getInstance()->getBoolForKey("GIVEAMARK_KEY_1.0.4", false));
  // The util is a singleton, so the store id is put back for the tests that follow.
  util->setStoreId(0);
}

// Reads the log afresh at each call. With no file the first getline fails and the result is empty,
// so check that something was logged before calling back() on it.
std::vector<std::string> partnerLog()
{
  std::vector<std::string> lines;
  std::ifstream log(PartnerService::logPath());
  for (std::string line; std::getline(log, line);) lines.push_back(line);
  return lines;
}

// A URL handed to the game goes to the client of the last share's channel: the chat app's answer
// to a message it was asked to send reaches the share rules once; answers to nothing, other URLs
// of the chat app and every URL after a social-network share change nothing.
TEST_F(Sharing, AUrlHandOffReachesTheShareRulesOnlyAsTheAnswerToAMessageSent)
{
  ScriptedPlatform::Calls calls;
  share()->setPlatform(std::make_unique<ScriptedPlatform>(&calls));
  // Starts the log empty, so the lines read later come from this test.
  std::filesystem::remove(PartnerService::logPath());
  const int start = diamonds();
  const std::string app = ChatAppUrlClient::kDefaultAppId;
  share()->shareGame(ShareManager::kChatApp, 0);
  ASSERT_EQ(calls.chat.size(), 1u);
  // The scripted platform records the message but does not tell the URL client that it went out,
  // so nothing is outstanding yet. True means the URL was recognised, not that it was rewarded.
  EXPECT_TRUE(AppLinks::openUrl(app + "://sendmessage?errCode=0")) << "no message was sent: refused";
  EXPECT_EQ(diamonds(), start);
  // Stands in for the report that a message went out; one answer may now be accepted.
  AppLinks::chatApp().messageSent();
  // None of these three uses up the outstanding message: a foreign scheme is not handled, another
  // action is handled without effect, and "0x" is not taken as the code 0. The real answer after
  // them is therefore still paid.
  EXPECT_FALSE(AppLinks::openUrl("other://sendmessage?errCode=0"));
  EXPECT_TRUE(AppLinks::openUrl(app + "://pay?errCode=0"));
  EXPECT_TRUE(AppLinks::openUrl(app + "://sendmessage?errCode=0x"));
  EXPECT_EQ(diamonds(), start);
  // The code is found by its name, not its place: here it follows another parameter.
  EXPECT_TRUE(AppLinks::openUrl(app + "://sendmessage?from=chat&errCode=0"));
  EXPECT_EQ(diamonds(), start + ShareManager::kShareDiamonds);
  EXPECT_EQ(tips, (std::vector<std::string>{rewardTip()}));
  EXPECT_TRUE(AppLinks::openUrl(app + "://sendmessage?errCode=0")) << "the same answer again";
  EXPECT_EQ(diamonds(), start + ShareManager::kShareDiamonds);
  // A failed send shows the failure tip; a cancel nothing.
  tips.clear();
  // Two messages are marked as sent because each of the two answers below uses one up.
  AppLinks::chatApp().messageSent();
  AppLinks::chatApp().messageSent();
  EXPECT_TRUE(AppLinks::openUrl(app + "://sendmessage?errCode=-3"));
  EXPECT_TRUE(AppLinks::openUrl(app + "://sendmessage?errCode=-2"));
  EXPECT_EQ(tips, (std::vector<std::string>{text(ShareManager::kFailedTip)}));
  // After a social-network share the URL is the social network's: not handled here.
  share()->shareGame(ShareManager::kSocialNetwork, 0);
  AppLinks::chatApp().messageSent();
  EXPECT_FALSE(AppLinks::openUrl(app + "://sendmessage?errCode=0"));
  // The URL went to the social network's client, so the chat app's message is still waiting. Its
  // answer is accepted once the channel is switched back, which brings the count to 0.
  EXPECT_EQ(AppLinks::chatApp().outstanding(), 1);
  EXPECT_EQ(partnerLog().back(), "social-network: open URL: no social-network app here, not handled");
  share()->shareGame(ShareManager::kChatApp, 0);
  EXPECT_TRUE(AppLinks::openUrl(app + "://sendmessage?errCode=-2"));
  EXPECT_EQ(AppLinks::chatApp().outstanding(), 0);
}

// Leaving the foreground resets the icon's badge; coming back is the social network's activation.
TEST(AppActivation, TheWindowLeavingAndRegainingTheForegroundAreHandedToThePlatform)
{
  std::filesystem::remove(PartnerService::logPath());
  AppLinks::listenForActivation();
  AppLinks::listenForActivation();  // listens once
  cocos2d::EventDispatcher* events = cocos2d::Director::getInstance()->getEventDispatcher();
  events->dispatchCustomEvent(cocos2d::AppEvents::kWillResignActive);
  events->dispatchCustomEvent(cocos2d::AppEvents::kDidBecomeActive);
  // Two events give exactly two lines; a second registration would have logged each of them twice.
  EXPECT_EQ(partnerLog(), (std::vector<std::string>{"app-icon: badge 0", "social-network: app activated"}));
}

// The first argument is the system version and the second the store id. Version 7 is the first to
// get the app page, and 6, just below the boundary, gets the review page with the id as its last
// query parameter.
TEST(StoreUrl, TheAppPageFromSystemSevenOnAndTheReviewPageBefore)
{
  EXPECT_EQ(GiveAMarkUtil::storeUrl(7, 42), std::string("itms-apps://") + GiveAMarkUtil::kAppPageHost + "/app/id42");
  EXPECT_EQ(GiveAMarkUtil::storeUrl(17, 5), std::string("itms-apps://") + GiveAMarkUtil::kAppPageHost + "/app/id5");
  EXPECT_EQ(GiveAMarkUtil::storeUrl(6, 42),
            std::string("itms-apps://") + GiveAMarkUtil::kReviewHost +
                "/WebObjects/MZStore.woa/wa/viewContentsUserReviews?type=Purple+Software&id=42");
}

}  // namespace
