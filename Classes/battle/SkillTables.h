#pragma once

#include "data/DBUtil.h"

#include "cocos2d/base/Value.h"

#include <string>

// Names of the per-mode save tables of skills and runes: modes 1, 3, 4 and 5 share the main
// table, mode 2 (the dream mode) has the "_dl" one; any other mode has none ("").
namespace SkillTables {

std::string tableFor(const std::string& mainName, int mode, bool temp);
// The copy between a table and its working copy; the dream table is only ever copied into its copy.
SqlBatch copySql(const std::string& mainName, int mode, bool fromTemp, bool toTemp);
// The keys of a table keyed by decimal ids, in ascending id order (the order the lists are built in).
std::vector<std::string> keysInIdOrder(const cocos2d::ValueMap& table);

}  // namespace SkillTables
