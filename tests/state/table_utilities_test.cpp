// Table twins, statement batches and column upgrades on the save database.
#include "StateTestSupport.h"

#include "cocos2d/base/Log.h"

#include <functional>
#include <string>
#include <vector>

using namespace statetest;

namespace {

// Checks how DataController runs batches of statements on the save database, copies a table to and
// from its twin, adds columns and looks tables up. The fixture opens the save and creates a pet
// table with the rows 1 'Bo' and 2 'Cy'. A batch is a list of SQL texts, each with the values for
// its placeholders; a case runs one and reads the table back to see what was kept. For twins,
// makeTransferSql only builds the statements and excSqlVec has to run them.
class TableUtilities : public SaveTest {
 protected:
  void SetUp() override
  {
    SaveTest::SetUp();
    EXPECT_EQ(DBUtil::setUpDB(savePath()), DBUtil::OK);
    // A fatal failure in SetUp keeps the case itself from running, so a missing pet table is
    // reported once and not by every check after it.
    ASSERT_TRUE(DataController::excSqlVec({{"create table pet(id integer, name text)", {}},
                                           {"insert into pet values(1, 'Bo'), (2, 'Cy')", {}}}));
  }
};

// The flag asks for the twin, whose name is the table's own with _temp appended. The transfer case
// counts on this when it creates pet_temp by hand.
TEST_F(TableUtilities, TwinNameHasNoSeparator)
{
  EXPECT_EQ(DataController::makeTableName("pet_attr", false), "pet_attr");
  EXPECT_EQ(DataController::makeTableName("pet_attr", true), "pet_attr_temp");
}

TEST_F(TableUtilities, FailingBatchIsRolledBackWhole)
{
  // The statement that fails stands in the middle, so there is a change before it to undo and one
  // after it that must not be kept.
  const SqlBatch batch = {{"update pet set name = ? where id = 1", {std::string("Zed")}},
                          {"insert into missing values(1)", {}},
                          {"delete from pet where id = 2", {}}};
  EXPECT_FALSE(DataController::excSqlVec(batch));
  EXPECT_EQ(queryValue("select group_concat(name) from pet"), "Bo,Cy");

  EXPECT_TRUE(DataController::excSqlVec({}));
  // The same two changes succeed without the middle statement, which shows that it alone made the
  // first run fail.
  EXPECT_TRUE(DataController::excSqlVec({batch[0], batch[2]}));
  EXPECT_EQ(queryValue("select group_concat(name) from pet"), "Zed");
}

// One text run many times in a batch takes each use's own values; a failure at its later use
// still rolls back the whole batch.
TEST_F(TableUtilities, ARepeatedStatementTakesEachUsesValues)
{
  const SqlStatement add{"insert into pet values(?, ?)", {}};
  auto with = [&add](long long id, const std::string& name) { return SqlStatement{add.sql, {id, name}}; };
  // An update with another text stands between the inserts, so the insert is taken up again after
  // a different statement. Values left over from an earlier use would show up in rows 4 and 5.
  EXPECT_TRUE(DataController::excSqlVec({with(3, "Di"), {"update pet set name = ? where id = ?", {std::string("Bea"), 1LL}},
                                         with(4, "Ed"), with(5, "Fi")}));
  EXPECT_EQ(queryValue("select group_concat(id || '=' || name) from pet order by id"), "1=Bea,2=Cy,3=Di,4=Ed,5=Fi");

  ASSERT_TRUE(DataController::excSqlVec({{"create unique index pet_id on pet(id)", {}}}));
  // Gus and Hal go in, then Ida breaks the unique index with a second id 7. A count of 5, not 7,
  // shows that both earlier inserts were undone.
  EXPECT_FALSE(DataController::excSqlVec({with(6, "Gus"), with(7, "Hal"), with(7, "Ida")}));
  EXPECT_EQ(queryValue("select count(*) from pet"), "5");
}

TEST_F(TableUtilities, StatementsWithoutTransactionReportAFailure)
{
  // The failed drop makes the result false, yet the delete after it runs and stays: Bo is gone.
  // Without a transaction, false does not mean that nothing changed.
  EXPECT_FALSE(DataController::excSqlVecNoUseTransaction(
      {{"drop table missing", {}}, {"delete from pet where id = 1", {}}}));
  EXPECT_EQ(queryValue("select group_concat(name) from pet"), "Cy") << "the others still run";
}

// A failed statement is told by its own line, then by the line of its batch ten times.
TEST_F(TableUtilities, AFailedStatementIsLoggedWithItsBatchLineTenTimes)
{
  // SQLite creates sqlite_sequence by itself along with the first autoincrement table, which the
  // last case below needs.
  ASSERT_TRUE(DataController::excSqlVec({{"create table seq(id integer primary key autoincrement)", {}},
                                         {"insert into seq default values", {}}}));
  const struct {
    const char* batchLine;
    std::function<bool()> run;
  } cases[] = {
      {"---------------  excSqlVec have err ---------------",
       [] { return DataController::excSqlVec({{"insert into missing values(1)", {}}}); }},
      {"---------------  excSqlVecNoUseTransaction have err ---------------",
       [] { return DataController::excSqlVecNoUseTransaction({{"insert into missing values(1)", {}}}); }},
      // The table of the autoincrement counters exists and cannot take a column.
      {"---------------  alterColumnVec have err ---------------",
       [] { return DataController::alterColumnVec({{"extra", "integer", "0"}}, "sqlite_sequence"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.batchLine);
    std::vector<std::string> lines;
    cocos2d::setLogSink([&lines](const std::string& line) { lines.push_back(line); });
    EXPECT_FALSE(c.run());
    // The sink holds a reference to lines, so it is taken out before lines ends with this pass and
    // before an ASSERT can leave the test.
    cocos2d::setLogSink(nullptr);
    ASSERT_EQ(lines.size(), 11u);
    // Code 1 is SQLite's general error. Only the start of the line is compared, since the reason
    // that follows differs from case to case.
    EXPECT_EQ(lines[0].find("插入记录失败，错误码:1 ，错误原因:"), 0u) << lines[0];
    for (size_t i = 1; i < lines.size(); ++i) EXPECT_EQ(lines[i], c.batchLine);
  }
}

// Twins whose columns were added in different orders copy by name, not by position.
TEST_F(TableUtilities, TransferCopiesByColumnName)
{
  // The name comes first here and the id second, the reverse of pet, so a copy by position would
  // mix them up. The row 'Old' has to be gone after the copy.
  ASSERT_TRUE(DataController::excSqlVec({{"create table pet_temp(name text, id integer, extra integer)", {}},
                                         {"insert into pet_temp values('Old', 9, 1)", {}}}));
  EXPECT_TRUE(DataController::makeTransferSql("pet", true, true).empty()) << "equal flags would empty the table";

  // The first flag names the source and the second the target, true standing for the twin: this
  // copies pet into pet_temp, and the call with true, false copies it back.
  ASSERT_TRUE(DataController::excSqlVec(DataController::makeTransferSql("pet", false, true)));
  EXPECT_EQ(queryValue("select group_concat(id || '=' || name) from pet_temp"), "1=Bo,2=Cy");

  ASSERT_TRUE(DataController::excSqlVec({{"update pet_temp set name = 'Dee' where id = 2", {}}}));
  ASSERT_TRUE(DataController::excSqlVec(DataController::makeTransferSql("pet", true, false)));
  EXPECT_EQ(queryValue("select group_concat(id || '=' || name) from pet"), "1=Bo,2=Dee");
}

TEST_F(TableUtilities, AlterAddsOnlyMissingColumnsOnce)
{
  // "Name" is the table's "name": SQLite's column names ignore ASCII case.
  const std::vector<AlterData> columns = {
      {"X_IDS", "text", "''"}, {"X", "integer", "300"}, {"name", "text", "''"}, {"Name", "text", "''"}};
  // Four columns are asked for but only X_IDS and X are new, so id and name grow to 4.
  EXPECT_TRUE(DataController::alterColumnVec(columns, "pet"));
  EXPECT_EQ(columnCount("pet"), 4);
  EXPECT_EQ(queryValue("select X from pet where id = 1"), "300") << "existing rows get the default";
  const std::string schema = queryValue("select sql from sqlite_master where name = 'pet'");

  EXPECT_TRUE(DataController::alterColumnVec(columns, "pet"));
  // An added column would change the stored table text, so equal texts show that the second run
  // altered nothing.
  EXPECT_EQ(queryValue("select sql from sqlite_master where name = 'pet'"), schema);

  EXPECT_FALSE(DataController::alterColumnVec(columns, "missing"));
  // A default that closes the expression and brings a second statement is refused whole; the count
  // of 4 shows that y was not added and pet is still there.
  EXPECT_FALSE(DataController::alterColumnVec({{"y", "integer", "0); drop table pet; --"}}, "pet"));
  EXPECT_EQ(columnCount("pet"), 4);
}

TEST_F(TableUtilities, CountsAndChecksTables)
{
  EXPECT_EQ(DataController::getCount("pet"), 2);
  // A missing table counts 0 just like an empty one, so only tableIsExist can tell the two apart.
  EXPECT_EQ(DataController::getCount("missing"), 0);
  EXPECT_TRUE(DataController::tableIsExist("pet"));
  EXPECT_FALSE(DataController::tableIsExist("pets"));
  const auto rows = DataController::selectExc({"select name from pet where id = ?", {2LL}}, "VornMaster.db");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].at("name"), "Cy");
}

} // namespace
