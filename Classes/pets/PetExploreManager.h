#pragma once

#include "data/DBUtil.h"
#include "pets/PetExploreData.h"

#include "cocos2d/base/Value.h"

#include <optional>
#include <string>
#include <vector>

class RandomSource;

// The single owner of pet expeditions: the expedition and buff tables, the site records and the
// record of refresh counters. Every change is saved at once; a change of several rows is one commit.
// All times are seconds of the server clock.
class PetExploreManager {
 public:
  static constexpr const char* kRecordTable = "table_pet_explore_record";
  static constexpr const char* kExpeditionTable = "petExpedition.plist";
  static constexpr const char* kBuffTable = "petExpeditionBuff.plist";
  static constexpr const char* kRefreshEvent = "PET_EXPLORE_LAYER_REFRESH";
  static constexpr const char* kDueSourcePrefix = "petExplore:";
  static constexpr int kSiteType = 1;
  static constexpr int kBoxType = 2;
  static constexpr int kGoldId = 93001;
  static constexpr int kSkillBookId = 93007;
  static constexpr int kHalfDaySeconds = 43200;
  static constexpr int kChanceScale = 10000;
  // Buff kinds ("mode" of the buff table).
  static constexpr int kShorterTrip = 1;
  static constexpr int kMoreTrips = 2;
  static constexpr int kBoxChance = 3;
  static constexpr int kBoxWeight = 4;
  static constexpr int kGoldBonus = 5;
  static constexpr int kSkillBookBonus = 6;
  static constexpr int kDropChance = 7;

  static PetExploreManager* getInstance();
  // Drops both tables and forgets the manager (a game reset).
  static void dropTables();
  // Forgets the manager; the next getInstance reads the tables again (a relaunch).
  static void resetInstance();

  [[nodiscard]] bool createTables();
  bool upgradeTables() { return createTables(); }
  void setWhriteToDb(bool write) { _writeToDb = write; }
  bool getWhriteToDb() const { return _writeToDb; }

  // The manager row, then every site row in table order.
  bool loadExploreData();
  bool loadRecord();
  [[nodiscard]] bool saveRecord();
  void setRecordColumn(const std::string& name, const std::string& value);
  static SqlStatement getCreateRecordTableSql();
  static SqlStatement getDeleteRecordSql();
  SqlBatch getSaveRecordSql() const;
  // Reset kinds 1, 3, 4 and 5 drop both tables (record table first); other kinds nothing.
  static SqlBatch getDropTablesSql(int resetKind, bool temp);

  const cocos2d::ValueMap& expeditionTable() const { return _expeditionTable; }
  const cocos2d::ValueMap& buffTable() const { return _buffTable; }
  // An entry of either table; null when missing.
  const cocos2d::ValueMap* expeditionEntry(const std::string& key) const;
  const cocos2d::ValueMap* buffEntry(const std::string& key) const;
  // The ids of the table's entries of a type, ascending.
  std::vector<int> entryIds(int type) const;
  const std::vector<PetExploreData>& records() const { return _records; }
  PetExploreData* findRecord(int siteId);

  // --- Rules ---
  static long long intOf(const std::string& text);
  // A key's value as text; empty when the row lacks it.
  static std::string valueOf(const cocos2d::ValueMap& row, const char* key);
  bool isExploreFinished(const PetExploreData& record, long long now) const;
  static int getAutoRefreshCountdown(long long last, long long now);
  int getTeamBuffValue(const std::string& petIds, int kind, int influence, int position, int quality) const;
  std::string getExploreReward(const PetExploreData& record, bool box, int multiplier);
  // 2 for a team of two or more, else 1.
  static int siteMultiplier(const std::string& teamIds);
  bool rollBoxGenerate();
  int rollBoxId();
  // Whether some owned pet carries a buff the examine screen lists.
  bool hasListedBuff() const;
  // The buff ids of a pet's entry ("petExpeditionbuff"), pieces as written.
  std::vector<std::string> petBuffIds(int petId) const;
  // Expeditions a pet may make a day, with its own buffs.
  int dailyLimitOf(int petId) const;
  std::vector<int> payPrices() const;
  int configInt(const char* key) const;

  // --- Changes of the board ---
  void refreshExplores();
  void resetExplore(int siteId);
  void resetExploreAndFreeTeam(const PetExploreData& record);
  void finishExplore(int siteId);
  void takeBox(int siteId);
  void recallTeam(int siteId);
  void resetAllExplores();
  void checkPetStates();
  // True when the counters were reset (a later UTC day of the server time).
  bool checkDailyReset();
  // The time answer's rule: the daily reset, the automatic refresh when due; the countdown left.
  int applyServerTime(long long now);
  // A manual refresh (free or paid: the diamonds in the same commit); false when nothing changed.
  [[nodiscard]] bool manualRefresh(bool paid, int price);
  // The video gives the free refresh back.
  [[nodiscard]] bool restoreFreeRefresh();
  // Sends the pets (in the given order) to the site: the record, the pets and their counts, one commit.
  [[nodiscard]] bool sendTeam(int siteId, const std::vector<int>& petIds, long long now);
  // Rolls one chest's reward, changes the site as the chest's opening does and keeps the reward due
  // under the returned source, all in one commit; nullopt when nothing was saved.
  std::optional<std::string> openChest(int siteId, bool box, std::string* rewardOut = nullptr);
  // Grants every expedition reward still due (after a kill during a grant).
  void grantDueRewards();

  int manual_refresh = 0;
  int automatic_refresh = 0;
  int ad_refresh = 0;
  std::string box_number;
  std::string map_explore_number;
  std::string pet_explore_number;
  std::string map_reward_number;
  std::string box_reward_number;
  std::string pet_explore_refesh_time;
  int explore_free_refresh_number = 0;
  int explore_pay_refresh_number = 0;
  std::string pet_explore_refresh_daily_time;

  // Tests: the random stream and the tables.
  void setRandomSource(RandomSource* random) { _random = random; }
  void setTables(cocos2d::ValueMap expedition, cocos2d::ValueMap buffs);

 private:
  PetExploreManager();
  static PetExploreManager*& slot();
  int roll(int range);
  void saveSite(const PetExploreData& record);
  void freePets(const std::string& teamIds);
  void countBox(int boxId);

  cocos2d::ValueMap _expeditionTable;
  cocos2d::ValueMap _buffTable;
  std::vector<PetExploreData> _records;
  RandomSource* _random = nullptr;
  bool _writeToDb = true;
};
