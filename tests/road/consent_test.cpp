// The consent screens on the real start in simplified Chinese: their order on the first and later
// launches, and a refusal that ends the process with the save as it was.
#include "RoadSessions.h"
#include "ServicesFixture.h"

#include "app/LoadingLayer.h"
#include "data/DataController.h"
#include "web/PlayerCard.h"
#include "../support/LogCapture.h"

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace roadsession;

namespace {

// Needs VORN_DATA_DIR to be set; clearDataFolder empties the same folder.
std::string dataFile(const char* name) { return std::string(std::getenv("VORN_DATA_DIR")) + "/" + name; }

// Binary mode keeps the bytes as stored. A file that cannot be opened reads as an empty string, so
// a deleted save differs from a non-empty copy.
std::string bytesOf(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The save and the settings as they are now, kept beside the data folder.
void keepCopies()
{
  for (const char* name : {"VornMaster.db", "UserDefault.xml"}) {
    // The copies land in the data folder itself, as VornMaster.db.before for example, so a child
    // process can make them, the parent can read them, and clearDataFolder removes them. A missing
    // source makes copy_file throw.
    std::filesystem::copy_file(dataFile(name), dataFile(name) + ".before",
                               std::filesystem::copy_options::overwrite_existing);
  }
}

// Called in the parent once the child has ended, so a write made during the game's exit would show
// as well.
void expectUnchangedSinceCopies()
{
  for (const char* name : {"VornMaster.db", "UserDefault.xml"}) {
    EXPECT_EQ(bytesOf(dataFile(name)), bytesOf(dataFile(name) + ".before")) << name;
  }
}

// Looks at the node itself, then depth first through its children. The label's whole string must
// match, and the node must not be null.
bool holdsText(cocos2d::Node* node, const std::string& text)
{
  if (auto* label = dynamic_cast<cocos2d::Label*>(node); label && label->getString() == text) return true;
  for (cocos2d::Node* child : node->getChildren()) {
    if (holdsText(child, text)) return true;
  }
  return false;
}

// Each test begins with an empty data folder and the Chinese locale, which forked sessions
// inherit. The folder is not cleared between the sessions of one test: what one launch saved is
// what the next one finds.
class ConsentRoadTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    RoadDriver::useLanguage("zh_CN.UTF-8");
    clearDataFolder();
  }
  void TearDown() override { clearDataFolder(); }
};

TEST_F(ConsentRoadTest, TheFirstStartAsksForConsentThenTheAgreementAndLaterStartsAskNothing)
{
  // The lambda runs in a forked child, where a failed ASSERT leaves only the lambda. The parent
  // learns of it through the exit status, hence the check after each session.
  const int first = runSession([](RoadDriver& road) {
    ASSERT_TRUE(road.reachStartScreen());
    ASSERT_NE(road.driver().findNode("PrivacyConsent"), nullptr);
    EXPECT_EQ(road.driver().findNode("UserAgreement"), nullptr) << "nothing else before the consent";
    // The tap returns true once it finds the button, even if another layer takes the touch, so the
    // second half tells whether the touch got through.
    EXPECT_FALSE(road.tap("StartButton") && road.driver().findNode("CreateCharacter")) << "the consent takes every touch";
    test_support::LogCapture log;
    ASSERT_TRUE(road.tap("ConfirmButton"));
    EXPECT_TRUE(log.contains("push: not available on this platform")) << "the consent's close asks for push";
    // The tap has stepped just two frames by now. The agreement must still be absent while its
    // flag is already set; the wait below then allows 30 more frames (0.5 s at 60 per second).
    EXPECT_EQ(road.driver().findNode("UserAgreement"), nullptr) << "a moment after the consent closes";
    EXPECT_TRUE(DataController::getAgreeAgreement()) << "the agreement counts as offered once it is chosen";
    ASSERT_TRUE(road.waitFor("UserAgreement", 0.5f));
    EXPECT_TRUE(DataController::getPrivacyAgree());
    cocos2d::Node* agreement = road.driver().findNode("UserAgreement");
    EXPECT_EQ(agreement->getParent(), cocos2d::Director::getInstance()->getRunningScene()) << "over the whole scene";
    EXPECT_EQ(agreement->getLocalZOrder(), 1000);
    road.expectCleanScreen("user agreement");
    ASSERT_TRUE(road.tap("AcceptButton"));
    EXPECT_EQ(road.driver().findNode("UserAgreement"), nullptr);
  });
  ASSERT_TRUE(exitedCleanly(first));

  // A new process, so the answers given above can reach it only through the saved files.
  const int later = runSession([](RoadDriver& road) {
    ASSERT_TRUE(road.reachStartScreen());
    road.driver().step(30);
    EXPECT_EQ(road.driver().findNode("PrivacyConsent"), nullptr);
    EXPECT_EQ(road.driver().findNode("UserAgreement"), nullptr);
    // Without the tick the start floats the consent tip and starts nothing.
    ASSERT_TRUE(road.tap("StartButton"));
    cocos2d::Node* tip = road.driver().findNode(TipsFlutterManager::kNodeName);
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(holdsText(tip, "请勾选同意下方用户及隐私协议即可开始游戏"));
    road.driver().step(30);
    EXPECT_EQ(road.driver().findNode("CreateCharacter"), nullptr);
    ASSERT_TRUE(road.tap("agreeTick"));
    ASSERT_TRUE(road.tap("StartButton"));
    EXPECT_TRUE(road.waitFor("CreateCharacter", 1)) << "an age not supplied yet passes the start gate";
  });
  EXPECT_TRUE(exitedCleanly(later));
}

// Refusing ends the process at once with status 0 and writes nothing; the next start asks again.
TEST_F(ConsentRoadTest, RefusingTheConsentEndsTheGameWithTheSaveUntouched)
{
  const int refused = runSession([](RoadDriver& road) {
    ASSERT_TRUE(road.reachStartScreen());
    ASSERT_NE(road.driver().findNode("PrivacyConsent"), nullptr);
    road.driver().step(10);
    // Copied right before the refusal, so the launch's own writes are in both versions and a
    // difference can come only from the refusal.
    keepCopies();
    road.tap("RefuseButton");
    // Reached only if the process survives the tap; it turns the child's status into 1. The game's
    // own exit bypasses runSession's failure check, so a precondition before the tap has to be an
    // ASSERT, which returns early and gives status 1.
    ADD_FAILURE() << "still running after the refusal";
  });
  ASSERT_TRUE(exitedCleanly(refused));
  expectUnchangedSinceCopies();

  const int again = runSession([](RoadDriver& road) {
    ASSERT_TRUE(road.reachStartScreen());
    EXPECT_NE(road.driver().findNode("PrivacyConsent"), nullptr);
    EXPECT_FALSE(DataController::getPrivacyAgree());
  });
  EXPECT_TRUE(exitedCleanly(again));
}

// The agreement was marked offered before it was shown: refused, it is not offered again.
TEST_F(ConsentRoadTest, RefusingTheAgreementEndsTheGameAndItIsOfferedOnlyOnce)
{
  const int refused = runSession([](RoadDriver& road) {
    ASSERT_TRUE(road.reachStartScreen());
    ASSERT_TRUE(road.tap("ConfirmButton"));
    ASSERT_TRUE(road.waitFor("UserAgreement", 0.5f));
    // Taken after the consent was accepted, so the copies already hold that answer and the mark
    // that the agreement was offered.
    keepCopies();
    road.tap("RefuseButton");
    ADD_FAILURE() << "still running after the refusal";
  });
  ASSERT_TRUE(exitedCleanly(refused));
  expectUnchangedSinceCopies();

  const int later = runSession([](RoadDriver& road) {
    ASSERT_TRUE(road.reachStartScreen());
    road.driver().step(30);
    EXPECT_EQ(road.driver().findNode("PrivacyConsent"), nullptr);
    EXPECT_EQ(road.driver().findNode("UserAgreement"), nullptr);
    // On demand from the start screen's link, and the age notice from its button.
    cocos2d::Node* link = road.driver().findNode("userAgreementLink");
    ASSERT_TRUE(link && !link->getChildren().empty());
    // Taps go by node name and aim at the centre of that node's own size, so the link's first
    // child gets a name to be found by.
    link->getChildren().at(0)->setName("UserAgreementLinkItem");
    ASSERT_TRUE(road.tap("UserAgreementLinkItem"));
    EXPECT_NE(road.driver().findNode("UserAgreement"), nullptr);
    ASSERT_TRUE(road.tap("AcceptButton"));
    ASSERT_TRUE(road.tap("AgeNoticeButton"));
    EXPECT_NE(road.driver().findNode("AgeReminder"), nullptr);
    road.expectCleanScreen("age notice");
  });
  EXPECT_TRUE(exitedCleanly(later));
}

// The launch loading reads the card of a player with a web account in simplified Chinese and
// verifies a card on record again; the start screen itself asks nothing, nor does any other
// language.
TEST_F(ConsentRoadTest, TheLaunchLoadingVerifiesACardOnRecordOnceInChinese)
{
  constexpr long long kNoon = 1799064000;  // 2027-01-04 12:00:00 UTC
  std::unique_ptr<services::ServicesServer> services = web_test::startServicesAt(kNoon);
  ASSERT_TRUE(services);
  setenv("VORN_WEB_ANTI_ADDICTION_SERVER", services->baseUrl().c_str(), 1);
  const auto cardReads = [&services] {
    size_t reads = 0;
    // Counts GET requests alone; anything else sent to the same path is left out. The server's
    // list grows over the whole test, so the checks below compare with a count taken earlier.
    for (const auto& request : services->requestsTo("vorn/v1/client/player/data")) reads += request.method == "GET";
    return reads;
  };
  const auto verifications = [&services] { return services->requestsTo("t1anti/v1/realName").size(); };
  const std::string number = "110105199001011234";
  // The second value is how many new card reads and verifications the loadings may add: one in
  // Chinese, none in English.
  for (const auto& [locale, checks] : {std::pair{"zh_CN.UTF-8", 1u}, std::pair{"en_US.UTF-8", 0u}}) {
    RoadDriver::useLanguage(locale);
    // This launch runs in the test's own process, not in a child, since the lambdas above read the
    // server object directly. The language is set first because the constructor already launches
    // the game.
    RoadDriver road;
    ASSERT_TRUE(road.reachStartScreen()) << locale;
    ASSERT_TRUE(road.acceptConsents()) << locale;
    // On the way to the town the game logs in and gets its web account.
    Director::getInstance()->replaceScene(LoadingLayer::createScene(4));
    for (int i = 0; i < 900 && DataController::getWebUserID().empty(); ++i) road.driver().step();
    ASSERT_FALSE(DataController::getWebUserID().empty()) << locale;
    bool recorded = false;
    // The callback writes to a local of this loop pass, so the wait below must see it fire before
    // the pass ends.
    PlayerCard::getInstance()->setPlayerCardInfo(30, "张三", number, [&recorded] { recorded = true; });
    for (int i = 0; i < 900 && !recorded; ++i) road.driver().step();
    ASSERT_TRUE(recorded) << locale;
    // Counted after the card is recorded, so the requests made for recording it are not mistaken
    // for the loading's.
    const size_t reads = cardReads();
    const size_t verified = verifications();

    // The counts are not taken again between the two types. With 2 reads before, Chinese must show
    // 3 after type 0 and still 3 after type 5: the second loading adds nothing.
    for (const int type : {0, 5}) {
      Director::getInstance()->replaceScene(LoadingLayer::createScene(type));
      ASSERT_TRUE(road.waitFor("LoadingLayer")) << locale << " " << type;
      ASSERT_TRUE(road.waitFor("MainScene")) << locale << " " << type;
      road.driver().step(2);
      // Lets requests under way finish, for up to 900 frames, so that a late request is not taken
      // for one never sent.
      for (int i = 0; i < 900 && WebRequestFrame::requestsInFlight() > 0; ++i) road.driver().step();
      EXPECT_EQ(cardReads(), reads + checks) << locale << " after loading " << type;
      EXPECT_EQ(verifications(), verified + checks) << locale << " after loading " << type;
    }
    if (checks) {
      const auto sent = services->requestsTo("t1anti/v1/realName");
      ASSERT_FALSE(sent.empty());
      EXPECT_NE(sent.back().body.find(number), std::string::npos) << "the card's own number";
    }
  }
  services->stop();
  // The variables belong to this process and would carry over into later tests. Unsetting a name
  // that is not set does nothing.
  for (const char* name : {"FUNCTION_SERVER", "MANAGE_SERVER", "SWITCH_SERVER", "TIME_SERVER", "ANTI_ADDICTION_SERVER"}) {
    unsetenv((std::string("VORN_WEB_") + name).c_str());
  }
}

}  // namespace
