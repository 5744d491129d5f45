#pragma once

#include "data/BaseData.h"
#include "data/DBUtil.h"

#include "cocos2d/base/Value.h"

#include <string>

// The hero's attribute record: a level row of the hero attribute table, the lasting bonus of
// "hero_plus" (or "hero_plus_dl"), or the sum the hero manager recomputes. `level` is the level of
// the row it was read from (0 otherwise); `exp` the total experience that completes that level.
class HeroData : public BaseData {
 public:
  static HeroData* create();

  static cocos2d::ValueMap getAttributeDict(int mode);
  static HeroData* createFromDict(const cocos2d::ValueMap* row, int level);
  // The level row, or null when the table has none.
  static HeroData* createForLevel(int mode, int level);

  // Bonus table statements; empty for a mode outside 1-5.
  static std::string getBonusTableName(int mode, bool temp);
  static SqlBatch getCreateTableSql(int mode, bool temp);
  static SqlBatch getDeleteAllSql(int mode, bool temp);
  static SqlBatch getDropTableSql(int mode, bool temp);
  static SqlBatch getCopyTableSql(int mode, bool sourceTemp, bool destinationTemp);
  // The stored bonus, or null when the table has no row.
  static HeroData* loadFromTable(int mode, bool temp);
  SqlBatch getSaveSql(int mode, bool temp) const;

  int exp = 0;

 private:
  HeroData() = default;
};
