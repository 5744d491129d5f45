#pragma once

#include "data/DBUtil.h"

#include "cocos2d/base/Value.h"
#include "cocos2d/math/Vec2.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class PlotStepHost;
class RandomSource;
class TileData;

// The story events of dungeon cells and the camp's crack: their tables, the player's event chains,
// conditions and option triggers (kept in "table_Vorn_Event" and its "_temp" copy), the choice of
// an event, the outcome of an option and the steps of a plot result. Main thread only.
class VornEventManager {
 public:
  static constexpr const char* kTableName = "table_Vorn_Event";
  static constexpr int kFirstCampEvent = 2990001;
  static constexpr int kCampEventsPerDay = 3;
  // Result ids in this span are event ids: the cell switches to that event.
  static constexpr int kFirstEventId = 2000001;
  static constexpr int kLastEventId = 2999999;
  // Waiting results above this id get a dialog reaction.
  static constexpr int kReactionResults = 3000000;

  static VornEventManager* getInstance();
  // A fresh manager reading the tables again (tests and tools).
  static void destroyInstance();

  // --- Flags ---
  void setUseDlTable(bool on) { useTempTable = on; }
  bool getUseDlTable() const { return useTempTable; }
  void setSaveEnabled(bool on) { saveEnabled = on; }
  bool getSaveEnabled() const { return saveEnabled; }
  // Not owned; none restores the default host.
  void setHost(PlotStepHost* replacement);
  PlotStepHost& host();
  // Not owned; none draws from the game's random source.
  void setRandomSource(RandomSource* source) { random = source; }

  // --- Tables ---
  [[nodiscard]] bool createTables();
  [[nodiscard]] bool ensureTables() { return createTables(); }
  [[nodiscard]] bool dropTables();
  [[nodiscard]] bool saveToTable(int mode);
  void loadEventTable(int mode, bool temp);
  // The copy named by an integer flag (non-zero: the run's copy).
  void loadEventTable(int mode, int temp) { loadEventTable(mode, temp != 0); }
  void loadFromTable(int mode, bool temp);
  // Replaces the target copy by the source copy in one transaction; false for equal copies.
  [[nodiscard]] bool copyEventTable(int mode, bool sourceTemp, bool targetTemp);
  [[nodiscard]] bool clearEventTable(int mode);
  // The run ends: a kept run's lists go into the main copy (copy and clear in one transaction),
  // a lost one's are dropped; the camp writes the main copy again.
  [[nodiscard]] bool leaveRun(int mode, bool keep);

  // --- Lists ---
  const std::vector<int>& getChainKeys() const { return chainKeys; }
  const std::vector<int>& getChainValues() const { return chainValues; }
  const std::vector<int>& getEventConditions() const { return eventConditions; }
  const std::vector<int>& getOptionTriggers() const { return optionTriggers; }
  void setLists(std::vector<int> keys, std::vector<int> values, std::vector<int> conditions, std::vector<int> triggers);
  // The event id now standing for a chain tag: -1 when the chain was never started.
  int chainValueOf(int chainTag) const;

  // --- Tables read ---
  const cocos2d::ValueMap& getEventCreateMap() const { return eventCreateMap; }
  const cocos2d::ValueMap& getEventMap() const { return eventMap; }
  const cocos2d::ValueMap& getPlotTrendMap() const { return plotTrendMap; }
  const cocos2d::ValueMap& getPlotResultMap() const { return plotResultMap; }
  // Replaces the tables read (fixture tables in tests); the pickers use the event rows too.
  void setTables(cocos2d::ValueMap create, cocos2d::ValueMap events, cocos2d::ValueMap trends, cocos2d::ValueMap results,
                 cocos2d::ValueMap buffIndex);

  // --- Picking ---
  void pickEventsForInfiniteMode();
  [[nodiscard]] bool canRefreshTownsEvent();
  int pickEventsForFloor();

  // --- Cells ---
  void showCommonCoverLoopOne(const cocos2d::Vec2& cell);
  void removeNpcAtCell(const cocos2d::Vec2& cell);
  void playNpcTrigger(const cocos2d::Vec2& cell);
  void setEventCell(const cocos2d::Vec2& cell) { eventCell = cell; }
  const cocos2d::Vec2& getEventCell() const { return eventCell; }

  // --- Outcome and results ---
  void applyEventResult(const cocos2d::Vec2& cell, int optionId);
  void analysisPlotResult(const cocos2d::Vec2& cell, int resultId);
  int getButtonType() const { return buttonType; }
  bool getDelayNextTransmit() const { return delayNextTransmit; }
  void setDelayNextTransmit(bool on) { delayNextTransmit = on; }
  float getTransmitDelay() const { return transmitDelay; }
  void setTransmitDelay(float seconds) { transmitDelay = seconds; }
  void setFlipCardPending(bool on) { flipCardPending = on; }

  // Index of the weighted draw: the first entry whose running weight sum reaches r, r drawn
  // from 1 to the sum; -1 when no weight is above 0.
  static int drawWeighted(const std::vector<int>& weights, RandomSource& source);
  // A list column: decimal numbers joined by ","; unparsable pieces read 0.
  static std::string joinList(const std::vector<int>& list);
  static std::vector<int> splitList(const std::string& text);
  // True in the three ranges whose results never become the camp's event.
  static bool isCampExcluded(int resultId);

 private:
  VornEventManager();

  struct Candidate {
    std::string key;
    const cocos2d::ValueMap* row = nullptr;
  };
  using Candidates = std::vector<Candidate>;

  RandomSource& draws() const;
  std::string tableName(bool temp) const;
  SqlStatement createSql(bool temp) const;
  SqlBatch saveBatch(bool temp) const;
  [[nodiscard]] bool saveToCopy(bool temp);
  void removeDuplicateChains();
  std::vector<SqlRow> readRows(bool temp) const;
  // Candidates of a scan; false when a row lacks a key the scan reads.
  bool scan(int floor, int difficulty, int level, int plainType, int chainedType, Candidates& out) const;
  // The pick of steps 3 to 7: the event object id, 0 when none; false for broken rows.
  bool pick(int floor, int difficulty, int level, int plainType, int chainedType, int& eventObjectId);
  void recordPendingResult(const cocos2d::Vec2& cell, int resultId);
  void dispatch(const std::string& eventName, void* userData = nullptr) const;
  // Steps of a plot result; false stops the remaining steps.
  bool runStep(int type, int value, const cocos2d::Vec2& cell, int resultId, TileData* tile, int oldObjectId, float& treasureDelay);
  bool runFloorStep(int type, int value, const cocos2d::Vec2& cell, int resultId, TileData* tile, int oldObjectId);
  bool runRewardStep(int type, int value, const cocos2d::Vec2& cell, const TileData* tile, float& treasureDelay);
  bool runHeroStep(int type, int value);
  bool runStateStep(int type, int value, int resultId);
  bool runCampStep(int type, int value);
  // Amount of steps 34 and 39: 0 when a lookup fails.
  int awardAmount(int awardIndex);
  void changeHealth(int amount, bool keepOne);
  void changeMana(int amount);
  void setCampEventId(int eventId);

  bool useTempTable = false;
  bool saveEnabled = false;
  cocos2d::Vec2 eventCell;
  cocos2d::ValueMap eventCreateMap;
  cocos2d::ValueMap eventMap;
  cocos2d::ValueMap plotTrendMap;
  cocos2d::ValueMap plotResultMap;
  cocos2d::ValueMap eventBuffIndexMap;
  std::vector<int> chainKeys;
  std::vector<int> chainValues;
  std::vector<int> eventConditions;
  std::vector<int> optionTriggers;
  bool delayNextTransmit = false;
  float transmitDelay = 0.f;
  bool retryAllowed = true;
  std::map<std::string, std::string> pickedEvents;
  std::map<std::string, std::string> blockedEvents;
  int buttonType = -1;
  bool flipCardPending = true;
  PlotStepHost* installedHost = nullptr;
  std::unique_ptr<PlotStepHost> defaultHost;
  RandomSource* random = nullptr;

  static VornEventManager* sharedInstance;
};
