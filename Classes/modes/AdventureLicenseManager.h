#pragma once

#include "data/DBUtil.h"
#include "modes/AdventureLicenseData.h"

#include "cocos2d/base/Value.h"
#include "cocos2d/scene/Node.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The season pass: levels reached by licence experience, a normal and a paid reward track, and
// daily tasks that earn the experience. One row of "table_adventure_license" keeps the state and
// is written through on every change; claims are saved in the grant's own transaction.
class AdventureLicenseManager : public cocos2d::Node {
 public:
  static constexpr const char* kTable = "table_adventure_license";
  static constexpr const char* kRefreshEvent = "ADVENTURE_LICENSE_LAYER_REFRESH";
  static constexpr int kMaxLevel = 100;
  static constexpr int kDaySeconds = 86400;
  enum TaskKind { kTaskVideo = 1, kTaskGoldSpent = 2, kTaskKill = 3, kTaskFloorLeft = 4, kTaskSpinner = 5 };

  using Done = std::function<void()>;
  // The server time resets are judged by; nothing while none is known (then nothing resets).
  using Clock = std::function<std::optional<long long>()>;

  static AdventureLicenseManager* getInstance();
  ~AdventureLicenseManager() override;
  // The next getInstance builds a fresh manager.
  static void forgetInstance();
  // Installed by the wiring: what a new season and a changed unlock also refresh (privileges,
  // the extra gift, the town's buttons).
  struct Hooks {
    std::function<void()> beforeSeasonReset;
    std::function<void()> privilegesChanged;
    std::function<void()> claimHintChanged;
  };
  static void setHooks(Hooks hooks);
  void setClock(Clock clock) { _clock = std::move(clock); }

  void loadConfig();
  void resetState();
  void createTable();
  void upgradeTable();
  [[nodiscard]] bool save();
  SqlBatch getSaveSqls() const;
  bool loadSavedRow(int id);
  void setValueByColumn(const std::string& column, const std::string& value);
  void dropTable();
  void initData();
  void loadLicenseState();

  // The paid track's unlock as writes for the purchase's own transaction; noteAdvancedUnlockSaved
  // once they committed.
  SqlBatch advancedUnlockSqls() const;
  void noteAdvancedUnlockSaved();
  [[nodiscard]] bool setAdvancedUnlock(int value);
  int getUnlockState() const { return unlock; }

  void checkSeasonReset(bool force);
  void checkTaskReset(bool force);
  void resetAllData();

  void receiveRewardByID(bool normal, int level, const Done& done);
  void receiveAllRewards(const Done& done);
  std::string getUnreceivedAdvancedRewards() const;
  void receiveTaskReward(AdventureLicenseTaskData* task, const Done& done);
  void addProgressToTask(AdventureLicenseTaskData* task, int amount, const Done& done);
  // The one entry point of the game's events that advance the tasks of a kind.
  void addTaskProgress(int type, int amount, const Done& done);
  bool hasReceivableReward() const;

  AdventureLicenseTaskData* findTask(const std::string& id) const;
  static std::string appendLevels(const std::string& stored, const std::string& levels);

  // Read by the screen.
  std::vector<std::unique_ptr<AdventureLicenseData>> normalLevels;
  std::vector<std::unique_ptr<AdventureLicenseData>> advancedLevels;
  std::vector<std::unique_ptr<AdventureLicenseTaskData>> tasks;
  int exp = 0;
  int unlock = 0;
  std::string normalReward;
  std::string payReward;
  std::string resetTime;
  std::string task;
  std::string taskResetTime;
  int payNum = 0;
  int battlePassDuration = 0;

 private:
  AdventureLicenseManager();
  void buildLevels(const std::string& key, bool normal, std::vector<std::unique_ptr<AdventureLicenseData>>& into) const;
  std::optional<long long> now() const;
  SqlBatch rowSqls(int unlockValue, int payCount, const std::string& normalClaims, const std::string& paidClaims) const;
  // The stored task text with one entry rewritten.
  std::string rewriteTask(const std::string& id, int addProgress, bool markReceived) const;
  void grantLevels(const std::string& text, const std::string& normalLevelsClaimed, const std::string& paidLevelsClaimed,
                   const Done& done);

  cocos2d::ValueMap licenseConfig;
  cocos2d::ValueMap taskConfig;
  Clock _clock;
};
