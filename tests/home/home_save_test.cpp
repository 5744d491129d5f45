// The home's saved row, its upgrade, reset and drop, the checked downloads of its tables, and the
// buffs of complete racks reaching the buff manager.
#include "HomeTestSupport.h"

#include "app/GameWiring.h"
#include "battle/VornBuffManager.h"
#include "home/HomeIds.h"
#include "hero/ZevuziDodOrazeru.h"
#include "home/HomeWiring.h"
#include "state/GameReset.h"

#include "cocos2d/io/FileUtils.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

using namespace hometest;
using statetest::queryValue;

namespace {
// A count query returns one row even for an empty table, so zero rows reads as "0". std::stoi
// throws on text that does not start with a number, which fails the test.
int rowCount() { return std::stoi(queryValue("select count(*) from hero_home_appearance")); }
}  // namespace

TEST_F(HomeTest, AFreshSaveHasNoRowUntilTheFirstChange)
{
  EXPECT_EQ(rowCount(), 0);
  home->loadFromDatabase();
  EXPECT_EQ(home->state(), HomeState{});
  EXPECT_FALSE(home->isUnlockHouse());
  EXPECT_EQ(home->state().furnitureShowView, "1,1,1;2,1,1;3,1,1;11,1,1;12,1,1;13,1,1");
  ASSERT_TRUE(home->unlockDockHouse());
  // unlockDockHouse already writes the row, since it fails when the table is gone, so this is a
  // second save. The count of one and the id 1 below show that a save rewrites the row instead of
  // adding another.
  ASSERT_TRUE(home->saveToDatabase());
  EXPECT_EQ(rowCount(), 1);
  EXPECT_EQ(queryValue("select id from hero_home_appearance"), "1");
  // The id plus the 23 values of HomeState. A new saved value changes this count and belongs in
  // the round trip below as well.
  EXPECT_EQ(statetest::columnCount("hero_home_appearance"), 24);
}

TEST_F(HomeTest, EveryValueRoundTrips)
{
  // Neighbouring columns get different values, down to two build times one second apart, so a
  // value that lands in the column beside its own fails the comparison.
  HomeState all;
  all.unlockProgress = "kept";
  all.task = "kept too";
  all.isUnlock = 1;
  all.exp = 12;
  all.level = 4;
  all.suitShowView = "3;9";
  all.weaponShowView = "1";
  all.furnitureShowView = "1,2,2";
  all.unlockRate = "93001,5";
  all.buildTask = "201,1";
  all.buildTime = "1798416000";
  all.houseNumberLevel = 2;
  all.streetLampLevel = 3;
  all.fenceLevel = 4;
  all.sofaLevel = 5;
  all.tableLevel = 2;
  all.bedLevel = 3;
  all.dockIsUnlock = 1;
  all.dockUnlockRate = "93010,4";
  all.stageLevel = 3;
  all.stageExp = 7;
  all.stageBuildTask = "301,0";
  all.stageBuildTime = "1798415999";
  ASSERT_TRUE(DataController::excSqlVec(all.saveSql()));
  EXPECT_EQ(saved(), all);
}

TEST_F(HomeTest, AnOlderTableGainsTheLaterColumnsWithTheirDefaults)
{
  // The old layout has just four columns, and its row holds values that differ from a new home's,
  // so the upgrade can be seen to keep them.
  ASSERT_TRUE(DataController::excSqlVec({{"drop table hero_home_appearance", {}},
                                         {"create table hero_home_appearance (id integer primary key, isUnlock integer,"
                                          " level integer, furnitureShowView text)",
                                          {}},
                                         {"insert into hero_home_appearance values (1, 1, 3, '2,1,2')", {}}}));
  ASSERT_TRUE(home->createAndUpgradeTable());
  // Adding a column that already exists is an SQL error, so the second run succeeds only if the
  // upgrade looks at which columns are there.
  ASSERT_TRUE(home->createAndUpgradeTable()) << "the check runs at every start";
  const HomeState loaded = saved();
  EXPECT_EQ(loaded.isUnlock, 1);
  EXPECT_EQ(loaded.level, 3);
  EXPECT_EQ(loaded.dockIsUnlock, 0);
  // The added columns take their own defaults in the existing row: the stage starts at level 1,
  // while its experience and the dock start at 0.
  EXPECT_EQ(loaded.stageLevel, 1);
  EXPECT_EQ(loaded.stageExp, 0);
  EXPECT_EQ(loaded.furnitureShowView, "2,1,2");
}

TEST_F(HomeTest, ANonNumberInAnIntegerColumnReadsZero)
{
  HomeState state;
  state.setValueByColumn("level", "abc");
  // Leading digits count and the rest is dropped, so "42x" gives 42, while "abc" has none and
  // gives 0. The unknown column on the next line must leave both values alone.
  state.setValueByColumn("exp", "42x");
  state.setValueByColumn("unknown", "5");
  EXPECT_EQ(state.level, 0);
  EXPECT_EQ(state.exp, 42);
}

TEST_F(HomeTest, AFailedSaveLeavesMemoryAsTheSave)
{
  // Without the table no save can succeed, so each change below has to be undone in memory or
  // never made there.
  ASSERT_TRUE(DataController::excSqlVec({{"drop table hero_home_appearance", {}}}));
  EXPECT_FALSE(home->unlockDockHouse());
  EXPECT_FALSE(home->isUnlockDockHouse());
  // 100 covers the donation of 50, so the refusal is not for want of gold.
  setGold(100);
  EXPECT_FALSE(home->donateHouseUnlock(93001, 50));
  EXPECT_EQ(gold(), 100) << "nothing is paid for what was not saved";
  EXPECT_TRUE(home->state().unlockRate.empty());
}

TEST_F(HomeTest, ResetAndDropStartAfresh)
{
  HomeManager* first = HomeManager::getInstance();
  first->setHomeBuffsRefresh({});
  ASSERT_TRUE(first->createAndUpgradeTable());
  ASSERT_TRUE(first->unlockDockHouse());
  // The reset discards the instance but not the saved row. The next instance therefore starts
  // locked and shows the dock unlocked only after loading.
  HomeManager::resetInstance();
  HomeManager* second = HomeManager::getInstance();
  EXPECT_FALSE(second->isUnlockDockHouse());
  second->setHomeBuffsRefresh({});
  second->loadFromDatabase();
  EXPECT_TRUE(second->isUnlockDockHouse());

  // The game reset drops the table among its stores; the new game's steps make it again.
  GameWiring::install();
  const auto drops = GameReset::drops();
  // The step is found by its name, so renaming it breaks this test. The assertion after it must
  // come before the use of drop, because the end iterator must not be dereferenced.
  const auto drop = std::find_if(drops.begin(), drops.end(), [](const auto& step) { return step.name == "hero home"; });
  ASSERT_NE(drop, drops.end());
  drop->run();
  EXPECT_FALSE(DataController::tableIsExist(HomeState::kTable));
  HomeManager* fresh = HomeManager::getInstance();
  fresh->setHomeBuffsRefresh({});
  // The table has to exist again before the load. The state then equals a new home's, so the
  // unlocked dock survives neither in the table nor in memory.
  ASSERT_TRUE(fresh->createAndUpgradeTable());
  fresh->loadFromDatabase();
  EXPECT_EQ(fresh->state(), HomeState{});
  HomeManager::resetInstance();
}

TEST_F(HomeTest, ARaceBoughtWithAHomeResourceCountsAndPaysItThroughTheHome)
{
  GameWiring::install();
  ZevuziDodOrazeru::resetInstance();
  ZevuziDodOrazeru* races = ZevuziDodOrazeru::getInstance();
  races->createRaceTable();
  ASSERT_TRUE(races->loadRaces());
  // The caller owns the race that initRaceData returns. The two assertions below fix its price as
  // id;amount, here 50 of 93001, on which the gold amounts that follow depend.
  const std::unique_ptr<RaceData> race(races->initRaceData(106, nullptr));
  ASSERT_EQ(race->unlockType, 2);
  ASSERT_EQ(race->value, "93001;50");
  // One short of the price, then exactly the price: 49 is refused and 50 is enough.
  setGold(49);
  EXPECT_EQ(races->getHomeResourceCount(HomeIds::kGold), 49);
  EXPECT_FALSE(races->isUnlockConditionMet(*race));
  setGold(50);
  EXPECT_TRUE(races->isUnlockConditionMet(*race));
  races->checkRaceUnlock(race.get(), nullptr);
  EXPECT_NE(races->getRaceById(106), nullptr);
  EXPECT_EQ(gold(), 0) << "paid through the home";
  ZevuziDodOrazeru::resetInstance();
}

TEST_F(HomeTest, CompleteRacksReachTheBuffManager)
{
  HomeManager::resetInstance();
  HomeManager* shared = HomeManager::getInstance();
  FakeGoods goods;
  // The shared manager is given the address of a local object, so the reset at the end must run
  // before goods goes out of scope.
  shared->setGoodsSource(&goods);
  shared->setHomeBuffsRefresh({});
  HomeWiring::install();
  // A function rather than a stored list, so each call reads what the buff manager holds at that
  // moment.
  const auto ids = [] { return VornBuffManager::getInstance()->features().homeBuffIds(); };
  shared->refreshRackData(2);
  shared->refreshRackData(1);
  EXPECT_TRUE(ids().empty());
  // Every piece of the game's first equipment rack displayed.
  for (const auto& [key, value] : shared->tables().villaShow) {
    const cocos2d::ValueMap& rack = value.asValueMap();
    for (const std::string& piece : HomeRow::split(rack.at("equipID").asString(), ';')) {
      // Displayed goods are keyed by type and piece id. The pieces of one row share a number made
      // from its key, so row 1 gives 901.
      goods.displayed[{rack.at("type").asInt(), std::stoi(piece)}] = 900 + std::stoi(key);
    }
  }
  shared->refreshRackData(2);
  shared->refreshRackData(1);
  const std::vector<int> granted = shared->getShowAttributeIds();
  // Without this check two empty lists would pass the comparison below, which also compares the
  // order of the ids.
  EXPECT_FALSE(granted.empty());
  EXPECT_EQ(ids(), granted);
  HomeManager::resetInstance();
}

namespace {

// A download folder searched before the game's files, as the launch sets it up.
class Downloads : public HomeTest {
 protected:
  void SetUp() override
  {
    HomeTest::SetUp();
    folder = std::filesystem::path(cocos2d::FileUtils::getInstance()->getWritablePath()) / "home-downloads";
    std::filesystem::create_directories(folder);
    // The true puts the folder in front of the other search paths, so a file there hides the
    // game's file of the same name.
    cocos2d::FileUtils::getInstance()->addSearchPath(folder.string() + "/", true);
  }
  void TearDown() override
  {
    // The search paths are shared by the whole process. The folder is taken out of them before it
    // is deleted, so that later tests do not search it.
    std::vector<std::string> paths = cocos2d::FileUtils::getInstance()->getSearchPaths();
    std::erase_if(paths, [this](const std::string& path) { return path.find("home-downloads") != std::string::npos; });
    cocos2d::FileUtils::getInstance()->setSearchPaths(paths);
    std::filesystem::remove_all(folder);
  }
  void download(const std::string& file, const std::string& text) const
  {
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // purge. FileUtils remembers where it found a name, and without the purge it could go on using
    // the game's copy.
    std::ofstream(folder / file) << text;
    cocos2d::FileUtils::getInstance()->purgeCachedEntries();
  }
  static std::string plist(const std::string& body)
  {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + body + "</dict></plist>\n";
  }
  std::filesystem::path folder;
};

}  // namespace

TEST_F(Downloads, ABadDownloadKeepsTheGamesCopy)
{
  // Read before anything is downloaded, so this is the game's own table, against which each
  // rejected download is compared.
  const cocos2d::ValueMap bundled = HomeTables::loadTable(HomeTables::kVillaLevel);
  ASSERT_TRUE(HomeTables::hasExpectedShape(HomeTables::kVillaLevel, bundled));
  // This row passes the check as it stands, as the last download shows, so each bad case fails for
  // its own fault alone. The text "2" shows that a number written as a string is accepted.
  const std::string goodRow =
      "<key>completion</key><integer>7</integer><key>itemID</key><integer>93001</integer><key>number</key>"
      "<integer>1</integer><key>donateGroupID</key><integer>11</integer><key>equipmentShowNum</key><integer>2</integer>"
      "<key>weaponShowNum</key><string>2</string>";
  struct Case {
    const char* what;
    std::string text;
  };
  // The cut at 200 characters falls inside the closing tag after the row's number value. In the
  // text case itemID appears twice and the later entry replaces the first, so the row ends up with
  // "gold". A table without rows is refused too.
  for (const Case& c : {Case{"cut short", plist("<key>1</key><dict>" + goodRow).substr(0, 200)},
                        Case{"not a plist", "{\"1\": {}}"},
                        Case{"a key that is no number", plist("<key>one</key><dict>" + goodRow + "</dict>")},
                        Case{"a row that is no dictionary", plist("<key>1</key><string>x</string>")},
                        Case{"a value missing", plist("<key>1</key><dict><key>completion</key><integer>7</integer></dict>")},
                        Case{"a number that is text", plist("<key>1</key><dict>" + goodRow +
                                                            "<key>itemID</key><string>gold</string></dict>")},
                        Case{"empty", plist("")}}) {
    download(HomeTables::kVillaLevel, c.text);
    EXPECT_EQ(HomeTables::loadTable(HomeTables::kVillaLevel), bundled) << c.what;
  }
  download(HomeTables::kVillaLevel, plist("<key>1</key><dict>" + goodRow + "</dict>"));
  const cocos2d::ValueMap taken = HomeTables::loadTable(HomeTables::kVillaLevel);
  // An accepted download replaces the whole table; the game's other rows are not merged in.
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_EQ(HomeRow::intOf(HomeRow::row(taken, "1"), "completion"), 7);
}

TEST_F(Downloads, AGroupsDrawListsMustMatch)
{
  cocos2d::ValueMap groups;
  // Two ids with one number fail because the lists differ in length. Below, "5,-1" has the right
  // length but a negative number, while "5,0" passes, so zero is allowed.
  groups["10"] = cocos2d::Value(group("201", 2, "202,203", "5"));
  EXPECT_FALSE(HomeTables::hasExpectedShape(HomeTables::kDonateGroup, groups));
  groups["10"] = cocos2d::Value(group("201", 2, "202,203", "5,-1"));
  EXPECT_FALSE(HomeTables::hasExpectedShape(HomeTables::kDonateGroup, groups));
  groups["10"] = cocos2d::Value(group("201", 2, "202,203", "5,0"));
  EXPECT_TRUE(HomeTables::hasExpectedShape(HomeTables::kDonateGroup, groups));
  // The small tables that the tests use must pass the same check as the real ones.
  EXPECT_TRUE(HomeTables::hasExpectedShape(HomeTables::kDonate, smallTables().donate));
  EXPECT_TRUE(HomeTables::hasExpectedShape(HomeTables::kVillaShow, smallTables().villaShow));
}

TEST_F(HomeTest, TheGamesTablesHaveTheirShape)
{
  const HomeTables tables = HomeTables::load();
  for (const auto& [file, table] : std::vector<std::pair<const char*, const cocos2d::ValueMap*>>{
           {HomeTables::kVillaShow, &tables.villaShow}, {HomeTables::kVillaLevel, &tables.villaLevel},
           {HomeTables::kVillaDecoration, &tables.villaDecoration}, {HomeTables::kDonateGroup, &tables.donateGroup},
           {HomeTables::kDonate, &tables.donate}, {HomeTables::kSongVenue, &tables.songVenue}}) {
    EXPECT_TRUE(HomeTables::hasExpectedShape(file, *table)) << file;
  }
  // Every delivery a group names and every level's group exist.
  for (const auto& [key, value] : tables.donateGroup) {
    for (const std::string& id : HomeRow::split(value.asValueMap().at("donateId").asString(), ',')) {
      EXPECT_NE(HomeRow::row(tables.donate, id), nullptr) << key << ": " << id;
    }
  }
  for (int level = 1; level <= HomeIds::kMaxLevel; ++level) {
    for (const cocos2d::ValueMap* levels : {&tables.villaLevel, &tables.songVenue}) {
      // Rows are keyed by text, so the group id is read as a number and turned back into text for
      // the lookup. Both tables need a row for each level from 1 up to and including the highest.
      const int groupId = HomeRow::intOf(HomeRow::row(*levels, std::to_string(level)), "donateGroupID");
      EXPECT_NE(HomeRow::row(tables.donateGroup, std::to_string(groupId)), nullptr) << level;
    }
  }
}
