#pragma once

#include "data/DBUtil.h"
#include "ghost/GhostVornData.h"

#include "cocos2d.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The ghost island's levels (at most four bosses), its daily counters kept with the function
// server's per-player values, the two save tables and the reward roll after a run (mode 4).
class GhostVornManager {
 public:
  static constexpr int kMode = 4;
  static constexpr int kFirstLevel = 1001;
  static constexpr int kLordBoss = 5201;
  static constexpr int kFallbackBoss = 5001;
  static constexpr long long kNoServerTime = 1400000000;
  static constexpr const char* kStateTable = "ghost_vorn_table";
  static constexpr const char* kLevelPlist = "GhostLevel.plist";
  static constexpr const char* kDropPlist = "GhostGoodsDropList.plist";
  static constexpr const char* kPlayKey = "GHOST_DUPLICATE_NUM";
  static constexpr const char* kTimeKey = "GHOST_DUPLICATE_TIME";
  // A save may still hold a run's rolled reward as due here; the next settlement grants it first.
  static constexpr const char* kDueSource = "ghost:run";

  static GhostVornManager* getInstance();
  static void purgeInstance();

  [[nodiscard]] bool createTable();
  bool loadState(int unused);
  void loadFromDatabase();
  [[nodiscard]] bool saveState();
  [[nodiscard]] bool saveLevels();
  // Drops both tables and ends the instance (the game reset).
  static void dropTables();

  cocos2d::ValueMap getLevelConfig(int difficulty) const;
  int getGhostDifficulty() const;
  // ceil((floor + 100 (a - 1)) / 20) in single precision, a the unlocked difficulty 2..4 or 1.
  static int ghostDifficultyOf(int unlockedDifficulty, int deepestFloor);
  void createLevels();
  void changeDifficulty(int mode);
  const GhostVornData* getLevelByBossId(int bossId) const;
  void setBossDead(int bossId);
  void setGameOverFlag(int value);
  bool hasDeadBoss() const;

  // Daily reset against the function server's values; the callback runs once the counters hold.
  void createGhostBoss(std::function<void()> callback);
  void createGhostBossDoAction(std::function<void()> callback);
  // Settles a finished run: grants the reward rolled for it (rolling it first, once), or rolls new
  // levels when no boss died. The callback hears whether a reward was granted.
  void giveRewards(std::function<void(bool)> callback);
  // A run has ended and waits for giveRewards: its flag is set or a rolled reward is still due.
  bool awaitsRewards() const;
  // The reward text of the levels whose boss died: one drop and the fixed rewards of each.
  std::string rollRewards() const;
  // The first index whose running sum of weights reaches the roll; -1 when none does.
  static int weightedIndex(const std::vector<int>& weights, int roll);

  // A paid refresh: the diamonds, the count and the new levels saved in one transaction; false
  // (nothing changed) when the save refused it.
  [[nodiscard]] bool buyRefresh(int diamonds);

  // Entries allowed today: the configured number plus the competence's when above 0.
  static int allowedEntries();
  int remainingEntries() const { return allowedEntries() - playTimes; }
  // The diamonds of the next refresh today (the last configured cost applies to every later one).
  int refreshCost() const;
  // The goods a level may pay: its drops' goods, then its fixed rewards (";"-separated).
  std::string previewList(const GhostVornData& level) const;

  const std::vector<std::unique_ptr<GhostVornData>>& getLevels() const { return levels; }
  // Tables given in place of the plists (tests).
  void setConfigs(cocos2d::ValueMap levels, cocos2d::ValueMap drops);

  int createTime = 0;
  int refreshTimes = 0;
  int playTimes = 0;
  int gameOver = 0;

 private:
  GhostVornManager();
  SqlBatch stateSql() const;
  SqlBatch levelsSql() const;
  void resetDay(long long now, std::function<void()> callback);
  // A new level list in memory, unsaved.
  void rollLevels();

  std::vector<std::unique_ptr<GhostVornData>> levels;
  cocos2d::ValueMap levelConfig;
  cocos2d::ValueMap dropConfig;
};
