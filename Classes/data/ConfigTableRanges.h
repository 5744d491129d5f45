#pragma once

#include "cocos2d/base/Value.h"

#include <string>

// The configuration tables (the five buff tables, the stair choice by floor, the repair prizes
// and the general settings) kept in their stated ranges as they are read: a value outside is
// logged with the table, the row and the key, and the row is left out or the default is used.
namespace configtables {

[[nodiscard]] cocos2d::ValueMap checked(const std::string& file, cocos2d::ValueMap table);

}  // namespace configtables
