/*
 * Declares the record of one slot and the statements that store it.
 */
#pragma once

#include "data/DBUtil.h"

#include "cocos2d/base/Vector.h"
#include "cocos2d/scene/Node.h"

#include <string>

// One item-choice slot: the item the player put into a numbered slot (goods id 0 = empty).
class ItemChoiceData : public cocos2d::Node {
 public:
  static ItemChoiceData* create(int choice);

  static std::string tableName(int mode, bool temp);
  static std::string getCreateTableSql(int mode, bool temp);
  static SqlBatch getDropTableSql(bool temp);
  static SqlBatch getDeleteAllSql(int mode, bool temp);
  static SqlStatement getUpdateSql(const ItemChoiceData* record, int mode, bool temp);
  // The slot number is the primary key, so inserting a slot that is already stored replaces its
  // row, whereas getUpdateSql changes nothing when the slot has no row.
  static SqlStatement getInsertSql(const ItemChoiceData* record, int mode, bool temp);
  static SqlBatch getCopyTablesSql(int mode, bool fromTemp, bool toTemp);
  static cocos2d::Vector<ItemChoiceData*> loadAll(int mode, bool temp);

  int goodsId = 0;
  int choice = 0;
  int type = 0;
};
