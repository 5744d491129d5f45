/*
 * Runs the goods reads and writes against the save database. Sessions nest through one shared
 * counter: the outermost opens the connection and its end closes it, while a query made outside a
 * session opens and closes its own. Batches given during a session gather in one shared list,
 * which runs once the connection is closed.
 */
#include "items/GoodsStore.h"

#include "data/DataController.h"

#include "cocos2d/base/Log.h"

namespace goodsstore {

namespace {
int depth = 0;
SqlBatch& pending()
{
  static SqlBatch batch;
  return batch;
}
}  // namespace

Session::Session()
{
  // The counter rises even when opening fails, so the destructor's decrement always has its match.
  if (depth++ == 0 && DBUtil::initDB(DataController::getSavePath()) != DBUtil::OK) {
    cocos2d::log("goods: the save did not open");
  }
}

Session::~Session()
{
  if (--depth > 0) return;
  DBUtil::closeDB();
  if (!pending().empty()) {
    // The shared list is emptied before the batch runs, so a failing batch is logged and dropped,
    // not repeated by the next session.
    const SqlBatch batch = std::move(pending());
    pending().clear();
    if (!DataController::excSqlVec(batch)) cocos2d::log("goods clean-up after loading failed");
  }
}

std::vector<SqlRow> query(const SqlStatement& statement)
{
  if (depth > 0) return DBUtil::searchData(statement);
  if (DBUtil::initDB(DataController::getSavePath()) != DBUtil::OK) return {};
  auto rows = DBUtil::searchData(statement);
  DBUtil::closeDB();
  return rows;
}

const std::string* TextRows::find(const std::vector<std::string>& row, const char* column) const
{
  // Stops at the shorter list: a column past the end of a short row gives null.
  for (size_t i = 0; i < names.size() && i < row.size(); ++i) {
    if (names[i] == column) return &row[i];
  }
  return nullptr;
}

TextRows queryTexts(const SqlStatement& statement)
{
  TextRows table;
  forEachRow(statement, [&table](int count, char** values, char** names) {
    // The names come with the first row, so a query without rows leaves them empty.
    if (table.names.empty()) table.names.assign(names, names + count);
    std::vector<std::string>& row = table.rows.emplace_back();
    row.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) row.emplace_back(values[i] ? values[i] : "");
  });
  return table;
}

void forEachRow(const SqlStatement& statement, const std::function<void(int, char**, char**)>& visit)
{
  const bool own = depth == 0;
  if (own && DBUtil::initDB(DataController::getSavePath()) != DBUtil::OK) return;
  // Captures nothing, so it converts to a plain function pointer; the visitor travels through the
  // context pointer instead.
  auto callback = [](void* context, int count, char** values, char** names) {
    (*static_cast<const std::function<void(int, char**, char**)>*>(context))(count, values, names);
    return 0;
  };
  if (DBUtil::getDataInfo(statement, callback, const_cast<std::function<void(int, char**, char**)>*>(&visit)) !=
      DBUtil::OK) {
    cocos2d::log("goods: rows could not be read");
  }
  if (own) DBUtil::closeDB();
}

bool runBatch(const SqlBatch& batch)
{
  if (depth > 0) {
    // True here means only queued; a later failure shows in the log, not to this caller.
    pending().insert(pending().end(), batch.begin(), batch.end());
    return true;
  }
  return DataController::excSqlVec(batch);
}

bool tableExists(const std::string& table) { return DataController::tableIsExist(table); }

int rowCount(const std::string& table) { return DataController::getCount(table); }

}  // namespace goodsstore
