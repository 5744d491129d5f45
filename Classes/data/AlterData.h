#pragma once

#include <string>

// One column to add to an existing table; the default is an SQL literal ("0", "-1", "''").
struct AlterData {
  std::string columnName;
  std::string columnType;
  std::string defaultValue;
};
