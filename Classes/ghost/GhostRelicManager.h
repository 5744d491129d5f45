#pragma once

#include "data/DBUtil.h"
#include "ghost/GhostRelicData.h"

#include "cocos2d.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class BuffData;
using BuffPtr = std::shared_ptr<BuffData>;

// The relic ruins: the relics of "ruinsExplorationShow.plist" with their saved state, the day's
// runs (two a UTC day by server time), and the settlement of a relic run (mode 5) into rune-block
// pieces, the next relic and the drawings a win unlocks.
class GhostRelicManager {
 public:
  static constexpr int kMode = 5;
  static constexpr int kNormalMode = 1;
  static constexpr int kFirstRelic = 1;
  static constexpr int kRunsPerDay = 2;
  static constexpr int kWeightRoll = 10000;
  static constexpr int kPieceBonusEffect = 441;
  static constexpr int kActivityBuff = 5941106;
  static constexpr int kDrawingUnlockByRelic = 1;
  static constexpr long long kNoServerTime = 1400000000;
  static constexpr const char* kStateTable = "ghost_relic_function_table";
  static constexpr const char* kConfigPlist = "ruinsExplorationShow.plist";

  static GhostRelicManager* getInstance();
  static void purgeInstance();
  // Drops both tables and ends the instance (the game reset).
  static void dropTables();

  // The saved counters and relics over the configuration's list (relic 1 always open).
  void initData();
  // The relics in id order.
  const std::vector<std::unique_ptr<GhostRelicData>>& getRelics() const { return relics; }
  GhostRelicData* getRelic(int id) const;
  // The configuration in place of the plist (tests); initData afterwards.
  void setConfig(cocos2d::ValueMap config) { configuration = std::move(config); }

  // Resets the day's counters on a later UTC day than the last reset; runs done once a server time
  // is known (never without one).
  void checkDailyReset(std::function<void()> done);
  int runsLeft() const;
  // Counts a started run, saved with the run's own writes in one transaction; false changes nothing.
  [[nodiscard]] bool addPlayTimes(const SqlBatch& alsoWrite);
  void setGameOverFlag(int value);
  // Opens the first relic of that id; the settlement writes it with the rest of the run.
  void activateRelic(int id);
  [[nodiscard]] bool saveRelicTable();

  // Settles the last relic run once: its pieces, the relic won, the next one opened, the drawings
  // it unlocks, the run's end (game mode 1) in one transaction. done hears whether pieces came.
  void giveRewards(std::function<void(bool)> done);
  // The run's reward as rarity and count pairs: the win's lists with the rolled extra group, the
  // pets' and the activity's bonus; or the loss's list.
  std::string runReward(const GhostRelicData* matched, bool won) const;
  // Block types drawn for the pairs, with replacement among the types of each rarity.
  std::vector<int> rollPieces(const std::string& reward) const;
  // The pairs the pets' skills add (effect 441: chance, count, rarity).
  std::string petBonus() const;
  // The pairs these buffs add: for each effect 441, a roll of 1 to 100 at or below its chance adds
  // its count of pieces of its rarity.
  static std::string pieceBonus(const std::vector<BuffPtr>& buffs);

  int createTime = 0;
  int refreshTimes = 0;
  int playTimes = 0;
  int gameOver = 0;

 private:
  GhostRelicManager();
  SqlBatch stateSql() const;
  SqlBatch relicTableSql() const;
  // The first relic played at the difficulty, or null.
  GhostRelicData* relicOfDifficulty(int difficulty) const;

  std::vector<std::unique_ptr<GhostRelicData>> relics;
  cocos2d::ValueMap configuration;
};
