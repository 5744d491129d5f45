#pragma once

#include "data/DBUtil.h"

#include "cocos2d/base/Value.h"

#include <map>
#include <string>
#include <utility>

// One owned rune block: its type, its cells with their colours (drawn once, at creation) and the
// drawing it lies on (0 while it is loose in the bag).
struct TetrisData {
  using Cell = std::pair<int, int>;  // (row, cell of the row), both from 1

  int haveId = -1;
  int tetrisId = 0;
  std::string attributeStr;
  int equipDrawingId = 0;
  int rare = 0;
  std::string blockPosition;
  int successRate = 0;
  int consumptionQuantity = 0;
  std::map<Cell, int> blockMap;
  int rowNum = 0;
  int colNum = 0;

  void setData(int typeId, int newHaveId, int drawingId, const std::string& attributes);
  // Copies the type's values from the block table and builds the shape; an unknown type changes nothing.
  void initConfig();
  void initConfig(const cocos2d::ValueMap& type);
  // Builds blockMap, rowNum and colNum; a block without attribute text draws its colours here.
  void initShape();
  // The colour of a cell, 0 for a gap or a cell outside the shape.
  int colourAt(int row, int cell) const;
  bool hasColour(int colour) const;

  static SqlBatch getCreateTableSql();
  static SqlBatch getInsertSql(const TetrisData& record);
  static SqlBatch getUpdateSql(const TetrisData& record);
  static SqlBatch getDeleteSql(const TetrisData& record);
  static SqlBatch getDropTableSql();
};
