#pragma once

#include "battle/BuffData.h"
#include "data/DBUtil.h"

#include "cocos2d/base/Types.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

// One drawing of "runeDrawing.plist": whether it is owned and equipped, its 5 x 5 board (kept as
// one text, "x,y,haveId,colour" cells joined by ";") and what the board grants: one buff per block
// colour stacked per filled cell, and on a full board a talent level by the number of blocks.
struct DrawingData {
  using Cell = std::pair<int, int>;      // (x, y), both 1 to 5
  using Content = std::pair<int, int>;   // (have id, colour), (0, 0) when free
  static constexpr int kBoardSide = 5;
  static constexpr int kRaceDrawingId = 8000407;
  static constexpr int kFirstDrawingId = 8000301;

  int drawingId = 0;
  std::string assembleData;
  int isActivation = 0;
  int isEquip = 0;
  std::string name;
  std::string icon;
  int rare = 0;
  std::string blockBuffId;
  std::vector<std::string> blockBuffIds;
  std::string talentActivationCondition;
  std::string talentBuffId;
  int unlockType = 0;
  int unlockValue = 0;
  std::string talentDescription;
  cocos2d::Color3B nameColor = cocos2d::Color3B(255, 251, 212);
  std::map<Cell, Content> boardMap;
  int blockCount = 0;
  int talentLevel = 0;
  std::map<int, BuffPtr> blockBuffMap;
  std::map<int, BuffPtr> talentBuffMap;

  // Note the order: equip before activation.
  void setData(int id, int equip, int activation, const std::string& board);
  void initConfig();
  void initConfig(const cocos2d::ValueMap& entry);
  void refreshBoard();
  void addBlockBuff(int colour);
  // The board's cell, (0, 0) outside it.
  Content contentAt(int x, int y) const;

  static std::string emptyBoardText();
  static cocos2d::Color3B colourOfRarity(int rare);

  static SqlBatch getCreateTableSql();
  static SqlBatch getInsertSql(const DrawingData& record);
  static SqlBatch getUpdateSql(const DrawingData& record);
  static SqlBatch getDropTableSql();
};
