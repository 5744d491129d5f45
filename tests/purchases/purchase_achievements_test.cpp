// Store purchases, rewarded shares and store ratings count their achievements, which only the
// server's switches list: each count reaches the main table and the run's copy at once.
#include "PurchaseFixture.h"

#include "app/WebWiring.h"
#include "quests/AchievementManager.h"
#include "services/GiveAMarkUtil.h"
#include "services/ShareLayer.h"
#include "services/ShareManager.h"
#include "web/WebSettings.h"

#include <cstdlib>

using namespace purchasetest;

namespace {

constexpr ProductTypeTemp kCrystals18 = 50002;
// Times are in seconds. Tests set the network clock to kToday and move it by kDay, so kToday +
// kDay is 1'790'086'400, the same hour of the next day.
constexpr long long kToday = 1'790'000'000LL;
constexpr long long kDay = 86'400LL;

// Gives each test empty achievement tables and a profile whose share and rate switches are on, so
// a count read later comes from that test alone.
class PurchaseAchievements : public PurchaseTest {
 protected:
  void SetUp() override
  {
    PurchaseTest::SetUp();
    // The document has to be in place before the profile is requested, because the answer to that
    // request is what fills getSwitches().
    services->setDocument("switches", R"({"SHARE_INFO":1,"RATE":1,"INREVIEW_IOS":"1"})");
    web()->httpRequestMainProfile();
    // The profile arrives asynchronously. Waiting for both switches keeps the manager below from
    // being built before they are known, and a failed assertion here keeps the test body from
    // running.
    ASSERT_TRUE(stepUntil([] { return web()->getSwitches().shareInfo && web()->getSwitches().rate; }));
    AchievementManager::destroyInstance();
    AchievementManager* achievements = AchievementManager::getInstance();
    // Dropping the tables before initDatabase() builds them again clears the counts of earlier
    // tests; the "0/0" expectations depend on that.
    achievements->dropTables();
    ASSERT_TRUE(achievements->initDatabase());
    achievements->setUseTempTable(false);
    achievements->setReadFromDatabase(true);
    achievements->reloadData(false);
  }
  void TearDown() override
  {
    // The manager goes before the base fixture is taken down, the reverse of the order in SetUp().
    AchievementManager::destroyInstance();
    PurchaseTest::TearDown();
  }
  // The stored value in the main table and in the "_temp" copy, as "main/temp".
  static std::string stored(int id)
  {
    // Runs the same query against either table, so a count that reached just one of them shows as
    // unequal halves, such as "1/0", where the tests expect "1/1".
    const auto of = [id](bool temp) {
      return queryText("select _achieveCurValue from " + AchievementManager::tableName(temp) + " where _achieveId = " + std::to_string(id));
    };
    return of(false) + "/" + of(true);
  }
};

TEST_F(PurchaseAchievements, OnlyACreditedPurchaseCounts)
{
  // The store's answers in turn, and the count after each.
  const std::pair<const char*, const char*> steps[] = {
      {"failed:card declined", "0/0"}, {"cancelled", "0/0"}, {"purchased", "1/1"}, {"purchased", "2/2"}};
  // The steps share one player and one pair of tables, so the expected counts add up: the two
  // unsuccessful answers leave 0, then each "purchased" adds one.
  for (const auto& [answer, after] : steps) {
    SCOPED_TRACE(answer);
    store->queue(*SandboxStore::parse(answer));
    buy(kCrystals18);
    EXPECT_EQ(stored(224001), after);
  }
}

TEST_F(PurchaseAchievements, EverySuccessfulShareCountsRewardedOrNotAndAFailedOneDoesNot)
{
  DataController::setNetWorkTime(kToday);
  // Puts the last share a full day back, so the first share below falls on a new day and the
  // second on the same day as the first.
  game()->setShareTime(kToday - kDay);
  ShareManager::getInstance()->onShareSucceeded(ShareManager::kChatApp);
  EXPECT_EQ(stored(225001), "1/1");
  ShareManager::getInstance()->onShareSucceeded(ShareManager::kSocialNetwork);
  EXPECT_EQ(stored(225001), "2/2") << "the day's second share earns nothing and still counts";
  ShareManager::getInstance()->onShareFailed();
  EXPECT_EQ(stored(225001), "2/2");
  // A day later the count goes from 2 to 3: it runs on across days and is not reset with the daily
  // reward.
  DataController::setNetWorkTime(kToday + kDay);
  ShareManager::getInstance()->onShareSucceeded(ShareManager::kSocialNetwork);
  EXPECT_EQ(stored(225001), "3/3");
}

// Frames of 1/60 s for about the seconds given.
void runFor(float seconds)
{
  // The product is cut to whole frames: 2.5 s gives 150 and 0.4 s gives 24. Delayed actions
  // advance through these main loop calls, so no real time has to pass.
  for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) cocos2d::Director::getInstance()->mainLoop(1.0f / 60.0f);
}

// The share bar's comment button: the store page, then two seconds later the comment reward (its
// achievement, user action 12, the comment flag and time). The rating prompt's own button counts
// nothing; only the town's prompt adds the credit (town_rating_screen_test).
TEST_F(PurchaseAchievements, TheCommentButtonCountsTheCommentTwoSecondsLater)
{
  DataController::setNetWorkTime(kToday);
  // Flag and time start cleared, so the values checked at the end must have been written by the
  // button.
  game()->setIsGotGiveCommentFlag(false);
  game()->setGiveCommentTime(0);
  GiveAMarkUtil* rating = GiveAMarkUtil::getInstance();
  const int prompt = rating->showAlertDialog("", "rate", "", "");
  rating->onButton(prompt, GiveAMarkUtil::kRateButton);
  // Longer than the two-second delay of the comment reward, so a late count would have shown up by
  // now.
  runFor(2.5f);
  EXPECT_EQ(stored(226001), "0/0") << "a prompt given no action of its own counts nothing";

  ShareLayer* bar = ShareLayer::create(false);
  ASSERT_NE(bar, nullptr);
  // The bar is never put into a scene, so nothing else holds it. Without this reference the
  // autorelease pool could free it while runFor() drives the main loop; release() at the end gives
  // it back.
  bar->retain();
  auto* comment = dynamic_cast<cocos2d::MenuItem*>(bar->menuOf(ShareLayer::kCommentButton)->getChildByTag(ShareLayer::kCommentButton));
  ASSERT_NE(comment, nullptr);
  comment->activate();
  runFor(1.8f);
  EXPECT_EQ(stored(226001), "0/0") << "not before 2 s";
  EXPECT_FALSE(game()->getIsGotGiveCommentFlag());
  // Brings the time since the tap to about 2.2 s (1.8 + 0.4), just past the delay.
  runFor(0.4f);
  EXPECT_EQ(stored(226001), "1/1");
  EXPECT_TRUE(game()->getIsGotGiveCommentFlag());
  EXPECT_EQ(game()->getGiveCommentTime(), kToday);
  // Runs past a second two-second period, so a reward scheduled to repeat would raise the count to
  // 2 here.
  runFor(3.0f);
  EXPECT_EQ(stored(226001), "1/1") << "once";
  bar->release();
}

// The prompt's two buttons wear the words the caller gives (cancel first); none keeps their own.
TEST_F(PurchaseAchievements, TheRatingPromptsButtonsWearTheGivenWords)
{
  auto* scene = cocos2d::Scene::create();
  driver.runWithScene(scene);
  driver.step(2);
  // Searches the prompt's whole subtree and stops at the first match. A missing button gives "no
  // button", so it can't pass for an empty caption; a button without a label does read as empty.
  const auto captionOf = [](cocos2d::Node* prompt, const char* button) -> std::string {
    cocos2d::Node* found = nullptr;
    prompt->enumerateChildren(std::string("//") + button, [&found](cocos2d::Node* node) {
      found = node;
      return true;
    });
    if (!found) return "no button";
    auto* caption = dynamic_cast<cocos2d::Label*>(found->getChildByName(GiveAMarkUtil::kCaptionName));
    return caption ? caption->getString() : std::string();
  };
  GiveAMarkUtil* rating = GiveAMarkUtil::getInstance();
  rating->showAlertDialog("ignored", "rate", "Later", "Rate now");
  cocos2d::Node* prompt = driver.findNode(GiveAMarkUtil::kPromptName);
  ASSERT_NE(prompt, nullptr);
  EXPECT_EQ(captionOf(prompt, "CancelButton"), "Later");
  EXPECT_EQ(captionOf(prompt, "ConfirmButton"), "Rate now");
  // The first prompt has to go before the second is shown, or findNode() could return the old one
  // with its old words.
  prompt->removeFromParent();
  rating->showAlertDialog("", "rate", "", "");
  prompt = driver.findNode(GiveAMarkUtil::kPromptName);
  ASSERT_NE(prompt, nullptr);
  EXPECT_EQ(captionOf(prompt, "CancelButton"), "");
  EXPECT_EQ(captionOf(prompt, "ConfirmButton"), "");
  prompt->removeFromParent();
}

// The store page opened by the comment button, from the launch's settings; without them none.
class OpenedUrls : public SharePlatform {
 public:
  explicit OpenedUrls(std::vector<std::string>* opened) : _opened(opened) {}
  bool isChatAppInstalled() override { return false; }
  void sendChatMessage(const ChatShareMessage&) override {}
  void showLinkShareDialog(const std::string&) override {}
  bool openUrl(const std::string& url) override
  {
    _opened->push_back(url);
    return true;
  }

 private:
  // Borrowed, not owned: the vector must outlive the platform that writes to it.
  std::vector<std::string>* _opened;
};

TEST_F(PurchaseAchievements, TheStorePageAndTheShareLinkComeFromTheSettings)
{
  struct Case {
    const char* storeId;
    const char* storeUrl;
    std::vector<std::string> opened;
    std::string link;
  };
  // Three launches: no settings at all, a usable id and link, and a negative id with text that is
  // no link. The last must behave like the first.
  const Case cases[] = {
      {nullptr, nullptr, {}, ""},
      {"4242", "https://store.example.test/vorn", {GiveAMarkUtil::storeUrl(GiveAMarkUtil::kAppPageSince, 4242)},
       "https://store.example.test/vorn"},
      {"-3", "not-a-link", {}, ""},
  };
  std::vector<std::string> opened;
  ShareManager::getInstance()->setPlatform(std::make_unique<OpenedUrls>(&opened));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.storeId ? c.storeId : "none");
    if (c.storeId) setenv("VORN_WEB_STORE_ID", c.storeId, 1); else unsetenv("VORN_WEB_STORE_ID");
    if (c.storeUrl) setenv("VORN_WEB_STORE_URL", c.storeUrl, 1); else unsetenv("VORN_WEB_STORE_URL");
    // The order matters: the settings are read again from the environment first, then install()
    // passes them on to the share services.
    WebSettings::getInstance()->reload();
    WebWiring::install();
    opened.clear();
    ShareManager::getInstance()->commentGame();
    EXPECT_EQ(opened, c.opened);
    EXPECT_EQ(ShareManager::getInstance()->getStoreLink(), c.link);
  }
  unsetenv("VORN_WEB_STORE_ID");
  unsetenv("VORN_WEB_STORE_URL");
  WebSettings::getInstance()->reload();
  WebWiring::install();
  // The platform holds a pointer to the local vector, so it is taken off before the vector goes
  // out of scope.
  ShareManager::getInstance()->setPlatform(nullptr);
  // Lets the comment rewards started by the loop pass their two seconds before the fixture is
  // taken down.
  runFor(2.5f);
}

}  // namespace
