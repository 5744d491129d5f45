// The cloud store's save routing and interval, the account name, the cloud bridge's answers and
// the reader of the leaderboard cache.
#include "../support/FreshGameTables.h"
#include "app/AppDelegate.h"
#include "app/GameWiring.h"
#include "data/BaseData.h"
#include "data/DBUtil.h"
#include "hero/GamePlayer.h"
#include "items/EquipmentData.h"
#include "items/GoodsData.h"
#include "net/AVCloudManagerC.h"
#include "net/CloudStorageManager.h"
#include "net/ScreenKind.h"
#include "net/TopPlayersCache.h"
#include "state/GameController.h"

#include "cocos2d/base/AutoreleasePool.h"
#include "cocos2d/io/FileUtils.h"
#include "cocos2d/io/UserDefault.h"

#include <gtest/gtest.h>

#include <cstdio>

TEST(CloudStore, SaveIntervalIsSixHundredSecondsFromTheStamp)
{
  CloudStorageManager* cloud = CloudStorageManager::getInstance();
  cocos2d::UserDefault::getInstance()->setIntegerForKey(CloudStorageManager::kSaveStampKey, 0);
  const long long start = 1767225600;
  EXPECT_TRUE(cloud->checkSaveInterval(start));
  EXPECT_FALSE(cloud->checkSaveInterval(start + 599));
  EXPECT_EQ(cocos2d::UserDefault::getInstance()->getIntegerForKey(CloudStorageManager::kSaveStampKey, 0), start)
      << "a refused save does not move the stamp";
  EXPECT_TRUE(cloud->checkSaveInterval(start + 600));
  // A stamp in the future (the clock was set back) holds every save until 600 s past it.
  EXPECT_FALSE(cloud->checkSaveInterval(start + 100));
  EXPECT_TRUE(cloud->checkSaveInterval(start + 1200));
}

TEST(CloudStore, SaveOutsideOnlineModeReachesNobody)
{
  GameController::getInstance()->setOnlineMode(0);
  int completions = 0;
  CloudStorageManager::getInstance()->saveCurrentPlayer([&] { ++completions; });
  EXPECT_EQ(completions, 0) << "the cloud path never calls back";
}

TEST(CloudBridge, NobodyLoggedInAnswersAnEmptyListAndLogInCallsNoOne)
{
  AVCloudManagerC* bridge = AVCloudManagerC::getInstance();
  EXPECT_FALSE(bridge->isLoggedIn());
  EXPECT_EQ(bridge->getCurrentPlayer(), nullptr);
  int lists = 0;
  std::size_t size = 99;
  bridge->getPlayers({"a", "b"}, [&](const std::vector<GamePlayer*>& players) {
    ++lists;
    size = players.size();
  });
  EXPECT_EQ(lists, 1);
  EXPECT_EQ(size, 0u);
  bridge->getPlayers({"a"}, nullptr);  // an empty callback is not called
  EXPECT_EQ(lists, 1);
  // The log-in and the fetch do nothing yet: neither completion runs.
  int logIns = 0;
  CloudStorageManager::getInstance()->logInCloud([&](bool) { ++logIns; });
  EXPECT_EQ(logIns, 0);
  EXPECT_FALSE(bridge->isLoggedIn());
}

TEST(LeaderboardCache, ReadsAKeyedCacheAndNothingElse)
{
  const std::string dir = cocos2d::FileUtils::getInstance()->getWritablePath();
  std::remove((dir + "NoSuchCache.db").c_str());
  EXPECT_TRUE(TopPlayersCache::read(dir + "NoSuchCache.db").players.empty());
  EXPECT_EQ(DBUtil::inspectFile(dir + "NoSuchCache.db"), DBUtil::FileKind::Keyed) << "opening a missing cache leaves an empty one";
  EXPECT_TRUE(TopPlayersCache::read(dir + "NoSuchCache.db").players.empty()) << "and the empty one reads as no players";
  std::remove((dir + "NoSuchCache.db").c_str());

  const std::string path = dir + "CacheFixture.db";
  std::remove(path.c_str());
  ASSERT_EQ(DBUtil::initDB(path), DBUtil::OK);
  ASSERT_EQ(DBUtil::createTable("create table TopPlayer (username text, nickname text, helmetVisible text, weapon text);", "TopPlayer"),
            DBUtil::OK);
  ASSERT_EQ(DBUtil::createTable("create table TopPlayerEquipments (goods_id text, TopPlayerGameUserId text);", "TopPlayerEquipments"),
            DBUtil::OK);
  // A name with a quote travels as a bound value, never as SQL.
  ASSERT_EQ(DBUtil::insertData({"insert into TopPlayer values (?, ?, ?, ?);", {std::string("o'hara"), std::string("Ohara"), std::string(""), std::string("12")}}),
            DBUtil::OK);
  ASSERT_EQ(DBUtil::insertData({"insert into TopPlayerEquipments values (?, ?);", {std::string("1001"), std::string("o'hara")}}), DBUtil::OK);
  DBUtil::closeDB();
  ASSERT_EQ(DBUtil::inspectFile(path), DBUtil::FileKind::Keyed);

  const TopPlayersCache::Rows rows = TopPlayersCache::read(path);
  ASSERT_EQ(rows.players.size(), 1u);
  EXPECT_EQ(rows.players[0].at("username"), "o'hara");
  EXPECT_EQ(rows.players[0].at("weapon"), "12");
  ASSERT_EQ(rows.equipments.size(), 1u);
  EXPECT_EQ(rows.equipments[0].at("TopPlayerGameUserId"), "o'hara");
}

// The launch's load and a reload turn the keyed cache of the data folder into held player records.
TEST(LeaderboardCache, TheLaunchAndAReloadHoldTheCachedPlayersAsRecords)
{
  constexpr int kSword = 10000;        // a weapon of the normal mode's tables: level 1, attack 3 to 5
  constexpr int kScaledHelm = 220003;   // a helm of the normal mode only, its level from the save's deepest floor
  GameWiring::installBasics();
  // The save the launch has opened before it loads the cache: unlocked difficulty 2, floor 37 there.
  openFreshGameTables();
  GameController::getInstance()->setUnlockDifficulty(1, 2);
  GameController::getInstance()->setMaxFloor(1, 37, 2);
  const int scaledLevel = (2 - 1) * 10 + 37 / 10;
  const std::string path = TopPlayersCache::defaultPath();
  std::remove(path.c_str());
  ASSERT_EQ(DBUtil::initDB(path), DBUtil::OK);
  ASSERT_EQ(DBUtil::createTable("create table TopPlayer (username text, nickname text, characterLevel text, weapon text, helm text, "
                                "armor text, leg text, shoes text, gloves text, necklace text, ring text);",
                                "TopPlayer"),
            DBUtil::OK);
  ASSERT_EQ(DBUtil::createTable("create table TopPlayerEquipments (goods_id text, have_id text, gold_point text, rare text, enchant text, "
                                "lock text, have_num text, reform_num text, in_ware_house text, strengthen_level text, new_goods text, "
                                "reform text, TopPlayerGameUserId text);",
                                "TopPlayerEquipments"),
            DBUtil::OK);
  const std::string zero("0");
  ASSERT_EQ(DBUtil::insertData({"insert into TopPlayer values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?);",
                                {std::string("ann"), std::string("Ann"), std::string("31"), std::string("41"), zero, zero, zero, zero,
                                 zero, zero, zero}}),
            DBUtil::OK);
  ASSERT_EQ(DBUtil::insertData({"insert into TopPlayer values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?);",
                                {std::string("bob"), std::string("Bob"), std::string("5"), std::string("41"), zero, zero, zero, zero,
                                 zero, zero, zero}}),
            DBUtil::OK);
  ASSERT_EQ(DBUtil::insertData({"insert into TopPlayer values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?);",
                                {std::string("cat"), std::string("Cat"), std::string("9"), zero, std::string("42"), zero, zero, zero,
                                 zero, zero, zero}}),
            DBUtil::OK);
  // Ann's sword, kept in the warehouse; bob wears nothing of it.
  ASSERT_EQ(DBUtil::insertData({"insert into TopPlayerEquipments values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?);",
                                {std::to_string(kSword), std::string("41"), zero, std::string("3"), zero, zero, std::string("1"), zero,
                                 std::string("1"), zero, zero, zero, std::string("ann")}}),
            DBUtil::OK);
  ASSERT_EQ(DBUtil::insertData({"insert into TopPlayerEquipments values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?);",
                                {std::to_string(kScaledHelm), std::string("42"), zero, std::string("1"), zero, zero, std::string("1"),
                                 zero, zero, zero, zero, zero, std::string("cat")}}),
            DBUtil::OK);
  DBUtil::closeDB();
  ASSERT_EQ(DBUtil::inspectFile(path), DBUtil::FileKind::Keyed);

  CloudStorageManager* cloud = CloudStorageManager::getInstance();
  auto check = [&](const char* when) {
    const std::vector<GamePlayer*>& players = cloud->getTopPlayers();
    ASSERT_EQ(players.size(), 3u) << when;
    EXPECT_EQ(players[0]->getUsername(), "ann") << when;
    EXPECT_EQ(players[0]->getNickName(), "Ann") << when;
    EXPECT_EQ(players[0]->getCharacterLevel(), 31) << when;
    ASSERT_EQ(players[0]->getEquipments().size(), 1u) << when;
    const GoodsData* sword = players[0]->getEquipments().at(0);
    EXPECT_EQ(sword->getGoodsId(), kSword) << when;
    EXPECT_EQ(sword->getHaveId(), 41) << when;
    EXPECT_EQ(sword->getRare(), 3) << when;
    EXPECT_EQ(sword->getLocation(), 1) << when << ": the warehouse value (a new piece is in the bag, 2)";
    // A piece made in full: its table's level, base attack and description, as a full make of its id.
    const auto* made = dynamic_cast<const EquipmentData*>(sword);
    const EquipmentData* full = EquipmentData::create(1, kSword, false, false);
    ASSERT_TRUE(made && full) << when;
    EXPECT_EQ(made->getNewLevel(), 1) << when;
    EXPECT_FALSE(full->getDes1().empty());
    EXPECT_EQ(made->getDes1(), full->getDes1()) << when;
    ASSERT_NE(made->getBaseAttr(), nullptr) << when;
    EXPECT_EQ(made->getBaseAttr()->atk_min, 3) << when;
    EXPECT_EQ(made->getBaseAttr()->atk_max, 5) << when;
    ASSERT_EQ(players[2]->getEquipments().size(), 1u) << when;
    const auto* scaled = dynamic_cast<const EquipmentData*>(players[2]->getEquipments().at(0));
    ASSERT_NE(scaled, nullptr) << when;
    EXPECT_EQ(scaled->getNewLevel(), scaledLevel) << when << ": the level of the save's floors";
    EXPECT_NE(scaled->getNewPool(), 0) << when << ": a prize helm draws its pool";
    EXPECT_EQ(players[1]->getUsername(), "bob") << when;
    EXPECT_TRUE(players[1]->getEquipments().empty()) << when << ": a piece filed under another name";
    // The manager holds the records past the frame's autorelease pool.
    GamePlayer* first = players[0];
    first->retain();
    cocos2d::PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_EQ(first->getReferenceCount(), 2u) << when;
    first->release();
  };
  cloud->setTopPlayers({});
  AppDelegate::loadTopPlayerCache();
  check("at launch");
  cloud->setTopPlayers({});
  cloud->reload();
  check("after a reload");
  std::remove(path.c_str());
  cloud->reload();
  EXPECT_TRUE(cloud->getTopPlayers().empty()) << "no cache, no players";
}

TEST(ScreenKind, ExactPortraitFrameSizes)
{
  struct Case {
    float width, height;
    bool iPhone4, iPad, iPadClassic;
  };
  const Case cases[] = {
      {640, 960, true, false, false},   {768, 1024, false, true, true}, {1536, 2048, false, true, false},
      {1024, 768, false, false, false}, {640, 1136, false, false, false}, {768.5f, 1024, false, false, false},
      {1536, 2047, false, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isIPhone4Frame(c.width, c.height), c.iPhone4) << c.width << "x" << c.height;
    EXPECT_EQ(isIPadFrame(c.width, c.height), c.iPad) << c.width << "x" << c.height;
    EXPECT_EQ(isIPadClassicFrame(c.width, c.height), c.iPadClassic) << c.width << "x" << c.height;
  }
}
