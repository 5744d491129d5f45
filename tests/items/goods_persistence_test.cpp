// Goods survive a reload in a fresh process, run copies follow the run, older saves gain their
// columns and a killed writer leaves whole lists.
#include "ItemsTestSupport.h"
#include "items/ItemChoiceData.h"
#include "items/ItemData.h"
#include "../support/KillChild.h"
#include "../support/LogCapture.h"

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <tuple>
#include <sys/wait.h>
#include <unistd.h>

using namespace itemstest;

namespace {

// These variables hand two paths to the second process of the reload test: where to write its dump
// and which save to load. They are set in the forked child, so GoodsReloadChild finds them missing
// in an ordinary run and skips itself.
constexpr const char* kDumpVariable = "VORN_ITEMS_RELOAD_DUMP";
constexpr const char* kSaveVariable = "VORN_ITEMS_RELOAD_SAVE";

// Turns an attribute record into text for comparison. Attributes equal to zero are left out, so a
// missing one and a stored zero read the same, but speed is printed even at zero. The test is
// against zero and not for a positive value, so hp -3 and speed 0.5 both appear.
std::string recordText(const BaseData* record)
{
  std::ostringstream out;
  for (const auto& [key, value] : record->getAttrsMap()) {
    if (value.asFloat() != 0.0f || key == "speed") out << key << '=' << value.asString() << ',';
  }
  out << "lv" << record->level << ",p" << record->price << ",s" << record->sell_price << ",b" << record->base_atk_min
      << '/' << record->base_atk_max << '/' << record->base_hp << '/' << record->base_def;
  return out.str();
}

// Every stored field of every goods the manager holds, in a stable order.
std::string dumpGoods()
{
  std::ostringstream out;
  auto* manager = EquipmentManager::getInstance();
  std::vector<std::string> lines;
  for (int kind : {1000, 1004, 1006, 1007}) {
    for (GoodsData* goods : manager->getGoodsVec(kind)) {
      std::ostringstream line;
      line << kind << ' ' << goods->getHaveId() << ' ' << goods->getGoodsId() << " n" << goods->getHaveNum() << " r"
           << goods->getRare() << " g" << goods->wasGoldPoint() << " l" << goods->getLock() << " e"
           << goods->getEnchant() << " new" << goods->getWasNew() << " loc" << goods->getLocation() << " s"
           << goods->getStrengthenLevel() << " rf" << goods->getReformNum() << '/' << goods->getUnlockReformNum()
           << " w" << goods->isWorn() << '/' << goods->getWearerId() << " score" << goods->getScore() << " sum["
           << recordText(goods) << ']';
      // The fields of the derived classes go on the same line as the common ones, so the later
      // sort cannot part a piece from its records.
      if (auto* equipment = dynamic_cast<EquipmentData*>(goods)) {
        line << " base[" << recordText(equipment->getBaseAttr()) << "] q" << equipment->getNewQuality() << " suit"
             << equipment->getNewSuitId() << " pool" << equipment->pool;
        // Added records keep the order of getRandAttrs within the line, so a reload that returns
        // them in another order fails the comparison.
        for (BaseData* record : equipment->getRandAttrs()) line << " add[" << recordText(record) << ']';
        if (equipment->getEnchantAttr()) line << " enchant[" << recordText(equipment->getEnchantAttr()) << ']';
      }
      if (auto* item = dynamic_cast<ItemData*>(goods)) line << " codex" << item->getNewSuitId();
      lines.push_back(line.str());
    }
  }
  // This is a sort by text, not by number, so id 10 comes before id 9. That is enough, because
  // both processes sort alike. The item choices follow unsorted, so their order has to survive the
  // reload as well.
  std::sort(lines.begin(), lines.end());
  for (const auto& line : lines) out << line << '\n';
  for (ItemChoiceData* slot : manager->getItemChoices()) out << "choice " << slot->choice << '=' << slot->goodsId << '\n';
  return out.str();
}

class GoodsPersistence : public ItemsTest {};

// Fills the bag, saves it, dumps it as text and has a second process load the same save and dump
// it again; the two texts must match. A fresh process is needed because this one still holds the
// goods in memory, where a field that was never stored would look intact.
TEST_F(GoodsPersistence, AFullSaveReloadsWithEveryFieldInAFreshProcess)
{
  ASSERT_TRUE(add(210004));
  ASSERT_TRUE(add(10010));
  ASSERT_TRUE(add(90001, 4));
  ASSERT_TRUE(add(90001, 2, true));
  ASSERT_TRUE(add(90011));
  ASSERT_TRUE(add(90002, 3));
  // A forged piece keeps its forged rarity (the table says 5), a prize-pool piece its pool.
  ASSERT_TRUE(add(210005));
  GoodsData* forged = nullptr;
  for (GoodsData* goods : manager()->getGoodsVec(0)) {
    if (goods->getGoodsId() == 210005) forged = goods;
  }
  ASSERT_NE(forged, nullptr);
  manager()->upgradeEquipmentQuality(forged->getHaveId());
  ASSERT_EQ(forged->getRare(), 7);
  manager()->setPoolRoller([](const std::string&) { return 80000112; });
  // The roller ignores the pool name and gives a fixed id, so the dump can be searched for it. It
  // is reset before the result is asserted, because a failed ASSERT leaves the test at once and
  // would keep the roller in the shared manager.
  const bool pooled = add(220003);
  manager()->setPoolRoller(nullptr);
  ASSERT_TRUE(pooled);
  // The piece added last is taken from the end of the list, so no other equipment may be added
  // between add(220003) and this lookup.
  auto* piece = dynamic_cast<EquipmentData*>(manager()->findBagEquipmentByHaveId(
      manager()->getGoodsVec(0).at(manager()->getGoodsVec(0).size() - 1)->getHaveId()));
  ASSERT_NE(piece, nullptr);
  // Values a plain integer column or a positive-only rule would lose.
  BaseData* odd = BaseData::create();
  odd->speed = 0.5f;
  odd->steal_hp = -7;
  odd->hp = -3;
  piece->setEnchantRecord(odd);
  piece->updateLock(true);
  piece->setStrengthenLevel(2);
  piece->updateAttribute();
  manager()->wearEquipment(piece, 0);
  ASSERT_TRUE(manager()->saveWornEquipment(1));
  ASSERT_TRUE(manager()->switchWarehouse(1, manager()->findBagItem(90002, false)));
  ASSERT_TRUE(manager()->saveAllGoods(1));
  const std::string before = dumpGoods();
  // Equal dumps prove nothing about a value that both lack. These checks make sure the fractional
  // speed, the forged rarity and the pool id are in the text before it is compared.
  EXPECT_NE(before.find("speed=0.5"), std::string::npos) << before;
  EXPECT_NE(before.find(" r7 "), std::string::npos) << before;
  EXPECT_NE(before.find("pool80000112"), std::string::npos) << before;

  const std::string dumpPath = DataController::getWritableFilePath("reload_dump.txt");
  // Removes the dump of an earlier run, which could otherwise be read as the output of this child.
  std::filesystem::remove(dumpPath);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    setenv(kDumpVariable, dumpPath.c_str(), 1);
    setenv(kSaveVariable, DataController::getSavePath().c_str(), 1);
    // Starts the same test binary again, restricted to the child test. Replacing the process image
    // drops the singletons and loaded goods that fork copied, so what the child reports must come
    // from the save.
    execl("/proc/self/exe", "items_tests", "--gtest_filter=GoodsReloadChild.*", static_cast<char*>(nullptr));
    // Reached only when execl fails. _exit ends the child without running the exit handlers copied
    // from the parent, and 127 makes the status check below fail.
    _exit(127);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // A skipped child test also exits with 0, so this check alone is not enough. In that case no
  // dump file exists, the text read is empty and the comparison below fails.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  std::ifstream in(dumpPath);
  std::stringstream after;
  after << in.rdbuf();
  EXPECT_EQ(after.str(), before);
}

// Runs only inside the process started above: loads the parent's save and writes what it reads.
TEST(GoodsReloadChild, WritesTheReloadedGoods)
{
  const char* dump = std::getenv(kDumpVariable);
  const char* save = std::getenv(kSaveVariable);
  if (!dump || !save) GTEST_SKIP() << "started by AFullSaveReloadsWithEveryFieldInAFreshProcess";
  // The parent's save must be in place before updateData, which fills the manager from it. Later
  // the dump would show this process's own goods.
  std::filesystem::copy_file(save, DataController::getSavePath(), std::filesystem::copy_options::overwrite_existing);
  GameController::getInstance()->setLocation(kTownScene);
  EquipmentManager::getInstance()->updateData(1, false);
  std::ofstream(dump) << dumpGoods();
}

TEST_F(GoodsPersistence, ARunCopiesTheBagToTempAndOnlyAFinishedRunCopiesItBack)
{
  ASSERT_TRUE(add(90001, 2));
  // The second argument selects the temp tables as source and the third as target. With neither
  // set there is nothing to copy, and the call reports failure.
  EXPECT_FALSE(manager()->copyGoodsTables(1, false, false));
  ASSERT_TRUE(manager()->copyGoodsTables(1, false, true));
  // No equipment has been added by this test yet, so the 2 rows are pieces the bag started with.
  EXPECT_EQ(queryInt("select count(*) from equip_base2_temp"), 2);
  EXPECT_EQ(queryInt("select have_num from item_base2_temp"), 2);
  EXPECT_EQ(queryInt("select count(*) from equip_wear_temp"), 2);

  // The run: changes reach only the temp tables, through the full save.
  manager()->setUseTempTable(true);
  // With write-through off the three adds stay in memory. The temp table keeps its 2 rows until
  // saveAllGoods writes the whole bag, which makes 2 + 2 = 4.
  manager()->setWhriteToDb(false);
  ASSERT_TRUE(add(10001));
  ASSERT_TRUE(add(210001));
  ASSERT_TRUE(add(90001, 3));
  EXPECT_EQ(queryInt("select count(*) from equip_base2_temp"), 2) << "nothing written while write-through is off";
  ASSERT_TRUE(manager()->saveAllGoods(1));
  EXPECT_EQ(queryInt("select count(*) from equip_base2_temp"), 4);
  EXPECT_EQ(queryInt("select count(*) from equip_base2"), 2) << "an abandoned run leaves the bag as it was";
  manager()->setUseTempTable(false);
  manager()->setWhriteToDb(true);

  // A finished run: clean what a run does not keep, then copy back.
  const int rarityBelowThree = queryInt("select count(*) from equip_base2_temp where rare < 3");
  ASSERT_GE(rarityBelowThree, 1) << "the level-scaled blade of rarity 1";
  // The rows below rarity 3 are counted before this call, because it deletes them. It also has to
  // drop the attribute rows of the deleted pieces, or they would be left without an owner.
  ASSERT_TRUE(manager()->cleanBagTables(1, true));
  EXPECT_EQ(queryInt("select count(*) from equip_base2_temp where rare < 3"), 0);
  EXPECT_EQ(queryInt("select count(*) from equip_add2_temp where have_id not in (select have_id from equip_base2_temp)"), 0);
  EXPECT_EQ(queryInt("select count(*) from item_base2_temp"), 0) << "unmarked items do not survive a run";
  ASSERT_TRUE(manager()->copyGoodsTables(1, true, false));
  // The copy replaces the bag and does not add to it. If one of the 4 temp rows was below rarity
  // 3, the bag ends with 3 rows, not with its old 2 plus 3.
  EXPECT_EQ(queryInt("select count(*) from equip_base2"), 4 - rarityBelowThree);
  manager()->updateData(1, false);
  EXPECT_EQ(static_cast<int>(manager()->getGoodsVec(0).size()), 4 - rarityBelowThree);
  EXPECT_TRUE(manager()->copyGoodsTables(2, true, false));
  EXPECT_EQ(queryInt("select count(*) from equip_base8"), 0) << "a dream run copies no table back";
  // In the dream mode only the way out, from the plain tables to temp, yields statements. The way
  // back and the two pairs with equal flags must give an empty batch.
  for (const auto& [fromTemp, toTemp, copies] : {std::tuple{false, true, true}, std::tuple{true, false, false},
                                                  std::tuple{true, true, false}, std::tuple{false, false, false}}) {
    EXPECT_EQ(!ItemData::getCopyTablesSql(2, fromTemp, toTemp).empty(), copies) << fromTemp << toTemp;
    EXPECT_EQ(!ItemChoiceData::getCopyTablesSql(2, fromTemp, toTemp).empty(), copies) << fromTemp << toTemp;
  }
}

// The lower bound counts base and attribute tables (2) for 13 save types, plain and temp (2),
// which is 52, plus 4 worn tables. Without it the index check could pass on a save that has no
// tables at all.
TEST_F(GoodsPersistence, TheEquipmentTablesHaveNoKeyButTheirPrimaryKey)
{
  // Every base, attribute and worn table of every save type, plain and "_temp", as loading made them.
  EXPECT_GE(queryInt("select count(*) from sqlite_master where type = 'table' and name like 'equip_%'"), 2 * 13 * 2 + 4);
  // An integer primary key is SQLite's own row id and gets no entry among the indexes. With no
  // index found, group_concat gives null, which is read here as an empty string.
  EXPECT_EQ(queryValue("select group_concat(name) from sqlite_master where type = 'index' and tbl_name like 'equip_%'"), "");
}

// The whole-table builders name the save type of every table but the bag's in the log.
TEST_F(GoodsPersistence, TableBuildersLogEverySaveTypeButTheBag)
{
  using Builder = SqlBatch (*)(bool, int);
  const std::pair<const char*, Builder> builders[] = {{"makeDropSql", &EquipmentData::makeDropSql},
                                                       {"makeDeleteAllDataSql", &EquipmentData::makeDeleteAllDataSql},
                                                       {"makeCleanSql", &EquipmentData::makeCleanSql}};
  for (const auto& [name, build] : builders) {
    for (int saveType : {1, 2, 8}) {
      // A new capture for each round keeps a line logged by an earlier builder or save type from
      // satisfying the check. The bag's type is 2, so that round expects the line to be absent.
      test_support::LogCapture log;
      EXPECT_FALSE(build(false, saveType).empty());
      const std::string line = std::string(name) + " saveType=" + std::to_string(saveType);
      EXPECT_EQ(log.contains(line), saveType != goods::kBag) << line;
    }
  }
}

TEST_F(GoodsPersistence, AnOlderSaveGainsItsColumns)
{
  ASSERT_TRUE(DataController::excSqlVec({{"drop table equip_base3", {}},
                                         {"create table equip_base3 ( have_id integer primary key ,goods_id integer,"
                                          "gold_point integer,rare integer,enchant integer,lock integer,have_num integer,"
                                          "reform_num integer,in_ware_house integer,strengthen_level integer,"
                                          "new_goods integer)",
                                          {}},
                                         {"insert into equip_base3 values (77,10001,0,3,0,0,1,0,3,0,0)", {}},
                                         {"drop table equip_wear_dl", {}},
                                         {"create table equip_wear_dl ( have_id integer primary key)", {}},
                                         {"insert into equip_wear_dl values (5)", {}},
                                         {"drop table item_base4", {}},
                                         {"create table item_base4 ( have_id integer primary key ,goods_id integer,"
                                          "gold_point integer,lock integer,have_num integer,in_ware_house integer,"
                                          "new_goods integer)",
                                          {}}}));
  // Existing rows must get usable values in the new columns: 0 for the suit and hp of piece 77,
  // but 1 for the wear number of row 5. item_base4 has no rows, so its column is looked up in the
  // schema instead.
  ASSERT_TRUE(manager()->upgradeTables());
  EXPECT_EQ(queryValue("select new_suit_id from equip_base3 where have_id = 77"), "0");
  EXPECT_EQ(queryValue("select base_hp from equip_base3 where have_id = 77"), "0");
  EXPECT_EQ(queryValue("select wear_number from equip_wear_dl where have_id = 5"), "1");
  EXPECT_EQ(queryValue("select count(*) from pragma_table_info('item_base4') where name = 'new_suit_id'"), "1");
  manager()->updateData(1, false);
  // The old row was stored with place 3, so after the upgrade it has to load as the single piece
  // of stock 3.
  ASSERT_EQ(manager()->getShopGoodsList(3).size(), 1);
  EXPECT_EQ(manager()->getShopGoodsList(3).at(0)->getHaveId(), 77);
}

TEST_F(GoodsPersistence, UpgradeRowsStayAtTheirLevel)
{
  // A fixture table with rows "1", "2" and "4": level 3 has no bonus and level 4 keeps its own row.
  auto* files = cocos2d::FileUtils::getInstance();
  // The fixture folder goes to the front of the search paths and so hides the regular table. The
  // tables stay loaded in the manager, hence a reloadTables after each change of the paths.
  const std::vector<std::string> paths = files->getSearchPaths();
  files->addSearchPath(std::string(std::getenv("VORN_TEST_DATA")) + "/items", true);
  manager()->reloadTables();
  EXPECT_EQ(manager()->getStrengthenBonus(1, 2, false)->hp, 20);
  // A lookup by position would return row "4" here, as it is the third row. Null shows that the
  // level is matched against the row's key.
  EXPECT_EQ(manager()->getStrengthenBonus(1, 3, false), nullptr);
  ASSERT_NE(manager()->getStrengthenBonus(2, 4, false), nullptr);
  EXPECT_EQ(manager()->getStrengthenBonus(2, 4, false)->hp, 80);
  files->setSearchPaths(paths);
  manager()->reloadTables();

  ASSERT_NE(manager()->getStrengthenBonus(1, 3, false), nullptr);
  EXPECT_EQ(manager()->getStrengthenBonus(1, 3, false)->hp, 2 + 3) << "upGrade row 3: hp 2 + level";
  // A bonus of zero and a missing bonus differ: here a record with hp 0 comes back, while levels 0
  // and 41 below give null.
  EXPECT_EQ(manager()->getStrengthenBonus(0, 3, false)->hp, 0);
  EXPECT_EQ(manager()->getStrengthenBonus(1, 0, false), nullptr);
  EXPECT_EQ(manager()->getStrengthenBonus(1, 41, false), nullptr);
}

// Child process: adds lists of 50 pieces until it is killed; tells the parent after the first.
[[noreturn]] void addListsForever(int readyPipe)
{
  for (int generation = 1;; ++generation) {
    cocos2d::Vector<GoodsData*> list;
    for (int i = 0; i < 50; ++i) list.pushBack(EquipmentManager::getInstance()->createGoodsData(1, 10001, true, false));
    // The 50 pieces go in with one call, which is the unit the test expects to be stored whole or
    // not at all. Exit codes 2 and 3 tell a refused add from a failed write to the pipe.
    if (!EquipmentManager::getInstance()->addGoodsList(1, list, true)) _exit(2);
    // The byte is sent once the first list is stored, so a parent that waits for it knows that
    // writing is under way.
    if (generation == 1) {
      const char ready = 'r';
      if (write(readyPipe, &ready, 1) != 1) _exit(3);
    }
  }
}

TEST_F(GoodsPersistence, AKilledListAddLeavesTheBagBeforeOrAfterTheWholeList)
{
  // Widens the bag before the endless adds, since a refused add would end the child with code 2
  // before it is killed.
  game()->setBagPageCount(1000);
  const int start = queryInt("select count(*) from equip_base2");
  // Different delays let the kill land at different points of a write.
  for (const int delayMs : {3, 17, 41}) {
    SCOPED_TRACE(delayMs);
    // Brings the manager up to date with the rows left by the previous killed child before the
    // next one starts.
    manager()->updateData(1, false);
    ASSERT_TRUE(killWriterAfter(delayMs, addListsForever));
    EXPECT_EQ(queryValue("pragma integrity_check"), "ok");
    // The start count is taken once, so the pieces of earlier rounds are included and the sum must
    // still be a multiple of 50. With 150 pieces, for example, 300 attribute rows are expected;
    // the starting pieces have none.
    const int pieces = queryInt("select count(*) from equip_base2") - start;
    EXPECT_EQ(pieces % 50, 0) << pieces << " pieces: a list was stored in part";
    // Rarity 3 rolls two records per piece.
    EXPECT_EQ(queryInt("select count(*) from equip_add2"), 2 * pieces);
  }
  manager()->updateData(1, false);
  std::set<int> ids;
  for (GoodsData* goods : manager()->getGoodsVec(0)) ids.insert(goods->getHaveId());
  // The set drops repeated ids, so equal sizes mean that no two pieces share a have id.
  EXPECT_EQ(static_cast<int>(ids.size()), static_cast<int>(manager()->getGoodsVec(0).size()));
  // The set is ordered, so its last element is the highest id in use. A counter below it would
  // hand out an id that is already taken.
  EXPECT_GE(game()->getMaxHaveId(), *ids.rbegin()) << "the load heals a counter the kill left behind";
}

}  // namespace

namespace {

// The goods id that loading the dream mode brings along from the main bag. Both helpers below use
// it.
constexpr int kCarried = 90010;

// A stored item row of a bag table, as an earlier session left it.
void storeItemRow(int table, int haveId, bool goldPoint, int count)
{
  // The create statement comes first because the tests may have dropped the table. The insert
  // gives its values by position, so it must follow the column order of that statement:
  // storeItemRow(2, 500, true, 3) stores 500, 90010, mark 1, lock 0, count 3, place 2 and two
  // zeros.
  SqlBatch batch = ItemData::getCreateTableSql(false, table);
  batch.push_back({"insert into item_base" + std::to_string(table) + " values (" + std::to_string(haveId) + "," +
                       std::to_string(kCarried) + "," + (goldPoint ? "1" : "0") + ",0," + std::to_string(count) + "," +
                       std::to_string(table) + ",0,0) ;",
                   {}});
  ASSERT_TRUE(DataController::excSqlVec(batch));
}

// The pointers are borrowed from the manager's list and not retained, so the tests fetch them anew
// after each updateData.
std::vector<ItemData*> carriedInBag()
{
  std::vector<ItemData*> found;
  for (GoodsData* goods : EquipmentManager::getInstance()->getGoodsVec(1002)) {
    if (goods->getGoodsId() == kCarried) found.push_back(dynamic_cast<ItemData*>(goods));
  }
  return found;
}

}  // namespace

// Entering the dream mode, the carried item of the main bag adds to the dream bag's stack of the
// same mark, or else joins the dream bag as a piece of its own; the main bag's row stays as it was.
TEST_F(GoodsPersistence, TheCarriedItemAddsToTheDreamStackOfItsMarkOrJoinsTheDreamBag)
{
  const struct {
    bool dreamMark, mainMark;
  } cases[] = {{false, false}, {true, true}, {true, false}, {false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.dreamMark) + "/" + std::to_string(c.mainMark));
    // Each case starts without rows from the one before. The main table is only emptied, while the
    // dream table is dropped and made again by storeItemRow if the case needs it.
    ASSERT_TRUE(DataController::excSqlVec(
        {{"delete from item_base2 ;", {}}, {"drop table if exists item_base8 ;", {}}}));
    storeItemRow(goods::kBag, 500, c.mainMark, 3);
    storeItemRow(goods::kDreamBag, 600, c.dreamMark, 2);
    manager()->updateData(goods::kDreamMode, false);
    const std::vector<ItemData*> carried = carriedInBag();
    // With equal marks the 3 from the main bag go into the stack of 2, and piece 600 keeps its id.
    // With different marks both pieces exist side by side.
    if (c.dreamMark == c.mainMark) {
      ASSERT_EQ(carried.size(), 1u);
      EXPECT_EQ(carried[0]->getHaveId(), 600);
      EXPECT_EQ(carried[0]->getHaveNum(), 2 + 3);
    } else {
      ASSERT_EQ(carried.size(), 2u);
      // The order of the two pieces in the bag is not assumed; the stored id 600 tells the dream
      // stack from the one that joined.
      ItemData* dream = carried[0]->getHaveId() == 600 ? carried[0] : carried[1];
      ItemData* joined = dream == carried[0] ? carried[1] : carried[0];
      EXPECT_EQ(dream->getHaveNum(), 2);
      EXPECT_EQ(joined->getHaveNum(), 3);
      EXPECT_EQ(joined->wasGoldPoint(), c.mainMark);
      EXPECT_EQ(joined->getLocation(), goods::kDreamBag);
      EXPECT_GT(joined->getHaveId(), 600) << "a new have id, above every one stored";
      EXPECT_LE(joined->getHaveId(), game()->getMaxHaveId());
    }
    EXPECT_EQ(queryInt("select have_num from item_base2 where have_id = 500"), 3) << "the main bag is not written";
    EXPECT_EQ(queryInt("select count(*) from item_base2"), 1);
  }
}

// A finished dream run takes the carried item's count home only from a gold-marked piece, and
// only downwards.
TEST_F(GoodsPersistence, AFinishedDreamRunLowersTheCarriedCountAtHomeAndNeverRaisesIt)
{
  // Home starts with 5. For a marked piece the result is the smaller of 5 and the count after the
  // run, so 2 gives 2 and 8 gives 5. An unmarked piece leaves the 5 untouched even when only 2
  // remain.
  const struct {
    bool marked;
    int afterRun, atHome;
  } cases[] = {{true, 2, 2}, {true, 5, 5}, {true, 8, 5}, {false, 2, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.marked) + " " + std::to_string(c.afterRun));
    ASSERT_TRUE(DataController::excSqlVec(
        {{"delete from item_base2 ;", {}}, {"drop table if exists item_base8 ;", {}}}));
    storeItemRow(goods::kBag, 500, c.marked, 5);
    // No dream row is stored in this test, so the carried item joins as a piece of its own, and
    // exactly one is expected. The load comes before the switch to temp tables, as at the start of
    // a run.
    manager()->updateData(goods::kDreamMode, false);
    manager()->setUseTempTable(true);
    manager()->setWhriteToDb(false);
    const std::vector<ItemData*> carried = carriedInBag();
    ASSERT_EQ(carried.size(), 1u);
    carried[0]->changeHaveNum(c.afterRun);  // used up or found during the run
    manager()->setUseTempTable(false);
    manager()->setWhriteToDb(true);
    // No saveAllGoods precedes this call, so the count that goes home has to come from the piece
    // in memory. The manager must not be reloaded in between.
    EXPECT_TRUE(manager()->copyGoodsTables(goods::kDreamMode, true, false));
    EXPECT_EQ(queryInt("select have_num from item_base2 where have_id = 500"), c.atHome);
  }
}

// Each mode loads its own places: the hero home and the dungeon stock 3 outside the dream mode,
// the dream stock 7 only in it.
TEST_F(GoodsPersistence, EachModeLoadsOnlyItsOwnPlaces)
{
  // Two copies of the same sword are needed, as each of the two home places takes one.
  ASSERT_TRUE(add(10001));
  ASSERT_TRUE(add(10001));
  std::vector<EquipmentData*> swords;
  for (GoodsData* goods : manager()->getGoodsVec(0)) {
    if (goods->getGoodsId() == 10001) swords.push_back(dynamic_cast<EquipmentData*>(goods));
  }
  ASSERT_EQ(swords.size(), 2u);
  ASSERT_TRUE(manager()->switchHomeDisplay(swords[0], true));
  ASSERT_TRUE(manager()->switchHomeDisplay(swords[1], false));
  ASSERT_TRUE(manager()->addShopGoods(3, cocos2d::Vector<GoodsData*>{goodsOf(10001)}));
  ASSERT_TRUE(manager()->addShopGoods(7, cocos2d::Vector<GoodsData*>{goodsOf(10001)}));
  // Mode 1 comes again at the end to show that the loads in between removed the home goods and
  // stock 3 from memory and not from their tables.
  const struct {
    int mode;
    bool home, dungeonStock, dreamStock;
  } cases[] = {{1, true, true, false}, {2, false, false, true}, {3, true, true, false}, {1, true, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    // Each load must also clear what the previous mode left: home pieces loaded in mode 1 may not
    // be found in mode 2, nor stock 7 in mode 3.
    manager()->updateData(c.mode, false);
    EXPECT_EQ(manager()->findRackEquipment(10001) != nullptr, c.home);
    EXPECT_EQ(manager()->findHomeDisplayGoods(10001) != nullptr, c.home);
    EXPECT_EQ(manager()->getShopGoodsList(3).size(), c.dungeonStock ? 1u : 0u);
    EXPECT_EQ(manager()->getShopGoodsList(7).size(), c.dreamStock ? 1u : 0u);
  }
}
