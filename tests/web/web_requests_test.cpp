// Switches, versions, login, mail and content requests against the stand-in services.
#include "WebFixture.h"
#include "../support/TestLanguages.h"

#include "app/AppDelegate.h"
#include "app/UpdatePrompt.h"
#include "data/DataController.h"
#include "cocos2d/event/EventDispatcher.h"
#include "cocos2d/event/EventListenerCustom.h"
#include "state/GameController.h"
#include "ui/MyUtil.h"
#include "web/AnnouncementDataManager.h"
#include "web/GiftPackageManager.h"

#include "cocos2d/scene/Scene.h"
#include "cocos2d/testing/TestDriver.h"

#include <algorithm>
#include <atomic>
#include <array>
#include <cstdio>
#include <regex>

using namespace web_test;

namespace {

using WebRequestsTest = WebFixture;

TEST_F(WebRequestsTest, MainProfileSendsSwitchesThenVersionsAndReadsTheirReplies)
{
  // The review version is later than the running one, so this reply is no review and its switches
  // are kept.
  server.on("POST /common-data/switches",
            CannedReply{200, R"({"SHARE_INFO":1,"RATE":1,"MOREGAMES":0,"VIDEO":1,"LEADERBOARD":1,"GIFTCODE":1,"BOARD_STATE":1,"INREVIEW_IOS":")" +
                                 laterVersion() + "\"}"});
  server.on("POST /vorn/vorn-version/versions",
            CannedReply{200, R"({"v":")" + laterVersion() + R"(","fv":")" + installedVersion() +
                                 R"(","url":"https://store.example/vorn","maze":true,"mazeUrl":"https://maze.example/","isCardBinding":true})"});
  // A list instead of a flag, so a second call of the handler would show. The value passed tells a
  // forced update from an optional one.
  std::vector<bool> updates;
  web()->setUpdateHandler([&](bool forced) { updates.push_back(forced); });
  web()->httpRequestMainProfile();
  // The handler's call comes from the version list and the rate switch from the switches, so this
  // waits until both replies have been read, whichever comes first.
  ASSERT_TRUE(stepUntil([&] { return !updates.empty() && web()->getSwitches().rate; }));
  const auto sent = server.requests();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].body, R"({"channel":"1000"})");
  EXPECT_EQ(sent[1].body, R"({"channel":"1000"})");
  EXPECT_EQ(sent[0].contentType, "application/json; charset=utf-8");
  const WebSwitches& s = web()->getSwitches();
  EXPECT_TRUE(s.shareInfo && s.video && s.leaderboard && s.giftCode && s.boardState);
  EXPECT_FALSE(s.moreGames);
  EXPECT_TRUE(s.hasUpdate);
  EXPECT_FALSE(s.forceUpdate);  // "fv" names the running version
  EXPECT_EQ(updates, std::vector<bool>{false});
  EXPECT_EQ(s.updateUrl, "https://store.example/vorn");
  EXPECT_TRUE(s.cardBinding);
  EXPECT_TRUE(DataController::getIncredibleMaze());
  EXPECT_EQ(DataController::getUrlMaze(), "https://maze.example/");
}

// With the launch's handlers, a version reply that announces an update shows the prompt at once,
// with no scene entry in between; a reply with no newer version shows nothing.
TEST_F(WebRequestsTest, AnUpdateInTheVersionReplyShowsThePromptAtOnce)
{
  cocos2d::testing::TestDriver driver;
  // The prompt's instance is shared by the whole program, so it is destroyed before and after the
  // test to keep other tests' state out of this one and this one's out of theirs.
  UpdatePrompt::destroyInstance();
  GameController::getInstance()->setLocation(1);
  // Counts the prompts of either kind among the running scene's direct children; each comparison
  // adds 0 or 1.
  const auto prompts = [] {
    int count = 0;
    for (cocos2d::Node* child : cocos2d::Director::getInstance()->getRunningScene()->getChildren()) {
      count += child->getName() == "OptionalUpdate" || child->getName() == "ForcedUpdate";
    }
    return count;
  };
  // Versions compare number by number, and an update once announced stays announced, so the
  // replies without one come first.
  const std::string running = installedVersion();
  const std::array<int, 3> parts = MyUtil::GetVersion(running);
  const auto join = [](int a, int b, int c) { return std::to_string(a) + "." + std::to_string(b) + "." + std::to_string(c); };
  // If 2.3.4 is running, the versions tried are 2.3.4, 1.99.99, none, 2.3.14 and a later one.
  // 1.99.99 is older despite its large last numbers, and 2.3.14 is newer although it sorts before
  // 2.3.4 as text.
  const std::pair<std::string, int> replies[] = {{running, 0},
                                                 {join(parts[0] - 1, 99, 99), 0},
                                                 {"", 0},
                                                 {join(parts[0], parts[1], parts[2] + 10), 1},
                                                 {laterVersion(), 1}};
  for (const auto& [version, shown] : replies) {
    // Each pass gets a new scene, so a prompt left in the scene of the pass before is not counted
    // again.
    driver.runWithScene(cocos2d::Scene::create());
    DataController::setLastShowUpdate(0);
    AppDelegate::installReplyHandlers();
    server.on("POST /vorn/vorn-version/versions", CannedReply{200, std::string(R"({"v":")") + version + "\"}"});
    web()->httpRequestMainProfile();
    ASSERT_TRUE(allAnswered());
    EXPECT_EQ(prompts(), shown) << version;
  }
  UpdatePrompt::destroyInstance();
}

TEST_F(WebRequestsTest, SwitchesInReviewAreClearedAndHostileLinksAreNotKept)
{
  // The review version equals the running one, which marks a review: both switches sent as 1 must
  // read as off.
  server.on("POST /common-data/switches", CannedReply{200, R"({"SHARE_INFO":1,"RATE":1,"INREVIEW_IOS":")" + installedVersion() + "\"}"});
  // The raw string needs its own delimiter J, because the "run()" in the link is followed by a
  // quote, and that pair would end a plain raw string.
  server.on("POST /vorn/vorn-version/versions",
            CannedReply{200, R"J({"v":")J" + installedVersion() + R"J(","url":"file:///etc/passwd","mazeUrl":"javascript:run()","maze":true})J"});
  // An older link is stored first, so the empty link below shows that the refused one cleared it,
  // and not merely that nothing was written.
  DataController::setUrlMaze("https://old.example/");
  web()->httpRequestMainProfile();
  ASSERT_TRUE(stepUntil([&] { return server.requests().size() == 2; }));
  ASSERT_TRUE(allAnswered());
  EXPECT_FALSE(web()->getSwitches().shareInfo);
  EXPECT_FALSE(web()->getSwitches().rate);
  EXPECT_FALSE(web()->getSwitches().hasUpdate);
  EXPECT_EQ(web()->getSwitches().updateUrl, "");
  EXPECT_EQ(DataController::getUrlMaze(), "");

  // An update announced earlier is hidden by a later review; the board state is no review flag.
  server.on("POST /common-data/switches", CannedReply{200, R"({"SHARE_INFO":1,"BOARD_STATE":1})"});
  server.on("POST /vorn/vorn-version/versions", CannedReply{200, R"({"v":")" + laterVersion() + "\"}"});
  web()->httpRequestMainProfile();
  ASSERT_TRUE(stepUntil([&] { return server.requests().size() == 4; }));
  ASSERT_TRUE(allAnswered());
  ASSERT_TRUE(web()->getSwitches().hasUpdate);
  EXPECT_TRUE(web()->getSwitches().shareInfo) << "no \"INREVIEW_IOS\": no review";
  // Two texts mark a review: the running version and "-1". Each pass first announces the update
  // again without a review, because the pass before has hidden it.
  for (const std::string& review : {installedVersion(), std::string("-1")}) {
    server.on("POST /common-data/switches", CannedReply{200, R"({"SHARE_INFO":1,"BOARD_STATE":1})"});
    server.on("POST /vorn/vorn-version/versions", CannedReply{200, R"({"v":")" + laterVersion() + "\"}"});
    web()->httpRequestMainProfile();
    ASSERT_TRUE(allAnswered());
    ASSERT_TRUE(web()->getSwitches().hasUpdate) << review;
    server.on("POST /common-data/switches", CannedReply{200, std::string(R"({"SHARE_INFO":1,"BOARD_STATE":1,"INREVIEW_IOS":")") + review + "\"}"});
    // The version list fails in this round, so only the review in the switches reply can have
    // taken the update away.
    server.on("POST /vorn/vorn-version/versions", CannedReply{500, "{}"});
    web()->httpRequestMainProfile();
    ASSERT_TRUE(allAnswered());
    EXPECT_FALSE(web()->getSwitches().hasUpdate) << review;
    // The reply names no video switch. Without a review such a reply turns the videos on, so they
    // have to be checked as off here.
    EXPECT_FALSE(web()->getSwitches().shareInfo || web()->getSwitches().video) << review;
    EXPECT_TRUE(web()->getSwitches().boardState) << review;
  }
}

TEST_F(WebRequestsTest, FailedSwitchRequestFallsBackToTheOlderSwitchOnce)
{
  server.on("GET /mainSwitch/", CannedReply{200, R"({"VIDEO":1})"});
  // The older switch is asked both after an error code and after a success whose body is no JSON.
  // The 500 carries VIDEO as 0 while the older switch says 1, so the wait below ends only on the
  // older switch's answer.
  for (const CannedReply& bad : {CannedReply{500, R"({"VIDEO":0})"}, CannedReply{200, "oops"}}) {
    // The videos are on after the first pass. Without the reset, the second pass's wait would be
    // over before any request was answered. The prompter is handed over again afterwards.
    web()->reset();
    web()->setPrompter(prompter);
    server.on("POST /common-data/switches", bad);
    const size_t before = server.requestsTo("/mainSwitch/").size();
    web()->httpRequestMainProfile();
    ASSERT_TRUE(stepUntil([&] { return web()->getSwitches().video; }));
    const auto fallbacks = server.requestsTo("/mainSwitch/");
    EXPECT_EQ(fallbacks.size(), before + 1);
    EXPECT_EQ(fallbacks.back().target, "/mainSwitch/?gamename=Vorn_global");
  }
  // A failing older switch is not repeated.
  server.on("GET /mainSwitch/", CannedReply{500, "{}"});
  // The new switches still answer with the unreadable reply of the last pass, so this call reaches
  // the older switch again, which now fails itself.
  const size_t before = server.requestsTo("/mainSwitch/").size();
  web()->httpRequestMainProfile();
  ASSERT_TRUE(stepUntil([&] { return server.requestsTo("/mainSwitch/").size() == before + 1; }));
  // A repeat would be sent only after the failure had been handled, so the count is taken again
  // once nothing is left to answer.
  ASSERT_TRUE(allAnswered());
  EXPECT_EQ(server.requestsTo("/mainSwitch/").size(), before + 1);
}

TEST_F(WebRequestsTest, LoginSignsWithTheSaltStoresThePlayerKeyAndFetchesMailJumpAndPackages)
{
  // Without a stored nickname the login has to make one up.
  DataController::setKTPlayUserNickName("");
  server.on("POST /vorn-server-service/v1/role-login", CannedReply{200, R"({"status":0,"data":{"pk":42}})"});
  // The name is made from the clock during the call. Readings on either side limit which values it
  // can have used.
  const long long before = MyUtil::getCurrentTimeLong();
  web()->httpRequestPlayerLogin(4);
  const long long after = MyUtil::getCurrentTimeLong();
  // The login itself and the three requests that its success sets off.
  ASSERT_TRUE(stepUntil([&] { return server.requests().size() == 4; }));
  const SeenRequest login = server.requests()[0];
  const std::string name = DataController::getKTPlayUserNickName();
  EXPECT_TRUE(std::regex_match(name, std::regex("ID[0-9]{8}"))) << name;
  // "ID" and the clock's last eight digits, leading zeros kept.
  bool fromTheClock = false;
  // Tries every clock value between the two readings. A reading of 1700000012345 leaves 12345
  // after the remainder, which is padded to "ID00012345".
  for (long long now = before; now <= after; ++now) {
    char expected[16];
    std::snprintf(expected, sizeof expected, "ID%08lld", now % 100000000LL);
    fromTheClock = fromTheClock || name == expected;
  }
  EXPECT_TRUE(fromTheClock) << name << " made between " << before << " and " << after;
  const std::string account = GameController::getInstance()->getPlayerMarkId();
  EXPECT_EQ(login.body, R"({"account":")" + account + R"(","name":")" + name + R"("})");
  // The signature is the MD5 of account, name and salt, joined in this order with nothing between
  // them, so it changes with the name that is sent.
  EXPECT_EQ(login.authorization, "Bearer " + md5(account + name + kTestSalt));
  // The key arrives as the number 42 and is stored as text.
  EXPECT_EQ(DataController::getWebUserID(), "42");

  std::vector<std::string> followers;
  for (const SeenRequest& seen : server.requests()) followers.push_back(seen.target);
  // The three followers may arrive in any order, so they are sorted by target: jump, message,
  // product. The login is known to be first and stays out of the sorting.
  std::sort(followers.begin() + 1, followers.end());
  EXPECT_EQ(followers[1], "/vorn/v1/client/jump?channel=1001");
  EXPECT_EQ(followers[2], "/vorn/v1/client/message?lang=eng&pk=42&channel=1000&version=" + installedVersion());
  EXPECT_EQ(followers[3], "/vorn/v1/client/product?lang=eng&version=" + installedVersion());

  // The next login uses the stored name.
  web()->httpRequestPlayerLogin(0);
  ASSERT_TRUE(stepUntil([&] { return server.requestsTo("/vorn-server-service/v1/role-login").size() == 2; }));
  // An equal body means an equal name: had the name been made from the clock again, the two bodies
  // would differ.
  EXPECT_EQ(server.requestsTo("/vorn-server-service/v1/role-login")[1].body, login.body);
}

// The login announces the leaderboard record's nickname when the game hands one; the community
// nickname store is left as it was.
TEST_F(WebRequestsTest, LoginAnnouncesTheRoleNameItIsHanded)
{
  DataController::setKTPlayUserNickName("Stored");
  web()->setRoleNameSource([] { return std::string("Rowan"); });
  // The status is not 0, so this login stores no player key; the test is only about what the
  // request carries.
  server.on("POST /vorn-server-service/v1/role-login", CannedReply{200, R"({"status":1})"});
  web()->httpRequestPlayerLogin(0);
  ASSERT_TRUE(stepUntil([&] { return server.requestsTo("/vorn-server-service/v1/role-login").size() == 1; }));
  const std::string account = GameController::getInstance()->getPlayerMarkId();
  const SeenRequest login = server.requestsTo("/vorn-server-service/v1/role-login")[0];
  EXPECT_EQ(login.body, R"({"account":")" + account + R"(","name":"Rowan"})");
  // The handed name goes into the signature as well as into the body; the two must agree.
  EXPECT_EQ(login.authorization, "Bearer " + md5(account + "Rowan" + kTestSalt));
  EXPECT_EQ(DataController::getKTPlayUserNickName(), "Stored");
  // The source is taken back at the end, so that a later login does not announce this name.
  web()->setRoleNameSource(nullptr);
}

TEST_F(WebRequestsTest, LoginReplyWithAHostilePlayerKeyStoresNothing)
{
  DataController::setWebUserID("");
  // A key is stored only if it is an integer under status 0. The cases break one condition each: a
  // text with a path in it, digits as text, a fraction, a good key under status 1, and no data at
  // all.
  for (const char* reply : {R"({"status":0,"data":{"pk":"1/../../x"}})", R"({"status":0,"data":{"pk":"42"}})",
                            R"({"status":0,"data":{"pk":4.5}})", R"({"status":1,"data":{"pk":7}})",
                            R"({"status":0})"}) {
    server.on("POST /vorn-server-service/v1/role-login", CannedReply{200, reply});
    const size_t before = server.requestsTo("/vorn-server-service/v1/role-login").size();
    web()->httpRequestPlayerLogin(0);
    ASSERT_TRUE(stepUntil([&] { return server.requestsTo("/vorn-server-service/v1/role-login").size() == before + 1; }));
    // The request having reached the server says nothing about its reply. The key is checked only
    // after the reply has been handled, or a wrongly stored one could be missed.
    ASSERT_TRUE(allAnswered());
    EXPECT_EQ(DataController::getWebUserID(), "") << reply;
  }
}

// Player keys 0 and below are keys like any other: each replaces the stored one and the mail asks with it.
TEST_F(WebRequestsTest, ALoginReplyWithPlayerKeyZeroStoresZero)
{
  for (const char* key : {"0", "-3"}) {
    SCOPED_TRACE(key);
    // A different key is stored beforehand, so that a key of 0 taken for "none" would show as a
    // left-over 42.
    DataController::setWebUserID("42");
    server.on("POST /vorn-server-service/v1/role-login", CannedReply{200, std::string(R"({"status":0,"data":{"pk":)") + key + "}}"});
    const size_t mails = server.requestsTo("/vorn/v1/client/message").size();
    web()->httpRequestPlayerLogin(0);
    // The mail request is sent as a result of the login's reply, so seeing one more of them also
    // means that the login has been handled.
    ASSERT_TRUE(stepUntil([&] { return server.requestsTo("/vorn/v1/client/message").size() == mails + 1; }));
    ASSERT_TRUE(allAnswered());
    EXPECT_EQ(DataController::getWebUserID(), key);
    EXPECT_EQ(server.requestsTo("/vorn/v1/client/message").back().target,
              std::string("/vorn/v1/client/message?lang=eng&pk=") + key + "&channel=1000&version=" + installedVersion());
  }
}

// A success without a player key, before any key was stored, still asks for the mail, the jump
// links and the packages, with the key 0 the unset key reads as.
TEST_F(WebRequestsTest, ALoginWithoutAPlayerKeyStillFetchesMailJumpAndPackages)
{
  // A key sent as text counts as no key, so both replies must have the same effect.
  for (const char* reply : {R"({"status":0,"data":{}})", R"({"status":0,"data":{"pk":"42"}})"}) {
    SCOPED_TRACE(reply);
    DataController::setWebUserID("");
    server.on("POST /vorn-server-service/v1/role-login", CannedReply{200, reply});
    const size_t before = server.requests().size();
    web()->httpRequestPlayerLogin(0);
    // One login and three followers, counted from where this pass began.
    ASSERT_TRUE(stepUntil([&] { return server.requests().size() == before + 4; }));
    ASSERT_TRUE(allAnswered());
    std::vector<std::string> followers;
    const auto sent = server.requests();
    // Index before is the login itself; the three requests after it are compared in sorted order
    // because their arrival order is not fixed.
    for (size_t i = before + 1; i < sent.size(); ++i) followers.push_back(sent[i].target);
    std::sort(followers.begin(), followers.end());
    EXPECT_EQ(followers, (std::vector<std::string>{"/vorn/v1/client/jump?channel=1001",
                                                   "/vorn/v1/client/message?lang=eng&pk=&channel=1000&version=" + installedVersion(),
                                                   "/vorn/v1/client/product?lang=eng&version=" + installedVersion()}));
    EXPECT_EQ(DataController::getWebUserID(), "");
  }
}

// Members are read only with their type: integer switches, text versions and links, boolean flags.
TEST_F(WebRequestsTest, SwitchAndVersionMembersOfAnotherTypeCountAsAbsent)
{
  // The switches come as text, boolean, fraction, array and object, and none of these counts as an
  // integer. The review flag is the other way round: the text "-1" means a review, the number -1
  // does not.
  server.on("POST /common-data/switches",
            CannedReply{200, R"({"SHARE_INFO":"1","RATE":true,"MOREGAMES":1.5,"LEADERBOARD":[1],"GIFTCODE":{"on":1},"INREVIEW_IOS":-1})"});
  server.on("POST /vorn/vorn-version/versions",
            CannedReply{200, R"({"v":99,"fv":99,"url":7,"maze":1,"mazeUrl":"https://maze.example/","isCardBinding":1,)"
                             R"("isCellPhoneBinding":"true","isForceCardBinding":1,"isTapTapDownload":[true]})"});
  // Both values are set first, so that the checks can tell a member that was ignored from one that
  // was read and stored.
  DataController::setIncredibleMaze(false);
  DataController::setUrlMaze("https://old.example/");
  std::vector<bool> updates;
  web()->setUpdateHandler([&](bool forced) { updates.push_back(forced); });
  web()->httpRequestMainProfile();
  ASSERT_TRUE(stepUntil([&] { return server.requests().size() == 2; }));
  ASSERT_TRUE(allAnswered());
  const WebSwitches& s = web()->getSwitches();
  EXPECT_FALSE(s.shareInfo || s.rate || s.moreGames || s.leaderboard || s.giftCode);
  EXPECT_TRUE(s.video) << "a switch reply turns the videos on; the text-less review flag is no review";
  EXPECT_FALSE(s.hasUpdate || s.forceUpdate);
  EXPECT_TRUE(updates.empty());
  // With a "url" that is no text, the update link is the store address from the settings.
  EXPECT_EQ(s.updateUrl, WebSettings::getInstance()->getStoreUrl());
  EXPECT_FALSE(s.cardBinding || s.cellPhoneBinding || s.forceCardBinding || s.tapTapDownload);
  EXPECT_FALSE(DataController::getIncredibleMaze());
  EXPECT_EQ(DataController::getUrlMaze(), "https://old.example/") << "the link is read only beside a boolean maze flag";
}

// Every element with a text "url" replaces the link: the last one wins.
// The jump link asks channel 1000 in simplified Chinese and 1001 in every other language.
TEST_F(WebRequestsTest, TheJumpLinkAsksTheChannelOfTheLanguage)
{
  const std::pair<test_support::TestLanguage, const char*> cases[] = {
      {test_support::kChinese, "1000"}, {test_support::kTraditionalChinese, "1001"}, {test_support::kEnglish, "1001"}};
  // The application object is made before the first request and has to live through the whole
  // loop, because each request asks it for the language.
  AppDelegate app;  // the language is the application's
  for (const auto& [language, channel] : cases) {
    test_support::useLocale(language.locale);
    const size_t before = server.requestsTo("/vorn/v1/client/jump").size();
    web()->httpRequestPubURL();
    ASSERT_TRUE(stepUntil([&] { return server.requestsTo("/vorn/v1/client/jump").size() == before + 1; }));
    EXPECT_EQ(server.requestsTo("/vorn/v1/client/jump").back().target, std::string("/vorn/v1/client/jump?channel=") + channel)
        << language.code;
  }
  // English is put back for the tests that follow, which expect "lang=eng" in their queries. The
  // wait after it lets the replies come in while the application object still exists.
  test_support::useLocale(test_support::kEnglish.locale);
  ASSERT_TRUE(allAnswered());
}

// The version list's maze flag and link reach the game state at once in simplified Chinese (the
// logo screen reads them there); other languages have no maze.
TEST_F(WebRequestsTest, TheMazeOfTheVersionListReachesTheGameStateInChinese)
{
  AppDelegate app;  // the language is the application's
  GameController* game = GameController::getInstance();
  for (const test_support::TestLanguage& language : {test_support::kChinese, test_support::kEnglish}) {
    SCOPED_TRACE(language.code);
    test_support::useLocale(language.locale);
    // Only this language passes the maze on to the game state, so the expected values depend on
    // it.
    const bool chinese = std::string(language.code) == "zh";
    // The first pass leaves its link in the shared game state, so flag and link are cleared before
    // each language.
    game->setIsMaze(false);
    game->setMazeUrl("");
    server.on("POST /vorn/vorn-version/versions", CannedReply{200, R"({"maze":true,"mazeUrl":"https://maze.example/"})"});
    web()->httpRequestMainProfile();
    ASSERT_TRUE(allAnswered());
    EXPECT_EQ(game->getIsMaze(), chinese);
    EXPECT_EQ(game->getMazeUrl(), chinese ? "https://maze.example/" : "");
    // The stored flag follows the reply in both languages; only the copy in the game state depends
    // on the language.
    EXPECT_TRUE(DataController::getIncredibleMaze());
    // A later list turns the maze off and, without a link, keeps the link.
    server.on("POST /vorn/vorn-version/versions", CannedReply{200, R"({"maze":false})"});
    web()->httpRequestMainProfile();
    ASSERT_TRUE(allAnswered());
    EXPECT_FALSE(game->getIsMaze());
    EXPECT_EQ(game->getMazeUrl(), chinese ? "https://maze.example/" : "");
  }
  test_support::useLocale(test_support::kEnglish.locale);
}

TEST_F(WebRequestsTest, TheLastJumpLinkWins)
{
  // The list ends with a numeric "url" and an element without one. Neither replaces the link, so
  // the last text "url", b.example, stays.
  server.on("GET /vorn/v1/client/jump",
            CannedReply{200, R"({"status":0,"data":[{"url":"https://a.example/"},{"url":"https://b.example/"},{"url":3},{"name":"c"}]})"});
  web()->httpRequestPubURL();
  ASSERT_TRUE(stepUntil([&] { return server.requests().size() == 1; }));
  ASSERT_TRUE(allAnswered());
  EXPECT_EQ(web()->getSwitches().pubUrl, "https://b.example/");
}

// Counts matches that do not overlap by searching on from the end of the last one. It matches
// anywhere, also at the end of a longer line, so "response failed!\n" also counts lines that have
// a prefix. The text searched for must not be empty, or the search would never move on.
size_t countOf(const std::string& text, const std::string& line)
{
  size_t count = 0;
  for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + line.size())) ++count;
  return count;
}

// Failed replies write their handlers' own lines: the new switches and the version list add the
// code on the next line, the older switch does not; nothing back is "no response!" for the
// switches and a line of two spaces for the version list and the activities.
TEST_F(WebRequestsTest, FailedRepliesWriteTheirHandlersLines)
{
  // Each service fails with a code of its own, so a code in the output tells which handler wrote
  // it.
  server.on("POST /common-data/switches", CannedReply{502, "{}"});
  server.on("POST /vorn/vorn-version/versions", CannedReply{503, "{}"});
  server.on("GET /mainSwitch/", CannedReply{504, "{}"});
  server.on("GET /vorn/v1/client/treasure/list", CannedReply{505, "{}"});
  ::testing::internal::CaptureStdout();
  web()->httpRequestMainProfile();
  web()->httpRequestActivity(nullptr);
  // The older switch is asked only after the new one has failed, so its request is awaited first
  // and then the answers to all of them.
  const bool answered = stepUntil([&] { return server.requestsTo("/mainSwitch/").size() == 1; }) && allAnswered();
  std::string printed = ::testing::internal::GetCapturedStdout();
  ASSERT_TRUE(answered);
  EXPECT_EQ(countOf(printed, "response failed!\n502\n"), 1u) << printed;
  EXPECT_EQ(countOf(printed, "response failed!\n503\n"), 1u) << printed;
  EXPECT_EQ(countOf(printed, " httpRequestActivityresponse failed!\n505\n"), 1u) << printed;
  // The new switches, the version list, the older switch and the activities write one each; the
  // activities' line is counted because it ends in the same words.
  EXPECT_EQ(countOf(printed, "response failed!\n"), 4u) << printed;
  EXPECT_EQ(printed.find("response failed!\n504"), std::string::npos) << printed;

  // From here no request gets a reply, which the handlers tell apart from a reply that failed.
  goOffline();
  ::testing::internal::CaptureStdout();
  web()->httpRequestMainProfile();
  web()->httpRequestActivity(nullptr);
  const bool offline = allAnswered();
  printed = ::testing::internal::GetCapturedStdout();
  ASSERT_TRUE(offline);
  EXPECT_EQ(countOf(printed, "no response!\n"), 2u) << "the new switches and the older one: " << printed;
  EXPECT_EQ(countOf(printed, "  \n"), 2u) << "the version list and the activities: " << printed;
}

// A server that cannot be reached still gives the engine's reply, one with success false: the
// switches write "response failed!", not the line of a reply that never came.
TEST_F(WebRequestsTest, AnUnreachableServerIsAFailedReply)
{
  // The connection is refused, so a reply does come back, but one that reports no success.
  network_test::RefusingPort refusing;
  std::string base = refusing.url();
  base.pop_back();
  useWebServer(base);
  ::testing::internal::CaptureStdout();
  web()->httpRequestMainProfile();
  const bool answered = allAnswered();
  const std::string printed = ::testing::internal::GetCapturedStdout();
  ASSERT_TRUE(answered);
  EXPECT_EQ(countOf(printed, "no response!\n"), 0u) << printed;
  // The failed new switches send the program on to the older one, which is refused as well. That
  // makes three lines from two first requests.
  EXPECT_EQ(countOf(printed, "response failed!\n"), 3u) << "the new switches, the version list and the older switch: " << printed;
}

// The product extras and the more-games list take only a success with code 200; any other
// answer, a 201 too, is written as failed.
TEST_F(WebRequestsTest, TheSwitchServersDocumentsWriteAnyCodeButTwoHundredAsFailed)
{
  // 201 is a success in HTTP too, so a check for the whole range of success codes would accept it.
  // The body sent with it is well formed, which leaves the code as the only reason to fail.
  for (int code : {201, 404}) {
    SCOPED_TRACE(code);
    server.on("GET /iapSwitch/", CannedReply{code, R"({"IAP_1":{"EXTRA_DIAMOND":"5"}})"});
    server.on("GET /moregamesSwitch/", CannedReply{code, "{}"});
    ::testing::internal::CaptureStdout();
    web()->httpRequestIAPfile();
    web()->httpRequestMoreGame();
    // Captured output is fetched before anything is asserted, so that a failure cannot leave the
    // test with the capture still running.
    const bool answered = allAnswered();
    const std::string printed = ::testing::internal::GetCapturedStdout();
    ASSERT_TRUE(answered);
    EXPECT_EQ(countOf(printed, "response failed!\n"), 2u) << printed;
    EXPECT_EQ(printed.find(std::to_string(code) + "\n"), std::string::npos) << "no code line: " << printed;
  }
}

TEST_F(WebRequestsTest, QueriesCarryTheLanguageChannelAndPlayerKey)
{
  // No player key is stored. The mail query then carries an empty "pk=", while the activities and
  // the mail deletion put 0 in its place.
  DataController::setWebUserID("");
  web()->httpRequestMailData();
  web()->httpRequestActivity(nullptr);
  web()->httpRequestAnnouncement();
  web()->httpRequestIAPfile();
  web()->httpRequestMoreGame();
  // Deleting with an empty list still sends the request, with an empty body instead of an empty
  // array.
  web()->httpRequestDeleteMailID({});
  ASSERT_TRUE(stepUntil([&] { return server.requests().size() == 6; }));
  // The six requests can arrive in any order, so they are looked up by path, which leaves out the
  // query. A path that never came yields an empty entry, and its checks fail.
  std::map<std::string, SeenRequest> byPath;
  for (const SeenRequest& seen : server.requests()) byPath[seen.path] = seen;
  EXPECT_EQ(byPath["/vorn/v1/client/message"].target, "/vorn/v1/client/message?lang=eng&pk=&channel=1000&version=" + installedVersion());
  EXPECT_EQ(byPath["/vorn/v1/client/treasure/list"].target, "/vorn/v1/client/treasure/list?lang=eng&channel=1000&pk=0");
  EXPECT_EQ(byPath["/vorn/v1/client/treasure/list"].contentType, "");
  EXPECT_EQ(byPath["/vorn/v1/client/notice"].target, "/vorn/v1/client/notice?lang=eng&channel=1000");
  EXPECT_EQ(byPath["/iapSwitch/"].target, "/iapSwitch/?gamename=Vorn_global");
  EXPECT_EQ(byPath["/moregamesSwitch/"].target, "/moregamesSwitch/?gamename=Vorn_global");
  EXPECT_EQ(byPath["/vorn/v1/client/messagedel/pk/0"].method, "POST");
  EXPECT_EQ(byPath["/vorn/v1/client/messagedel/pk/0"].body, "");
}

TEST_F(WebRequestsTest, MailAwardsGrantOnlyClaimedMailsOnceEveryReplyIsIn)
{
  DataController::setWebUserID("");
  web()->httpRequestReceiveAward({1});
  EXPECT_TRUE(web()->isMailAwardReady()) << "without a player key no claim is started";
  DataController::setWebUserID("7");
  // Four mails are listed but only 1, 2 and 3 are claimed in the first batch; 9 is there for the
  // claim that is turned away.
  server.on("GET /vorn/v1/client/message",
            CannedReply{200, R"({"status":0,"data":[{"id":1,"title":"a","reward":[{"id":5,"num":2}]},{"id":2},{"id":3},{"id":9}]})"});
  // The refresh event marks the steps of this test: 1 after the mail list, 2 when the claim batch
  // has closed, 3 after the deletion.
  int refreshes = 0;
  auto* listener = cocos2d::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
      WebRequestController::kMailRefreshEvent, [&](cocos2d::EventCustom*) { ++refreshes; });
  web()->httpRequestMailData();
  ASSERT_TRUE(stepUntil([&] { return refreshes == 1; }));
  ASSERT_EQ(web()->getMails().size(), 4u);
  // The reward's id and its number, joined by a comma.
  EXPECT_EQ(web()->getMails()[0].rewardText(), "5,2");

  // A claim is granted only if the reply's data names the mail that was claimed. Mail 1 gets "1"
  // and passes, mail 2 fails with its code, and mail 3 gets "9" and is left out despite status 0.
  server.on("POST /vorn/v1/client/message/1/reward/pk/7", CannedReply{200, R"({"status":0,"data":"1"})"});
  server.on("POST /vorn/v1/client/message/2/reward/pk/7", CannedReply{500, "{}"});
  server.on("POST /vorn/v1/client/message/3/reward/pk/7", CannedReply{200, R"({"status":0,"data":"9"})"});
  std::vector<int> granted;
  web()->setMailRewardHandler([&](const std::vector<WebMail>& mails) {
    for (const WebMail& mail : mails) granted.push_back(mail.id);
  });
  web()->httpRequestReceiveAward({1, 2, 3});
  web()->httpRequestReceiveAward({9});  // a claim is under way: nothing is sent
  EXPECT_FALSE(web()->isMailAwardReady());
  // The batch closes with one refresh after its three replies, and by then the reward handler has
  // been given the granted mails.
  ASSERT_TRUE(stepUntil([&] { return refreshes == 2; }));
  EXPECT_TRUE(web()->isMailAwardReady());
  EXPECT_EQ(granted, std::vector<int>{1});
  EXPECT_TRUE(server.requestsTo("/vorn/v1/client/message/9/reward/pk/7").empty());
  EXPECT_EQ(server.requestsTo("/vorn/v1/client/message/1/reward/pk/7")[0].body, R"({"channel":1000})");

  server.on("POST /vorn/v1/client/messagedel/pk/7", CannedReply{200, R"({"status":0})"});
  web()->httpRequestDeleteMailID({2, 3});
  ASSERT_TRUE(stepUntil([&] { return refreshes == 3; }));
  // The ids go out as numbers in one array, so a single request deletes several mails.
  EXPECT_EQ(server.requestsTo("/vorn/v1/client/messagedel/pk/7")[0].body, R"({"id":[2,3]})");
  // The callback writes to a local counter, while the dispatcher outlives the test, so the
  // listener has to go before the test ends.
  cocos2d::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
}

// A claim reply whose "status" is no integer has no status: it closes the batch at once, while
// the batch's other claims are still out.
TEST_F(WebRequestsTest, AClaimReplyWithAStatusOfAnotherTypeClosesTheBatchAtOnce)
{
  DataController::setWebUserID("7");
  server.on("POST /vorn/v1/client/message/1/reward/pk/7", CannedReply{200, R"({"status":"0","data":"1"})"});
  // Atomic because the test sets it while the server's handler, which waits for it, is reading it.
  std::atomic<bool> release{false};
  // Holds back the second claim's reply, so that the batch can be looked at while exactly one of
  // its claims is still out.
  server.on("POST /vorn/v1/client/message/2/reward/pk/7", [&release](const SeenRequest&) {
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return CannedReply{200, R"({"status":0,"data":"2"})"};
  });
  web()->httpRequestReceiveAward({1, 2});
  EXPECT_FALSE(web()->isMailAwardReady());
  // The second claim has reached the server and one request is left in flight, so the first
  // claim's reply has been handled.
  const bool firstIn = stepUntil([&] {
    return server.requestsTo("/vorn/v1/client/message/2/reward/pk/7").size() == 1 && WebRequestFrame::requestsInFlight() == 1;
  });
  // The state is read before the second reply is let go and asserted only afterwards. An assertion
  // that failed earlier would leave the handler waiting on a local flag that is never set.
  const bool closed = web()->isMailAwardReady();
  release = true;
  ASSERT_TRUE(firstIn);
  EXPECT_TRUE(closed) << "the text \"status\" counts as none";
  ASSERT_TRUE(allAnswered());
}

TEST_F(WebRequestsTest, ActivityCallbackReportsTheOutcome)
{
  // A success without any "data" counts as a good outcome, but an empty list or data that is no
  // list does not. The 404 carries a usable list, so its code alone makes it fail.
  const std::vector<std::pair<CannedReply, bool>> cases = {
      {{200, R"({"data":[{"id":3},{"id":4}]})"}, true},
      {{200, R"({"status":0})"}, true},
      {{200, R"({"data":[]})"}, false},
      {{200, R"({"data":"x"})"}, false},
      {{404, R"({"data":[{"id":3}]})"}, false},
      {{200, "<html>"}, false},
  };
  for (const auto& [reply, expected] : cases) {
    server.on("GET /vorn/v1/client/treasure/list", reply);
    // Collected in a list, so that a callback made twice for one reply would fail the comparison.
    std::vector<bool> outcome;
    web()->httpRequestActivity([&](bool ok) { outcome.push_back(ok); });
    ASSERT_TRUE(stepUntil([&] { return !outcome.empty(); })) << reply.body;
    EXPECT_EQ(outcome, std::vector<bool>{expected}) << reply.body;
  }
}

TEST_F(WebRequestsTest, GiftPackagesNoticesAndPurchaseSwitchAreRebuiltFromTheirReplies)
{
  // The package's name is itself JSON inside a text, so it is parsed a second time to get "Pack".
  // The second package has no "soldtype" and ends up without a store product.
  server.on("GET /vorn/v1/client/product",
            CannedReply{200, R"({"status":0,"data":[{"id":7,"soldtype":"direct","grade":"3","name":"[{\"text\":\"Pack\"}]"},{"id":8,"grade":"3"}]})"});
  // The notices come oldest first, with start times 10, 20 and 30, so the order checked below
  // cannot simply be that of the reply. The fourth one goes to the activity list.
  server.on("GET /vorn/v1/client/notice",
            CannedReply{200, R"({"status":0,"data":[{"noticeType":"game","id":1,"startTime":"10"},{"noticeType":"game","id":2,"startTime":"20"},)"
                             R"({"noticeType":"game","id":3,"isHot":true,"startTime":"30"},{"noticeType":"activite","id":4}]})"});
  server.on("GET /iapSwitch/", CannedReply{200, R"({"IAP_1":{"EXTRA_DIAMOND":"10"},"IAP_3":{"EXTRA_DIAMOND":"30"}})"});
  struct Iap : HttpRequestIAPServerListener {
    // The texts arrive by reference, so a copy is kept for the checks made after the call has
    // returned.
    void httpRequestIAPServerCallback(bool ok, std::vector<std::string>& texts) override { calls.emplace_back(ok, texts); }
    std::vector<std::pair<bool, std::vector<std::string>>> calls;
  } iap;
  web()->setHttpRequestCallback(&iap);
  bool packagesDone = false;
  web()->httpRequestGiftPackageData([&] { packagesDone = true; });
  web()->httpRequestAnnouncement();
  web()->httpRequestIAPfile();
  // The three requests are answered independently, so each has its own sign that its reply has
  // been read.
  ASSERT_TRUE(stepUntil([&] { return packagesDone && !iap.calls.empty() && !AnnouncementDataManager::getInstance()->gameAnnouncements.empty(); }));
  const auto& packages = GiftPackageManager::getInstance()->getPackages();
  ASSERT_EQ(packages.size(), 2u);
  ASSERT_EQ(packages[0].names.size(), 1u);
  EXPECT_EQ(packages[0].names[0].text, "Pack");
  EXPECT_EQ(packages[0].storeProductId(), "IAP_package_30");
  EXPECT_EQ(packages[1].storeProductId(), "");
  std::vector<int> order;
  for (const AnnouncementCellData* notice : AnnouncementDataManager::getInstance()->gameAnnouncements) order.push_back(notice->id);
  EXPECT_EQ(order, (std::vector<int>{3, 2, 1})) << "newest first";
  EXPECT_EQ(AnnouncementDataManager::getInstance()->activityAnnouncements.size(), 1u);
  // There are six places, and the number in the name picks one: IAP_1 fills the first and IAP_3
  // the third. Products that the reply leaves out stay as empty texts.
  EXPECT_EQ(iap.calls[0], std::make_pair(true, std::vector<std::string>{"10", "", "30", "", "", ""}));

  server.on("GET /iapSwitch/", CannedReply{503, "{}"});
  web()->httpRequestIAPfile();
  ASSERT_TRUE(stepUntil([&] { return iap.calls.size() == 2; }));
  // A failure hands over an empty list, not six empty texts, so a listener must look at the flag
  // before it indexes the texts.
  EXPECT_EQ(iap.calls[1], std::make_pair(false, std::vector<std::string>{}));
  // The listener is local to the test, so its address is withdrawn before it goes out of scope.
  web()->setHttpRequestCallback(nullptr);
}

}  // namespace
