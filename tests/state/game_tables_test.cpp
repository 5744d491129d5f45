// The game-state tables: creation, first rows, the column upgrade and the plain accessors.
#include "StateTestSupport.h"
#include "../support/HostileTables.h"
#include "../support/LogCapture.h"

#include "hero/RaceAttributeTrainLayer.h"

#include "state/GameControllerColumns.h"

#include <array>
#include <cstdlib>
#include <fstream>
#include <sstream>

using namespace statetest;

namespace {

// Runs the game state against a save file and checks each result from two sides, through the
// accessors and through SQL that reads the columns directly. A test first builds its save, fresh
// or from the old fixture, then calls the game state, then compares what was stored with what
// comes back. The tests share one live game state and the file at savePath(), so those that need
// start values, empty caches or newly read settings destroy the instance first. The main table,
// its _temp twin and the root table are told apart throughout, because a value in one of them need
// not be in the others.
class GameTables : public SaveTest {
 protected:
  // Joins the stored SQL of the whole schema into one string, so that two schemas can be compared
  // with a single equality. A database without tables gives an empty text, which
  // MissingTablesAreSkipped relies on.
  static std::string schemaText()
  {
    // Sorting by name in the inner select keeps the text independent of the order in which the
    // tables were created.
    return queryValue("select group_concat(sql, ';') from (select sql from sqlite_master order by name)");
  }

  // Reads a column as text without going through an accessor, so a getter and a setter that agree
  // on the wrong column are still noticed. The names are pasted into the statement and must be
  // plain identifiers. There is no where clause, so the value is well defined only while the table
  // holds a single row.
  static std::string gameValue(const char* column, const char* table = "table_GameController")
  {
    return queryValue(std::string("select ") + column + " from " + table);
  }

  // Loads the SQL fixture of an older version's save into a plain file.
  static void writeOldLayoutSave()
  {
    // VORN_TEST_DATA has to be set in the environment, because a std::string cannot be built from
    // the null pointer that getenv returns otherwise.
    std::ifstream in(std::string(std::getenv("VORN_TEST_DATA")) + "/state/old_layout.sql");
    std::stringstream sql;
    sql << in.rdbuf();
    // A fixture that cannot be opened leaves the text empty, and this stops before an empty save
    // is written. A failed ASSERT returns from this helper only; the calling test goes on to its
    // own checks.
    ASSERT_FALSE(sql.str().empty());
    ASSERT_EQ(rawExec(savePath(), sql.str()), SQLITE_OK);
  }
};

// Pins the column counts and first-row values of a new save. A column added to the game state
// changes these counts, and the same numbers are repeated in OldLayoutSaveIsKeyedAndUpgraded, so
// both tests have to be changed together.
TEST_F(GameTables, FreshSaveHasEveryColumnAndTheFirstRow)
{
  makeFreshSave();
  EXPECT_EQ(columnCount("table_GameController"), 108);
  EXPECT_EQ(columnCount("table_GameController_temp"), 107);
  EXPECT_EQ(columnCount("table_root_table"), 17);
  // Names the one column behind the difference between 108 and 107: the twin does not carry it.
  // The count comes back as text, hence "0" in quotes.
  EXPECT_EQ(queryValue("select count(*) from pragma_table_info('table_GameController_temp') "
                       "where name = 'COL_NAME_PELMORA_INVESTIGATION'"),
            "0");

  // These are values written into the row, not the fallbacks of the getters. The two can differ:
  // _currentFloor is stored as 2001 here, while getCurrentFloor gives 0 when the row is gone.
  const struct {
    const char* column;
    const char* value;
  } firstRow[] = {{"_gold", "100"}, {"_currentFloor", "2001"}, {"COL_NAME_DAILY_DUNGEON_STYLE_INDEX", "-1"},
                  {"COL_NAME_GOLD_DREAM", "300"}, {"COL_NAME_GOLD_ENDLESS", "500"},
                  {"COL_NAME_DREAM_SHOP_TIME", "1400000000"}, {"COL_NAME_PELMORA_INVESTIGATION", "1"},
                  {"COL_NAME_DAILY_DUPLICATE_TIME", "0"}, {"_bagPageCount", "1"}};
  for (const auto& c : firstRow) {
    EXPECT_EQ(gameValue(c.column), c.value) << c.column;
  }
  // The twin gets a first row of its own, so gold starts at 100 there too.
  EXPECT_EQ(gameValue("_gold", "table_GameController_temp"), "100");
  EXPECT_EQ(gameValue("COL_NAME_PREVIOUS_PAY_GIFT_TIME", "table_root_table"), "1400000000");
}

// Running the upgrade and the table builders on a save that is already complete must change
// neither the schema nor the row.
TEST_F(GameTables, UpgradeAndBuildersAreRepeatable)
{
  makeFreshSave();
  // The first row holds 1 bag page, so 4 tells a kept row from one that was deleted and inserted
  // again.
  game()->setBagPageCount(4);
  const std::string schema = schemaText();

  // All three calls meet tables that already exist. A column added twice or a table built
  // differently would show in the schema text, and a second insert in the row count.
  game()->updateTable();
  game()->initRootTable();
  game()->createDefaultTable();
  EXPECT_EQ(schemaText(), schema);
  EXPECT_EQ(queryValue("select count(*) from table_GameController"), "1");
  EXPECT_EQ(game()->getBagPageCount(), 4) << "a second build keeps the row";
}

// Takes a save of the older layout through the upgrade and checks that it ends with as many
// columns as a fresh save, keeps its stored values and gets defaults in the new columns.
TEST_F(GameTables, OldLayoutSaveIsKeyedAndUpgraded)
{
  writeOldLayoutSave();
  // The fixture was written by a raw connection, so the save has to be set up through DBUtil
  // before the table calls can work on it. makeFreshSave is left out on purpose, as it would
  // supply the current layout.
  ASSERT_EQ(DBUtil::setUpDB(savePath()), SQLITE_OK);
  game()->initRootTable();
  game()->updateTable();

  EXPECT_EQ(columnCount("table_GameController"), 108);
  EXPECT_EQ(columnCount("table_GameController_temp"), 107);
  EXPECT_EQ(columnCount("table_root_table"), 17);
  EXPECT_EQ(game()->getGold(1), 777) << "stored values survive";
  EXPECT_EQ(game()->getVersion("VornMaster.db"), "2.5.0");
  EXPECT_EQ(game()->getDiamond("VornMaster.db"), 88);
  // The apostrophe shows that text needing quotes in SQL comes through the upgrade unchanged.
  EXPECT_EQ(game()->getNewTaskString(), "it's mine");
  EXPECT_EQ(gameValue("COL_NAME_PELMORA_INVESTIGATION"), "1") << "added with its default";
  EXPECT_EQ(gameValue("COL_NAME_SOUL_CURRENCY", "table_GameController_temp"), "0");
  EXPECT_EQ(game()->getChooseEquipID(1), 3);
}

// Sets up a save without any tables. The upgrade must report success, dropping absent tables must
// do no harm, and neither may create a table as a side effect.
TEST_F(GameTables, MissingTablesAreSkipped)
{
  EXPECT_EQ(DBUtil::setUpDB(savePath()), DBUtil::OK);
  EXPECT_TRUE(game()->updateTable());
  game()->dropGameControllerTable();
  EXPECT_EQ(schemaText(), "");
  // From here on the getters query tables that do not exist. They fall back to the same start
  // values as for a table without a row, for example 1 bag page in both cases.
  EXPECT_EQ(game()->getBagPageCount(), 1) << "start value without a row";
  EXPECT_TRUE(game()->getIsGotGiveCommentFlag());
  EXPECT_EQ(game()->getMoreGameFlag(), 1);
  EXPECT_EQ(game()->getDreamShopTime(), 1400000000);
}

// A new game state writes through to the main table, stands between screens and keeps the grey
// matrix that pictures of entries not yet obtained are drawn with.
TEST_F(GameTables, ANewGameStateWritesThroughAndKeepsTheGreyMatrix)
{
  // Drops the current instance so that the next game() call builds a new one, and the checks see
  // its start values instead of what earlier calls left behind.
  GameController::destroyInstance();
  EXPECT_TRUE(game()->getWhriteToDb());
  EXPECT_FALSE(game()->getUseTempTable());
  EXPECT_EQ(game()->getLocation(), 3);
  // The arrays are compared exactly, without a tolerance. That works for these fractions only as
  // long as both sides come from the same float literals, so a matrix computed at run time could
  // fail here.
  const std::array<float, 16> grey{0.3f, 0.3f, 0.3f, 0, 0.3f, 0.3f, 0.3f, 0.3f, 0.11f, 0.11f, 0.11f, 0, 0, 0, 0, 1};
  EXPECT_EQ(game()->getColorMatrix(), grey);
}

// Tables that hold no row: every getter gives its own start value, not a shared 0.
TEST_F(GameTables, TablesWithoutARowGiveEachGettersStartValue)
{
  makeFreshSave();
  // Only the rows go and the tables stay, so the queries succeed and return nothing. That is a
  // different path from the absent tables in MissingTablesAreSkipped.
  ASSERT_TRUE(DataController::excSqlVec({{"delete from table_GameController", {}},
                                         {"delete from table_GameController_temp", {}},
                                         {"delete from table_root_table", {}}}));
  GameController* g = game();
  // Every getter runs while this array is being built, before the first comparison. Entries are
  // matched with the expected numbers by position alone, so a new case needs its number at the
  // same place in the second list.
  const std::pair<const char*, long long> cases[] = {
      {"chosen mode", g->getChooseVornMode()},
      {"chosen difficulty 1", g->getChooseDifficulty(1)},
      {"chosen difficulty 2", g->getChooseDifficulty(2)},
      {"unlocked difficulty 1", g->getUnlockDifficulty(1)},
      {"unlocked difficulty 2", g->getUnlockDifficulty(2)},
      {"unlocked mode", g->getUnlockVornMode()},
      {"finished difficulty", g->getFinishDifficulty(1)},
      {"deepest floor 1", g->getMaxFloor(1, 1)},
      {"deepest floor 4", g->getMaxFloor(1, 4)},
      {"dream deepest floor", g->getMaxFloor(2, 1)},
      {"current floor", g->getCurrentFloor()},
      {"check point", g->getCheckPoint(1, 1)},
      {"reset time", g->getTimeReset()},
      {"backup download time", g->getIcloudDownloadTime()},
      {"previous gift time", g->getPreviousPayGiftTime()},
      {"current gift time", g->getCurrentPayGiftTime()},
      {"first purchase", g->getIsFirstPay()},
      {"first purchase gift", g->getIsGivenIsFirstPayGift()},
      {"comment flag", g->getIsGotGiveCommentFlag()},
      {"more games flag", g->getMoreGameFlag()},
      {"bag pages", g->getBagPageCount()},
      {"warehouse pages", g->getWarehousePageCount()},
      {"shop refresh time", g->getRefreshShopTime()},
      {"revivals", g->getRevivalTimes()},
      {"next floor stage", g->getShowNextFloorStage()},
      {"control panel", GameController::getControlPanel()},
      {"character made", g->getIsCreateCharacter()},
      {"daily dungeon style", g->getDailyDungeonStyleIndex()},
      {"daily duplicate time", g->getDailyDuplicateTime()},
      {"first purchase offer one", g->getIsFirstPayOne()},
  };
  // The plain column accessors give 0 when no row comes back; -1 and 1 are first-row values only.
  const long long expected[] = {1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 1, 1, 1400000000, 1400000000, 0, 1, 1, 1,
                                1, 1, 1, 0, 1, 1, 0, 0, 0, 0};
  // Guards the pairing of the two lists by length. It cannot notice two entries that were swapped;
  // only the case name in the failure message helps there.
  static_assert(std::size(cases) == std::size(expected));
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(cases[i].second, expected[i]) << cases[i].first;
  }
  // Text getters have a fallback as well: without a row the version is the empty string.
  EXPECT_EQ(g->getVersion("VornMaster.db"), "");
}

// A row whose value is NULL reads as 0; only a missing row gives the start value.
TEST_F(GameTables, NullValuesReadAsZero)
{
  makeFreshSave();
  // Each of these columns holds NULL in a row that exists. Bag pages make the difference visible:
  // 1 when the row is missing, 0 when it is there with NULL. For the dream shop time it is
  // 1400000000 against 0.
  ASSERT_TRUE(DataController::excSqlVec(
      {{"update table_root_table set COL_NAME_TIME_RESET = NULL, _icloud_download_time = NULL, "
        "COL_NAME_PREVIOUS_PAY_GIFT_TIME = NULL, COL_NAME_CURRENT_PAY_GIFT_TIME = NULL, "
        "COL_NAME_MOREGAME_FLAG = NULL",
        {}},
       {"update table_GameController set COL_NAME_DREAM_SHOP_TIME = NULL, _bagPageCount = NULL", {}}}));
  GameController* g = game();
  const std::pair<const char*, long long> cases[] = {
      {"reset time", g->getTimeReset()},
      {"backup download time", g->getIcloudDownloadTime()},
      {"previous gift time", g->getPreviousPayGiftTime()},
      {"current gift time", g->getCurrentPayGiftTime()},
      {"dream shop time", g->getDreamShopTime()},
      {"more games flag", g->getMoreGameFlag()},
      {"bag pages", g->getBagPageCount()},
  };
  for (const auto& [name, value] : cases) EXPECT_EQ(value, 0) << name;
}

// A save that lacks an equipment-set column gains it, with 1, in the twin and the main table on
// first use; every set id then reads 1 from its cache.
TEST_F(GameTables, AMissingEquipmentSetColumnIsAddedOnFirstUse)
{
  makeFreshSave();
  // The column is removed from both tables, since the first use has to restore it in both. The
  // stored 4 for set 1 is there to show later whether a getter read the table or its cache.
  ASSERT_TRUE(DataController::excSqlVec(
      {{"alter table table_GameController drop column COL_NAME_SAVE_EQUIPMENTS_ID_DREAM", {}},
       {"alter table table_GameController_temp drop column COL_NAME_SAVE_EQUIPMENTS_ID_DREAM", {}},
       {"update table_GameController set COL_NAME_EQUIP_ID = 4", {}}}));
  // The equipment-set caches live in the instance, so a new one is needed to make the next getter
  // look at the table.
  GameController::destroyInstance();
  // Asking for set 2 finds its column missing, adds it to the main table and the twin with 1, and
  // fills the caches of all sets with 1.
  EXPECT_EQ(game()->getChooseEquipID(2), 1);
  EXPECT_EQ(gameValue("COL_NAME_SAVE_EQUIPMENTS_ID_DREAM"), "1");
  EXPECT_EQ(gameValue("COL_NAME_SAVE_EQUIPMENTS_ID_DREAM", "table_GameController_temp"), "1");
  // The table still holds 4 for set 1, yet 1 comes back, because the addition above filled this
  // cache too and the column is not read.
  EXPECT_EQ(game()->getChooseEquipID(1), 1) << "the caches were all set to 1";

  // With the column now in place, a new instance takes the ordinary path and reads the stored 4.
  GameController::destroyInstance();
  EXPECT_EQ(game()->getChooseEquipID(1), 4) << "a present column is read once";
  // Changes the table behind the game state's back. The getter keeps answering 4, so code that
  // writes this column directly is not seen by a running instance.
  ASSERT_TRUE(DataController::excSqlVec({{"update table_GameController set COL_NAME_EQUIP_ID = 5", {}}}));
  EXPECT_EQ(game()->getChooseEquipID(1), 4) << "then kept in its cache";
  // The setter updates column and cache together, which is why both checks give 6.
  game()->setChooseEquipID(1, 6);
  EXPECT_EQ(gameValue("COL_NAME_EQUIP_ID"), "6");
  EXPECT_EQ(game()->getChooseEquipID(1), 6);
}

// Walks through the plain accessors by kind: first-row flags, quoted text, flags brought to 0 or
// 1, 32-bit times, and the rule that these columns are not written to the twin.
TEST_F(GameTables, PlainAccessorsStoreTheirKinds)
{
  makeFreshSave();
  EXPECT_TRUE(game()->getIsFirstPay());
  EXPECT_FALSE(game()->getIsGivenIsFirstPayGift());
  EXPECT_TRUE(game()->isSoundOn());
  EXPECT_FALSE(game()->getIsCreateCharacter());
  EXPECT_EQ(game()->getDailyDungeonStyleIndex(), -1);
  using Getter = bool (GameController::*)();
  // Member function pointers let one loop check all the unlock flags. The order matters only for
  // the number in the failure message, which counts from 1.
  const Getter unlocks[] = {&GameController::getUnlockDailyDuplicate, &GameController::getUnlockRunes,
                            &GameController::getUnlockPet,            &GameController::getUnlockPetExplore,
                            &GameController::getUnlockHome,           &GameController::getUnlockCard,
                            &GameController::getUnlockTetris};
  for (size_t i = 0; i < std::size(unlocks); ++i) EXPECT_FALSE((game()->*unlocks[i])()) << "feature " << i + 1;
  const Getter offers[] = {&GameController::getIsFirstPayOne,        &GameController::getIsFirstPayTwo,
                           &GameController::getIsFirstPayThree,      &GameController::getIsFirstPayFour,
                           &GameController::getIsFirstPayFive,       &GameController::getIsFirstPaySix,
                           &GameController::getIsFirstCouponPayOne,  &GameController::getIsFirstCouponPayTwo,
                           &GameController::getIsFirstCouponPayThree, &GameController::getIsFirstCouponPayFour,
                           &GameController::getIsFirstCouponPayFive, &GameController::getIsFirstCouponPaySix,
                           &GameController::getIsFirstCouponPaySeven, &GameController::getIsFirstCouponPayEight};
  // This offer has index 8 in the list: six first-purchase offers take 0 to 5, coupon offers one
  // and two take 6 and 7. The loop below expects that one to be false and the rest to keep their
  // first-row true.
  game()->setIsFirstCouponPayThree(false);
  for (size_t i = 0; i < std::size(offers); ++i) {
    EXPECT_EQ((game()->*offers[i])(), i != 8) << "offer " << i;
  }

  // The quote, semicolon and dashes would end or cut short a statement if the text were pasted
  // into it. It has to come back exactly as given.
  game()->setGashaponOnceOwned("a'b;--");
  EXPECT_EQ(game()->getGashaponOnceOwned(), "a'b;--");
  game()->setCurrentPayGiftTime(1766000000);
  EXPECT_EQ(game()->getCurrentPayGiftTime(), 1766000000);
  // The argument 3 is stored as 1: the column keeps a yes or no, not the number passed in.
  game()->setIsRefillGiftPack(3);
  EXPECT_EQ(gameValue("COL_NAME_IS_REFILL_GIFT_PACK", "table_root_table"), "1");

  // Times of the plain columns keep 32 bits.
  game()->setDailyDuplicateTime((1LL << 32) + 5);
  // 4294967296 + 5 loses everything above its low 32 bits, which leaves 5.
  EXPECT_EQ(game()->getDailyDuplicateTime(), 5);
  game()->setDailyDuplicateTime(1LL << 31);
  // 2147483648 does not fit a signed 32-bit number and is stored as -2147483648. The getter reads
  // the same bits as unsigned and returns 2147483648, so times from 0 to 4294967295 survive the
  // round trip.
  EXPECT_EQ(gameValue("COL_NAME_DAILY_DUPLICATE_TIME"), "-2147483648");
  EXPECT_EQ(game()->getDailyDuplicateTime(), 1LL << 31);

  game()->setUseTempTable(true);
  // With the temporary table in use, the switch still goes to the main table and is read back from
  // there, while the twin keeps its 0.
  DataController::setRunesSwitch(true);
  EXPECT_TRUE(DataController::getRunesSwitch());
  EXPECT_EQ(gameValue("COL_NAME_UNLOCK_RUNES", "table_GameController_temp"), "0") << "plain columns skip the twin";
}

// Each first-purchase offer has its own column: with every other offer used, each getter and each
// column of the offer's name tell the same.
TEST_F(GameTables, EachFirstPurchaseOfferKeepsToItsOwnColumn)
{
  makeFreshSave();
  using Setter = void (GameController::*)(bool);
  using Getter = bool (GameController::*)();
  // Ties each setter and getter to the literal name of its column. The name is the independent
  // reference: without it, a pair sharing a wrong column would still agree with itself.
  const struct {
    Setter set;
    Getter get;
    const char* column;
  } offers[] = {
      {&GameController::setIsFirstPayOne, &GameController::getIsFirstPayOne, "COL_NAME_IS_FIRST_PAY_ONE"},
      {&GameController::setIsFirstPayTwo, &GameController::getIsFirstPayTwo, "COL_NAME_IS_FIRST_PAY_TWO"},
      {&GameController::setIsFirstPayThree, &GameController::getIsFirstPayThree, "COL_NAME_IS_FIRST_PAY_THREE"},
      {&GameController::setIsFirstPayFour, &GameController::getIsFirstPayFour, "COL_NAME_IS_FIRST_PAY_FOUR"},
      {&GameController::setIsFirstPayFive, &GameController::getIsFirstPayFive, "COL_NAME_IS_FIRST_PAY_FIVE"},
      {&GameController::setIsFirstPaySix, &GameController::getIsFirstPaySix, "COL_NAME_Is_First_Pay_Six"},
      {&GameController::setIsFirstCouponPayOne, &GameController::getIsFirstCouponPayOne, "COL_NAME_IS_FIRST_COUPON_PAY_ONE"},
      {&GameController::setIsFirstCouponPayTwo, &GameController::getIsFirstCouponPayTwo, "COL_NAME_IS_FIRST_COUPON_PAY_TWO"},
      {&GameController::setIsFirstCouponPayThree, &GameController::getIsFirstCouponPayThree,
       "COL_NAME_IS_FIRST_COUPON_PAY_THREE"},
      {&GameController::setIsFirstCouponPayFour, &GameController::getIsFirstCouponPayFour, "COL_NAME_IS_FIRST_COUPON_PAY_FOUR"},
      {&GameController::setIsFirstCouponPayFive, &GameController::getIsFirstCouponPayFive, "COL_NAME_IS_FIRST_COUPON_PAY_FIVE"},
      {&GameController::setIsFirstCouponPaySix, &GameController::getIsFirstCouponPaySix, "COL_NAME_IS_FIRST_COUPON_PAY_SIX"},
      {&GameController::setIsFirstCouponPaySeven, &GameController::getIsFirstCouponPaySeven,
       "COL_NAME_IS_FIRST_COUPON_PAY_SEVEN"},
      {&GameController::setIsFirstCouponPayEight, &GameController::getIsFirstCouponPayEight,
       "COL_NAME_IS_FIRST_COUPON_PAY_EIGHT"},
  };
  // The second pass inverts the first. Index 0 is open in pass 0 and used in pass 1, so each offer
  // is seen with both values and a column stuck at its default cannot pass.
  for (int pattern = 0; pattern < 2; ++pattern) {
    // All offers are set before the first one is read, so a setter that hits a neighbour's column
    // has spoiled it by the time the checks run.
    for (size_t i = 0; i < std::size(offers); ++i) (game()->*offers[i].set)((i + pattern) % 2 == 0);
    for (size_t i = 0; i < std::size(offers); ++i) {
      const bool open = (i + pattern) % 2 == 0;
      EXPECT_EQ(gameValue(offers[i].column), open ? "1" : "0") << offers[i].column << ", pattern " << pattern;
      EXPECT_EQ((game()->*offers[i].get)(), open) << offers[i].column << ", pattern " << pattern;
    }
  }
  // Stored numbers read up to their first other character.
  const std::pair<const char*, int> texts[] = {{"12ab", 12}, {" -7x", -7}, {"ab", 0}, {"", 0}};
  // Leading space and a minus sign are accepted and reading stops at the first other character: "
  // -7x" gives -7. Text without leading digits, the empty one included, gives 0.
  for (const auto& [text, number] : texts) {
    // The text is bound as a parameter and written by SQL, because the setter for this column
    // takes an int and could not store such values.
    ASSERT_TRUE(DataController::excSqlVec(
        {{"update table_GameController set COL_NAME_ENDLESS_DIFFICULTY = ?", {std::string(text)}}}));
    EXPECT_EQ(game()->getEndlessDifficulty(), number) << "'" << text << "'";
  }
}

// Each task, event, relic and boss accessor owns its column: values written through every setter
// at once come back from the column of the table's own name.
TEST_F(GameTables, TaskEventRelicAndBossAccessorsKeepToTheirColumns)
{
  makeFreshSave();
  using Setter = void (GameController::*)(const std::string&);
  using Getter = std::string (GameController::*)();
  const struct {
    Setter set;
    Getter get;
    const char* column;
  } texts[] = {
      {&GameController::setNewTaskString, &GameController::getNewTaskString, "COL_NAME_NEW_TASK_STRING"},
      {&GameController::setSartosTaskId, &GameController::getSartosTaskId, "COL_NAME_SARTOS_TASK_ID"},
      {&GameController::setAmandaTaskId, &GameController::getAmandaTaskId, "COL_NAME_AMANDA_TASK_ID"},
      {&GameController::setLaotaipoTaskId, &GameController::getLaotaipoTaskId, "COL_NAME_LAOTAIPO_TASK_ID"},
      {&GameController::setMerlinTaskId, &GameController::getMerlinTaskId, "COL_NAME_MERLIN_TASK_ID"},
      {&GameController::setFindRelicIds, &GameController::getFindRelicIds, "COL_NAME_FIND_RELIC_IDS"},
      {&GameController::setIsKillBossIds, &GameController::getIsKillBossIds, "COL_NAME_IS_KILL_BOSS_IDS"},
      {&GameController::setCrackEventId, &GameController::getCrackEventId, "COL_NAME_CRACK_EVETN_ID"},
  };
  // Each accessor gets a text carrying its own index, "v0_x" for the first and "v7_x" for the
  // last. If two share a column, the value found there names the one that wrote last.
  for (size_t i = 0; i < std::size(texts); ++i) {
    (game()->*texts[i].set)("v" + std::to_string(i) + "_x");
  }
  for (size_t i = 0; i < std::size(texts); ++i) {
    const std::string expected = "v" + std::to_string(i) + "_x";
    EXPECT_EQ(gameValue(texts[i].column), expected) << texts[i].column;
    EXPECT_EQ((game()->*texts[i].get)(), expected) << texts[i].column;
  }
  // The flag and the list of boss ids have similar names but separate columns, so the flag is
  // checked on its own against the literal column name.
  game()->setIsKillBoss(true);
  EXPECT_EQ(gameValue("COL_NAME_IS_KILL_BOSS"), "1");
  EXPECT_TRUE(game()->getIsKillBoss());
  // An empty text is a value to store, not a request to leave the column alone: the earlier "v0_x"
  // must be gone.
  game()->setNewTaskString("");
  EXPECT_EQ(game()->getNewTaskString(), "");
}

// The text shortcuts of the settings class write their own game-state column and read it back.
TEST_F(GameTables, ShortcutsKeepToTheColumnsOfTheirNames)
{
  makeFreshSave();
  using TextSet = void (*)(const std::string&);
  using TextGet = std::string (*)();
  // The shortcuts are static functions, so plain function pointers are enough here. The column
  // name can differ from the function's, as with setOneTimeGiftBagId, which writes
  // COL_NAME_ONE_TIME_PACKAGES_ID.
  const struct {
    TextSet set;
    TextGet get;
    const char* column;
  } texts[] = {
      {DataController::setAllPackagesId, DataController::getAllPackagesId, "COL_NAME_ALL_PACKAGES_ID"},
      {DataController::setLifelongLimitedPackagesId, DataController::getLifelongLimitedPackagesId,
       "COL_NAME_LIFELONG_LIMITED_PACKAGES_ID"},
      {DataController::setOneTimeGiftBagId, DataController::getOneTimeGiftBagId, "COL_NAME_ONE_TIME_PACKAGES_ID"},
      {DataController::setPurchasedNumber, DataController::getPurchasedNumber, "COL_NAME_PURCHASED_NUMBER"},
      {DataController::setSartosTaskID, DataController::getSartosTaskID, "COL_NAME_SARTOS_TASK_ID"},
      {DataController::setAmandaTaskID, DataController::getAmandaTaskID, "COL_NAME_AMANDA_TASK_ID"},
      {DataController::setLaotaipoTaskID, DataController::getLaotaipoTaskID, "COL_NAME_LAOTAIPO_TASK_ID"},
      {DataController::setMerlinTaskID, DataController::getMerlinTaskID, "COL_NAME_MERLIN_TASK_ID"},
      {DataController::setCrackEventID, DataController::getCrackEventID, "COL_NAME_CRACK_EVETN_ID"},
      {DataController::setNewTaskString, DataController::getNewTaskString, "COL_NAME_NEW_TASK_STRING"},
      {DataController::setIsKillBossIds, DataController::getIsKillBossIds, "COL_NAME_IS_KILL_BOSS_IDS"},
  };
  // Writes everything first and reads afterwards, with a different text for each entry, so two
  // shortcuts that share a column cannot both pass.
  for (size_t i = 0; i < std::size(texts); ++i) texts[i].set("t" + std::to_string(i));
  for (size_t i = 0; i < std::size(texts); ++i) {
    EXPECT_EQ(gameValue(texts[i].column), "t" + std::to_string(i)) << texts[i].column;
    EXPECT_EQ(texts[i].get(), "t" + std::to_string(i)) << texts[i].column;
  }

  using FlagSet = void (*)(bool);
  using FlagGet = bool (*)();
  const struct {
    FlagSet set;
    FlagGet get;
    const char* column;
  } flags[] = {
      {DataController::setDailyDuplicateSwitch, DataController::getDailyDuplicateSwitch, "COL_NAME_UNLOCK_DAILY_DUPLICATE"},
      {DataController::setIsFirstPayOne, DataController::getIsFirstPayOne, "COL_NAME_IS_FIRST_PAY_ONE"},
      {DataController::setIsFirstPayTwo, DataController::getIsFirstPayTwo, "COL_NAME_IS_FIRST_PAY_TWO"},
      {DataController::setIsFirstPayThree, DataController::getIsFirstPayThree, "COL_NAME_IS_FIRST_PAY_THREE"},
      {DataController::setIsFirstPayFour, DataController::getIsFirstPayFour, "COL_NAME_IS_FIRST_PAY_FOUR"},
      {DataController::setIsFirstPayFive, DataController::getIsFirstPayFive, "COL_NAME_IS_FIRST_PAY_FIVE"},
      {DataController::setIsFirstPaySix, DataController::getIsFirstPaySix, "COL_NAME_Is_First_Pay_Six"},
      {DataController::setIsKillBoss, DataController::getIsKillBoss, "COL_NAME_IS_KILL_BOSS"},
      {DataController::setRunesSwitch, DataController::getRunesSwitch, "COL_NAME_UNLOCK_RUNES"},
      {DataController::setPetSwitch, DataController::getPetSwitch, "COL_NAME_UNLOCK_PET"},
      {DataController::setPetExploreSwitch, DataController::getPetExploreSwitch, "COL_NAME_UNLOCK_PET_EXPLORE"},
      {DataController::setHomeSwitch, DataController::getHomeSwitch, "COL_NAME_UNLOCK_HOME"},
      {DataController::setCardSwitch, DataController::getCardSwitch, "COL_NAME_UNLOCK_CARD"},
      {DataController::setTetrisSwitch, DataController::getTetrisSwitch, "COL_NAME_UNLOCK_TETRIS"},
  };
  // Every other flag on: a flag written to a neighbour's column shows as a wrong 0 or 1.
  for (size_t i = 0; i < std::size(flags); ++i) flags[i].set(i % 2 == 0);
  // The column is compared as text and the getter as a bool, so a flag stored as anything other
  // than 0 or 1 fails even if the getter would accept it.
  for (size_t i = 0; i < std::size(flags); ++i) {
    EXPECT_EQ(gameValue(flags[i].column), i % 2 == 0 ? "1" : "0") << flags[i].column;
    EXPECT_EQ(flags[i].get(), i % 2 == 0) << flags[i].column;
  }

  using TimeSet = void (*)(long long);
  using TimeGet = long long (*)();
  const struct {
    TimeSet set;
    TimeGet get;
    const char* column;
  } times[] = {
      {DataController::setRefreshCrossDaysTime, DataController::getRefreshCrossDaysTime, "COL_NAME_REFRESH_CROSS_DAYS_TIME"},
      {DataController::setRefreshEveryWeekTime, DataController::getRefreshEveryWeekTime, "COL_NAME_REFRESH_EVERY_WEEK_TIME"},
      {DataController::setLimitedTime, DataController::getLimitedTime, "COL_NAME_LIMITED_TIME"},
      {DataController::setLifelongLimitedTime, DataController::getLifelongLimitedTime, "COL_NAME_LIFELONG_LIMITED_TIME"},
      {DataController::setDailyDuplicateTime, DataController::getDailyDuplicateTime, "COL_NAME_DAILY_DUPLICATE_TIME"},
  };
  // The times are one second apart, which keeps them distinct, and they stay below 2147483648, so
  // the stored text equals the number without the sign change seen in
  // PlainAccessorsStoreTheirKinds.
  for (size_t i = 0; i < std::size(times); ++i) times[i].set(1700000000 + static_cast<long long>(i));
  for (size_t i = 0; i < std::size(times); ++i) {
    EXPECT_EQ(gameValue(times[i].column), std::to_string(1700000000 + i)) << times[i].column;
    EXPECT_EQ(times[i].get(), 1700000000 + static_cast<long long>(i)) << times[i].column;
  }
  // These two times are put in place by SQL because only their getters are under test. The
  // different values show that neither reads the other's column.
  ASSERT_TRUE(DataController::excSqlVec(
      {{"update table_GameController set COL_NAME_ENDLESS_GOLD_TIME = 1700000100, COL_NAME_ENDLESS_EQUIPMENT_TIME = 1700000200",
        {}}}));
  EXPECT_EQ(DataController::getEndlessGoldTime(), 1700000100);
  EXPECT_EQ(DataController::getEndlessEquipmentTime(), 1700000200);

  using IntSet = void (*)(int);
  using IntGet = int (*)();
  const struct {
    IntSet set;
    IntGet get;
    const char* column;
  } numbers[] = {
      {DataController::setDailyDungeonStyleIndex, DataController::getDailyDungeonStyleIndex, "COL_NAME_DAILY_DUNGEON_STYLE_INDEX"},
      {DataController::setEndlessDifficulty, DataController::getEndlessDifficulty, "COL_NAME_ENDLESS_DIFFICULTY"},
      {DataController::setEndlessAchievementsDifficulty, DataController::getEndlessAchievementsDifficulty,
       "COL_NAME_ENDLESS_ACHIEVEMENTS_DIFFICULTY"},
  };
  // Stores 3, 4 and 5, so the three numbers differ from one another and from the -1 with which the
  // dungeon style index starts.
  for (size_t i = 0; i < std::size(numbers); ++i) numbers[i].set(static_cast<int>(i) + 3);
  for (size_t i = 0; i < std::size(numbers); ++i) {
    EXPECT_EQ(gameValue(numbers[i].column), std::to_string(i + 3)) << numbers[i].column;
    EXPECT_EQ(numbers[i].get(), static_cast<int>(i) + 3) << numbers[i].column;
  }
}

// The first call makes and stores an id that counts as new. Later calls in the same save find it,
// keep it and no longer report it as new.
TEST_F(GameTables, PlayerMarkIdIsMadeOnce)
{
  makeFreshSave();
  game()->initPlayerMarkId("device");
  const std::string mark = game()->getPlayerMarkId();
  // The id has to be 32 characters, and the next check finds no character outside the lower-case
  // hexadecimal digits.
  EXPECT_EQ(mark.size(), 32u);
  EXPECT_EQ(mark.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_TRUE(game()->getIsNewPlayerMarkId());

  // Neither a second initialisation nor an explicit setter replaces an id that is already stored:
  // "other" is ignored.
  game()->initPlayerMarkId("device");
  game()->setPlayerMarkId("other");
  EXPECT_EQ(game()->getPlayerMarkId(), mark);
  EXPECT_FALSE(game()->getIsNewPlayerMarkId());
}

TEST_F(GameTables, GeneralSettingsOutOfRangeAreRefusedByNameWhenTheGameStateReadsThem)
{
  // Hand-made settings: an erase price of -2 diamonds an hour (0 to 1000), a supply window of
  // 2147483647 minutes (up to a year), a stone price -200 and a ghost-shop item type "lots" among
  // their lists (prices 0 to 10000000, types 0 to 999): a refused list is dropped whole; an
  // expedition box chance of 20000 in 10000.
  test_support::HostileTables hostile;
  // The capture has to be in place before the settings are read, since the refusals are logged
  // during that read.
  test_support::LogCapture log;
  // Forces the settings to be read again, now from the hand-made tables. An instance that already
  // held them would not show the refusals.
  GameController::destroyInstance();
  const cocos2d::ValueMap& config = game()->getConfigTable("generalConfig.plist");
  // A single number out of range keeps its key and becomes 0, whereas a list with one bad piece
  // loses its key altogether, which is why the lists below are checked with count.
  EXPECT_EQ(config.at("monstercardEraseCD").asInt(), 0);
  EXPECT_EQ(config.at("explorerSupply").asInt(), 0);
  EXPECT_EQ(config.count("attributeStoneConsume"), 0u);
  EXPECT_EQ(config.count("gostShopCoinBecome"), 0u);
  EXPECT_EQ(config.at("boxGenerateRate").asInt(), 0) << "a chance above 10000 in 10000";
  // Refusal works key by key: valid settings in the same table keep their values.
  EXPECT_EQ(config.at("adventureTime").asString(), "90");
  EXPECT_EQ(config.at("adventurePayRefresh").asString(), "10;20");
  // With the price list dropped, the cost for each of the three rarities must come out as 0
  // instead of failing on the absent key.
  for (int rare = 1; rare <= 3; ++rare) EXPECT_EQ(RaceAttributeTrainLayer::costOf(rare), 0) << rare;
  // Each message has to name the key, the offending value and the limit it broke, and for lists
  // also the piece, so that a bad setting can be found from the log. 525600 is the number of
  // minutes in 365 days. The texts are matched as parts of the log, so a line may go on after
  // them.
  for (const char* refused :
       {"row settings, key monstercardEraseCD: -2 is outside 0..1000; 0 is used",
        "row settings, key explorerSupply: 2147483647 is outside 0..525600",
        "row settings, key attributeStoneConsume, piece 2: -200 is outside 0..10000000; the row is left out",
        "row settings, key gostShopCoinBecome, piece 2: \"lots\" is not a whole number"}) {
    EXPECT_TRUE(log.contains(std::string("table generalConfig.plist, ") + refused)) << refused;
  }
  // Discards the instance that holds the refused settings, so that the next game() call does not
  // carry them on.
  GameController::destroyInstance();
}

} // namespace
