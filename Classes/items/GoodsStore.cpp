#include "items/GoodsStore.h"

#include "data/DataController.h"

namespace goodsstore {

std::vector<SqlRow> query(const SqlStatement& statement)
{
  DBUtil::initDB(DataController::getSavePath());
  auto rows = DBUtil::searchData(statement);
  DBUtil::closeDB();
  return rows;
}

bool tableExists(const std::string& table) { return DataController::tableIsExist(table); }

int rowCount(const std::string& table) { return DataController::getCount(table); }

}  // namespace goodsstore
