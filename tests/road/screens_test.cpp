// The screens of the road one by one: texts, save upgrades, device values, dialogs, screenshots.
#include "RoadDriver.h"
#include "cocos2d/testing/LogGuard.h"

#include "ui/DeviceFunctions.h"
#include "app/LicenceWiring.h"
#include "app/LoadingLayer.h"
#include "actors/ExplorerReward.h"
#include "app/LogoVideoLayer.h"
#include "web/AnnouncementDataManager.h"
#include "app/MainScene.h"
#include "app/SaveUpgrade.h"
#include "app/VideoPlayManager.h"
#include "battle/VornBuffManager.h"
#include "data/DBUtil.h"
#include "data/DataController.h"
#include "data/HeaderStringConstants.h"
#include "dungeon/events/VornEventManager.h"
#include "dungeon/runtime/GameLogic.h"
#include "dungeon/model/MapManager.h"
#include "hero/HeroUserNode.h"
#include "items/EquipmentManager.h"
#include "hero/GamePlayer.h"
#include "hero/HeroManager.h"
#include "modes/AdventureLicenseManager.h"
#include "net/CloudStorageManager.h"
#include "net/LeaderboardClient.h"
#include "quests/AchievementManager.h"
#include "quests/LevelRewardManager.h"
#include "services/RAVazuDedozav.h"
#include "town/NpcTaskRules.h"
#include "town/TownsNPCManager.h"
#include "services/PublisherPlayerCheck.h"
#include "services/ShareManager.h"
#include "shop/ExploreSupplyManager.h"
#include "shop/IapShopDataManage.h"
#include "songvenue/SongVenueManager.h"
#include "town/TownsRootLayer.h"
#include "town/WealthStatusLayer.h"
#include "ui/MyUtil.h"
#include "ui/RecordManager.h"
#include "ui/SoundController.h"
#include "state/GameController.h"
#include "state/GameControllerColumns.h"
#include "ui/LocalString.h"
#include "ui/TipsLayer.h"

#include "cocos2d/menu/MenuItem.h"
#include "cocos2d/spine/spine-cocos2dx.h"
#include "cocos2d/video/VideoPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

USING_NS_CC;

namespace {

TEST(LocalStringTest, EveryIdOfTheRoadHasAnEnglishText)
{
  RoadDriver::useLanguage("fr_FR.UTF-8");
  RoadDriver road;
  EXPECT_EQ(LocalString::getSuffixPath(), "en");
  std::vector<int> ids = {700040, 700050, 700070, 700100, 521189, 1200004};
  for (int id = 710001; id <= 710024; ++id) {
    ids.push_back(id);
  }
  for (int id = 730001; id <= 730011; ++id) {
    ids.push_back(id);
  }
  for (const int id : ids) {
    const std::string text = LocalString::getLocalString(std::to_string(id));
    EXPECT_FALSE(text.empty()) << id;
    EXPECT_NE(text, std::to_string(id)) << id;
  }
  EXPECT_EQ(LocalString::getLocalString("999999"), "999999");
  EXPECT_NE(LocalString::getLocalString("730010").find('\n'), std::string::npos);
  const int tip = road.waitFor("LoadingTip") ? road.driver().findNode("LoadingTip")->getTag() : 0;
  EXPECT_GE(tip, 710001);
  EXPECT_LE(tip, 710024);
}

TEST(SearchPathTest, TheDownloadFolderThenTheLanguageFolderComeFirst)
{
  const std::pair<int, const char*> folders[] = {{0, "ResourcesEN"}, {1, "ResourcesCN"}, {2, "ResourcesFT"},
                                                 {3, "ResourcesEN"}, {5, "ResourcesDE"}, {8, "ResourcesRU"},
                                                 {9, "ResourcesKR"}, {10, "ResourcesJP"}};
  for (const auto& [language, folder] : folders) {
    EXPECT_STREQ(AppDelegate::resourceFolderForLanguage(language), folder) << language;
  }
  RoadDriver::useLanguage("de_DE.UTF-8");
  RoadDriver road;
  const std::vector<std::string> paths = FileUtils::getInstance()->getSearchPaths();
  ASSERT_GE(paths.size(), 2u);
  EXPECT_EQ(paths[0], FileUtils::getInstance()->getWritablePath() + "vorn/");
  EXPECT_NE(paths[1].find("ResourcesDE"), std::string::npos);
  EXPECT_TRUE(FileUtils::getInstance()->isDirectoryExist(paths[0]));
}

TEST(LocalStringTest, ReplaceContinuesBehindTheInsertedText)
{
  struct Case {
    std::string text, from, to, expected;
  };
  const Case cases[] = {
      {"击杀杀手", "击杀", "击败", "击败杀手"},
      {"aaa", "a", "aa", "aaaaaa"},
      {"line\\nbreak", "\\n", "\n", "line\nbreak"},
      {"unchanged", "", "x", "unchanged"},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    LocalString::string_replace(text, c.from, c.to);
    EXPECT_EQ(text, c.expected) << c.text;
  }
}

TEST(LocalStringTest, SimplifiedChineseReadsTheChineseTable)
{
  RoadDriver::useLanguage("zh_CN.UTF-8");
  RoadDriver road;
  EXPECT_EQ(LocalString::getSuffixPath(), "zh");
  EXPECT_EQ(LocalString::getLocalString("730003"), "第%d层");
}

TEST(SaveUpgradeTest, VersionsCompareNumberByNumber)
{
  struct Case {
    const char* stored;
    const char* target;
    bool older;
  };
  const Case cases[] = {{"2.6.11", "2.6.3", false}, {"2.6", "2.6.3", true}, {"", "2.6.3", true},
                        {"2.6.3", "2.6.3", false}, {"2.6.10", "2.6.11", true}, {"4.0.9", "4.0.10", true}};
  for (const Case& c : cases) {
    EXPECT_EQ(SaveUpgrade::checkToVersionUpgrade(c.stored, c.target), c.older) << c.stored << " " << c.target;
  }
}

class SaveUpgradeFixture : public ::testing::Test {
 protected:
  void SetUp() override
  {
    RoadDriver::useLanguage("en_US.UTF-8");
    _road = std::make_unique<RoadDriver>();
    GameController* game = GameController::getInstance();
    ASSERT_TRUE(SaveUpgrade::isFirstGame());
    game->createDefaultTable();
    ASSERT_FALSE(SaveUpgrade::isFirstGame());
    ASSERT_TRUE(_road->reachStartScreen());
  }

  void storeOldSave(const std::string& version)
  {
    GameController* game = GameController::getInstance();
    game->setVersion(version);
    game->setIsGivenIsFirstPayGift(true);
    game->setIsFirstPay(false);
    DataController::setOnlineAnnouncement(true);
  }

  std::unique_ptr<RoadDriver> _road;
};

TEST_F(SaveUpgradeFixture, OlderSavesAreMigratedOnceAndStampedWithTheAppVersion)
{
  GameController* game = GameController::getInstance();
  storeOldSave("2.6.2");
  SaveUpgrade::upgradeSave("4.1.0");
  EXPECT_FALSE(game->getIsGivenIsFirstPayGift());
  EXPECT_TRUE(game->getIsFirstPay());
  EXPECT_FALSE(DataController::getOnlineAnnouncement());
  EXPECT_EQ(game->getVersion("VornMaster.db"), "4.1.0");

  // Each step runs for saves below its own version only; a save of the application's version runs none.
  const struct {
    const char* stored;
    bool giftMigrated;
    bool announcementCleared;
  } edges[] = {{"2.6.3", false, true}, {"4.0.9", false, true}, {"4.0.10", false, false},
               {"4.1.0", false, false}, {"", true, true}};
  for (const auto& c : edges) {
    SCOPED_TRACE(std::string("stored '") + c.stored + "'");
    storeOldSave(c.stored);
    SaveUpgrade::upgradeSave("4.1.0");
    EXPECT_EQ(game->getIsGivenIsFirstPayGift(), !c.giftMigrated);
    EXPECT_EQ(game->getIsFirstPay(), c.giftMigrated);
    EXPECT_EQ(DataController::getOnlineAnnouncement(), !c.announcementCleared);
    EXPECT_EQ(game->getVersion("VornMaster.db"), "4.1.0");
  }
  // An application as old as its save runs no step, whatever the steps' own versions say.
  storeOldSave("2.6.2");
  SaveUpgrade::upgradeSave("2.6.2");
  EXPECT_TRUE(game->getIsGivenIsFirstPayGift());
  EXPECT_FALSE(game->getIsFirstPay());
  EXPECT_TRUE(DataController::getOnlineAnnouncement());
  EXPECT_EQ(game->getVersion("VornMaster.db"), "2.6.2");

  // An old save that never got the gift keeps both purchase flags.
  storeOldSave("2.6.2");
  game->setIsGivenIsFirstPayGift(false);
  SaveUpgrade::upgradeSave("4.1.0");
  EXPECT_FALSE(game->getIsGivenIsFirstPayGift());
  EXPECT_FALSE(game->getIsFirstPay());
}

// Saves before 2.6.11 get the supply deadline: the known network time plus the configured minutes.
TEST_F(SaveUpgradeFixture, SavesBefore2611StartTheSupplyWindowFromTheKnownNetworkTime)
{
  GameController* game = GameController::getInstance();
  const auto& config = game->getConfigTable("generalConfig.plist");
  ASSERT_EQ(config.count("explorerSupply"), 1u);
  const long long minutes = config.at("explorerSupply").asInt();
  ASSERT_GT(minutes, 0);
  ExploreSupplyManager* supply = ExploreSupplyManager::getInstance();
  supply->createTable();
  const struct {
    const char* stored;
    long long networkTime;
    std::string expected;
  } cases[] = {{"2.6.10", 1500000000, std::to_string(1500000000 + minutes * 60)},
               {"2.6.11", 1500000000, "untouched"},
               {"2.6.2", 1400000000, "untouched"},
               {"2.6.2", 1400000001, std::to_string(1400000001 + minutes * 60)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored + std::string(" ") + std::to_string(c.networkTime));
    ASSERT_TRUE(supply->setSupplyString("untouched"));
    game->setVersion(c.stored);
    DataController::setNetWorkTime(c.networkTime);
    SaveUpgrade::upgradeSave("4.1.0");
    EXPECT_EQ(supply->getSupplyString(), c.expected);
    ExploreSupplyManager::resetData();
    supply = ExploreSupplyManager::getInstance();
    (void)supply->loadSavedRow(1);
    EXPECT_EQ(supply->getSupplyString(), c.expected) << "as saved";
  }
}

TEST_F(SaveUpgradeFixture, AnOlderPurchaseTableGainsItsNoticeColumnAtLoading)
{
  ASSERT_TRUE(DataController::excSqlVec(
      {{"drop table if exists vorn_pay", {}},
       {"create table vorn_pay (min integer primary key, goods_id text default '', pay_data text default '',"
        " transaction_id text default '', pay_type integer default 0, sandbox integer default 0, was_add integer default 0)",
        {}},
       {"insert into vorn_pay (min, goods_id, was_add) values (5, 'IAP_Crystals_6', 1)", {}}}));
  SaveUpgrade::upgradeSave("4.1.0");
  const auto rows = DataController::selectExc({"select was_notify_success from vorn_pay where min = 5", {}}, kSaveDatabaseName);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows.front().begin()->second, "0");
}

// A floor saved by 1.0.2, before the fishing counters and the free-text column: the loading's
// steps renumber its occupants, zero its counters and add the column, once.
TEST_F(SaveUpgradeFixture, AnOldSavedFloorIsUpgradedByTheLoadingSteps)
{
  GameController* game = GameController::getInstance();
  ASSERT_TRUE(DataController::excSqlVec(
      {{"drop table if exists tile_data;", {}},
       {"create table tile_data(x integer, y integer, occupyType integer, rare integer default 0, "
        "fishingNumber integer default 3, fishPondRefreshNumber integer default 4);", {}},
       {"insert into tile_data(x,y,occupyType) values(0,1,0),(1,1,1),(2,1,7);", {}}}));
  const auto tiles = [] { return DataController::selectExc({"select * from tile_data order by x;", {}}, "VornMaster.db"); };
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    if (pass == 0) game->setVersion("1.0.2");
    SaveUpgrade::upgradeFloorTilesBeforeReset("1.9.0");
    SaveUpgrade::upgradeSave("1.9.0");
    const auto rows = tiles();
    ASSERT_EQ(rows.size(), 3u);
    // 1.0.2 to a later version: 0 stays, 1 becomes 20000, any other n becomes n - 1.
    EXPECT_EQ(rows[0].at("occupyType"), "0");
    EXPECT_EQ(rows[1].at("occupyType"), "20000");
    EXPECT_EQ(rows[2].at("occupyType"), "6");
    EXPECT_EQ(rows[2].at("fishingNumber"), "0");
    EXPECT_EQ(rows[2].at("fishPondRefreshNumber"), "0");
    ASSERT_EQ(rows[2].count("expandField"), 1u) << "the later column";
    EXPECT_EQ(game->getVersion("VornMaster.db"), "1.9.0");
  }
}

// A first game starts from empty goods and buff tables, whatever an earlier save left of them.
TEST(SaveUpgradeTest, AFirstGameDropsTheGoodsBuffAndMonsterTablesLeftBehind)
{
  RoadDriver::useLanguage("en_US.UTF-8");
  RoadDriver road;
  ASSERT_TRUE(SaveUpgrade::isFirstGame());
  const char* leftovers[] = {"item_plus_temp", "table_Vorn_Buff", "table_Monsters"};
  for (const char* table : leftovers) {
    ASSERT_TRUE(DataController::excSqlVec({{std::string("create table ") + table + " (leftover integer)", {}}})) << table;
  }
  ASSERT_TRUE(road.reachStartScreen());
  ASSERT_TRUE(road.waitFor("MainScene"));
  ASSERT_FALSE(SaveUpgrade::isFirstGame()) << "the launch made the game's tables";
  for (const char* table : leftovers) {
    const std::vector<SqlRow> rows = DataController::selectExc(
        {"select name from sqlite_master where type = 'table' and name = ? and sql like '%leftover%'", {std::string(table)}},
        kSaveDatabaseName);
    EXPECT_TRUE(rows.empty()) << table;
  }
}

TEST_F(SaveUpgradeFixture, ALostSettingsFileDoesNotWipeTheSave)
{
  GameController* game = GameController::getInstance();
  game->setIsCreateCharacter(true);
  DataController::setIsFirstPlayGame(true);
  EXPECT_FALSE(SaveUpgrade::isFirstGame());
  _road->waitFor("MainScene");
  EXPECT_TRUE(game->getIsCreateCharacter());
}

bool tableHolds(const std::string& table, const std::string& text)
{
  return !DataController::selectExc(
              {"select name from sqlite_master where type = 'table' and name = ? and sql like ?", {table, "%" + text + "%"}},
              kSaveDatabaseName)
              .empty();
}

// Steps the launch loading until it has run the given step.
LoadingLayer* loadingAfterStep(RoadDriver& road, int step)
{
  if (!road.waitFor("LoadingLayer")) return nullptr;
  auto* loading = dynamic_cast<LoadingLayer*>(road.driver().findNode("LoadingLayer"));
  for (int frame = 0; loading && frame < 600 && loading->getStep() < step; ++frame) road.driver().step();
  return loading && loading->getStep() == step ? loading : nullptr;
}

// A first game has every table of its three groups by the end of the third step, before the
// version steps and the stamp of the fourth and fifth; an earlier save's achievements, tasks and
// events are gone by then.
TEST(SaveUpgradeTest, AFirstGameMakesItsTablesBeforeAnyUpgrade)
{
  RoadDriver::useLanguage("en_US.UTF-8");
  RoadDriver road;
  ASSERT_TRUE(SaveUpgrade::isFirstGame());
  const char* leftovers[] = {AchievementManager::kTable, "table_Task", "table_Vorn_Event"};
  for (const char* table : leftovers) {
    ASSERT_TRUE(DataController::excSqlVec({{std::string("create table ") + table + " (leftover integer)", {}},
                                           {std::string("insert into ") + table + " values (7)", {}}}))
        << table;
  }
  std::vector<std::string> calls;
  GameLogic::setStartUpTrace([&calls](const std::string& call) { calls.push_back(call); });
  ASSERT_NE(loadingAfterStep(road, 3), nullptr);
  EXPECT_EQ(calls, std::vector<std::string>{}) << "nothing of the fourth and fifth steps yet";
  EXPECT_EQ(GameController::getInstance()->getVersion(kSaveDatabaseName), "") << "not stamped yet";
  for (const char* table : leftovers) EXPECT_FALSE(tableHolds(table, "leftover")) << table;
  // One table of each manager the groups make, in the first, second and third group.
  const char* made[] = {GameColumns::TABLE_GAME_CONTROLLER, AchievementManager::kTable, "pet_attr", "table_pet_explore_record",
                        "table_new_task", "table_adventure_license", "levelReward", "table_Task", "table_Vorn_Event"};
  for (const char* table : made) EXPECT_TRUE(DataController::tableIsExist(table)) << table;
  EXPECT_GT(DataController::getCount(AchievementManager::kTable), 0) << "the achievement rows made afresh";
  ASSERT_TRUE(road.waitFor("MainScene"));
  GameLogic::setStartUpTrace(nullptr);
  EXPECT_EQ(GameController::getInstance()->getVersion(kSaveDatabaseName), getAppVersion());
}

// The calls of a returning player's fourth and fifth steps, in their order: the floor tiles of a
// save before 1.8.8, the managers reset, the version steps from 1.0.2 up, every feature's tables
// with the version stamp among them, and the stamp again.
TEST_F(SaveUpgradeFixture, AReturningLaunchResetsTheManagersBeforeTheVersionStepsAndEnsuresTheTablesAfter)
{
  GameController* game = GameController::getInstance();
  // Older than the application (1.0.0 here) and than every version step.
  storeOldSave("0.9.0");
  std::vector<std::string> calls;
  GameLogic::setStartUpTrace([&calls](const std::string& call) { calls.push_back(call); });
  Director::getInstance()->replaceScene(LoadingLayer::createScene(0));
  LoadingLayer* loading = loadingAfterStep(*_road, 4);
  ASSERT_NE(loading, nullptr);
  const std::vector<std::string> reset = {"upgrade 1.8.8",
                                          "resetAllManagers",
                                          "VornShopManager::upgradeTables",
                                          "HeroManager::upgradeTables",
                                          "EquipmentManager::upgradeTables",
                                          "SkillManager::resetData",
                                          "NagaSkillManager::upgradeTables",
                                          "LevelRewardManager::loadConfigFromDatabase",
                                          "MapManager::upgradeTables",
                                          "MonsterManager::upgradeTables"};
  EXPECT_EQ(calls, reset);
  EXPECT_TRUE(game->getIsGivenIsFirstPayGift()) << "no version step before the fifth";
  EXPECT_EQ(game->getVersion(kSaveDatabaseName), "0.9.0");
  calls.clear();
  for (int frame = 0; frame < 600 && loading->getStep() < 5; ++frame) _road->driver().step();
  ASSERT_EQ(loading->getStep(), 5);
  GameLogic::setStartUpTrace(nullptr);
  const std::vector<std::string> ensured = {"upgrade 1.0.2",
                                            "upgrade 2.6.3",
                                            "upgrade 2.6.11",
                                            "upgrade 4.0.10",
                                            "ensureManagerTables",
                                            "GameController::loadAndUpgradeTables",
                                            "AchievementManager::insertMissingRows",
                                            "PayUtil::upgradeTables",
                                            "VornEventManager::ensureTables",
                                            "PetManager::upgradeTables",
                                            "PetExploreManager::createTables",
                                            "ZevuziDodOrazeru::ensureTables",
                                            "ExploreSupplyManager::createTables",
                                            "FashionManager::loadFashionData",
                                            "AdventureLicenseManager::initData",
                                            "NewTaskManager::ensureTempTable",
                                            "OneArmBanditManager::createTables",
                                            "HomeManager::upgradeTables",
                                            "RecordManager::createTables",
                                            "MonsterCardManager::createTables",
                                            "GameController::setVersion",
                                            "PicturealbumManager::ensureTempTable",
                                            "AdventureLicenseExtraRewardManager::upgradeTable",
                                            "GhostVornManager::createTables",
                                            "CompetenceManager::refreshPrivileges",
                                            "SongVenueManager::ensureTempTable",
                                            "setVersion"};
  EXPECT_EQ(calls, ensured);
  EXPECT_FALSE(game->getIsGivenIsFirstPayGift());
  EXPECT_TRUE(game->getIsFirstPay());
  EXPECT_EQ(game->getVersion(kSaveDatabaseName), getAppVersion());
  ASSERT_TRUE(_road->waitFor("MainScene"));
}

// Pressing start as a returning player in simplified Chinese reports the stored nick name.
TEST(MainSceneTest, AReturningPlayerInSimplifiedChineseIsReportedOnStart)
{
  RoadDriver::useLanguage("zh_CN.UTF-8");
  RoadDriver road;
  DataController::setPrivacyAgree(true);
  DataController::setAgreeAgreement(true);
  DataController::setAgreeUserAgreement(true);
  GameController::getInstance()->createDefaultTable();
  GameController::getInstance()->setIsCreateCharacter(true);
  ASSERT_TRUE(road.reachStartScreen());
  DataController::setKTPlayUserNickName("Aldo");
  std::vector<std::string> reported;
  PublisherPlayerCheck::install([&reported](const std::string& name, const PublisherPlayerCheck::Reply& reply) {
    reported.push_back(name);
    reply(PublisherPlayerCheck::kAccepted, name);
  });
  ASSERT_TRUE(road.tap("StartButton"));
  PublisherPlayerCheck::install(nullptr);
  EXPECT_EQ(reported, std::vector<std::string>{"Aldo"});
  EXPECT_EQ(DataController::getKTPlayUserNickName(), "Aldo");
  RoadDriver::useLanguage("en_US.UTF-8");
}

// The publisher's reply to a returning player's report: 2 renames, 1 keeps, anything else masks.
TEST(MainSceneTest, ThePublishersReplyToAReturningPlayerRenamesKeepsOrMasksTheName)
{
  RoadDriver road;
  const struct {
    int status;
    const char* expected;
  } cases[] = {{2, "Renamed"}, {1, "Aldo"}, {0, "***"}, {3, "***"}, {-1, "***"}};
  for (const auto& c : cases) {
    DataController::setKTPlayUserNickName("Aldo");
    std::string reported;
    PublisherPlayerCheck::install([&reported, status = c.status](const std::string& name, const PublisherPlayerCheck::Reply& reply) {
      reported = name;
      reply(status, "Renamed");
    });
    MainScene::reportReturningPlayer();
    EXPECT_EQ(reported, "Aldo") << c.status;
    EXPECT_EQ(DataController::getKTPlayUserNickName(), c.expected) << c.status;
  }
  PublisherPlayerCheck::install(nullptr);
}

// The analytics caches of saves before 1.2.0 go when the application is 1.2.0 or later, unless
// this is a new installation (first-play flag still set), whatever save file lies beside it.
TEST(LaunchMigrationTest, OnlyAPlayedInstallationIsMigrated)
{
  RoadDriver::useLanguage("en_US.UTF-8");
  RoadDriver road;
  GameController::getInstance()->setVersion("1.1.9");
  const std::string cache = FileUtils::getInstance()->getWritablePath() + "analytics_events.cache";
  const struct {
    bool firstPlay;
    const char* app;
    bool kept;
  } cases[] = {{true, "2.6.3", true}, {false, "1.1.0", true}, {false, "1.2.0", false}, {false, "2.6.3", false}};
  for (const auto& c : cases) {
    std::ofstream(cache) << "events";
    DataController::setIsFirstPlayGame(c.firstPlay);
    AppDelegate::migrateOldSave(c.app);
    EXPECT_EQ(std::filesystem::exists(cache), c.kept) << c.firstPlay << " " << c.app;
  }
}

// A played save from before 2.6.3 that got the first-purchase gift counts as having made its first
// purchase once the application is 2.6.3 or later; the launch settles it before the first screen.
TEST(LaunchMigrationTest, APlayedSaveBefore263TradesItsGiftForTheFirstPurchase)
{
  RoadDriver::useLanguage("en_US.UTF-8");
  RoadDriver road;
  GameController* game = GameController::getInstance();
  const struct {
    bool firstPlay;
    const char* stored;
    const char* app;
    bool settled;
  } cases[] = {{false, "2.6.2", "2.6.3", true},  {false, "2.6", "4.1.0", true},    {false, "", "4.1.0", true},
               {false, "2.6.3", "4.1.0", false}, {false, "2.6.10", "4.1.0", false}, {false, "2.6.2", "2.6.2", false},
               {true, "2.6.2", "4.1.0", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("stored '") + c.stored + "' app " + c.app + (c.firstPlay ? " first play" : ""));
    game->setVersion(c.stored);
    game->setIsGivenIsFirstPayGift(true);
    game->setIsFirstPay(false);
    DataController::setIsFirstPlayGame(c.firstPlay);
    AppDelegate::migrateOldSave(c.app);
    EXPECT_EQ(game->getIsGivenIsFirstPayGift(), !c.settled);
    EXPECT_EQ(game->getIsFirstPay(), c.settled);
    // The version is stored by the loading screen, not here.
    EXPECT_EQ(game->getVersion("VornMaster.db"), c.stored);
  }
}

TEST(DeviceFunctionsTest, TheDeviceIdIsARandomValueKeptPerInstallation)
{
  RoadDriver road;
  const std::string id = getDeviceId();
  EXPECT_TRUE(std::regex_match(id, std::regex("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}"))) << id;
  EXPECT_EQ(getDeviceId(), id);
  EXPECT_NE(getAdvertisingId(), id);
}

TEST(DeviceFunctionsTest, VersionAndAddressChecks)
{
  RoadDriver road;
  const std::string installed = getAppVersion();
  EXPECT_FALSE(compareAppVersion(installed));
  EXPECT_TRUE(compareAppVersion("1"));
  EXPECT_FALSE(compareAppVersion("-1"));
  EXPECT_TRUE(compareAppVersion("99.0.0"));
  EXPECT_TRUE(needUpdateVersion("99.0.0"));
  EXPECT_FALSE(needUpdateVersion(installed));
  for (const char* url : {"https://example.org/x", "HTTP://example.org"}) {
    EXPECT_TRUE(canOpenURL(url)) << url;
  }
  for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "example.org", ""}) {
    EXPECT_FALSE(canOpenURL(url)) << url;
  }
  EXPECT_FALSE(canOpenURL(nullptr));
}

// The tip, the loading screen's third child: one of the texts 710001-710024, centred across 0.76 of
// the window, its top edge 30 points below the point animation at (w / 2, 220), in every language.
TEST(LoadingLayerTest, TheTipHangsThirtyPointsBelowThePoints)
{
  for (const test_support::TestLanguage& language : test_support::kAllLanguages) {
    SCOPED_TRACE(language.code);
    RoadDriver::useLanguage(language.locale);
    RoadDriver road;
    ASSERT_TRUE(road.waitFor("LoadingLayer"));
    auto* tip = dynamic_cast<Label*>(road.driver().findNode("LoadingTip"));
    ASSERT_NE(tip, nullptr);
    const Size win = Director::getInstance()->getWinSize();
    ASSERT_GE(tip->getParent()->getChildrenCount(), 3u);
    EXPECT_EQ(tip->getParent()->getChildren().at(2), tip) << "the third child";
    EXPECT_GE(tip->getTag(), 710001);
    EXPECT_LE(tip->getTag(), 710024);
    EXPECT_EQ(tip->getString(), LocalString::getLocalString(std::to_string(tip->getTag())));
    EXPECT_EQ(tip->getHorizontalAlignment(), TextHAlignment::CENTER);
    EXPECT_FLOAT_EQ(tip->getMaxLineWidth(), win.width * 0.76f);
    const Rect box = tip->getBoundingBox();
    EXPECT_FLOAT_EQ(box.getMidX(), win.width / 2);
    EXPECT_NEAR(box.getMaxY(), 220 - 30, 0.01f);
    EXPECT_LE(box.size.width, win.width * 0.76f + 0.5f);
  }
  RoadDriver::useLanguage("en_US.UTF-8");
}

TEST(LoadingLayerTest, ThePaceFollowsTheType)
{
  EXPECT_FLOAT_EQ(LoadingLayer::stepPace(0), 0.5f);
  for (const int type : {2, 3, 4}) {
    EXPECT_FLOAT_EQ(LoadingLayer::stepPace(type), 1.0f) << type;
  }
  for (const int type : {1, 5, 6, 7, 8, 9}) {
    EXPECT_FLOAT_EQ(LoadingLayer::stepPace(type), 1.4f) << type;
  }
}

// Leaving a run, entering one, going back to the start screen and the expired login fade the
// music out; the launch, the way to the town and the direct floor changes leave it alone.
TEST(LoadingLayerTest, OnlyTheTypesThatLeaveTheSceneMusicFadeItOut)
{
  RoadDriver road;
  for (int type = 0; type <= 9; ++type) {
    LoadingLayer* layer = LoadingLayer::create(type);
    ASSERT_NE(layer, nullptr) << type;
    const bool fades = type == 1 || type == 2 || type == 3 || type == 5 || type == 6;
    EXPECT_EQ(layer->isScheduled(CC_SCHEDULE_SELECTOR(LoadingLayer::fadeOutMusic)), fades) << type;
  }
}

TEST(LoadingLayerTest, TheLaunchLoadingHandsOverAfterItsStepsAndTwoSeconds)
{
  RoadDriver road;
  ASSERT_TRUE(road.waitFor("LoadingLayer"));
  int frames = 0;
  while (!road.driver().findNode("MainScene") && frames < 600) {
    road.driver().step();
    ++frames;
  }
  // 0.125 s to the first step, seven more 0.0625 s apart, then 2 s.
  EXPECT_NEAR(frames / 60.0f, 0.125f + 7 * 0.0625f + 2.0f, 0.1f);
}

std::set<std::string> cachedTextureKeys()
{
  std::set<std::string> keys;
  std::istringstream lines(Director::getInstance()->getTextureCache()->getCachedTextureInfo());
  std::string line;
  while (std::getline(lines, line)) {
    if (line.size() > 1 && line[0] == '"') keys.insert(line.substr(1, line.find('"', 1) - 1));
  }
  return keys;
}

// Steps frames that take no game time (the screen's timers, actions and movie stand still) while
// its worker's pictures are decoded and handed over; the cache's keys then.
template <typename Screen>
std::set<std::string> keysOnceHandedOver(RoadDriver& road, const char* name)
{
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  for (;;) {
    auto* screen = dynamic_cast<Screen*>(road.driver().findNode(name));
    if (!screen) {
      ADD_FAILURE() << name << " left before its pictures were handed over";
      return {};
    }
    if (screen->getPicturesPending() == 0) return cachedTextureKeys();
    if (std::chrono::steady_clock::now() > deadline) {
      ADD_FAILURE() << name << ": pictures still pending after a minute";
      return {};
    }
    road.driver().step(1, 0.0f);
  }
}

std::vector<std::string> keysSince(const std::set<std::string>& before)
{
  std::vector<std::string> added;
  for (const std::string& key : cachedTextureKeys()) {
    if (!before.count(key)) added.push_back(key);
  }
  return added;
}

class LaunchPicturesTest : public ::testing::TestWithParam<test_support::TestLanguage> {};

// The logo decodes the loading screen's pictures on a worker, the launch loading the start screen's:
// once they are handed over, neither screen's creation and first frame loads another one, nor do
// the loading's steps.
TEST_P(LaunchPicturesTest, TheLoadingAndStartScreensFindEveryPictureTheyDrawLoaded)
{
  RoadDriver::useLanguage(GetParam().locale);
  RoadDriver road;
  ASSERT_TRUE(road.waitFor("LogoVideoLayer", 1));
  auto* logo = dynamic_cast<LogoVideoLayer*>(road.driver().findNode("LogoVideoLayer"));
  ASSERT_NE(logo, nullptr);
  EXPECT_GT(logo->getPicturesPending(), 0u);
  const std::set<std::string> beforeLoading = keysOnceHandedOver<LogoVideoLayer>(road, "LogoVideoLayer");
  ASSERT_TRUE(road.waitFor("LoadingLayer"));
  Director::getInstance()->redraw();
  EXPECT_EQ(keysSince(beforeLoading), std::vector<std::string>{}) << "the loading screen";

  auto* loading = dynamic_cast<LoadingLayer*>(road.driver().findNode("LoadingLayer"));
  ASSERT_NE(loading, nullptr);
  while (loading->getStep() < 0) road.driver().step();
  ASSERT_EQ(loading->getStep(), 0);
  EXPECT_GT(loading->getPicturesPending(), 0u);
  const std::set<std::string> beforeStart = keysOnceHandedOver<LoadingLayer>(road, "LoadingLayer");
  ASSERT_TRUE(road.waitFor("MainScene"));
  Director::getInstance()->redraw();
  EXPECT_EQ(keysSince(beforeStart), std::vector<std::string>{}) << "the loading's steps and the start screen";
}

INSTANTIATE_TEST_SUITE_P(Languages, LaunchPicturesTest, ::testing::ValuesIn(test_support::kAllLanguages));

// The end of a run by loading type and mode: what the town shows next, the flags the next screens
// read, and the floor let go.
// The boosters taken into a run are used up by it: a finished run's loading empties the list in
// use and its row, so the next run starts without them.
TEST(LoadingLayerTest, AFinishedRunsLoadingUsesUpTheItemPlusesTakenIntoIt)
{
  RoadDriver::useLanguage("en_US.UTF-8");
  RoadDriver road;
  ASSERT_TRUE(road.reachStartScreen());
  GameController* game = GameController::getInstance();
  game->createDefaultTable();
  game->setChooseVornMode(1);
  const std::string table = EquipmentManager::itemPlusTableName();
  ASSERT_TRUE(DataController::excSqlVec({{"delete from " + table + " ;", {}},
                                         {"insert into " + table + " (id, one, two, three) values (0, ?, ?, 0) ;",
                                          {110010LL, 110020LL}}}));
  EquipmentManager::getInstance()->loadItemPlusUse(1);
  ASSERT_EQ(EquipmentManager::getInstance()->getGoodsVec(3).size(), 2u);
  MapManager::getInstance()->replaceMapData(std::make_unique<MapData>(4, 4, 80, 80));
  Director::getInstance()->replaceScene(LoadingLayer::createScene(2));
  ASSERT_TRUE(road.waitFor("TownsRootLayer", 12));
  EXPECT_TRUE(EquipmentManager::getInstance()->getGoodsVec(3).empty());
  const auto rows = DataController::selectExc({"select one, two from " + table + " ;", {}}, kSaveDatabaseName);
  for (const SqlRow& row : rows) {
    EXPECT_EQ(row.at("one"), "0");
    EXPECT_EQ(row.at("two"), "0");
  }
}

TEST(LoadingLayerTest, LeavingARunSetsTheFlagsOfItsModeAndClearsTheFloor)
{
  struct Case {
    int type;
    int mode;
    const char* next;
    int page;  // town page, -1 for the dungeon
    bool dreamSuccess, dreamOver, endlessOver, runEnded, specialFloor;
    int styleIndex;
  };
  const Case cases[] = {
      {2, 1, "TownsRootLayer", 3, false, false, false, true, false, 4},
      {2, 2, "TownsRootLayer", 0, true, true, false, true, false, 4},
      {3, 2, "TownsRootLayer", 0, false, true, false, false, false, 4},
      {3, 3, "TownsRootLayer", 5, false, false, true, false, false, -1},
      // Ghost-island runs end on the island's special floor, through a second loading screen.
      {3, 5, "GameLayer", -1, false, false, false, false, true, -1},
  };
  for (const Case& c : cases) {
    RoadDriver::useLanguage("en_US.UTF-8");
    RoadDriver road;
    ASSERT_TRUE(road.reachStartScreen());
    GameController* game = GameController::getInstance();
    game->createDefaultTable();
    game->setChooseVornMode(c.mode);
    game->setDreamModeIsSuccessToTown(false);
    game->setNeedShowDreamModeGameOver(false);
    game->setNeedShowEndlessModeGameOver(false);
    game->setIsRunEnded(false);
    DataController::setDailyDungeonStyleIndex(4);
    MapManager::getInstance()->replaceMapData(std::make_unique<MapData>(4, 4, 80, 80));
    Director::getInstance()->replaceScene(LoadingLayer::createScene(c.type));
    ASSERT_TRUE(road.waitFor(c.next, 12)) << c.type << "/" << c.mode;
    // Back in town the floor is gone; a second loading screen into the dungeon builds the next one.
    EXPECT_EQ(MapManager::getInstance()->getMapData() == nullptr, c.page >= 0) << c.type << "/" << c.mode;
    EXPECT_EQ(game->getDreamModeIsSuccessToTown(), c.dreamSuccess) << c.type << "/" << c.mode;
    if (c.dreamOver) {
      // The town opens the dream settlement at once, and the settlement settles the pending flag.
      EXPECT_NE(road.driver().findNode("DreamGameOverLayer"), nullptr) << c.type << "/" << c.mode;
      EXPECT_FALSE(game->getNeedShowDreamModeGameOver()) << c.type << "/" << c.mode;
    } else {
      EXPECT_FALSE(game->getNeedShowDreamModeGameOver()) << c.type << "/" << c.mode;
    }
    EXPECT_EQ(game->getNeedShowEndlessModeGameOver(), c.endlessOver) << c.type << "/" << c.mode;
    EXPECT_EQ(game->getIsSpecialFloor(), c.specialFloor) << c.type << "/" << c.mode;
    EXPECT_EQ(DataController::getDailyDungeonStyleIndex(), c.styleIndex) << c.type << "/" << c.mode;
    EXPECT_FALSE(DataController::getIsCrash());
    if (c.page >= 0) {
      EXPECT_EQ(game->getIsRunEnded(), c.runEnded) << c.type << "/" << c.mode;
      auto* town = dynamic_cast<TownsRootLayer*>(road.driver().findNode("TownsRootLayer"));
      ASSERT_NE(town, nullptr);
      EXPECT_EQ(town->getPage(), c.page) << c.type << "/" << c.mode;
    } else {
      EXPECT_EQ(game->getCurrentFloor(), 200000);
      EXPECT_FALSE(game->getIsRunEnded()) << "a run starts";
      EXPECT_EQ(experimental::AudioEngine::getState(SoundController::getMusicTrack()),
                experimental::AudioEngine::AudioState::PLAYING) << "the island's record";
    }
  }
}

TEST(LoadingLayerTest, TheWarehouseLeadsToTheBarFloorWithItsMusicAndOtherTypesLeaveIt)
{
  RoadDriver road;
  ASSERT_TRUE(road.reachStartScreen());
  GameController* game = GameController::getInstance();
  game->createDefaultTable();
  Director::getInstance()->replaceScene(LoadingLayer::createScene(7));
  ASSERT_TRUE(road.waitFor("GameLayer", 12));
  EXPECT_TRUE(game->getIsBarFloor());
  EXPECT_FALSE(game->getIsSpecialFloor());
  EXPECT_EQ(RecordManager::getInstance()->getCurrentScene(), RecordManager::kTavern);
  EXPECT_EQ(experimental::AudioEngine::getState(SoundController::getMusicTrack()),
            experimental::AudioEngine::AudioState::PLAYING);
  // The dungeon's floors now read the real game state.
  EXPECT_TRUE(MapManager::getInstance()->gameState().inTavernScene());
  Director::getInstance()->replaceScene(LoadingLayer::createScene(8));
  // The bar's own scene carries the town's buttons: wait for the loading screen first.
  ASSERT_TRUE(road.waitFor("LoadingLayer", 12));
  ASSERT_TRUE(road.waitFor("TownsRootLayer", 12));
  EXPECT_FALSE(game->getIsBarFloor());
}

TEST(LoadingLayerTest, TypeSixStaysUntilTheBackKey)
{
  RoadDriver road;
  ASSERT_TRUE(road.waitFor("MainScene"));  // the launch has made the save's tables
  Director::getInstance()->replaceScene(LoadingLayer::createScene(6));
  road.driver().step(60 * 6);
  auto* layer = dynamic_cast<LoadingLayer*>(road.driver().findNode("LoadingLayer"));
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->getStep(), 7);
  road.driver().pressKey(EventKeyboard::KeyCode::KEY_BACK);
  EXPECT_TRUE(road.waitFor("MainScene"));
}

// The way back to the start screen drops the run's archive point.
TEST(LoadingLayerTest, TypeFiveDropsTheArchivePoint)
{
  RoadDriver road;
  ASSERT_TRUE(road.reachStartScreen());
  GameController::getInstance()->createDefaultTable();
  const std::string archive = DataController::getWritableFilePath(kArchivePointName);
  ASSERT_TRUE(FileUtils::getInstance()->writeStringToFile("archive", archive));
  Director::getInstance()->replaceScene(LoadingLayer::createScene(5));
  ASSERT_TRUE(road.waitFor("LoadingLayer"));
  ASSERT_TRUE(road.waitFor("MainScene", 12));
  EXPECT_FALSE(FileUtils::getInstance()->isFileExist(archive));
}

// Every way to the town (a finished run, a lost run, the start screen) offers the NPC tasks the
// player's progress now opens and draws the shop's daily packs when none are kept.
TEST(LoadingLayerTest, TheWayToTheTownRefreshesTheNpcTasksAndTheDailyPacks)
{
  RoadDriver road;
  ASSERT_TRUE(road.reachStartScreen());
  GameController* game = GameController::getInstance();
  game->createDefaultTable();
  TownsNPCManager* npcs = TownsNPCManager::getInstance();
  // The second NPC's first mission opens at a deepest-floor score of its premise.
  const ValueMap& mission = npcs->missionIndex().at("2").asValueMap().begin()->second.asValueMap();
  ASSERT_EQ(mission.at("premise_type").asInt(), 1);
  const int premise = mission.at("premise").asInt();
  const int difficulty = game->getUnlockDifficulty(1);
  for (const int type : {2, 3, 4}) {
    game->setChooseVornMode(1);
    ASSERT_TRUE(game->saveNpcTaskTexts({"", "", "", ""}, "", ""));
    game->setMaxFloor(1, premise, difficulty);
    // A finished run brings its copy's deepest floor back.
    game->setMaxFloorToDb(1, premise, difficulty, true);
    ASSERT_GE(NpcTaskRules::deepestFloorScore(difficulty, game->getMaxFloor(1, difficulty)), premise);
    game->setAllPackagesId("");
    Director::getInstance()->replaceScene(LoadingLayer::createScene(type));
    ASSERT_TRUE(road.waitFor("LoadingLayer")) << type;
    ASSERT_TRUE(road.waitFor("TownsRootLayer", 12)) << type;
    EXPECT_EQ(game->getAmandaTaskId(), mission.at("event_0").asString()) << type;
    EXPECT_FALSE(game->getAllPackagesId().empty()) << type;
  }
}

// The start button's way to the town reads a returning player's level rewards from the save at
// its second step, before the town work of steps 4 and 5.
TEST(LoadingLayerTest, TheWayFromTheStartReadsTheLevelRewardsAtItsSecondStep)
{
  RoadDriver road;
  ASSERT_TRUE(road.reachStartScreen());
  GameController::getInstance()->createDefaultTable();
  LevelRewardManager* rewards = LevelRewardManager::getInstance();
  rewards->loadFromDatabase();
  ASSERT_FALSE(rewards->getRewardList().empty());
  const LevelRewardData* first = rewards->getRewardList().at(0);
  const int id = first->rewardId;
  const bool received = first->received;
  // The save changes behind the list in memory.
  ASSERT_TRUE(DataController::excSqlVec({LevelRewardManager::saveSql(*first, !received)}));
  DataController::setIsFirstPlayGame(false);
  Director::getInstance()->replaceScene(LoadingLayer::createScene(4));
  ASSERT_TRUE(road.waitFor("LoadingLayer"));
  auto* loading = dynamic_cast<LoadingLayer*>(road.driver().findNode("LoadingLayer"));
  ASSERT_NE(loading, nullptr);
  for (int frame = 0; frame < 600 && loading->getStep() < 2; ++frame) road.driver().step();
  ASSERT_GE(loading->getStep(), 2);
  ASSERT_LT(loading->getStep(), 4) << "checked before the town work";
  const LevelRewardData* read = rewards->getRewardList().empty() ? nullptr : rewards->getRewardList().at(0);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->rewardId, id);
  EXPECT_EQ(read->received, !received);
  ASSERT_TRUE(road.waitFor("TownsRootLayer", 12));
}

// The launch loading reads the main descent's event lists from the save at its fifth step, once
// the save is upgraded and stamped, before the town's records of step 6.
// Only the main descent keeps event lists to read: with another mode chosen the launch reads none.
TEST(LoadingLayerTest, TheLaunchLoadingReadsTheEventListsAtItsFifthStep)
{
  for (const auto& [chosenMode, read] : {std::pair{1, true}, {3, false}}) {
    SCOPED_TRACE(chosenMode);
    RoadDriver road;
    ASSERT_TRUE(road.reachStartScreen());
    GameController::getInstance()->createDefaultTable();
    GameController::getInstance()->setChooseVornMode(chosenMode);
    VornEventManager* events = VornEventManager::getInstance();
    events->setUseDlTable(false);
    events->setLists({11}, {12}, {13}, {14});
    ASSERT_TRUE(events->saveToTable(1));
    events->setLists({}, {}, {}, {});
    Director::getInstance()->replaceScene(LoadingLayer::createScene(0));
    ASSERT_TRUE(road.waitFor("LoadingLayer"));
    auto* loading = dynamic_cast<LoadingLayer*>(road.driver().findNode("LoadingLayer"));
    ASSERT_NE(loading, nullptr);
    for (int frame = 0; frame < 600 && loading->getStep() < 5; ++frame) road.driver().step();
    ASSERT_EQ(loading->getStep(), 5) << "checked before step 6";
    EXPECT_EQ(events->getChainKeys(), read ? std::vector<int>{11} : std::vector<int>{});
    EXPECT_EQ(events->getOptionTriggers(), read ? std::vector<int>{14} : std::vector<int>{});
    EXPECT_EQ(GameController::getInstance()->getVersion("VornMaster.db"), getAppVersion());
    ASSERT_TRUE(road.waitFor("MainScene", 12));
    GameController::getInstance()->setChooseVornMode(1);
  }
}

// A season of the pass and a day of the song venue may end while the player is away: every way to
// the town resets them, before any of their screens is opened, and takes the events as saved.
TEST(LoadingLayerTest, TheWayToTheTownResetsAnEndedSeasonRedrawsTheSongsOfANewDayAndReadsTheSavedEvents)
{
  RoadDriver road;
  ASSERT_TRUE(road.reachStartScreen());
  GameController* game = GameController::getInstance();
  game->createDefaultTable();
  constexpr long long kDay = 86400;
  // This process's earlier tests loaded the pass from other saves: load it from this one.
  LicenceWiring::forgetSeasonPass();
  LicenceWiring::forgetExtraRewards();
  LicenceWiring::load();
  AdventureLicenseManager* licence = AdventureLicenseManager::getInstance();
  SongVenueManager* venue = SongVenueManager::getInstance();
  // Each round starts ten days after the last, far past the venue's no-server-time mark.
  static long long now;
  static long long venueNow;
  now = 2000000000;
  licence->setClock([] { return std::optional<long long>(now); });
  venue->setClock([] { return venueNow; });
  for (const int type : {3, 4}) {
    now += 10 * kDay;
    game->setChooseVornMode(1);
    // The season ended a second ago; the songs were drawn the day before.
    licence->exp = 5000;
    licence->resetTime = std::to_string(now - 1);
    ASSERT_TRUE(licence->save());
    venueNow = now - kDay;
    venue->refreshSongs(false);
    ASSERT_EQ(venue->createTime(), now - kDay) << type;
    venueNow = now;
    // The event lists the save holds, and others only in memory (a lost run's changes).
    VornEventManager* events = VornEventManager::getInstance();
    events->setLists({5}, {9}, {}, {});
    ASSERT_TRUE(events->saveToTable(1));
    events->setLists({7}, {8}, {}, {});
    Director::getInstance()->replaceScene(LoadingLayer::createScene(type));
    ASSERT_TRUE(road.waitFor("LoadingLayer")) << type;
    ASSERT_TRUE(road.waitFor("TownsRootLayer", 12)) << type;
    ASSERT_GT(licence->battlePassDuration, 0);
    EXPECT_EQ(licence->exp, 0) << type;
    EXPECT_EQ(licence->resetTime, std::to_string(now + licence->battlePassDuration * kDay)) << type;
    EXPECT_EQ(venue->createTime(), now) << type;
    EXPECT_EQ(venue->playTimes(), 0) << type;
    EXPECT_EQ(events->getChainKeys(), std::vector<int>{5}) << type;
  }
  licence->setClock([] { return DataController::serverTimeForResets(); });
  venue->setClock([] { return static_cast<long long>(DataController::getNetworkTime()); });
}

// A run's buffs end with it, finished or lost: none is held or kept in the table once the town shows.
// The way from the start screen keeps the saved buffs, as the table holds them.
TEST(LoadingLayerTest, TheEndOfARunClearsItsBuffsAndTheTownReadsThemFromTheTable)
{
  constexpr int kSavedBuff = 5090001;
  constexpr int kHeldBuff = 5080027;  // added after the last save
  RoadDriver road;
  ASSERT_TRUE(road.reachStartScreen());
  GameController* game = GameController::getInstance();
  game->createDefaultTable();
  VornBuffManager* buffs = VornBuffManager::getInstance();
  for (const int type : {2, 3, 4}) {
    game->setChooseVornMode(1);
    ASSERT_TRUE(buffs->clearAll());
    buffs->addBuff(kSavedBuff);
    ASSERT_TRUE(buffs->saveBuffs()) << type;
    buffs->addBuff(kHeldBuff);
    ASSERT_NE(buffs->findBuff(kHeldBuff), nullptr) << type;
    Director::getInstance()->replaceScene(LoadingLayer::createScene(type));
    ASSERT_TRUE(road.waitFor("LoadingLayer")) << type;
    ASSERT_TRUE(road.waitFor("TownsRootLayer", 12)) << type;
    const bool runEnded = type != 4;
    EXPECT_EQ(buffs->findBuff(kSavedBuff) == nullptr, runEnded) << type;
    EXPECT_TRUE(buffs->findBuff(kHeldBuff) == nullptr) << type << ": only the table's buffs are held";
    buffs->loadBuffs();
    EXPECT_EQ(buffs->findBuff(kSavedBuff) == nullptr, runEnded) << type << ": the table";
  }
}

// Every way to the town reads the adventurer supply's stored row again: a purchase written to it
// while the manager held its values (here straight into the table) is what the town shows.
TEST(LoadingLayerTest, EveryWayToTheTownReadsTheSupplysStoredRow)
{
  RoadDriver road;
  ASSERT_TRUE(road.reachStartScreen());
  GameController* game = GameController::getInstance();
  game->createDefaultTable();
  game->setChooseVornMode(1);
  ExploreSupplyManager* supply = ExploreSupplyManager::getInstance();
  supply->loadRowOnce();
  ASSERT_TRUE(supply->setUnlockValue(0));
  int stored = 0;
  for (const int type : {2, 3, 4}) {
    stored = 1 - stored;
    ASSERT_TRUE(DataController::excSqlVec(
        {{"update table_explore_supply set COL_NAME_ADVENTURER_SUPPLY_IS_PAY = ? where id = 1", {static_cast<long long>(stored)}}}));
    ASSERT_NE(supply->getUnlockValue(), stored) << type;
    Director::getInstance()->replaceScene(LoadingLayer::createScene(type));
    ASSERT_TRUE(road.waitFor("LoadingLayer")) << type;
    ASSERT_TRUE(road.waitFor("TownsRootLayer", 12)) << type;
    EXPECT_EQ(supply->getUnlockValue(), stored) << type;
  }
}

// A client that counts the closes of its connection.
class CountingClient : public LeaderboardClient {
 public:
  unsigned char getState() const override { return CONNECTED; }
  void setAccountName(const std::string&) override {}
  void connectAsync() override {}
  bool hasVerifyKey() const override { return true; }
  bool needsVerify() const override { return false; }
  bool connectNow() override { return true; }
  void verify(std::function<void(bool)>) override {}
  void logIn(std::function<void(bool)>) override {}
  void closeConnection() override { ++closes; }
  int closes = 0;
};

// A run is entered offline: in the leaderboard-server mode the session is closed, once.
TEST(LoadingLayerTest, EnteringARunClosesTheLeaderboardSessionInTheServerMode)
{
  RoadDriver road;
  ASSERT_TRUE(road.reachStartScreen());
  GameController* game = GameController::getInstance();
  game->createDefaultTable();
  CountingClient client;
  LeaderboardClient::setInstance(&client);
  for (const int onlineMode : {0, 1, 2}) {
    client.closes = 0;
    game->setOnlineMode(onlineMode);
    Director::getInstance()->replaceScene(LoadingLayer::createScene(1));
    road.driver().step(2);
    auto* layer = dynamic_cast<LoadingLayer*>(road.driver().findNode("LoadingLayer"));
    ASSERT_NE(layer, nullptr);
    while (layer->getStep() < 7) road.driver().step();
    EXPECT_EQ(client.closes, onlineMode == 2 ? 1 : 0) << onlineMode;
    Director::getInstance()->replaceScene(Scene::create());
    road.driver().step(2);
  }
  game->setOnlineMode(0);
  LeaderboardClient::setInstance(nullptr);
}

// Where the community service keeps the scores, a finished run of the main descent reports the
// hero's level and two achievement counters to their boards; other modes and lost runs do not.
TEST(LoadingLayerTest, AFinishedMainDescentRunReportsItsScoresWhereTheCommunityKeepsThem)
{
  RoadDriver road;
  ASSERT_TRUE(road.reachStartScreen());
  GameController* game = GameController::getInstance();
  game->createDefaultTable();
  RAVazuDedozav* community = RAVazuDedozav::getInstance();
  const int boards[] = {10000, 10002, 10003};
  struct Case {
    int onlineMode, type, mode;
    bool reports;
  };
  // The cases that report nothing come first: a report is kept until the next one.
  const Case cases[] = {{0, 2, 1, false}, {2, 2, 1, false}, {1, 3, 1, false}, {1, 2, 2, false}, {1, 2, 1, true}};
  // The run's deepest equipment score and the gold it gathered, two counters that differ.
  AchievementManager::getInstance()->updateAchievementGroup211(37);
  AchievementManager::getInstance()->addAchievementGroup212(5000);
  for (const Case& c : cases) {
    game->setOnlineMode(c.onlineMode);
    game->setChooseVornMode(c.mode);
    const int refreshes = community->refreshCount();
    const int cloudSaves = CloudStorageManager::getInstance()->getSaveRequests();
    Director::getInstance()->replaceScene(LoadingLayer::createScene(c.type));
    ASSERT_TRUE(road.waitFor("LoadingLayer")) << c.type;
    ASSERT_TRUE(road.waitFor("TownsRootLayer", 12)) << c.onlineMode << "/" << c.type << "/" << c.mode;
    EXPECT_EQ(community->refreshCount(), refreshes + 2) << "the town tells the community at its making and its init";
    // Whatever the online mode, only a finished main-descent run saves the cloud player.
    EXPECT_EQ(CloudStorageManager::getInstance()->getSaveRequests() - cloudSaves, c.type == 2 && c.mode == 1 ? 1 : 0)
        << c.onlineMode << "/" << c.type << "/" << c.mode;
    if (!c.reports) {
      for (const int board : boards) EXPECT_EQ(community->lastReportedScore(board), -1) << board;
      continue;
    }
    AchievementManager* achievements = AchievementManager::getInstance();
    ASSERT_NE(achievements->getAchievement211005Value(), achievements->getAchievement212005Value()) << "told apart";
    EXPECT_EQ(community->lastReportedScore(10000), HeroManager::getInstance()->nowLevel);
    EXPECT_GE(community->lastReportedScore(10000), 1);
    EXPECT_EQ(community->lastReportedScore(10002), achievements->getAchievement211005Value());
    EXPECT_EQ(community->lastReportedScore(10003), achievements->getAchievement212005Value());
  }
  game->setOnlineMode(0);
}

// A hired explorer brings back its diamonds when a run ends finished (type 2); a lost or abandoned
// run (type 3) pays the explorer nothing.
TEST(LoadingLayerTest, OnlyAFinishedRunPaysItsHiredExplorer)
{
  for (const auto& [type, paid] : {std::pair{2, 50}, {3, 0}}) {
    SCOPED_TRACE(type);
    RoadDriver road;
    ASSERT_TRUE(road.reachStartScreen());
    GameController* game = GameController::getInstance();
    game->createDefaultTable();
    game->setChooseVornMode(1);
    HeroManager* heroes = HeroManager::getInstance();
    heroes->wasExplorer = true;
    heroes->explorerLevel = ExplorerReward::kDiamondKind;
    heroes->explorerDiamonds = 50;
    heroes->explorerGoodsId = 0;
    const int before = game->getDiamond(kSaveDatabaseName);
    Director::getInstance()->replaceScene(LoadingLayer::createScene(type));
    ASSERT_TRUE(road.waitFor("LoadingLayer"));
    ASSERT_TRUE(road.waitFor("TownsRootLayer", 12));
    EXPECT_EQ(game->getDiamond(kSaveDatabaseName), before + paid);
    heroes->wasExplorer = false;
    heroes->explorerDiamonds = 0;
  }
}

// Yesterday's gift list had its free pack taken; the loading of a new UTC day draws the day's list
// afresh, so the town's shop button shows the free pack's prompt before the shop was ever opened.
TEST(LoadingLayerTest, ANewUtcDayRenewsTheGiftListBeforeTheTownDrawsTheShopButton)
{
  RoadDriver road;
  ASSERT_TRUE(road.reachStartScreen());
  GameController* game = GameController::getInstance();
  game->createDefaultTable();
  game->setOnlineMode(0);
  game->setChooseVornMode(1);
  IapShopDataManage* shop = IapShopDataManage::getInstance();
  auto ints = [](int v) { return Value(ValueVector{Value(v)}); };
  shop->payConfig = {{"3", Value(ValueMap{{"pack_type", Value(5)}, {"tag_type", Value(2)},
                                          {"price_type", Value(IapShopDataManage::PRICE_FREE)}, {"price", Value(0)},
                                          {"limit_num", Value(1)}, {"weight", Value(0)}, {"min", Value(1)},
                                          {"max", Value(9999)}, {"hide", Value(0)}, {"item", ints(90001)},
                                          {"num", ints(1)}})}};
  const long long now = DataController::getNetworkTime();
  game->setAllPackagesId("3");
  game->setPurchasedNumber("1");
  game->setRefreshCrossDaysTime(now - 2 * 86400);
  ASSERT_FALSE(shop->hasClaimableFreePack()) << "taken on the day of the old list";
  Director::getInstance()->replaceScene(LoadingLayer::createScene(2));
  ASSERT_TRUE(road.waitFor("LoadingLayer"));
  ASSERT_TRUE(road.waitFor("TownsRootLayer", 12));
  EXPECT_EQ(game->getPurchasedNumber(), "0") << "the day's list, counts at zero";
  EXPECT_TRUE(shop->hasClaimableFreePack());
  EXPECT_NE(road.driver().findNode(std::string("ui_left_btn_iapshop.png") + TownsRootLayer::kBadgeSuffix), nullptr)
      << "the shop button's prompt";
  shop->payConfig.clear();
}

// A pack bought today stays bought: two loadings on the same UTC day keep the day's list and its
// counts, so the free pack is not offered again.
TEST(LoadingLayerTest, LoadingsOnTheSameUtcDayKeepTheListAndItsCounts)
{
  RoadDriver road;
  ASSERT_TRUE(road.reachStartScreen());
  GameController* game = GameController::getInstance();
  game->createDefaultTable();
  game->setOnlineMode(0);
  game->setChooseVornMode(1);
  IapShopDataManage* shop = IapShopDataManage::getInstance();
  auto ints = [](int v) { return Value(ValueVector{Value(v)}); };
  const auto pack = [&ints](int packType, int weight) {
    return Value(ValueMap{{"pack_type", Value(packType)}, {"tag_type", Value(2)}, {"price_type", Value(IapShopDataManage::PRICE_FREE)},
                          {"price", Value(0)}, {"limit_num", Value(1)}, {"weight", Value(weight)}, {"min", Value(1)},
                          {"max", Value(9999)}, {"hide", Value(0)}, {"item", ints(90001)}, {"num", ints(1)}});
  };
  // A listed free pack, bought today, and a daily pack a fresh draw would add.
  shop->payConfig = {{"3", pack(5, 0)}, {"4", pack(1, 1)}};
  game->setAllPackagesId("3");
  game->setPurchasedNumber("1");
  // Noon of today (UTC); the list was drawn an hour before.
  const long long noon = static_cast<long long>(std::time(nullptr)) / 86400 * 86400 + 43200;
  DataController::setNetWorkTime(noon);
  game->setRefreshCrossDaysTime(noon - 3600);
  ASSERT_FALSE(shop->hasClaimableFreePack());
  for (int load = 0; load < 2; ++load) {
    SCOPED_TRACE(load);
    Director::getInstance()->replaceScene(LoadingLayer::createScene(2));
    ASSERT_TRUE(road.waitFor("LoadingLayer"));
    ASSERT_TRUE(road.waitFor("TownsRootLayer", 12));
    EXPECT_EQ(game->getAllPackagesId(), "3") << "the same day's list";
    EXPECT_EQ(game->getPurchasedNumber(), "1") << "its count kept";
    EXPECT_FALSE(shop->hasClaimableFreePack());
  }
  shop->payConfig.clear();
}

TEST(LoadingLayerTest, LoadingsToTheTownDrawNewNpcPlayersUnlessComingFromIt)
{
  RoadDriver road;
  ASSERT_TRUE(road.waitFor("MainScene"));  // the launch has made the save's tables
  using Face = std::vector<std::array<int, 3>>;
  const auto faces = [] {
    Face face;
    for (Node* node : GameLogic::getInstance()->getObjectArray()) {
      const GamePlayer* record = static_cast<HeroUserNode*>(node)->getPlayer();
      face.push_back({record->getModelEye(), record->getModelHelm(), record->getModelMouth()});
    }
    return face;
  };
  const auto load = [&road](int type, int location) {
    GameController::getInstance()->setLocation(location);
    Director::getInstance()->replaceScene(LoadingLayer::createScene(type));
    road.driver().step(2);
  };
  load(4, 0);
  ASSERT_EQ(GameLogic::getInstance()->getObjectArrayCount(), 4);
  const Face first = faces();
  load(4, 1);
  EXPECT_EQ(faces(), first) << "coming from the town keeps its players";
  load(1, 0);
  EXPECT_EQ(faces(), first) << "entering a run draws no players";
  load(2, 2);
  EXPECT_EQ(GameLogic::getInstance()->getObjectArrayCount(), 4);
  EXPECT_NE(faces(), first) << "each loading to the town draws new faces";
}

TEST(TipsLayerTest, TheGoodsKindLaysOutGoodsWithWorkingButtons)
{
  RoadDriver road;
  ASSERT_TRUE(road.reachStartScreen());
  int confirmed = 0;
  int cancelled = 0;
  TipsLayer* dialog = TipsLayer::createNormal("", "", [&] { ++confirmed; }, [&] { ++cancelled; }, "CENTER");
  dialog->setName("Goods");
  dialog->layoutKind = 2;
  dialog->goodsContent.goods = {90001, 90002, 90003};  // three items of the goods tables
  const long commits = DBUtil::commitCount();
  dialog->show();
  road.driver().step();
  EXPECT_EQ(DBUtil::commitCount(), commits) << "showing goods writes nothing to the save";
  EXPECT_EQ(dialog->getChildByName("Content"), nullptr) << "no message layout";
  ASSERT_NE(dialog->getChildByName("goodsContainer"), nullptr);
  EXPECT_NE(dialog->getChildByName("background"), nullptr);
  int views = 0;
  for (Node* parent : {static_cast<Node*>(dialog), dialog->getChildByName("goodsContainer")}) {
    for (Node* child : parent->getChildren()) {
      views += child->getName() == "goods" ? 1 : 0;
    }
  }
  EXPECT_EQ(views, 3);
  ASSERT_TRUE(road.tap("CancelButton"));
  EXPECT_EQ(road.driver().findNode("Goods"), nullptr);
  EXPECT_EQ(cancelled, 1);
  EXPECT_EQ(confirmed, 0);
}

TEST(TipsLayerTest, TheBackKeyCancelsOnlyWhereACancelButtonIsShown)
{
  RoadDriver road;
  ASSERT_TRUE(road.reachStartScreen());
  int confirmed = 0;
  int cancelled = 0;
  TipsLayer* single = TipsLayer::createSingle("one", "", [&] { ++confirmed; }, "CENTER");
  single->setName("Single");
  single->show();
  road.driver().step();
  road.driver().pressKey(EventKeyboard::KeyCode::KEY_BACK);
  road.driver().step(2);
  EXPECT_NE(road.driver().findNode("Single"), nullptr);
  ASSERT_TRUE(road.tap("ConfirmButton"));
  EXPECT_EQ(road.driver().findNode("Single"), nullptr);
  EXPECT_EQ(confirmed, 1);

  TipsLayer* normal = TipsLayer::createNormal("two", "", [&] { ++confirmed; }, [&] { ++cancelled; }, "LEFT");
  normal->setName("Normal");
  normal->show();
  road.driver().step();
  road.driver().pressKey(EventKeyboard::KeyCode::KEY_BACK);
  road.driver().step(2);
  EXPECT_EQ(road.driver().findNode("Normal"), nullptr);
  EXPECT_EQ(cancelled, 1);
  EXPECT_EQ(confirmed, 1);
  // The start screen itself stays on the back key.
  EXPECT_NE(road.driver().findNode("MainScene"), nullptr);
}

// The maze flag is kept for simplified Chinese only: elsewhere the logo goes straight on.
TEST(LogoTest, TheMazeFlagShowsTheStartImageBeforeTheLoadingScreen)
{
  for (const auto& [locale, maze] : {std::pair<const char*, bool>{"zh_CN.UTF-8", true}, {"en_US.UTF-8", false}}) {
    RoadDriver::useLanguage(locale);
    DataController::setIncredibleMaze(true);
    RoadDriver road;
    EXPECT_TRUE(road.waitFor("LogoVideoLayer", 0.1f));
    road.driver().step(int(60 * 2.3f) + 3);
    EXPECT_EQ(road.driver().findNode("maze_picture") != nullptr, maze) << locale;
    EXPECT_EQ(road.driver().findNode("LoadingLayer"), nullptr) << locale;
    EXPECT_TRUE(road.waitFor("LoadingLayer", 3.5f)) << locale;
    EXPECT_EQ(road.driver().findNode("maze_picture"), nullptr) << locale;
  }
}

// The logo plays no movie of its own and leaves at its 2 s timer: the 0.3 s fade and the 0.1 s
// wait follow.
TEST(LogoTest, TheLogoLeavesAfterTwoSeconds)
{
  RoadDriver road;
  ASSERT_TRUE(road.waitFor("LogoVideoLayer", 0.1f));
  EXPECT_EQ(road.driver().findNode("GameVideo"), nullptr);
  EXPECT_FALSE(VideoPlayManager::getInstance()->isPlaying());
  int frames = 0;
  while (!road.driver().findNode("LoadingLayer") && frames < 600) {
    road.driver().step();
    ++frames;
  }
  // The scene is replaced a few frames after its time (the fade's last step, the replacement).
  EXPECT_NEAR(frames, 60 * (2.0f + 0.3f + 0.1f), 5);
}

// A video the bridge plays with the logo as its listener leads on when it ends, without waiting
// for the 2 s timer: here stopped half a second in.
TEST(LogoTest, AVideoEndingLeadsOnAtOnce)
{
  RoadDriver road;
  ASSERT_TRUE(road.waitFor("LogoVideoLayer", 0.1f));
  auto* logo = dynamic_cast<LogoVideoLayer*>(road.driver().findNode("LogoVideoLayer"));
  ASSERT_NE(logo, nullptr);
  VideoPlayManager* videos = VideoPlayManager::getInstance();
  ASSERT_TRUE(videos->playVideo("logo.mp4", logo));
  road.driver().step(30);
  ASSERT_NE(videos->getPlayer(), nullptr);
  videos->getPlayer()->stop();
  int frames = 30;
  while (!road.driver().findNode("LoadingLayer") && frames < 600) {
    road.driver().step();
    ++frames;
  }
  EXPECT_NEAR(frames, 60 * (0.5f + 0.3f + 0.1f), 5);
}

// A game video plays one at a time, ignores taps and tells its listener exactly once, whether
// it ends by itself, is stopped, or cannot play at all.
TEST(VideoBridgeTest, AVideoEndsOnceWhetherItRanOutWasStoppedOrCouldNotPlay)
{
  struct Counter : PlayVideoFinishCallback {
    int finished = 0;
    void onPlayVideoFinished() override { ++finished; }
  };
  const char* const kMovie = "logo.mp4";
  RoadDriver road;
  ASSERT_TRUE(road.waitFor("LoadingLayer"));
  // A scene of its own, which nothing replaces while the movies play.
  Director::getInstance()->replaceScene(Scene::create());
  road.driver().step(2);
  VideoPlayManager* videos = VideoPlayManager::getInstance();
  ASSERT_FALSE(videos->isPlaying());
  const Size win = Director::getInstance()->getWinSize();
  const auto runFor = [&road](int frames) {
    for (int i = 0; i < frames; ++i) road.driver().step();
  };

  Counter ranOut;
  ASSERT_TRUE(videos->playVideo(kMovie, &ranOut));
  Counter second;
  EXPECT_FALSE(videos->playVideo(kMovie, &second)) << "one movie at a time";
  road.driver().tap(Vec2(win.width / 2, win.height / 2));
  runFor(10);
  EXPECT_TRUE(videos->isPlaying()) << "a tap does not skip";
  for (int frames = 0; videos->isPlaying() && frames < 600; ++frames) road.driver().step();
  runFor(5);
  EXPECT_EQ(ranOut.finished, 1);
  EXPECT_EQ(second.finished, 0);
  EXPECT_EQ(road.driver().findNode("GameVideo"), nullptr);

  Counter stopped;
  ASSERT_TRUE(videos->playVideo(kMovie, &stopped));
  runFor(3);
  ASSERT_NE(videos->getPlayer(), nullptr);
  videos->getPlayer()->stop();
  runFor(5);
  EXPECT_FALSE(videos->isPlaying());
  EXPECT_EQ(stopped.finished, 1);

  Counter missing;
  const cocos2d::testing::LogAllowance noMovie("no file found for 'no_such_movie.mp4'");
  ASSERT_TRUE(videos->playVideo("no_such_movie.mp4", &missing));
  runFor(5);
  EXPECT_FALSE(videos->isPlaying());
  EXPECT_EQ(missing.finished, 1);
}

TEST(VideoBridgeTest, ACachedCopyOfAMovieIsPlayedBeforeTheResource)
{
  const char* const kMovie = "logo.mp4";
  RoadDriver road;
  ASSERT_TRUE(road.waitFor("LoadingLayer"));
  const std::string caches = FileUtils::getInstance()->getWritablePath() + "Caches/";
  const std::string inFolder = caches + "com.vorn.game/" + kMovie;
  const std::string atTop = caches + kMovie;
  std::filesystem::remove(atTop);
  std::filesystem::remove(inFolder);
  EXPECT_EQ(VideoPlayManager::findMovieFile(kMovie), kMovie) << "nothing cached: the resource";
  std::filesystem::create_directories(caches + "com.vorn.game");
  std::filesystem::copy_file(FileUtils::getInstance()->fullPathForFilename(kMovie), inFolder);
  EXPECT_EQ(VideoPlayManager::findMovieFile(kMovie), inFolder);
  std::filesystem::copy_file(inFolder, atTop);
  EXPECT_EQ(VideoPlayManager::findMovieFile(kMovie), atTop) << "the caches folder itself comes first";

  Director::getInstance()->replaceScene(Scene::create());
  road.driver().step(2);
  struct Counter : PlayVideoFinishCallback {
    int finished = 0;
    void onPlayVideoFinished() override { ++finished; }
  } cached;
  VideoPlayManager* videos = VideoPlayManager::getInstance();
  ASSERT_TRUE(videos->playVideo(kMovie, &cached));
  ASSERT_NE(videos->getPlayer(), nullptr);
  EXPECT_EQ(videos->getPlayer()->getFileName(), atTop);
  for (int frames = 0; videos->isPlaying() && frames < 600; ++frames) road.driver().step();
  EXPECT_EQ(cached.finished, 1) << "the cached copy plays to its end";
  std::filesystem::remove(atTop);
  std::filesystem::remove(inFolder);
}

// Entering the start screen with an announcement in the store opens the board on the screen at
// z-order 1000; with none it stays shut (outside simplified Chinese nothing else opens).
TEST(MainSceneTest, EnteringWithAnAnnouncementOpensTheBoard)
{
  RoadDriver::useLanguage("en_US.UTF-8");
  RoadDriver road;
  ASSERT_TRUE(road.reachStartScreen());
  road.driver().step(30);
  EXPECT_EQ(road.driver().findNode("AnnouncementLayer"), nullptr) << "an empty store";
  AnnouncementDataManager* store = AnnouncementDataManager::getInstance();
  auto* record = new AnnouncementCellData;
  record->id = 7;
  record->startTime = "1767225600";
  record->content = {AnnouncementData{"News", "#ffffff", 24, "left", false}};
  store->addAnnouncement(record, AnnouncementDataManager::kGameKind);
  Director::getInstance()->replaceScene(MainScene::createScene());
  ASSERT_TRUE(road.waitFor("AnnouncementLayer", 2));
  Node* board = road.driver().findNode("AnnouncementLayer");
  auto* screen = road.driver().findNode("MainScene");
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(board->getParent(), screen);
  EXPECT_EQ(board->getLocalZOrder(), 1000);
  store->clearAnnouncements();
}

TEST(MainSceneTest, HoldingOpensTheRevealAndReleasingClosesItWithinTheLimits)
{
  RoadDriver road;
  ASSERT_TRUE(road.reachStartScreen());
  Node* rim = road.driver().findNode("RevealRim");
  ASSERT_NE(rim, nullptr);
  const Vec2 finger(200, 700);
  road.driver().touchDown(finger);
  road.driver().step();
  EXPECT_EQ(rim->getPosition(), finger);
  road.driver().step(60 * 3 + 2);
  const float fullScale = rim->getScale();
  EXPECT_GT(fullScale, 10.0f);
  road.driver().touchUp(finger);
  road.driver().step(int(60 * 4.7f));
  EXPECT_GT(rim->getScale(), 0.0f) << "a full hole takes the longest close, 4.8 s";
  road.driver().step(12);
  EXPECT_FLOAT_EQ(rim->getScale(), 0.0f);
  // A new hole starts at half scale; let go at once it still takes the shortest close, 1.3 s.
  const Vec2 elsewhere(400, 300);
  road.driver().touchDown(elsewhere);
  road.driver().step();
  EXPECT_EQ(rim->getPosition(), elsewhere);
  EXPECT_GE(rim->getScale(), 0.5f);
  road.driver().touchUp(elsewhere);
  road.driver().step(int(60 * 1.2f));
  EXPECT_GT(rim->getScale(), 0.0f) << "no close is shorter than 1.3 s";
  road.driver().step(12);
  EXPECT_FLOAT_EQ(rim->getScale(), 0.0f);
  // Touching again near the middle of a closing hole grows that hole again from its size.
  road.driver().touchDown(elsewhere);
  road.driver().step(60);
  road.driver().touchUp(elsewhere);
  road.driver().step(6);
  const float closing = rim->getScale();
  ASSERT_GT(closing, 1.0f);
  road.driver().touchDown(elsewhere + Vec2(20, 20));
  road.driver().step(3);
  EXPECT_EQ(rim->getPosition(), elsewhere);
  EXPECT_GT(rim->getScale(), closing);
  road.driver().touchUp(elsewhere);
  road.driver().step(60 * 5);
  EXPECT_FLOAT_EQ(rim->getScale(), 0.0f);
  EXPECT_NE(road.driver().findNode("MainScene"), nullptr);
}

class ScreenshotTest : public ::testing::TestWithParam<test_support::TestLanguage> {};

TEST_P(ScreenshotTest, StartScreenAndTownAreSaved)
{
  const std::string code = GetParam().code;
  RoadDriver::useLanguage(GetParam().locale);
  RoadDriver road;
  std::filesystem::create_directories(VORN_TEST_OUTPUT);
  const std::string folder = std::string(VORN_TEST_OUTPUT) + "/";
  ASSERT_TRUE(road.reachStartScreen());
  road.driver().step(30);
  road.expectCleanScreen("start screen", RoadDriver::startScreenExpect());
  EXPECT_TRUE(road.driver().saveFrame(folder + "start_" + code + ".png"));
  // The game's name is art of the front background: its title drawn in gold in the language, over
  // the upper half of the picture, and nothing but the picture writes it.
  auto* front = dynamic_cast<spine::SkeletonAnimation*>(road.driver().findNode("FrontBackground"));
  ASSERT_NE(front, nullptr);
  const auto titleGold = [&road, front] {
    int gold = 0;
    for (float y = 205; y <= 335; y += 4) {
      for (float x = -260; x <= 260; x += 4) {
        const Color4B c = road.driver().readPixel(front->convertToWorldSpace(Vec2(x, y)));
        gold += c.r > 200 && c.g > 150 && c.b < 110 && c.r > c.b + 110;
      }
    }
    return gold;
  };
  ASSERT_NE(front->getSkeleton(), nullptr);
  spine::spSlot* titleSlot = spine::spSkeleton_findSlot(front->getSkeleton(), "title");
  ASSERT_NE(titleSlot, nullptr);
  ASSERT_NE(titleSlot->attachment, nullptr);
  EXPECT_EQ(titleSlot->attachment->name, "title");
  EXPECT_GT(front->convertToWorldSpace(Vec2(0, 205)).y, Director::getInstance()->getWinSize().height / 2);
  EXPECT_EQ(road.driver().findNode("TitleLabel"), nullptr);
  // The title's picture is the language's own: the language folder's atlas when it has one.
  const std::string atlas = FileUtils::getInstance()->fullPathForFilename(code == "zh" ? "main_bg_2_cn.atlas" : "main_bg_2.atlas");
  const std::string atlasFolder = std::filesystem::path(atlas).parent_path().filename().string();
  if (code != "en") {
    EXPECT_TRUE(atlasFolder.rfind("Resources", 0) == 0 && atlasFolder.size() > 9) << atlas;
  }
  ASSERT_TRUE(road.acceptConsents());
  road.driver().step(2);
  EXPECT_GT(titleGold(), 150) << "no gold letters where the title stands";
  if (road.driver().findNode("agreeBox")) {
    ASSERT_TRUE(road.tap("agreeTick"));
    road.expectCleanScreen("start screen, terms agreed", RoadDriver::startScreenExpect());
    EXPECT_TRUE(road.driver().saveFrame(folder + "start_agreed_" + code + ".png"));
  }
  // A save of an earlier case in the same process already has its hero: no creation then, and
  // the start goes to the town, not back into a cut-short run.
  const bool newHero = !GameController::getInstance()->getIsCreateCharacter();
  DataController::setIsCrash(false);
  ASSERT_TRUE(road.tap("StartButton"));
  if (newHero) {
    ASSERT_TRUE(road.waitFor("CreateCharacter", 1));
    road.driver().step(30);
    EXPECT_EQ(titleSlot->attachment, nullptr) << "the creation's heading takes the title's place";
    road.expectCleanScreen("hero creation");
    EXPECT_TRUE(road.driver().saveFrame(folder + "creation_" + code + ".png"));
    ASSERT_TRUE(road.tap("ConfirmButton"));
  }
  ASSERT_TRUE(road.waitFor("TownsRootLayer"));
  road.driver().step(30);
  road.expectCleanScreen("town");
  EXPECT_TRUE(road.driver().saveFrame(folder + "town_" + code + ".png"));
  auto* wealth = dynamic_cast<WealthStatusLayer*>(road.driver().findNode("TownWealth"));
  ASSERT_NE(wealth, nullptr);
  EXPECT_EQ(wealth->getGoldLabel()->getString(), MyUtil::getAdjustedNumberStringB(GameController::getInstance()->getGold(1)));
  ASSERT_TRUE(road.enterDungeon());
  ASSERT_TRUE(road.waitFor("GameLayer"));
  road.driver().step(30);
  road.expectCleanScreen("dungeon", road.dungeonExpect());
  EXPECT_TRUE(road.driver().saveFrame(folder + "dungeon_" + code + ".png"));
  if (newHero) {
    // A new hero's first run is on the first floor.
    EXPECT_EQ(MapManager::getFloorDepth(GameController::getInstance()->getCurrentFloor()), 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, ScreenshotTest, ::testing::ValuesIn(test_support::kAllLanguages));

class FirstScreensTest : public ::testing::TestWithParam<test_support::TestLanguage> {
 protected:
  void SetUp() override { RoadDriver::useLanguage(GetParam().locale); }
};

// The logo's dark stone tiles, found in the frame against the white screen, are centred on the screen
// within a point.
TEST_P(FirstScreensTest, TheLogoIsCentred)
{
  RoadDriver road;
  ASSERT_TRUE(road.waitFor("LogoVideoLayer", 0.1f));
  road.driver().step(5);
  const PixelRows frame = road.driver().getView()->readPixels();
  ASSERT_GT(frame.width, 0);
  int left = frame.width, right = -1, top = frame.height, bottom = -1;
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) {
      const uint8_t* p = &frame.rgba[(size_t(y) * frame.width + x) * 4];
      if (p[0] < 128 && p[1] < 128 && p[2] < 128) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
  }
  ASSERT_GE(right, left) << "the logo is drawn";
  EXPECT_NEAR((left + right + 1) / 2.0f, frame.width / 2.0f, 1.0f);
  EXPECT_NEAR((top + bottom + 1) / 2.0f, frame.height / 2.0f, 1.0f);
  road.expectCleanScreen("logo");
  // The screen around the logo stays white until the fade at 2 s: the corners and the middle of
  // each edge, read at the start and just before the fade.
  for (const int frames : {0, int(60 * 1.9f) - 5}) {
    road.driver().step(frames);
    ASSERT_NE(road.driver().findNode("LogoVideoLayer"), nullptr);
    const PixelRows now = road.driver().getView()->readPixels();
    const int w = now.width, h = now.height;
    for (const auto& [x, y] : {std::pair{2, 2}, {w - 3, 2}, {2, h - 3}, {w - 3, h - 3}, {w / 2, 2}, {2, h / 2}}) {
      const uint8_t* p = &now.rgba[(size_t(y) * w + x) * 4];
      EXPECT_TRUE(p[0] == 255 && p[1] == 255 && p[2] == 255)
          << "(" << x << ", " << y << ") after " << frames << " frames: " << int(p[0]) << " " << int(p[1]) << " " << int(p[2]);
    }
  }
}

// Under the logo, for simplified Chinese only: the publication notice, grey Arial 17 centred 350
// points below the window's middle, on the white layer at z-order 10.
TEST(LogoTest, ThePublicationNoticeStandsUnderTheLogoInSimplifiedChineseOnly)
{
  for (const auto& [locale, shown] : {std::pair<const char*, bool>{"zh_CN.UTF-8", true}, {"en_US.UTF-8", false}}) {
    SCOPED_TRACE(locale);
    RoadDriver::useLanguage(locale);
    RoadDriver road;
    ASSERT_TRUE(road.waitFor("LogoVideoLayer", 0.1f));
    auto* notice = dynamic_cast<Label*>(road.driver().findNode(LogoVideoLayer::kNoticeName));
    ASSERT_EQ(notice != nullptr, shown);
    if (!notice) continue;
    const Size win = Director::getInstance()->getWinSize();
    EXPECT_EQ(notice->getPosition(), Vec2(win.width / 2, win.height / 2 - 350));
    EXPECT_EQ(notice->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(notice->getSystemFontName(), "Arial");
    EXPECT_EQ(notice->getSystemFontSize(), 17);
    EXPECT_EQ(notice->getTextColor(), Color4B(140, 140, 140, 255));
    EXPECT_EQ(notice->getLocalZOrder(), 10);
    auto* white = dynamic_cast<LayerColor*>(notice->getParent());
    ASSERT_NE(white, nullptr);
    EXPECT_EQ(white->getColor(), Color3B::WHITE);
    EXPECT_EQ(white->getContentSize(), win);
    EXPECT_EQ(std::count(notice->getString().begin(), notice->getString().end(), '\n'), 6) << "seven lines";
  }
  RoadDriver::useLanguage("en_US.UTF-8");
}

// The version label: the installed version in white Helvetica 30, its left edge at 30 / 640 of the
// picture's width and its middle at 1100 / 1136 of the height, at z-order 999 like every start text.
TEST_P(FirstScreensTest, TheVersionLabelStandsInTheUpperLeftCorner)
{
  RoadDriver road;
  ASSERT_TRUE(road.reachStartScreen());
  auto* version = dynamic_cast<Label*>(road.driver().findNode("VersionLabel"));
  ASSERT_NE(version, nullptr);
  const Size win = Director::getInstance()->getWinSize();
  EXPECT_EQ(version->getString(), getAppVersion());
  EXPECT_EQ(version->getSystemFontName(), "Helvetica");
  EXPECT_FLOAT_EQ(version->getSystemFontSize(), 30);
  EXPECT_EQ(version->getAnchorPoint(), Vec2(0, 0.5f));
  EXPECT_FLOAT_EQ(version->getPositionX(), win.width * 30 / 640);
  EXPECT_FLOAT_EQ(version->getPositionY(), win.height * 1100 / 1136);
  EXPECT_EQ(version->getTextColor(), Color4B::WHITE);
  EXPECT_EQ(version->getLocalZOrder(), 999);
  // A black shadow 2 right and 2 down, unblurred, and a black outline of the default size.
  EXPECT_TRUE(version->isShadowEnabled());
  EXPECT_EQ(version->getShadowColor(), Color4B(0, 0, 0, 255));
  EXPECT_EQ(version->getShadowOffset(), Size(2, -2));
  EXPECT_EQ(version->getShadowBlurRadius(), 0);
  EXPECT_EQ(version->getOutlineColor(), Color4B(0, 0, 0, 255));
  EXPECT_EQ(version->getOutlineSize(), 0);
  // Built after the health notice and before the consent row and the filing line.
  const Vector<Node*>& texts = version->getParent()->getChildren();
  const auto place = [&texts](const std::function<bool(Node*)>& is) {
    for (ssize_t i = 0; i < texts.size(); ++i) {
      if (is(texts.at(i))) return i;
    }
    return ssize_t(-1);
  };
  const ssize_t versionAt = place([version](Node* n) { return n == version; });
  EXPECT_LT(versionAt, place([](Node* n) { return n->getName() == "filingLink"; }));
  if (std::string(GetParam().code) == "zh") {
    const ssize_t noticeAt = place([](Node* n) {
      auto* label = dynamic_cast<Label*>(n);
      return label && label->getString() == "健康游戏忠告";
    });
    EXPECT_NE(noticeAt, -1);
    EXPECT_LT(noticeAt, versionAt);
    EXPECT_LT(versionAt, place([](Node* n) { return n->getName() == "agreeBox"; }));
  }
}

// On a tablet frame the picture is 640 points wide between bars; the version label keeps 30 / 640
// of the window's width from its left edge and the filing line stands at x 171, both readable
// where they reach the bar; the corner column keeps to the window's corner.
TEST_P(FirstScreensTest, OnATabletFrameTheStartScreenTextsKeepTheirWindowPlaces)
{
  RoadDriver road(Size(768, 1024));
  ASSERT_TRUE(road.reachStartScreen());
  road.driver().step(30);
  ASSERT_TRUE(road.acceptConsents());
  road.expectCleanScreen("tablet start screen", RoadDriver::startScreenExpect());
  Node* version = road.driver().findNode("VersionLabel");
  Node* filing = road.driver().findNode("filingLink");
  ASSERT_NE(version, nullptr);
  ASSERT_NE(filing, nullptr);
  EXPECT_FLOAT_EQ(version->getPositionX(), 768 * 30 / 640.0f);
  EXPECT_FLOAT_EQ(filing->getPositionX(), 171);
  Node* news = road.driver().findNode("AnnouncementButton");
  ASSERT_NE(news, nullptr);
  const Rect box = RectApplyTransform(Rect(Vec2::ZERO, news->getContentSize()), news->getNodeToWorldTransform());
  EXPECT_NEAR(box.getMaxX(), 768 - 20, 0.5f);
  std::filesystem::create_directories(VORN_TEST_OUTPUT);
  EXPECT_TRUE(road.driver().saveFrame(std::string(VORN_TEST_OUTPUT) + "/tablet_start_" + GetParam().code + ".png"));
}

// With the share switch on, the start screen's corner column holds the social-network and chat-app
// share buttons under the announcement button, each resting on the one below from 20 points above
// the bottom edge; the start button keeps its place; a share button shares with kind 1.
TEST_P(FirstScreensTest, TheShareSwitchPutsTwoShareButtonsUnderTheAnnouncementButton)
{
  RoadDriver road;
  ASSERT_TRUE(road.reachStartScreen());
  road.driver().step(30);
  ASSERT_TRUE(road.acceptConsents());
  auto worldBox = [&](const char* name) {
    Node* node = road.driver().findNode(name);
    return node ? RectApplyTransform(Rect(Vec2::ZERO, node->getContentSize()), node->getNodeToWorldTransform()) : Rect();
  };
  // The switch is off by default: both share buttons are there, hidden and disabled.
  for (const char* name : {"ShareSocialButton", "ShareChatButton"}) {
    auto* button = dynamic_cast<MenuItem*>(road.driver().findNode(name));
    ASSERT_NE(button, nullptr) << name;
    EXPECT_FALSE(button->isVisible()) << name;
    EXPECT_FALSE(button->isEnabled()) << name;
  }
  const Rect aloneNews = worldBox("AnnouncementButton");
  const Rect aloneStart = worldBox("StartMenu");
  EXPECT_NEAR(aloneNews.getMinY(), 20.0f, 0.5f);

  ShareManager* share = ShareManager::getInstance();
  std::vector<std::string> tips;
  ShareManager::Sources sources;
  sources.shareSwitch = [] { return true; };
  sources.showTip = [&tips](const std::string& text) { tips.push_back(text); };
  share->setSources(std::move(sources));
  Director::getInstance()->replaceScene(MainScene::createScene());
  road.driver().step(30);
  const Rect social = worldBox("ShareSocialButton");
  const Rect chat = worldBox("ShareChatButton");
  const Rect news = worldBox("AnnouncementButton");
  ASSERT_GT(social.size.height, 0.0f);
  ASSERT_GT(chat.size.height, 0.0f);
  EXPECT_NEAR(social.getMinY(), 20.0f, 0.5f);
  EXPECT_NEAR(chat.getMinY(), social.getMaxY(), 0.5f);
  EXPECT_NEAR(news.getMinY(), chat.getMaxY(), 0.5f);
  EXPECT_NEAR(social.getMidX(), news.getMidX(), 0.5f);
  EXPECT_NEAR(news.getMidX(), aloneNews.getMidX(), 0.5f);
  EXPECT_NEAR(worldBox("StartMenu").getMidY(), aloneStart.getMidY(), 0.5f) << "the start button keeps its place";
  road.expectCleanScreen("start screen with share buttons");
  std::filesystem::create_directories(VORN_TEST_OUTPUT);
  EXPECT_TRUE(road.driver().saveFrame(std::string(VORN_TEST_OUTPUT) + "/share_start_" + GetParam().code + ".png"));

  // Neither sharing client exists here: each refusal is logged.
  const cocos2d::testing::LogAllowance notInstalled("sharing error:");
  static_cast<MenuItem*>(road.driver().findNode("ShareSocialButton"))->activate();
  EXPECT_EQ(share->getShareChannel(), ShareManager::kSocialNetwork);
  EXPECT_EQ(share->getShareKind(), 1);
  // The chat app is not installed here: the player is told and no share starts.
  static_cast<MenuItem*>(road.driver().findNode("ShareChatButton"))->activate();
  ASSERT_EQ(tips.size(), 2u) << "each refused share tells the player";
  EXPECT_EQ(tips.back(), LocalString::getLocalString(ShareManager::kNotInstalledTip));
  share->setSources({});
}

INSTANTIATE_TEST_SUITE_P(Languages, FirstScreensTest, ::testing::ValuesIn(test_support::kAllLanguages));

// In simplified Chinese the privacy and age-notice buttons rest on the announcement button, each on
// the one below with no gap; the age notice shows its own two frames; each opens its page over the
// start screen at z-order 1000, with no sound.
TEST(MainSceneTest, TheChineseColumnStacksThePrivacyAndAgeButtonsAndOpensTheirPages)
{
  RoadDriver::useLanguage(test_support::kChinese.locale);
  RoadDriver road;
  ASSERT_TRUE(road.reachStartScreen());
  ASSERT_TRUE(road.acceptConsents());
  road.driver().step(30);
  auto worldBox = [&](const char* name) {
    Node* node = road.driver().findNode(name);
    return node ? RectApplyTransform(Rect(Vec2::ZERO, node->getContentSize()), node->getNodeToWorldTransform()) : Rect();
  };
  const Rect news = worldBox("AnnouncementButton");
  const Rect privacy = worldBox("PrivacyButton");
  const Rect age = worldBox("AgeNoticeButton");
  ASSERT_GT(privacy.size.height, 0.0f);
  ASSERT_GT(age.size.height, 0.0f);
  EXPECT_NEAR(privacy.getMinY(), news.getMaxY(), 0.5f);
  EXPECT_NEAR(age.getMinY(), privacy.getMaxY(), 0.5f);
  EXPECT_NEAR(privacy.getMidX(), news.getMidX(), 0.5f);
  EXPECT_NEAR(age.getMidX(), news.getMidX(), 0.5f);

  auto* ageButton = dynamic_cast<MenuItemSprite*>(road.driver().findNode("AgeNoticeButton"));
  ASSERT_NE(ageButton, nullptr);
  SpriteFrameCache* frames = SpriteFrameCache::getInstance();
  auto* normal = static_cast<Sprite*>(ageButton->getNormalImage());
  auto* pressed = static_cast<Sprite*>(ageButton->getSelectedImage());
  EXPECT_TRUE(normal->isFrameDisplayed(frames->getSpriteFrameByName("ui_login_button_prompt_1.png")));
  EXPECT_TRUE(pressed->isFrameDisplayed(frames->getSpriteFrameByName("ui_login_button_prompt_0.png")));
  EXPECT_FLOAT_EQ(pressed->getScale(), 1.0f);

  Node* screen = road.driver().findNode("MainScene");
  ASSERT_NE(screen, nullptr);
  std::vector<int> sounds;
  SoundController::setRequestListener([&sounds](int sound) { sounds.push_back(sound); });
  for (const auto& [button, page] : {std::pair{"AgeNoticeButton", "AgeReminder"}, std::pair{"PrivacyButton", "PrivacyConsent"}}) {
    static_cast<MenuItem*>(road.driver().findNode(button))->activate();
    road.driver().step();
    Node* opened = screen->getChildByName(page);
    ASSERT_NE(opened, nullptr) << button;
    EXPECT_EQ(opened->getLocalZOrder(), 1000) << button;
    opened->removeFromParent();
  }
  SoundController::setRequestListener({});
  EXPECT_EQ(sounds, std::vector<int>{}) << "the two buttons play no sound";
}

// The backgrounds' picture is 1136 points high: a phone's screen stretches it to its height, a
// tablet's shows it unscaled; the corner buttons keep their window places either way.
TEST(MainSceneTest, OnlyPhoneScreensScaleTheBackgroundsToTheirHeight)
{
  for (const Size frame : {Size(768, 1024), Size(1536, 2048), Size(640, 960), Size(720, 1560)}) {
    RoadDriver road(frame);
    ASSERT_TRUE(road.reachStartScreen());
    const bool tablet = frame.width / frame.height == 0.75f;
    const float height = Director::getInstance()->getWinSize().height;
    for (const char* name : {"BackBackground", "FrontBackground"}) {
      Node* background = road.driver().findNode(name);
      ASSERT_NE(background, nullptr) << name;
      EXPECT_FLOAT_EQ(background->getScaleY(), tablet ? 1.0f : height / 1136) << name << " " << frame.width;
    }
    Node* news = road.driver().findNode("AnnouncementButton");
    ASSERT_NE(news, nullptr);
    // The share switch is off: its bottom sits 20 points above the window's bottom edge, however
    // much the background stretches it.
    ASSERT_FALSE(ShareManager::getInstance()->isShareSwitchOn());
    const Rect box = RectApplyTransform(Rect(Vec2::ZERO, news->getContentSize()), news->getNodeToWorldTransform());
    EXPECT_NEAR(box.getMinY(), 20, 0.05f) << frame.width;
    // Its right edge 20 points in from the window's, however wide the window is.
    EXPECT_NEAR(box.getMaxX(), Director::getInstance()->getWinSize().width - 20, 0.5f) << frame.width;
  }
}



}  // namespace
