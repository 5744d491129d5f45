// The keyed connection: keying of plain files, foreign keys, checks, runners and readers.
#include "StateTestSupport.h"

#include "cocos2d/base/Log.h"

#include <vector>

using namespace statetest;

namespace {

// The tests drive DBUtil against a save file and judge the result from two sides: through DBUtil's
// own connection, which uses the game's key, and through rawExec, which opens the file with no key
// or with one the test names. setUpDB prepares the file and leaves no connection open, so tests
// that read or write then call initDB. That connection serves the statements and the table and
// column checks until closeDB.
class KeyedDatabase : public SaveTest {};

TEST_F(KeyedDatabase, FreshInstallIsCreatedKeyed)
{
  ASSERT_EQ(DBUtil::setUpDB(savePath()), SQLITE_OK);
  EXPECT_FALSE(DBUtil::isOpen());
  EXPECT_EQ(queryValue("select count(*) from sqlite_master where name = 'test'"), "0");
  EXPECT_EQ(rawExec(savePath(), "select count(*) from sqlite_master"), SQLITE_NOTADB) << "readable without the key";
}

TEST_F(KeyedDatabase, PlainSaveIsKeyedInPlaceAndKeepsItsRows)
{
  ASSERT_EQ(rawExec(savePath(), "create table hero(name text, level integer);"
                                "insert into hero values('Ada', 7), ('Brom', 12);"),
            SQLITE_OK);
  ASSERT_EQ(DBUtil::setUpDB(savePath()), SQLITE_OK);

  EXPECT_EQ(rawExec(savePath(), "select * from hero"), SQLITE_NOTADB);
  // Both rows fold into one text, so a lost row or a changed value shows in a single comparison.
  EXPECT_EQ(queryValue("select group_concat(name || ':' || level) from hero"), "Ada:7,Brom:12");
}

TEST_F(KeyedDatabase, FileOfAnotherKeyFailsCleanlyAndStaysUntouched)
{
  ASSERT_EQ(rawExec(savePath(), "create table hero(name text); insert into hero values('Ada');", "otherkey"), SQLITE_OK);
  // Taken before the first attempt and compared after closeDB, so it covers the setup, the open,
  // the read and the write together.
  const std::string before = fileBytes(savePath());

  EXPECT_EQ(DBUtil::setUpDB(savePath()), SQLITE_NOTADB);
  EXPECT_FALSE(DBUtil::isOpen());
  EXPECT_EQ(DBUtil::initDB(savePath()), DBUtil::NOT_A_DATABASE);
  // An empty result alone could mean a query without rows; the code passed out by searchData tells
  // a failure apart from that.
  int rc = SQLITE_OK;
  EXPECT_TRUE(DBUtil::searchData({"select name from hero", {}}, &rc).empty());
  EXPECT_EQ(rc, SQLITE_NOTADB);
  EXPECT_FALSE(DBUtil::excSql({"insert into hero values('Brom')", {}}));
  DBUtil::closeDB();

  EXPECT_EQ(fileBytes(savePath()), before);
  EXPECT_EQ(rawExec(savePath(), "select * from hero", "otherkey"), SQLITE_OK);
}

TEST_F(KeyedDatabase, TableCheckIsExactAndNeedsAConnection)
{
  EXPECT_FALSE(DBUtil::tableIsExist("table_x")) << "no connection";
  EXPECT_EQ(DBUtil::setUpDB(savePath()), DBUtil::OK);
  EXPECT_EQ(DBUtil::initDB(savePath()), DBUtil::OK);
  ASSERT_TRUE(DBUtil::excSql({"create table table_x(a integer)", {}}));
  EXPECT_TRUE(DBUtil::tableIsExist("table_x"));
  EXPECT_FALSE(DBUtil::tableIsExist("Table_X"));
  // The whole text, quotes included, has to count as one name. Pasted into the query, its last
  // part would make the condition true for every row.
  EXPECT_FALSE(DBUtil::tableIsExist("table_x' or '1'='1"));
  DBUtil::closeDB();
  EXPECT_FALSE(DBUtil::tableIsExist("table_x")) << "after close";
}

// A column counts as present only by its own name, not inside another name or a default text.
TEST_F(KeyedDatabase, ColumnCheckMatchesWholeNames)
{
  EXPECT_EQ(DBUtil::setUpDB(savePath()), DBUtil::OK);
  EXPECT_EQ(DBUtil::initDB(savePath()), DBUtil::OK);
  ASSERT_TRUE(DBUtil::excSql({"create table t(aXb integer, a_b_c integer, note text default 'a_b', X_IDS text)", {}}));
  // In a LIKE pattern the underscore stands for any character, so "a_b" would match aXb; it also
  // sits inside a_b_c and in the default text of note. "AXB" is present because SQLite ignores
  // case in column names.
  const struct {
    const char* column;
    bool present;
  } cases[] = {{"a_b", false}, {"aXb", true}, {"AXB", true}, {"a_b_c", true}, {"X", false}, {"X_IDS", true}};
  for (const auto& c : cases) {
    EXPECT_EQ(DBUtil::checkColumnExist("t", c.column), c.present) << c.column;
  }
  DBUtil::closeDB();
}

// Counts its calls through context. The non-zero return makes SQLite end the query with
// SQLITE_ABORT, so of the two rows in the table only one is delivered.
int stopAtFirstRow(void* context, int, char**, char**)
{
  ++*static_cast<int*>(context);
  return 1;
}

TEST_F(KeyedDatabase, ReadersCountStopAndReportFailure)
{
  EXPECT_EQ(DBUtil::setUpDB(savePath()), DBUtil::OK);
  EXPECT_EQ(DBUtil::initDB(savePath()), DBUtil::OK);
  ASSERT_TRUE(DBUtil::excSql({"create table n(v integer, t text)", {}}));
  // The three values fill the markers in order, giving the rows (3, "it's") and (5, NULL).
  ASSERT_TRUE(DBUtil::excSql({"insert into n values(?, ?), (?, NULL)", {3LL, std::string("it's"), 5LL}}));

  EXPECT_EQ(DBUtil::getDataCount({"select v from n order by v", {}}), 5) << "the last row wins";
  EXPECT_EQ(DBUtil::getDataCount({"select v from n where v > 9", {}}), 0);

  int calls = 0;
  EXPECT_EQ(DBUtil::getDataInfo({"select v from n", {}}, stopAtFirstRow, &calls), SQLITE_ABORT);
  EXPECT_EQ(calls, 1);

  const auto rows = DBUtil::searchData({"select v, t from n order by v", {}});
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].at("t"), "it's") << "bound text stays unchanged";
  EXPECT_EQ(rows[1].at("t"), "") << "NULL reads as the empty text";
  // A row is looked up by column name, so 3 and "it's" compete for the one entry "a".
  const auto twice = DBUtil::searchData({"select v as a, t as a from n where v = 3", {}});
  ASSERT_EQ(twice.size(), 1u);
  EXPECT_EQ(twice[0].at("a"), "3") << "of two equal column names the first wins";

  std::vector<std::string> lines;
  cocos2d::setLogSink([&lines](const std::string& line) { lines.push_back(line); });
  int rc = SQLITE_OK;
  EXPECT_TRUE(DBUtil::searchData({"select * from missing", {}}, &rc).empty());
  // The sink holds a reference to lines, so it is removed before the first ASSERT, which could
  // leave the test early and destroy the vector.
  cocos2d::setLogSink(nullptr);
  EXPECT_EQ(rc, SQLITE_ERROR);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("查询失败，错误码:1，错误原因:no such table: missing"), std::string::npos) << lines[0];

  // A failed write names its statement, whose values stay bound and out of the log.
  lines.clear();
  cocos2d::setLogSink([&lines](const std::string& line) { lines.push_back(line); });
  EXPECT_FALSE(DBUtil::excSql({"insert into missing values(?)", {std::string("secret")}}));
  cocos2d::setLogSink(nullptr);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("插入记录失败，错误码:1 ，错误原因:no such table: missing sql=insert into missing values(?)"),
            std::string::npos)
      << lines[0];
  EXPECT_EQ(lines[0].find("secret"), std::string::npos);
  DBUtil::closeDB();
}

} // namespace
