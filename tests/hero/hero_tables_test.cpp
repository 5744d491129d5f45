// Level rows, the bonus table and the hero tables with their run copies.
#include "HeroTestSupport.h"
#include "../support/HostileTables.h"

using namespace herotest;
using statetest::queryValue;

namespace {

// Checks how hero records are read from the level tables and how the hero's state is saved,
// loaded, copied and dropped in the database. Modes 1 and 3 share the main tables, while mode 2,
// the dream mode, has tables of its own, and a flag picks the main table or its run copy. Most
// tests set fields on the shared manager, save, and then query the table directly or load again,
// so that what was written is told apart from what is still in memory. Loading overwrites those
// fields, so a test that needs them afterwards sets them again.
class HeroTables : public HeroTest {};

TEST_F(HeroTables, LevelRowsReadTheirEightKeysAndNothingElse)
{
  HeroData* first = HeroData::createForLevel(1, 1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->level, 1);
  EXPECT_EQ(first->hp, 100);
  EXPECT_EQ(first->mp, 20);
  EXPECT_EQ(first->atk_min, 5);
  EXPECT_EQ(first->atk_max, 9);
  EXPECT_EQ(first->mage, 3);
  EXPECT_EQ(first->defence, 10);
  EXPECT_FLOAT_EQ(first->speed, 1.5f);
  EXPECT_EQ(first->exp, 50);
  EXPECT_EQ(first->luck, 0) << "keys other than the eight are ignored";
  // This row gives no speed or experience; a missing key reads as 0 and does not refuse the row.
  HeroData* bare = HeroData::createForLevel(3, 7);  // modes 3-5 read the main table
  ASSERT_NE(bare, nullptr);
  EXPECT_FLOAT_EQ(bare->speed, 0.0f);
  EXPECT_EQ(bare->exp, 0);
  EXPECT_EQ(HeroData::createForLevel(1, 4), nullptr);
  EXPECT_EQ(HeroData::createForLevel(2, 1)->hp, 80) << "the dream mode has its own table";
  // A null dictionary gives no record, so callers have to test the result before using it.
  EXPECT_EQ(HeroData::createFromDict(nullptr, 1), nullptr);
}

TEST_F(HeroTables, LevelRowsOutOfRangeTakeTheDefaultAndALevelMustNeedMoreExperience)
{
  // Hand-made rows of the dream mode: row 2 needs no more than row 1, row 3 has negative health,
  // row 4 an experience past the bound (0, so no more than row 3), row 5 negative magic points
  // and an attack past the bound.
  test_support::HostileTables hostile;
  EXPECT_EQ(HeroData::createForLevel(2, 1)->exp, 10);
  EXPECT_EQ(HeroData::createForLevel(2, 2), nullptr);
  HeroData* third = HeroData::createForLevel(2, 3);
  // A row is compared with the row before it even when that one was refused: row 2 yields null,
  // yet its experience is still the mark row 3 has to pass.
  ASSERT_NE(third, nullptr) << "row 2 is out, but row 3 still needs more than it";
  // Health falls back to 1, not to 0 like the magic points and attack below.
  EXPECT_EQ(third->hp, 1);
  EXPECT_EQ(HeroData::createForLevel(2, 4), nullptr);
  HeroData* fifth = HeroData::createForLevel(2, 5);
  ASSERT_NE(fifth, nullptr);
  EXPECT_EQ(fifth->mp, 0);
  // Each value falls back by itself: the maximum past the bound becomes 0, while the minimum in
  // the same row keeps its 2.
  EXPECT_EQ(fifth->atk_max, 0);
  EXPECT_EQ(fifth->atk_min, 2);
}

TEST_F(HeroTables, TheBonusStoresOnlyPositiveAttributesBesideHp)
{
  HeroData* bonus = HeroData::create();
  bonus->mp = -3;
  bonus->atk = 2;
  bonus->speed = 2.0f;
  bonus->level = 4;
  bonus->exp = 9;
  ASSERT_TRUE(DataController::excSqlVec(bonus->getSaveSql(3, false)));
  EXPECT_EQ(queryValue("select hp || ',' || mp || ',' || atk from hero_plus"), "0,0,2") << "mode 3 writes hero_plus";
  // Saved under mode 3 and loaded under mode 1, which works because both use hero_plus. Speed,
  // level and experience were set above but come back as 0, since the bonus does not store them.
  HeroData* back = HeroData::loadFromTable(1, false);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->mp, 0);
  EXPECT_EQ(back->atk, 2);
  EXPECT_FLOAT_EQ(back->speed, 0.0f);
  EXPECT_EQ(back->level, 0);
  EXPECT_EQ(back->exp, 0);

  // Saving a second bonus replaces the first, so the count stays at 1. The all-zero row still
  // loads as a record, unlike the empty dream table below, which gives null.
  ASSERT_TRUE(DataController::excSqlVec(HeroData::create()->getSaveSql(1, false)));
  EXPECT_EQ(queryValue("select count(*) from hero_plus"), "1");
  HeroData* zero = HeroData::loadFromTable(1, false);
  ASSERT_NE(zero, nullptr);
  EXPECT_EQ(zero->getAttrsMap(), HeroData::create()->getAttrsMap());
  EXPECT_EQ(HeroData::loadFromTable(2, false), nullptr) << "an empty table gives no record";
  // A mode without a table yields an empty batch, so there is nothing to execute.
  EXPECT_TRUE(HeroData::create()->getSaveSql(6, false).empty());
}

TEST_F(HeroTables, CopiesGoBothWaysExceptTheDreamModesWayBack)
{
  // The two flags name the source and the target, true meaning the run copy. Equal flags would
  // copy a table onto itself, so they give no statements in any of the five modes.
  for (int mode = 1; mode <= 5; ++mode) {
    EXPECT_TRUE(HeroData::getCopyTableSql(mode, false, false).empty()) << mode;
    EXPECT_TRUE(HeroData::getCopyTableSql(mode, true, true).empty()) << mode;
  }
  EXPECT_TRUE(HeroData::getCopyTableSql(2, true, false).empty());
  const SqlBatch toRun = HeroData::getCopyTableSql(2, false, true);
  ASSERT_EQ(toRun.size(), 3u);
  EXPECT_NE(toRun[0].sql.find("create table if not exists hero_plus_dl_temp"), std::string::npos);
  EXPECT_NE(toRun[2].sql.find("insert into hero_plus_dl_temp select * from hero_plus_dl"), std::string::npos);

  HeroManager* hero = heroes();
  hero->nowHp = 40;
  hero->nowLevel = 3;
  ASSERT_TRUE(hero->saveHeroAttr(2, true));
  // The dream mode's way back reports success although it copies nothing, whereas equal source and
  // target, two lines on, report failure. A caller can't read true as "rows were copied".
  EXPECT_TRUE(hero->copyHeroTables(2, true, false));
  EXPECT_EQ(queryValue("select count(*) from hero_attr_dl"), "0") << "nothing of a dream run flows back";
  EXPECT_FALSE(hero->copyHeroTables(1, false, false));
  // Mode 3 saves into the main table that mode 1 copies from, so the run copy ends up with the 40
  // and 3 set above.
  ASSERT_TRUE(hero->saveHeroAttr(3, false));
  ASSERT_TRUE(hero->copyHeroTables(1, false, true));
  EXPECT_EQ(queryValue("select now_hp || ',' || now_level from hero_attr_temp"), "40,3");
}

TEST_F(HeroTables, ARunCopyIsOneTransaction)
{
  HeroManager* hero = heroes();
  hero->nowHp = 7;
  ASSERT_TRUE(hero->saveHeroAttr(1, false));
  // Different values on the two sides make the outcome readable: a hero_plus copy that stayed in
  // place would leave 66 in the run table, an undone one leaves 55.
  ASSERT_TRUE(DataController::excSqlVec({{"insert into hero_plus_temp (hp) values (55)", {}},
                                         {"insert into hero_plus (hp) values (66)", {}}}));
  // A copy whose last statement fails leaves the earlier ones undone as well.
  ASSERT_TRUE(DataController::excSqlVec({{"drop table hero_attr_temp", {}},
                                         {"create table hero_attr_temp (now_hp integer)", {}}}));
  EXPECT_FALSE(hero->copyHeroTables(1, false, true));
  EXPECT_EQ(queryValue("select hp from hero_plus_temp"), "55");
}

TEST_F(HeroTables, HeroAttributesPerModeAndTheDreamModesEmptyMainTable)
{
  HeroManager* hero = heroes();
  hero->nowHp = 30;
  hero->nowMp = 4;
  hero->nowExp = 77;
  hero->nowLevel = 2;
  // Saving the dream mode to its main table succeeds without writing a row, so the load that
  // follows finds nothing and resets the fields to 0, 0, 0 and level 1.
  ASSERT_TRUE(hero->saveHeroAttr(2, false));
  EXPECT_EQ(queryValue("select count(*) from hero_attr_dl"), "0");
  hero->loadHeroAttr(2, false);
  EXPECT_EQ((std::array<int, 4>{hero->nowHp, hero->nowMp, hero->nowExp, hero->nowLevel}), (std::array<int, 4>{0, 0, 0, 1}));

  // The load above has wiped these fields, so they are set again before the main table is saved.
  hero->nowHp = 30;
  hero->nowLevel = 2;
  ASSERT_TRUE(hero->saveHeroAttr(3, false));
  hero->loadHeroAttr(1, false);
  EXPECT_EQ(hero->nowHp, 30);
  EXPECT_EQ(hero->nowLevel, 2);
  EXPECT_EQ(HeroManager::readHeroLevel("VornMaster.db"), 2);
  EXPECT_EQ(HeroManager::readHeroLevel("VornMaster_temp.db"), 1) << "a file without hero rows";

  // With writing switched off a save still returns true but leaves the row alone: the table keeps
  // 30, not 99. The switch goes back on at once because it belongs to the manager and would
  // silence later saves too.
  hero->setWhriteToDb(false);
  hero->nowHp = 99;
  EXPECT_TRUE(hero->saveHeroAttr(1, false));
  hero->setWhriteToDb(true);
  EXPECT_EQ(queryValue("select now_hp from hero_attr"), "30");
}

// A load that finds no row starts at level 1 and says so to the analytics; the snapshot and a
// load with a row report nothing.
TEST_F(HeroTables, OnlyALoadWithoutARowReportsLevelOne)
{
  AnalyticsOn analytics;
  HeroManager* hero = heroes();
  hero->nowLevel = 4;
  hero->loadHeroAttr(2, false);
  EXPECT_EQ(hero->nowLevel, 1);
  EXPECT_EQ(reportedUserLevels(), std::vector<long long>{1}) << "the dream mode's main table has no row";
  hero->readSavedHeroAttr(2, false);
  // The list grows with each report, so an unchanged single 1 proves silence; a report from the
  // snapshot would have made it 1, 1.
  EXPECT_EQ(reportedUserLevels(), std::vector<long long>{1}) << "the snapshot reports nothing";
  hero->nowLevel = 3;
  ASSERT_TRUE(hero->saveHeroAttr(1, false));
  hero->loadHeroAttr(1, false);
  EXPECT_EQ(hero->nowLevel, 3);
  EXPECT_EQ(reportedUserLevels(), std::vector<long long>{1}) << "a row is read without a report";
}

// The snapshot fills the saved fields and leaves the current ones alone. Hero values follow the
// copy flag, but gold does not: with 500 in the main table and 80 in the run copy, reading the run
// copy still gives 500.
TEST_F(HeroTables, TheSnapshotReadsTheCopyAskedForButTheGoldOfTheMainTable)
{
  HeroManager* hero = heroes();
  hero->nowHp = 40;
  hero->nowLevel = 3;
  ASSERT_TRUE(hero->saveHeroAttr(1, true));
  GameController::getInstance()->setGold(1, 500, false);
  GameController::getInstance()->setGold(1, 80, true);
  hero->readSavedHeroAttr(1, true);
  EXPECT_EQ(hero->savedHp, 40);
  EXPECT_EQ(hero->savedLevel, 3);
  EXPECT_EQ(hero->savedGold, 500) << "the gold before the run, whichever copy the hero is read from";
  hero->readSavedHeroAttr(2, false);
  EXPECT_EQ(hero->savedLevel, 1) << "the dream mode's main table has no row";
}

// Deleting the whole save drops every hero table (the face table with the main copies) but the
// spare attribute family, which nothing reads or writes.
TEST_F(HeroTables, DroppingEverythingLeavesOnlyTheSpareAttributeTables)
{
  // The inner query sorts the names before they are joined, so the result can be compared as one
  // string.
  const std::string heroTables =
      "select group_concat(name, ' ') from (select name from sqlite_master where type = 'table' and "
      "(name like 'hero%' or name like 'game_invorn%') order by name)";
  // Checked before the drop as well, so that a table which was not created can't pass as one that
  // was dropped.
  ASSERT_EQ(queryValue(heroTables),
            "game_invorn_status_temp hero_attr hero_attr_dl hero_attr_dl_temp hero_attr_el hero_attr_el_temp "
            "hero_attr_temp hero_explorer_temp hero_model hero_plus hero_plus_dl hero_plus_dl_temp hero_plus_temp");
  heroes()->dropAllTables();
  EXPECT_EQ(queryValue(heroTables), "hero_attr_el hero_attr_el_temp");
}

TEST_F(HeroTables, FaceAndExplorerRowsWithTheirUpgrades)
{
  HeroManager* hero = heroes();
  // Rebuilds the face table without its equip_switch column, as it stands before the upgrade.
  // Loading has to cope with that and takes the switch as on; the upgrade then adds the column
  // with 1 for the existing row.
  ASSERT_TRUE(DataController::excSqlVec({{"drop table hero_model", {}},
                                         {"create table hero_model (model_eye integer, model_helm integer, model_mouth integer)", {}},
                                         {"insert into hero_model values (3, 4, 5)", {}}}));
  hero->loadHeroModel();
  EXPECT_EQ(hero->modelEye, 3);
  EXPECT_EQ(hero->modelMouth, 5);
  EXPECT_TRUE(hero->equipSwitch);
  ASSERT_TRUE(hero->upgradeTables());
  EXPECT_EQ(queryValue("select equip_switch from hero_model"), "1");
  // The column may hold text: "false" and "0" read as off, and another number such as "2" as on.
  for (const auto& [text, on] : std::vector<std::pair<const char*, bool>>{{"false", false}, {"2", true}, {"0", false}}) {
    ASSERT_TRUE(DataController::excSqlVec({{"update hero_model set equip_switch = ?", {std::string(text)}}}));
    hero->loadHeroModel();
    EXPECT_EQ(hero->equipSwitch, on) << text;
  }
  ASSERT_TRUE(hero->setEquipSwitch(false));
  // The count and the switch are joined without a separator: "10" is one row with the switch at 0.
  EXPECT_EQ(queryValue("select count(*) || equip_switch from hero_model"), "10");

  hero->explorerLevel = 3;
  hero->wasExplorer = true;
  hero->explorerGoodsId = 120001;
  ASSERT_TRUE(hero->saveHeroExplorer(1, true));
  // The explorer row was saved for mode 1. Loading modes 2 and 3 puts the defaults into the
  // fields, so the 3 and 120001 seen afterwards must come from the table.
  for (const int mode : {2, 3}) {
    hero->loadHeroExplorer(mode, true);
    EXPECT_EQ(hero->explorerLevel, 1) << mode;
    EXPECT_FALSE(hero->wasExplorer) << mode;
  }
  hero->loadHeroExplorer(1, true);
  EXPECT_EQ(hero->explorerLevel, 3);
  EXPECT_EQ(hero->explorerGoodsId, 120001);
  ASSERT_TRUE(hero->resetHeroExplorer(1));
  EXPECT_TRUE(hero->wasExplorer) << "the fields stay until the next load";
  hero->loadHeroExplorer(1, true);
  EXPECT_FALSE(hero->wasExplorer);
}

} // namespace
