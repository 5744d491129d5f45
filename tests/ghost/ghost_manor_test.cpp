// The ghost manor against the local services server: the day's entries kept in the player values,
// the daily reset, the screen opened from its NPC, the paid refresh, the preview, the start of a
// ghost run, a late answer after closing, and the screen in both languages.
#include "GhostTestSupport.h"

#include "../support/HostileTables.h"
#include "../support/LogCapture.h"
#include "../support/TestLanguages.h"
#include "../web/ServicesFixture.h"

#include "ghost/GhostBossCell.h"
#include "ghost/GhostManorLayer.h"
#include "ghost/GhostRewardPreviewLayer.h"
#include "hero/CompetenceManager.h"
#include "town/NPCNode.h"
#include "town/TownsRootLayer.h"
#include "ui/SceneRoute.h"
#include "ui/LocalString.h"
#include "app/AppDelegate.h"
#include "data/HeaderStringConstants.h"

#include "cocos2d/testing/TestDriver.h"

#include <filesystem>
#include <memory>

using namespace ghosttest;

namespace {

constexpr int kManorNpc = 9900;
// The request path on which the tests lay their refusals and delays. Both the reading of the day's
// entries and the counting of a started run go through it.
constexpr const char* kValuePath = "vorn/v1/client/player/value";

// Runs the ghost manager and its screen against the local server with a logged-in player. A test
// first puts the day's values on the server with storeOnServer(), then lets the manager fetch them
// through handshake() or through the screen with openFromNpc().
class GhostManor : public web_test::ServicesFixture {
 protected:
  void SetUp() override
  {
    openFreshGameTables();
    web_test::ServicesFixture::SetUp();
    // A fixed seed keeps the rolled levels the same from run to run.
    RandomSource::getInstance()->seed(79);
    game()->setWhriteToDb(true);
    game()->setUseTempTable(false);
    game()->setChooseVornMode(1);
    game()->setUnlockDifficulty(1, 1);
    // Deepest floor 1 of difficulty 1 gives ghost difficulty ceil(1 / 20) = 1, whose entry has
    // three levels. Tests that need four levels raise the floor past 20.
    game()->setMaxFloor(1, 1, 1);
    // The purge leaves a new instance without tables, so the configuration and the database table
    // have to be set up again after it.
    GhostVornManager::purgeInstance();
    ghosts()->setConfigs(levelTable(), dropTable());
    ASSERT_TRUE(ghosts()->createTable());
    GhostWiring::install();
    scene = cocos2d::Scene::create();
    scene->retain();  // a started run replaces it
    driver.runWithScene(scene);
    pk = logIn();
    ASSERT_GT(pk, 0);
    // The server clock stands still at this time unless a test moves it, which makes the day
    // limits exact.
    DataController::setNetWorkTime(kNoon);
  }
  void TearDown() override
  {
    // Screens go first, while the services and the manager they work with still exist. The manager
    // is purged last.
    scene->removeAllChildren();
    scene->release();
    web_test::ServicesFixture::TearDown();
    GhostVornManager::purgeInstance();
  }
  static GameController* game() { return GameController::getInstance(); }
  static GhostVornManager* ghosts() { return GhostVornManager::getInstance(); }

  // Sets both player values in one request: keys and values are joined with "|" in the same order.
  // Waiting for the answer makes sure the next fetch sees them.
  void storeOnServer(const std::string& num, long long time)
  {
    bool stored = false;
    web()->setPlayerKeyValue("GHOST_DUPLICATE_NUM|GHOST_DUPLICATE_TIME", num + "|" + std::to_string(time), [&stored] { stored = true; });
    ASSERT_TRUE(allAnswered());
    ASSERT_TRUE(stored);
  }
  // Returns how often the manager called back: 1 for a finished handshake, 0 when it stopped on
  // the way.
  int handshake()
  {
    int called = 0;
    ghosts()->createGhostBoss([&called] { ++called; });
    EXPECT_TRUE(allAnswered());
    return called;
  }
  // Goes the player's way, from the NPC's trigger to the answered handshake, and returns null if
  // no manor came up. It waits for all answers, so tests that need the request still under way
  // create the layer themselves. The checks are EXPECT because ASSERT can't be used in a function
  // that returns a value.
  GhostManorLayer* openFromNpc()
  {
    NPCNode* npc = NPCNode::create(kManorNpc, cocos2d::Vec2(4, 4));
    EXPECT_NE(npc, nullptr);
    if (!npc) return nullptr;
    scene->addChild(npc);
    npc->trigger(2);
    EXPECT_TRUE(allAnswered());
    driver.step();
    return manor();
  }
  // Searches the running scene and not the fixture's own, since a started run replaces that one.
  // Null means the manor is closed; with two open, the first one added would be found.
  GhostManorLayer* manor() const
  {
    for (cocos2d::Node* child : cocos2d::Director::getInstance()->getRunningScene()->getChildren()) {
      if (auto* layer = dynamic_cast<GhostManorLayer*>(child)) return layer;
    }
    return nullptr;
  }
  // Counts the manager's current levels that have a cell on the screen. A cell left over from a
  // level that is gone would not be counted.
  int cells(GhostManorLayer* layer) const
  {
    int count = 0;
    for (const auto& level : ghosts()->getLevels()) count += findUnder(layer, "GhostBossCell" + std::to_string(level->level)) != nullptr;
    return count;
  }
  static std::string labelText(cocos2d::Node* root, const std::string& name)
  {
    auto* label = dynamic_cast<cocos2d::Label*>(findUnder(root, name));
    return label ? label->getString() : std::string("<none>");
  }

  cocos2d::testing::TestDriver driver;
  cocos2d::Scene* scene = nullptr;
  int pk = 0;
};

TEST_F(GhostManor, TheDaysEntriesAreResetOnceAUtcDayAgainstThePlayerValues)
{
  // Taking off the remainder rounds down to the start of the UTC day. One second earlier belongs
  // to the day before, so the stored count of 2 has expired by noon.
  const long long dayStart = kNoon - kNoon % kDay;
  storeOnServer("2", dayStart - 1);
  EXPECT_EQ(handshake(), 1);
  EXPECT_EQ(ghosts()->playTimes, 0);
  EXPECT_EQ(ghosts()->createTime, kNoon);
  // The reset has to reach the server too. If only the manager were set to 0, the next handshake
  // would bring the old count back.
  EXPECT_EQ(services->value(pk, "GHOST_DUPLICATE_NUM"), "0");
  EXPECT_EQ(services->value(pk, "GHOST_DUPLICATE_TIME"), std::to_string(kNoon));
  ASSERT_EQ(ghosts()->getLevels().size(), 3u) << "a new day rolls new levels";
  EXPECT_EQ(savedInt("select ghost_vorn_create_time from ghost_vorn_table"), kNoon);

  // The same day keeps the server's count; the last second of the day too.
  storeOnServer("1", kNoon);
  // A minute after the stored time and the very last second of its day: both keep the count of 1
  // and the stored time, which is not moved on to the current time.
  for (long long now : {kNoon + 60, dayStart + kDay - 1}) {
    DataController::setNetWorkTime(now);
    EXPECT_EQ(handshake(), 1);
    EXPECT_EQ(ghosts()->playTimes, 1) << now;
    EXPECT_EQ(ghosts()->createTime, kNoon);
  }
  // The first second of the next day resets.
  DataController::setNetWorkTime(dayStart + kDay);
  EXPECT_EQ(handshake(), 1);
  EXPECT_EQ(ghosts()->playTimes, 0);
  EXPECT_EQ(services->value(pk, "GHOST_DUPLICATE_TIME"), std::to_string(dayStart + kDay));

  // Without a server time, or with the server refusing, nothing follows.
  DataController::setNetWorkTime(GhostVornManager::kNoServerTime);
  EXPECT_EQ(handshake(), 0);
  // Two days on, a reset would be due, yet the refused request ends the handshake before the
  // callback, with a tip to the player.
  DataController::setNetWorkTime(kNoon + 2 * kDay);
  services->addFault({services::FaultMode::Refused, kValuePath, 1, 1});
  EXPECT_EQ(handshake(), 0);
  EXPECT_EQ(ghosts()->playTimes, 0);
  EXPECT_EQ(prompter->tips.back(), 700053);
}

TEST_F(GhostManor, TheManorOpensFromItsNpcAndAChallengeStartsAGhostRunOnceTheServerCounted)
{
  // Starting a run marks the town as left, so there must be a town for the test to watch.
  TownsRootLayer* town = TownsRootLayer::create();
  ASSERT_NE(town, nullptr);
  scene->addChild(town);
  // What the run's loading scene finds as it is made: the town already left, the count not yet kept.
  struct AtLoading {
    int made = 0;
    bool townLeaving = false;
    // Starts at -1, so that a count of 0 seen by the loading scene differs from one never read.
    int playTimes = -1;
    long long savedPlayTimes = -1;
  } atLoading;
  // Stands in for the real loading scene and notes the state at the moment it is made. That is the
  // only point where the order of leaving the town, replacing the scene and raising the count can
  // be seen.
  SceneRoute::install([&atLoading](int type) -> cocos2d::Scene* {
    EXPECT_EQ(type, SceneRoute::kEnterRun);
    ++atLoading.made;
    TownsRootLayer* root = TownsRootLayer::getInstance();
    atLoading.townLeaving = root && root->isLeaving();
    atLoading.playTimes = GhostVornManager::getInstance()->playTimes;
    atLoading.savedPlayTimes = savedInt("select ghost_vorn_play_times from ghost_vorn_table");
    return cocos2d::Scene::create();
  });
  storeOnServer("0", kNoon);
  GhostManorLayer* layer = openFromNpc();
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(cells(layer), 3);
  EXPECT_EQ(labelText(layer, "GhostManorHeaderLabel"), LocalString::getLocalString("5192189"));
  EXPECT_EQ(labelText(layer, "GhostManorEntries"), "Entries left: 3");
  EXPECT_EQ(labelText(layer, "GhostManorCost"), "20");
  EXPECT_FALSE(town->isLeaving());
  // The level rows reach the dungeon: floors and bosses.
  ASSERT_TRUE(pressItem(layer, "GhostManorChallenge"));
  EXPECT_TRUE(allAnswered());
  // The route refers to a local variable of this test, so it is taken out as soon as the run has
  // started.
  SceneRoute::install(nullptr);
  // The server's count is raised first and the run depends on its answer; the manager's own count
  // and the saved one follow after the scene change.
  EXPECT_EQ(services->value(pk, "GHOST_DUPLICATE_NUM"), "1");
  EXPECT_EQ(game()->getChooseVornMode(), GhostVornManager::kMode);
  EXPECT_EQ(game()->getCurrentFloor(), GhostVornManager::kFirstLevel);
  EXPECT_EQ(atLoading.made, 1);
  EXPECT_TRUE(atLoading.townLeaving) << "the town is marked left before the loading scene";
  EXPECT_EQ(atLoading.playTimes, 0) << "the count is raised after the scene is replaced";
  EXPECT_EQ(atLoading.savedPlayTimes, 0);
  EXPECT_TRUE(town->isLeaving());
  EXPECT_EQ(ghosts()->playTimes, 1);
  EXPECT_EQ(savedInt("select ghost_vorn_play_times from ghost_vorn_table"), 1);

  // A refused count starts nothing.
  game()->setChooseVornMode(1);
  services->addFault({services::FaultMode::Refused, kValuePath, 1, 1});
  // The old scene has been replaced, but the fixture still retains it, so its manor layer is alive
  // and can be asked for a second run.
  layer->challenge();
  EXPECT_TRUE(allAnswered());
  EXPECT_EQ(game()->getChooseVornMode(), 1);
  EXPECT_EQ(ghosts()->playTimes, 1);
}

TEST_F(GhostManor, WithNoEntriesLeftTheListGivesWayToATextAndBothButtonsAreOff)
{
  // Three used entries are the whole day's allowance in this configuration: 3 - 3 = 0 left.
  storeOnServer("3", kNoon);
  GhostManorLayer* layer = openFromNpc();
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(cells(layer), 0);
  EXPECT_NE(findUnder(layer, "GhostManorNoEntries"), nullptr);
  EXPECT_EQ(labelText(layer, "GhostManorEntries"), "Entries left: 0");
  // pressItem() answers false for a button that is switched off, as it does for one that is
  // missing.
  EXPECT_FALSE(pressItem(layer, "GhostManorChallenge"));
  EXPECT_FALSE(pressItem(layer, "GhostManorRefresh"));
}

TEST_F(GhostManor, ARefreshCostsTheDaysNextPriceAndIsPaidWithTheNewLevelsInOneSave)
{
  struct Case {
    int refreshes;
    int cost;
  };
  // "gostIslandFreshCost" 20;40;80: the last price applies to every later refresh.
  for (const Case& c : {Case{0, 20}, Case{1, 40}, Case{2, 80}, Case{3, 80}, Case{7, 80}}) {
    ghosts()->refreshTimes = c.refreshes;
    EXPECT_EQ(ghosts()->refreshCost(), c.cost) << c.refreshes;
  }
  ghosts()->refreshTimes = 0;
  storeOnServer("0", kNoon);
  GhostManorLayer* layer = openFromNpc();
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(ghosts()->refreshTimes, 0);
  // One diamond short of the price. Compared with the signed cost of -20, a balance of 19 would be
  // enough; the dialog shows that the size of the cost is what counts.
  game()->setGems(19);
  layer->confirmRefresh(-20);
  driver.step();
  EXPECT_NE(driver.findNode("GhostManorNoDiamonds"), nullptr) << "a cost of -20 asks for 20";
  EXPECT_EQ(ghosts()->refreshTimes, 0);
  EXPECT_EQ(game()->getDiamond(kSaveDatabaseName), 19);
  // Taken away so that the dialog doesn't lie over the manor during the paid refresh that follows.
  static_cast<cocos2d::Node*>(driver.findNode("GhostManorNoDiamonds"))->removeFromParent();

  game()->setGems(100);
  std::vector<int> before;
  for (const auto& level : ghosts()->getLevels()) before.push_back(level->rarity * 10000 + level->bossId);
  ASSERT_TRUE(pressItem(layer, "GhostManorRefresh"));
  driver.step();
  auto* ask = driver.findNode("GhostManorRefreshQuestion");
  ASSERT_NE(ask, nullptr);
  ASSERT_TRUE(pressItem(ask, "ConfirmButton"));
  EXPECT_TRUE(allAnswered());
  driver.step();
  // The first refresh costs 20: 100 - 20 = 80. The saved refresh count of 1 then selects the
  // second price, 40, for the label.
  EXPECT_EQ(game()->getDiamond(kSaveDatabaseName), 80);
  EXPECT_EQ(savedInt("select ghost_vorn_refresh_times from ghost_vorn_table"), 1);
  EXPECT_EQ(labelText(layer, "GhostManorCost"), "40");
  EXPECT_EQ(cells(layer), 3);
}

TEST_F(GhostManor, ACellTapShowsTheLevelsGoodsAndTapsOutsideClose)
{
  storeOnServer("0", kNoon);
  GhostManorLayer* layer = openFromNpc();
  ASSERT_NE(layer, nullptr);
  const GhostVornData& first = *ghosts()->getLevels().front();
  // The drops' goods come first, in the order of the level's drop ids, then the fixed rewards. For
  // drops "7;8", 7 gives 90001 and 8 gives 90002;10001, followed by 93001;93028.
  EXPECT_EQ(ghosts()->previewList(first), "90001;90002;10001;93001;93028");
  // A level without drops previews its fixed rewards only.
  GhostVornData plain = first;
  plain.dropIds.clear();
  // An empty drop list still counts as one empty piece, hence the leading separator. The preview
  // skips empty entries when it makes its icons.
  EXPECT_EQ(ghosts()->previewList(plain), ";93001;93028");
  // Each drop's goods text is one piece, an empty one too; a drop the table lacks is named.
  {
    cocos2d::ValueMap drops = dropTable();
    drops["9"] = entry({{"goodsID", cocos2d::Value("")}, {"goodsNum", cocos2d::Value("")}, {"goodsProb", cocos2d::Value("")}});
    ghosts()->setConfigs(levelTable(), drops);
    GhostVornData emptyFirst = first;
    emptyFirst.dropIds = "9;8";
    EXPECT_EQ(ghosts()->previewList(emptyFirst), ";90002;10001;93001;93028");
    test_support::LogCapture log;
    emptyFirst.dropIds = "6;8";
    EXPECT_EQ(ghosts()->previewList(emptyFirst), ";90002;10001;93001;93028");
    EXPECT_TRUE(log.contains("drop 6 of level 1001 not found"));
    // The usual tables are put back, because the preview opened below reads its goods from them.
    ghosts()->setConfigs(levelTable(), dropTable());
  }

  auto* cell = dynamic_cast<GhostBossCell*>(findUnder(layer, "GhostBossCell1001"));
  ASSERT_NE(cell, nullptr);
  // A point well inside the cell's 462 by 144 points, turned into screen coordinates for the tap.
  const cocos2d::Vec2 onCell = cell->convertToWorldSpace(cocos2d::Vec2(200, 70));
  driver.tap(onCell);
  // Icons appear one every 0.05 s. Twelve frames at 60 a second are 0.2 s, enough for the three
  // goods at the head of the list.
  driver.step(12);
  auto* preview = dynamic_cast<GhostRewardPreviewLayer*>(driver.findNode("GhostRewardPreview"));
  ASSERT_NE(preview, nullptr);
  int goods = 0;
  for (cocos2d::Node* child : preview->getScrollView()->getContainer()->getChildren()) goods += child->getName() == "GhostPreviewGoods";
  EXPECT_EQ(goods, 3) << "the goods, one after another; currencies make no goods object";
  // A tap outside the sheet closes the preview, then one outside the panel the manor.
  driver.tap(cocos2d::Vec2(10, 10));
  driver.step();
  EXPECT_EQ(driver.findNode("GhostRewardPreview"), nullptr);
  driver.touchDown(cocos2d::Vec2(320, 1000));
  driver.touchUp(cocos2d::Vec2(10, 10));
  driver.step();
  EXPECT_NE(manor(), nullptr) << "a touch that began inside keeps it";
  driver.touchDown(cocos2d::Vec2(10, 10));
  driver.touchMove(cocos2d::Vec2(10, 40));
  driver.touchUp(cocos2d::Vec2(10, 40));
  driver.step();
  EXPECT_NE(manor(), nullptr) << "a drag keeps it";
  driver.tap(cocos2d::Vec2(10, 10));
  driver.step();
  EXPECT_EQ(manor(), nullptr);

  struct Height {
    int count;
    float height;
  };
  // The height never falls below 220: six goods take two rows, 82 * 2 + 6 = 170, and are raised to
  // it. Fifteen goods fill three rows of five but get the height of four, 82 * 4 + 6 = 334.
  for (const Height& h : {Height{0, 220}, Height{6, 220}, Height{15, 82 * 4 + 6}}) {
    EXPECT_FLOAT_EQ(GhostRewardPreviewLayer::contentHeight(h.count), h.height) << h.count;
  }
}

// The paid track's privileges, on or off.
class PaidTrack : public PrivilegeSource {
 public:
  bool isPaidTrackUnlocked() const override { return unlocked; }
  int getPurchaseCount() const override { return unlocked ? 1 : 0; }
  std::string getResetTime() const override { return ""; }
  // After changing this, the tests call refreshPrivileges() before they read a privilege or open
  // the manor.
  bool unlocked = false;
};

// A configuration of two entries a day and refreshes costing -20, then 40.
class GhostManorConfigured : public GhostManor {
 protected:
  void SetUp() override
  {
    GhostManor::SetUp();
    configured = std::make_unique<test_support::HostileTables>("ghost_costs");
    // The controller is made anew once the changed tables are in place, so that it reads them. The
    // new instance needs its save settings and mode set again, as the base SetUp() set them on the
    // old one.
    GameController::destroyInstance();
    game()->setWhriteToDb(true);
    game()->setUseTempTable(false);
    game()->setChooseVornMode(1);
    CompetenceManager::resetInstance();
    CompetenceManager::setSource(&track);
  }
  void TearDown() override
  {
    GhostManor::TearDown();
    // The source is a member of this fixture and dies with it, so the privilege manager must let
    // go of it here.
    CompetenceManager::setSource(nullptr);
    CompetenceManager::resetInstance();
    // The changed tables go before the controller is destroyed, so the next test's controller is
    // made from the ordinary ones.
    configured.reset();
    GameController::destroyInstance();
  }
  // Needed between two openings in one test: manor() returns the first manor it finds, so an old
  // one left on the scene would be examined in place of the new one.
  void closeManor()
  {
    if (GhostManorLayer* layer = manor()) layer->removeFromParent();
    driver.step();
  }
  std::unique_ptr<test_support::HostileTables> configured;
  PaidTrack track;
};

TEST_F(GhostManorConfigured, TheDaysEntriesAreTheConfiguredTimePlusAPrivilegeAboveZero)
{
  // Makes sure that the changed configuration is in use; with the ordinary allowance of three the
  // cases below would not add up.
  ASSERT_EQ(GameController::getInstance()->getConfigTable("generalConfig.plist").at("gostIslandTime").asInt(), 2);
  track.unlocked = true;
  CompetenceManager::getInstance()->refreshPrivileges();
  // The privilege is read and not written out as a number, so the cases follow the privilege table
  // if it changes.
  const int privilege = CompetenceManager::getInstance()->getGhostChallengesNumber();
  ASSERT_GT(privilege, 0);
  struct Case {
    bool paidTrack;
    int played;
    int left;
  };
  // Entries left are the configured 2, plus the privilege if the paid track is on, less those
  // played. With the track on and 2 played, 2 + privilege - 2 leaves exactly the privilege.
  for (const Case& c : {Case{false, 0, 2}, Case{false, 2, 0}, Case{true, 2, privilege}, Case{true, 2 + privilege, 0}}) {
    SCOPED_TRACE(std::to_string(c.paidTrack) + " played " + std::to_string(c.played));
    track.unlocked = c.paidTrack;
    CompetenceManager::getInstance()->refreshPrivileges();
    storeOnServer(std::to_string(c.played), kNoon);
    GhostManorLayer* layer = openFromNpc();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(labelText(layer, "GhostManorEntries"), "Entries left: " + std::to_string(c.left));
    EXPECT_EQ(cells(layer), c.left > 0 ? 3 : 0);
    EXPECT_EQ(findUnder(layer, "GhostManorNoEntries") != nullptr, c.left <= 0);
    for (const char* button : {"GhostManorRefresh", "GhostManorChallenge"}) {
      auto* item = dynamic_cast<cocos2d::MenuItem*>(findUnder(layer, button));
      // With no entries left the buttons must still be there, only switched off, so a missing one
      // ends the test.
      ASSERT_NE(item, nullptr) << button;
      EXPECT_EQ(item->isEnabled(), c.left > 0) << button;
    }
    closeManor();
  }
}

TEST_F(GhostManorConfigured, ACostIsShownAsConfiguredAndChargedByItsSize)
{
  storeOnServer("0", kNoon);
  GhostManorLayer* layer = openFromNpc();
  ASSERT_NE(layer, nullptr);
  // The label and the question show the configured sign. Only the charge drops it: 100 diamonds
  // become 80, not 120.
  EXPECT_EQ(labelText(layer, "GhostManorCost"), "-20");
  game()->setGems(100);
  ASSERT_TRUE(pressItem(layer, "GhostManorRefresh"));
  driver.step();
  auto* ask = driver.findNode("GhostManorRefreshQuestion");
  ASSERT_NE(ask, nullptr);
  EXPECT_EQ(labelText(ask, "Content"), "Call new bosses for -20 diamonds?");
  ASSERT_TRUE(pressItem(ask, "ConfirmButton"));
  EXPECT_TRUE(allAnswered());
  driver.step();
  EXPECT_EQ(game()->getDiamond(kSaveDatabaseName), 80);
  EXPECT_EQ(labelText(layer, "GhostManorCost"), "40") << "the second refresh of the day";
  closeManor();
}

TEST_F(GhostManor, ALateAnswerNeverReachesAClosedManor)
{
  storeOnServer("0", kNoon);
  services->addFault({services::FaultMode::Slow, kValuePath, 300, 1});
  int closed = 0;
  // Created directly, because openFromNpc() would wait for the delayed answer and the manor could
  // not be closed before it.
  GhostManorLayer* layer = GhostManorLayer::create([&closed] { ++closed; });
  ASSERT_NE(layer, nullptr);
  scene->addChild(layer);
  driver.step();
  EXPECT_EQ(findUnder(layer, "GhostManorBottom"), nullptr) << "nothing before the answer";
  // Closes the manor while its request is still under way. The layer pointer is not used after
  // this, and the close callback must have run once, with no second call when the answer comes.
  layer->removeFromParent();
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(allAnswered());
  driver.step();
  EXPECT_EQ(manor(), nullptr);
  EXPECT_EQ(closed, 1);
  // The request belongs to the manager and outlives the screen, so the day's levels are rolled
  // even with nobody left to show them.
  EXPECT_EQ(ghosts()->getLevels().size(), 3u) << "the manager still took the day's values";
}

TEST_F(GhostManor, BeforeTheHandshakeOnlyThePanelShowsAndTapsBuildOrSaveNothing)
{
  const cocos2d::Size win = cocos2d::Director::getInstance()->getWinSize();
  const cocos2d::Vec2 panelCentre(win.width / 2, win.height / 2 + 40);
  // Ghost difficulty 2 (deepest floor 21): four levels; the easiest mode would save difficulty 1.
  game()->setMaxFloor(1, 21, 1);
  storeOnServer("0", kNoon);
  // This handshake succeeds and saves four levels of difficulty 2, the state that the taps after
  // the refusal are measured against.
  ASSERT_EQ(handshake(), 1);
  ASSERT_EQ(savedInt("select count(*) from ghost_dungeon_vorn where ghost_dungeon_difficulty = 2"), 4);

  // Refused: taps on the panel, on where the header would be and on an option change nothing.
  services->addFault({services::FaultMode::Refused, kValuePath, 1, 1});
  // A refused handshake still leaves a manor to return: the panel with its title and help is built
  // without waiting for the server.
  GhostManorLayer* layer = openFromNpc();
  ASSERT_NE(layer, nullptr);
  driver.tap(panelCentre);
  driver.step();
  EXPECT_FALSE(pressItem(layer, "GhostManorHeaderButton"));
  EXPECT_FALSE(pressItem(layer, "GhostManorMode1"));
  for (const char* part : {"GhostManorHeader", "GhostManorList", "GhostManorContent", "GhostManorBottom"}) {
    EXPECT_EQ(findUnder(layer, part), nullptr) << part;
  }
  EXPECT_NE(findUnder(layer, "GhostManorTitle"), nullptr);
  EXPECT_NE(findUnder(layer, "GhostManorHelp"), nullptr);
  EXPECT_EQ(savedInt("select count(*) from ghost_dungeon_vorn where ghost_dungeon_difficulty = 2"), 4) << "nothing saved";
  driver.tap(cocos2d::Vec2(10, 10));
  driver.step();
  EXPECT_EQ(manor(), nullptr) << "the manor still closes";

  // Slow: a tap while the answer is on its way builds nothing; the answer then builds all three parts.
  services->addFault({services::FaultMode::Slow, kValuePath, 2000, 1});
  // Again without the NPC, so that the tap falls between the request and its answer.
  layer = GhostManorLayer::create(nullptr);
  ASSERT_NE(layer, nullptr);
  scene->addChild(layer);
  driver.tap(panelCentre);
  EXPECT_EQ(findUnder(layer, "GhostManorHeader"), nullptr);
  EXPECT_TRUE(allAnswered());
  driver.step();
  EXPECT_EQ(labelText(layer, "GhostManorHeaderLabel"), LocalString::getLocalString("5192189"));
  ASSERT_NE(findUnder(layer, "GhostManorDropDown"), nullptr);
  // The header's drop-down is built with the rest but stays hidden until the header is pressed, so
  // the early tap must not have opened it.
  EXPECT_FALSE(findUnder(layer, "GhostManorDropDown")->isVisible());
  EXPECT_EQ(cells(layer), 4);
  EXPECT_NE(findUnder(layer, "GhostManorBottom"), nullptr);
}

TEST_F(GhostManor, ADragOfTenPointsOutsideThePanelKeepsTheManorAndAShorterOneClosesIt)
{
  storeOnServer("0", kNoon);
  ASSERT_NE(openFromNpc(), nullptr);
  struct Drag {
    float distance;
    bool closes;
  };
  // Both drags are made on the same manor, so the order counts: the one that keeps it open must
  // come before the one that closes it.
  for (const Drag& d : {Drag{10, false}, Drag{9, true}}) {
    driver.touchDown(cocos2d::Vec2(10, 10));
    driver.touchMove(cocos2d::Vec2(10, 10 + d.distance));
    driver.touchUp(cocos2d::Vec2(10, 10 + d.distance));
    driver.step();
    EXPECT_EQ(manor() == nullptr, d.closes) << d.distance;
  }
}

// Repeats the whole set-up once for each language, with the server, the tables and the login of
// the base fixture.
class GhostManorScreen : public GhostManor, public ::testing::WithParamInterface<test_support::TestLanguage> {
 protected:
  void SetUp() override
  {
    // The language is chosen and the loaded texts dropped before the base SetUp(), so that
    // whatever is built from there on reads the right texts.
    test_support::useLocale(GetParam().locale);
    LocalString::reset();
    GhostManor::SetUp();
  }
  void TearDown() override
  {
    GhostManor::TearDown();
    // Back to English after the screens are gone; the other tests compare with English texts such
    // as "Entries left: 3".
    test_support::useLocale(test_support::kEnglish.locale);
    LocalString::reset();
  }
  AppDelegate app;
};

TEST_P(GhostManorScreen, TheManorAndThePreviewReadInThePlayersLanguage)
{
  storeOnServer("1", kNoon);
  GhostManorLayer* layer = openFromNpc();
  ASSERT_NE(layer, nullptr);
  driver.step(2);
  EXPECT_TRUE(driver.checkScreen().empty()) << testing::PrintToString(driver.checkScreen());
  const std::string folder = std::string(VORN_TEST_OUTPUT);
  std::filesystem::create_directories(folder);
  // The language code in the name keeps the pictures of the different languages from overwriting
  // each other.
  EXPECT_TRUE(driver.saveFrame(folder + "/manor_" + std::string(GetParam().code) + ".png"));
  // Each boss name stays on its banner, centred under the icon.
  for (int id = GhostVornManager::kFirstLevel; id < GhostVornManager::kFirstLevel + 3; ++id) {
    auto* name = dynamic_cast<cocos2d::Label*>(findUnder(findUnder(layer, "GhostBossCell" + std::to_string(id)), "GhostBossName"));
    ASSERT_NE(name, nullptr) << id;
    // The box includes the label's scale, so it is the width as drawn. Names differ in length
    // between languages, hence the check of both edges as well as the centre at 97.
    const cocos2d::Rect box = name->getBoundingBox();
    EXPECT_FLOAT_EQ(box.getMidX(), 97) << name->getString();
    EXPECT_GE(box.getMinX(), 0.0f) << "'" << name->getString() << "' runs off its banner";
    EXPECT_LE(box.getMaxX(), name->getParent()->getContentSize().width) << name->getString();
  }
  // The third and last level, which is always the lord's.
  auto* cell = findUnder(layer, "GhostBossCell1003");
  ASSERT_NE(cell, nullptr);
  driver.tap(cell->convertToWorldSpace(cocos2d::Vec2(200, 70)));
  driver.step(20);
  EXPECT_TRUE(driver.saveFrame(folder + "/preview_" + std::string(GetParam().code) + ".png"));
}

INSTANTIATE_TEST_SUITE_P(Languages, GhostManorScreen, ::testing::ValuesIn(test_support::kAllLanguages));

}  // namespace

namespace {

// A difficulty option pressed once the manor has its answer applies its mode: the header names it,
// the drop-down closes and the list is rebuilt from the re-initialised levels, so a cell previews
// the rewards of the new difficulty. With a ghost difficulty of 2 (deepest floor 40 of difficulty
// 1), mode 3 plays difficulty 2 (no drops) and mode 1 difficulty 1 (two goods drops).
TEST_F(GhostManor, ADifficultyOptionRebuildsTheListFromTheLevelsOfItsMode)
{
  // ceil(40 / 20) = 2, the highest floor that still gives this difficulty.
  game()->setMaxFloor(1, 40, 1);
  ASSERT_EQ(ghosts()->getGhostDifficulty(), 2);
  storeOnServer("0", kNoon);
  GhostManorLayer* layer = openFromNpc();
  ASSERT_NE(layer, nullptr);
  ASSERT_FALSE(ghosts()->getLevels().empty());
  // The cell is kept by name and looked up for each tap, because choosing a mode rebuilds the list
  // and a pointer to the old cell would no longer hold.
  const std::string cellName = "GhostBossCell" + std::to_string(ghosts()->getLevels().front()->level);
  // A node's position is given in its parent's space, so the parent does the conversion to the
  // screen.
  const auto worldOf = [](cocos2d::Node* node) { return node->getParent()->convertToWorldSpace(node->getPosition()); };
  // Opens the cell's preview and counts its goods. -1 means that no cell or preview was found,
  // which keeps a preview without goods, 0, a real result. The preview is removed at the end, so
  // that it doesn't cover the next tap.
  const auto previewGoods = [&]() {
    auto* cell = findUnder(layer, cellName);
    if (!cell) return -1;
    driver.tap(cell->convertToWorldSpace(cocos2d::Vec2(200, 70)));
    driver.step(12);
    auto* preview = dynamic_cast<GhostRewardPreviewLayer*>(driver.findNode("GhostRewardPreview"));
    if (!preview) return -1;
    int goods = 0;
    for (cocos2d::Node* child : preview->getScrollView()->getContainer()->getChildren()) goods += child->getName() == "GhostPreviewGoods";
    preview->removeFromParent();
    driver.step();
    return goods;
  };
  for (const auto& level : ghosts()->getLevels()) EXPECT_EQ(level->difficulty, 2);
  // Difficulty 2 has fixed rewards only, and a currency such as 93001 makes no goods object.
  EXPECT_EQ(previewGoods(), 0);
  cocos2d::Node* header = findUnder(layer, "GhostManorHeaderButton");
  ASSERT_NE(header, nullptr);
  // The options can be tapped only once the drop-down is open, so the header comes first.
  driver.tap(worldOf(header));
  driver.step();
  ASSERT_TRUE(findUnder(layer, "GhostManorDropDown")->isVisible());
  cocos2d::Node* option = findUnder(layer, "GhostManorMode1");
  ASSERT_NE(option, nullptr);
  driver.tap(worldOf(option));
  driver.step();
  for (const auto& level : ghosts()->getLevels()) EXPECT_EQ(level->difficulty, 1);
  EXPECT_FALSE(findUnder(layer, "GhostManorDropDown")->isVisible());
  EXPECT_EQ(labelText(layer, "GhostManorHeaderLabel"), LocalString::getLocalString("5192187"));
  EXPECT_EQ(cells(layer), static_cast<int>(ghosts()->getLevels().size()));
  // The goods of drops 7 and 8, which are 90001, 90002 and 10001. A cell still holding its old
  // level would give 0.
  EXPECT_EQ(previewGoods(), 3) << "the cell shows the level of difficulty 1";
}

}  // namespace
