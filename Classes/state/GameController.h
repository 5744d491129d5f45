#pragma once

#include "data/DBUtil.h"
#include "data/GameSettings.h"

#include "cocos2d/base/Value.h"
#include "cocos2d/scene/Node.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace cocos2d {
class GLProgram;
class Label;
}  // namespace cocos2d

class LockViewHost;

// The single game-state object: progress values and currencies kept in the one-row tables
// "table_root_table" and "table_GameController" (with its "_temp" twin) of the save database.
//
// Accessors come in three forms. Cache-backed ones use the database only while the
// write-to-database flag is set (else the cache); column readers and writers (FromDb/ToDb)
// always use the database and take the temp flag where their column honours it; plain column
// accessors always use the main table. Every access opens, keys and closes the database.
class GameController : public cocos2d::Node {
 public:
  enum class Currency { Gold, Ermn, Erms, RunesScore, PetBook, SlotMachine, HugeGoldCoin, StrengtheningStone,
                        ModificationHammer, SoulCurrency };
  // What the save database holds, read without guessing: a read failure is never "new".
  enum class SaveState { NoSave, Saved, Unreadable };

  static GameController* getInstance();
  // Deletes the shared instance (a fresh start in tests); the next getInstance makes a new one.
  static void destroyInstance();

  bool getWhriteToDb() const { return _writeToDb; }
  void setWhriteToDb(bool on) { _writeToDb = on; }
  bool getUseTempTable() const { return _useTemp; }
  void setUseTempTable(bool on) { _useTemp = on; }

  // The language and the sound switches live in the settings (GameSettings); these forward.
  static int getLanguage() { return GameSettings::language(); }
  int getCurrentLanguage() const { return getLanguage(); }
  bool getIsInspection() const { return getLanguage() == 1; }
  bool judgeKtShow() const { return false; }
  static std::vector<std::string> split(std::string text, std::string delimiter);
  static int sqlIntCallback(void* output, int columnCount, char** values, char** names);
  static int sqlTextCallback(void* output, int columnCount, char** values, char** names);
  // A configuration plist loaded at construction ("generalConfig.plist", "dropList.plist"...); empty when missing.
  const cocos2d::ValueMap& getConfigTable(const std::string& plistName) const;
  // A feature's data table; one that loads empty (missing, unreadable) marks the game data as
  // damaged for the rest of the run and shows the notice. The table is returned all the same.
  cocos2d::ValueMap getPlistDictionary(const std::string& fileName);
  bool getIsViolation() const { return _violation; }

  // --- Tables and their upgrade ---
  void initRootTable();
  void initGameControllerTable(int gold, int currentFloor, int deepestFloor, int bagPages, int warehousePages);
  void createDefaultTable();
  void dropGameControllerTable();
  // Adds every column a save of any older version lacks; repeatable.
  bool updateTable();
  bool loadAndUpgradeTables() { return updateTable(); }
  // Whether a player record exists; decided from the database, never from the user settings.
  SaveState getSaveState() const;

  // --- Modes, difficulties, floors and check points ---
  int getChooseVornMode();
  void setChooseVornMode(int mode);
  int getChooseVornModeFromDb();
  void setChooseVornModeToDb(int mode);
  int getChooseDifficulty(int mode);
  void setChooseDifficulty(int mode, int difficulty);
  int getChooseDifficultyFromDb(int mode);
  void setChooseDifficultyToDb(int mode, int difficulty);
  int getUnlockDifficulty(int mode);
  void setUnlockDifficulty(int mode, int difficulty);
  int getUnlockDifficultyFromDb(int mode, bool useTemp);
  void setUnlockDifficultyToDb(int mode, int difficulty, bool useTemp);
  int getFinishDifficulty(int mode);
  void updateFinishDifficulty(int mode, int difficulty);
  bool isDifficultyFinished(int mode, int difficulty);
  int getFinishDifficultyFromDb(int mode, bool useTemp);
  void setFinishDifficultyToDb(int mode, int difficulty, bool useTemp);
  int getMaxFloor(int mode, int difficulty);
  void setMaxFloor(int mode, int floor, int difficulty);
  int getMaxFloorFromDb(int mode, int difficulty, bool useTemp);
  void setMaxFloorToDb(int mode, int floor, int difficulty, bool useTemp);
  int getVisitMaxFloor(int mode, int difficulty);
  void setVisitMaxFloor(int mode, int difficulty, int floor);
  int getVisitMaxFloorFromDb(int mode, int difficulty);
  void setVisitMaxFloorToDb(int mode, int difficulty, int floor);
  int getCheckPoint(int mode, int difficulty);
  void setCheckPoint(int mode, int difficulty, int floor);
  int getCheckPointFromDb(int mode, int difficulty, bool useTemp);
  void setCheckPointToDb(int mode, int difficulty, int floor, bool useTemp);
  int getCurrentFloor();
  void setCurrentFloor(int floor);
  int getCurrentFloorFromDb(bool useTemp);
  void setCurrentFloorToDb(int floor, bool useTemp);
  int getUnlockVornMode();
  void setUnlockVornMode(int mode);
  int getChooseEquipID(int mode);
  void setChooseEquipID(int mode, int id);

  // --- Currencies (never below 0; the add operations announce the new value) ---
  void addCurrency(Currency currency, int mode, int amount);
  // The change and the caller's writes in one transaction; false (nothing changed) when any fails.
  [[nodiscard]] bool addCurrencyWith(Currency currency, int mode, int amount, const SqlBatch& alsoWrite);
  // Tells the activities and the season pass of a change saved by other writes (what addCurrency
  // tells of its own).
  void noteCurrencyChanged(Currency currency, int amount);
  int getCurrency(Currency currency, int mode);
  int getCurrencyFromDb(Currency currency, int mode, bool useTemp);
  // Dream-mode currencies live in the "_temp" copy only: mode 2 writes nothing to the main table.
  // False (logged) when the write failed; mode 2 writes nothing to the main table and answers true.
  bool setCurrencyToDb(Currency currency, int mode, int value, bool useTemp);
  void addGold(int mode, int amount) { addCurrency(Currency::Gold, mode, amount); }
  int getGold(int mode) { return getCurrency(Currency::Gold, mode); }
  int getGoldFromDb(int mode, bool useTemp) { return getCurrencyFromDb(Currency::Gold, mode, useTemp); }
  void setGold(int mode, int value, bool useTemp) { setCurrencyToDb(Currency::Gold, mode, value, useTemp); }
  void addErmn(int mode, int amount) { addCurrency(Currency::Ermn, mode, amount); }
  int getErmn(int mode) { return getCurrency(Currency::Ermn, mode); }
  void addErms(int mode, int amount) { addCurrency(Currency::Erms, mode, amount); }
  int getErms(int mode) { return getCurrency(Currency::Erms, mode); }
  void addRunesScore(int mode, int amount) { addCurrency(Currency::RunesScore, mode, amount); }
  int getRunesScore(int mode) { return getCurrency(Currency::RunesScore, mode); }
  void addPetBook(int mode, int amount) { addCurrency(Currency::PetBook, mode, amount); }
  int getPetBook(int mode) { return getCurrency(Currency::PetBook, mode); }
  void addSlotMachine(int mode, int amount) { addCurrency(Currency::SlotMachine, mode, amount); }
  int getSlotMachine(int mode) { return getCurrency(Currency::SlotMachine, mode); }
  void addHugeGoldCoin(int mode, int amount) { addCurrency(Currency::HugeGoldCoin, mode, amount); }
  int getHugeGoldCoin(int mode) { return getCurrency(Currency::HugeGoldCoin, mode); }
  void addStrengtheningStone(int mode, int amount) { addCurrency(Currency::StrengtheningStone, mode, amount); }
  int getStrengtheningStone(int mode) { return getCurrency(Currency::StrengtheningStone, mode); }
  void addModificationHammer(int mode, int amount) { addCurrency(Currency::ModificationHammer, mode, amount); }
  int getModificationHammer(int mode) { return getCurrency(Currency::ModificationHammer, mode); }
  void addSoulCurrency(int mode, int amount) { addCurrency(Currency::SoulCurrency, mode, amount); }
  int getSoulCurrency(int mode) { return getCurrency(Currency::SoulCurrency, mode); }
  int getSoulCurrencyFromDb(int mode, bool useTemp) { return getCurrencyFromDb(Currency::SoulCurrency, mode, useTemp); }

  int getDiamond(const std::string& databaseFileName);
  void setGems(int value);
  void addDiamond(int amount);
  int getPurchasedGems();
  void addDreamScore(int amount);
  void addMaxDreamScore(int amount);
  void addEndlessScore(int amount);

  // --- Reward grants, in one transaction with the caller's writes ---
  enum class GrantKind { Gold, Diamond, Ermn, Erms, EndlessScore, RunesScore, PetBook, SlotMachine, HugeGoldCoin,
                         StrengtheningStone, ModificationHammer, SoulCurrency };
  // The statement that adds the amount to the stored value (mode 1, never below 0); nullopt when the
  // value cannot be written now (its last read failed). Write-through off gives no statement to run.
  [[nodiscard]] std::optional<SqlStatement> grantSql(GrantKind kind, int amount) const;
  // After the grant's transaction committed: the cache takes the stored value and the change is
  // announced as the add operations do.
  void noteGranted(GrantKind kind, int amount);
  // Runs the setters and returns their writes unsaved, for the caller's own transaction.
  SqlBatch collectWrites(const std::function<void()>& setters);

  // --- The run copy ---
  void loadCachedValues(int mode, bool useTemp);
  // One transaction: a save point is written whole or not at all. False when it was not written.
  bool saveCachedValues(int mode);
  bool commitDataToDB(int mode) { return saveCachedValues(mode); }
  bool copyValuesToTemp(int mode);
  bool copyValuesFromTemp(int mode);

  // --- Cached switches and ids ---
  int getMaxHaveId();
  void setMaxHaveId(int id);
  // Keeps id as the highest have id and returns its write for the caller's own transaction;
  // nothing when writes are off or the column's last read failed.
  std::optional<SqlStatement> takeMaxHaveIdWrite(int id);
  int getMaxHaveIdFromDb();
  bool isSoundOn() { return GameSettings::shared().isOn(GameSettings::Switch::Sound); }
  bool isMusicOn() { return GameSettings::shared().isOn(GameSettings::Switch::Music); }
  void setSoundFlag(bool on);
  void setSoundFlagCache(int value) { GameSettings::shared().setCached(GameSettings::Switch::Sound, value); }
  void setMusicFlag(bool on);
  int getSoundFlagFromDb();
  int getMusicFlagFromDb();
  int getSecondsSinceNetworkTime() const;
  void setNetworkTimeStamp(long long time) { _networkTime = time; }
  int getRevivePrice() const { return (_reviveByVideo || _freeRevival) ? 0 : 20; }
  void setReviveByVideo(bool on) { _reviveByVideo = on; }
  void setFreeRevival(bool on) { _freeRevival = on; }
  bool getReviveByVideo() const { return _reviveByVideo; }
  bool getFreeRevival() const { return _freeRevival; }
  int getLocation() const { return _location; }
  void setLocation(int location) { _location = location; }

  // --- Run-time flags other features read and write ---
  // The special floor of a ghost-island run (set by the second loading before it).
  bool getIsSpecialFloor() const { return _specialFloor; }
  void setIsSpecialFloor(bool on) { _specialFloor = on; }
  // The bar floor reached from the town's warehouse.
  bool getIsBarFloor() const { return _barFloor; }
  void setIsBarFloor(bool on) { _barFloor = on; }
  // Set when a dungeon run ends, cleared when one starts; the town reads and clears it.
  bool getIsRunEnded() const { return _runEnded; }
  void setIsRunEnded(bool on) { _runEnded = on; }
  // Set when a run restarts from its "_temp" copy after an unclean exit.
  bool getIsResumedRun() const { return _resumedRun; }
  void setIsResumedRun(bool on) { _resumedRun = on; }
  // Set by a confirmed exit from the dungeon: going to the background then saves no run.
  bool getSuppressDungeonSave() const { return _suppressDungeonSave; }
  void setSuppressDungeonSave(bool on) { _suppressDungeonSave = on; }
  // Set while the dungeon screen is paused under the bag, the pet screens or the quit dialog.
  bool getIsBagOpened() const { return _bagOpened; }
  void setIsBagOpened(bool on) { _bagOpened = on; }
  // 1: the community service keeps the scores; 2: the leaderboard server keeps the player record.
  int getOnlineMode() const { return _onlineMode; }
  void setOnlineMode(int mode) { _onlineMode = mode; }
  // The start image maze after the logo, and its link: simplified Chinese only.
  bool getIsMaze() const { return _maze; }
  const std::string& getMazeUrl() const { return _mazeUrl; }
  void setIsMaze(bool on) { _maze = on; }
  void setMazeUrl(const std::string& url) { _mazeUrl = url; }
  bool getIsChinese() const { return _chinese; }
  int getPlayTime() const { return _playTime; }
  // The grey matrix copied onto pictures of cards and entries not yet obtained.
  const std::array<float, 16>& getColorMatrix() const { return _colorMatrix; }

  // The lock view (ui/LockViewHost): a fresh one on the running scene; the earlier one, if any, goes.
  void showLockView(bool dimmed, bool withCircle);
  void removeLockView();
  bool isLockViewShown() const;

  // --- Root-table accessors ---
  void setVersion(const std::string& version);
  std::string getVersion(const std::string& databaseFileName);
  void setAccountId(const std::string& accountId);
  std::string getAccountId(const std::string& databaseFileName);
  void setIsFirstPay(bool on);
  bool getIsFirstPay();
  void setIsGivenIsFirstPayGift(bool on);
  bool getIsGivenIsFirstPayGift();
  void setIsGotGiveCommentFlag(bool on);
  bool getIsGotGiveCommentFlag();
  void setMoreGameFlag(int flag);
  int getMoreGameFlag();
  void setIcloudDownloadTime(long long time);
  long long getIcloudDownloadTime();
  void setPreviousPayGiftTime(long long time);
  long long getPreviousPayGiftTime();
  void setCurrentPayGiftTime(long long time);
  long long getCurrentPayGiftTime();
  void setTimeReset(long long time);
  long long getTimeReset();
  bool getIsInBlackList();
  void setIsRefillGiftPack(int on);
  bool getIsRefillGiftPack();
  void setIsRefillGiftPackTwo(int on);
  bool getIsRefillGiftPackTwo();
  void setRechargeCumulativeAmount(int amount);
  int getRechargeCumulativeAmount();

  // --- Plain columns of the game table ---
  void setBagPageCount(int count);
  int getBagPageCount();
  void setWarehousePageCount(int count);
  int getWarehousePageCount();
  void setRefreshShopTime(int time);
  int getRefreshShopTime();
  void setRevivalTimes(int times);
  int getRevivalTimes();
  void setShowNextFloorStage(bool on);
  bool getShowNextFloorStage();
  static void setControlPanel(int panel);
  static int getControlPanel();
  void setShareTime(long long time);
  long long getShareTime();
  void setGiveCommentTime(long long time);
  long long getGiveCommentTime();
  void setIsCreateCharacter(bool on);
  bool getIsCreateCharacter();
  void setOneTimePackagesId(const std::string& text);
  std::string getOneTimePackagesId();
  void setAllPackagesId(const std::string& text);
  std::string getAllPackagesId();
  void setWebPackagesIdAndLimitNum(const std::string& text);
  std::string getWebPackagesIdAndLimitNum();
  void setPurchasedNumber(const std::string& text);
  std::string getPurchasedNumber();
  void setGashaponOnceOwned(const std::string& text);
  std::string getGashaponOnceOwned();
  void setPelmoraInvestigation(int value);
  // The publisher-ad switch: nothing in the game turns it on.
  bool pelmoraAdEnabled = false;

  void setUnlockDailyDuplicate(bool on);
  bool getUnlockDailyDuplicate();
  void setUnlockRunes(bool on);
  bool getUnlockRunes();
  void setUnlockPet(bool on);
  bool getUnlockPet();
  void setUnlockPetExplore(bool on);
  bool getUnlockPetExplore();
  void setUnlockHome(bool on);
  bool getUnlockHome();
  void setUnlockCard(bool on);
  bool getUnlockCard();
  void setUnlockTetris(bool on);
  bool getUnlockTetris();
  void setDailyDuplicateTime(long long time);
  long long getDailyDuplicateTime();
  void setEndlessAchievementsDifficulty(int difficulty);
  int getEndlessAchievementsDifficulty();
  void setEndlessDifficulty(int difficulty);
  int getEndlessDifficulty();
  void setDailyDungeonStyleIndex(int index);
  int getDailyDungeonStyleIndex();
  long long getEndlessEquipmentTime();
  long long getEndlessGoldTime();

  void setNewTaskString(const std::string& text);
  std::string getNewTaskString();
  void setSartosTaskId(const std::string& text);
  std::string getSartosTaskId();
  // The camp NPCs' four task lists, the accepted missions and the killed bosses, in one transaction.
  [[nodiscard]] bool saveNpcTaskTexts(const std::array<std::string, 4>& npcLists, const std::string& accepted,
                                      const std::string& killedBosses);
  void setAmandaTaskId(const std::string& text);
  std::string getAmandaTaskId();
  void setLaotaipoTaskId(const std::string& text);
  std::string getLaotaipoTaskId();
  void setMerlinTaskId(const std::string& text);
  std::string getMerlinTaskId();
  void setFindRelicIds(const std::string& text);
  std::string getFindRelicIds();
  void setIsKillBossIds(const std::string& text);
  std::string getIsKillBossIds();
  void setIsKillBoss(bool on);
  bool getIsKillBoss();
  void setCrackEventId(const std::string& text);
  std::string getCrackEventId();

  // First-purchase offers still open: packs 50001 to 50006, coupon packs 50101 to 50108.
#define VORN_OFFER_FLAG(Name) \
  void set##Name(bool open);  \
  bool get##Name();
  VORN_OFFER_FLAG(IsFirstPayOne) VORN_OFFER_FLAG(IsFirstPayTwo) VORN_OFFER_FLAG(IsFirstPayThree)
  VORN_OFFER_FLAG(IsFirstPayFour) VORN_OFFER_FLAG(IsFirstPayFive) VORN_OFFER_FLAG(IsFirstPaySix)
  VORN_OFFER_FLAG(IsFirstCouponPayOne) VORN_OFFER_FLAG(IsFirstCouponPayTwo) VORN_OFFER_FLAG(IsFirstCouponPayThree)
  VORN_OFFER_FLAG(IsFirstCouponPayFour) VORN_OFFER_FLAG(IsFirstCouponPayFive) VORN_OFFER_FLAG(IsFirstCouponPaySix)
  VORN_OFFER_FLAG(IsFirstCouponPaySeven) VORN_OFFER_FLAG(IsFirstCouponPayEight)
#undef VORN_OFFER_FLAG
  void setRefreshCrossDaysTime(long long time);
  long long getRefreshCrossDaysTime();
  void setRefreshEveryWeekTime(long long time);
  long long getRefreshEveryWeekTime();
  void setLimitedTime(long long time);
  long long getLimitedTime();
  void setLifelongLimitedTime(long long time);
  long long getLifelongLimitedTime();
  void setLifelongLimitedPackagesId(const std::string& text);
  std::string getLifelongLimitedPackagesId();

  void setDreamShopTime(long long time);
  long long getDreamShopTime();
  int getDreamScore();
  int getMaxDreamScore();
  void setDreamModeIsSuccessToTown(bool on);
  bool getDreamModeIsSuccessToTown();
  void setNeedShowDreamModeGameOver(bool on);
  bool getNeedShowDreamModeGameOver();
  void setReachDreamLandFloor(int floor);
  int getReachDreamLandFloor();
  void setCompleteDreamLand(bool on);
  bool getCompleteDreamLand();
  int getEndlessScore();
  void setReachEndlessLandFloor(int floor);
  void setNeedShowEndlessModeGameOver(bool on);
  bool getNeedShowEndlessModeGameOver();

  // --- Player mark id ---
  std::string getPlayerMarkId();
  void setPlayerMarkId(const std::string& markId);
  // deviceId: the platform's per-install identifier.
  void initPlayerMarkId(const std::string& deviceId);
  // The text the mark id digests: device id, the draw brought to 1..100000 and the time, joined by "_".
  static std::string playerMarkText(const std::string& deviceId, unsigned int draw, long long seconds);
  bool getIsNewPlayerMarkId() const { return _isNewPlayerMarkId; }

  // --- Save copies and services ---
  // Floors 2001-2011 of the main mode: the run is saved and the save copied as the archive point.
  void saveVornArchivePoint();
  // The current floor, read when the hero leaves it by the stairs; takes the archive point first.
  int getRealCurrentFloor();
  void removeVornArchivePoint();
  // Puts the archive point back in place of the save; the account row and the purchase records of
  // the game row (first-purchase flags, pack lists and times, purchased diamonds) keep their current
  // values. False, the save untouched, when a file is missing or any read, copy or write failed.
  // The caller then reloads every feature through the loading screen.
  bool vornReadFiles();
  bool verifyDBFileCorrectness(const std::string& databaseFileName) const;
  // Before a restored save is loaded: the buff state is cleared and each feature manager forgets
  // its instance, so that its next getInstance reads the new save. The features add their steps,
  // which outlive a game-state object.
  static void addManagerCacheStep(int order, const std::string& name, std::function<void()> forget);
  // The steps' names in the order clearManagerCache runs them.
  static std::vector<std::string> managerCacheStepNames();
  void clearManagerCache();
  static bool checkDifficultyOfEvent(int bit, int flags);
  static int calculationAfterWebTime();
  static bool judgeCrossDays(long long first, long long second);
  // Local time of a "YYYY-MM-DD hh:mm:ss" text, daylight saving time as the calendar has it.
  static int standardToStamp(const std::string& dateTime);
  int getCompleteMaxVornLevel();
  void updateCrossDaysLocalData();
  bool isRedMarket() const;

  // --- Forwards to the widgets many screens share (ui/SharedWidgets, ui/TextFormats, ui/FilterSprite) ---
  // The colour-filter program of the filtered sprites, built on first request and kept.
  cocos2d::GLProgram* createOrGetPszFragSource();
  cocos2d::GLProgram* getFilterProgram() { return createOrGetPszFragSource(); }
  static cocos2d::Node* createControlSlider(int minimum, int maximum, std::function<void(int)> onChange);
  static cocos2d::Node* createTownsNameBar(const std::string& titleId, const std::string& subtitle,
                                           bool subtitleIsPlain);
  static bool adapterLabelView(cocos2d::Label* label, const cocos2d::Size& box);
  static std::string transformationTimeString(int seconds);
  static std::string formatClock(int seconds);
  static std::string transformationTimeDHM(int seconds);
  static std::string formatDuration(long long seconds);
  static std::string ltos(long long number);

 private:
  GameController();
  ~GameController() override;

  struct Column {
    std::string table;
    const char* name;
    bool byId;
  };
  Column gameColumn(const char* name, bool useTemp = false) const;
  static Column rootColumn(const char* name) { return {"table_root_table", name, false}; }

  // One access: open, one statement, close. The try-readers answer nothing when the read failed
  // (told apart from a stored value); the others return the fallback on failure or no row.
  std::optional<int> tryReadInt(const Column& column, int fallback, const std::string& databaseFileName = {}) const;
  std::optional<long long> tryReadLong(const Column& column, long long fallback,
                                       const std::string& databaseFileName = {}) const;
  int readInt(const Column& column, int fallback, const std::string& databaseFileName = {}) const;
  long long readLong(const Column& column, long long fallback) const;
  std::string readText(const Column& column, const std::string& databaseFileName = {}) const;
  long long readTime32(const Column& column) const;
  // False (logged by the save layer) when the write failed.
  bool write(const Column& column, SqlValue value);
  void writeTime32(const Column& column, long long time);
  bool readFlag(const Column& column, bool fallback) const { return readInt(column, fallback ? 1 : 0) != 0; }
  void writeFlag(const Column& column, bool on) { write(column, static_cast<long long>(on ? 1 : 0)); }

  void dispatchValue(const char* eventName, int value);
  int& currencyCache(Currency currency) { return _currencies[static_cast<size_t>(currency)]; }
  void addScore(const char* column, int amount, const char* eventName);

  // A read-change-write opens the save once, in one transaction.
  // False when the save could not be opened or the transaction not started; nothing is open then.
  bool beginSession();
  // Commits; false when the commit failed (the change is rolled back).
  bool endSession();
  // Opens the file unless the session holds the save; *rc receives the open's result.
  bool openDatabase(const std::string& databaseFileName, int* rc) const;
  void closeDatabase(bool opened) const;

  // While a batch is open, writes are queued and run in one transaction by finishBatch.
  void beginBatch() { _batch.emplace(); }
  bool finishBatch();

  bool _writeToDb = true;
  bool _useTemp = false;
  std::optional<SqlBatch> _batch;
  bool _sessionOpen = false;
  // Columns whose last read failed: no write goes to them until a read succeeds, so a value made
  // from a failed read (the fallback) never lands over good data.
  mutable std::set<std::string> _unreadColumns;

  std::array<int, 2> _visitMaxFloor{1, 1};
  std::array<int, 4> _maxFloor{1, 0, 0, 0};
  int _currentFloor = 1;
  std::array<int, 4> _checkPoint{0, 0, 0, 0};
  int _chooseDifficulty = 1;
  int _unlockDifficulty = 1;
  int _finishDifficulty = 0;
  std::array<int, 2> _dreamVisitMaxFloor{1, 1};
  std::array<int, 2> _dreamMaxFloor{1, 0};
  std::array<int, 2> _dreamCheckPoint{0, 0};
  std::array<int, 3> _equipIds{-1, -1, -1};
  int _dreamChooseDifficulty = 1;
  int _dreamUnlockDifficulty = 1;
  int _dreamFinishDifficulty = 1;
  int _chooseVornMode = 1;

  std::array<int, 10> _currencies{};
  int _maxHaveId = -1;
  long long _networkTime = 0;
  bool _reviveByVideo = false;
  bool _freeRevival = false;
  bool _isNewPlayerMarkId = false;
  int _location = 3;
  bool _specialFloor = false;
  bool _bagOpened = false;
  bool _barFloor = false;
  bool _runEnded = false;
  bool _resumedRun = false;
  bool _suppressDungeonSave = false;
  int _onlineMode = 0;
  bool _violation = false;
  bool _maze = false;
  std::string _mazeUrl;
  bool _chinese = false;
  int _playTime = 0;
  std::array<float, 16> _colorMatrix{0.3f, 0.3f, 0.3f, 0.f, 0.3f, 0.3f, 0.3f, 0.3f,
                                     0.11f, 0.11f, 0.11f, 0.f, 0.f, 0.f, 0.f, 1.f};
  std::unique_ptr<LockViewHost> _lockView;

  std::map<std::string, cocos2d::ValueMap> _configTables;
};
