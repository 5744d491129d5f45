#pragma once

#include "data/DBUtil.h"

#include <vector>

// Queries of the goods tables on the save database (opened for the one call).
namespace goodsstore {

std::vector<SqlRow> query(const SqlStatement& statement);
bool tableExists(const std::string& table);
int rowCount(const std::string& table);

}  // namespace goodsstore
