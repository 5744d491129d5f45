#pragma once

#include "data/DBUtil.h"

#include "cocos2d/base/Value.h"

#include <string>

// One owned cherub: its template id, growth and battle slot, and the fields its template row gives.
// A plain record owned by the cherub store; one row of "cherub_table".
class CherubData {
 public:
  static constexpr const char* kTable = "cherub_table";

  int id = 0;
  int level = 0;
  int exp = 0;
  int star = 0;
  int gotoWar = 0;
  int haveId = -1;
  std::string name;
  std::string recourse;
  int quality = 0;
  std::string icon;
  std::string attributeBuffTemplate;
  int levelLimit = 0;
  int type = 0;

  // Stores id, have id, slot, level, experience and star, then the template fields.
  void initData(int cherubId, int instanceId, int slot, int newLevel, int newExp, int newStar);
  // Fills the template fields from a row of "littleAngelTemplate.plist"; an empty row leaves them.
  void initWithTemplate(const cocos2d::ValueMap& row);

  bool isAtWar() const { return gotoWar > 0; }
  bool isFullyLevelled() const { return level >= levelLimit; }

  static std::string tableName();
  static SqlStatement getCreateTableSql();
  static SqlStatement getDropTableSql();
  static SqlStatement getInsertSql(const CherubData& record);
};
