#pragma once

#include "data/AlterData.h"
#include "data/DBUtil.h"
#include "home/HomeIds.h"

#include <string>
#include <vector>

// The saved row of the hero home: one value per column of "hero_home_appearance", in column order.
struct HomeState {
  int id = 1;
  std::string unlockProgress;  // carried only
  int isUnlock = 0;
  int exp = 0;
  std::string task;  // carried only
  int level = 1;
  std::string suitShowView;
  std::string weaponShowView;
  std::string furnitureShowView = HomeIds::kDefaultFurnitureShowView;
  std::string unlockRate;
  std::string buildTask;
  std::string buildTime;
  int houseNumberLevel = 1;
  int streetLampLevel = 1;
  int fenceLevel = 1;
  int sofaLevel = 1;
  int tableLevel = 1;
  int bedLevel = 1;
  int dockIsUnlock = 0;
  std::string dockUnlockRate;
  int stageLevel = 1;
  int stageExp = 0;
  std::string stageBuildTask;
  std::string stageBuildTime;

  bool operator==(const HomeState&) const = default;

  static constexpr const char* kTable = "hero_home_appearance";

  static SqlStatement createSql();
  // The columns later versions added, for the upgrade of an older table.
  static std::vector<AlterData> addedColumns();
  // The whole row written as the only row (delete, then insert), for one transaction.
  SqlBatch saveSql() const;
  // A known column takes its text (integers their leading decimal number); others are ignored.
  void setValueByColumn(const std::string& column, const std::string& text);
  // The decoration level of a type, null for other types.
  int* decorationLevel(int type);
  // Raises a decoration's level by one, at most to the top level; other types stay as they are.
  void raiseDecoration(int type);
};
