/*
 * Ties the achievement and level reward managers to the rest of the game. At start, install hands
 * out callbacks and an adapter, through which equipment, town, dungeon, new-game and reset code
 * reach the managers. The remaining functions turn game events into counting calls, or move the
 * achievements between a run's temporary table and the main one. Counts and rows live in the
 * manager singletons, so what matters between calls is their table flag: leaveRun acts only while
 * it is set, and loadForTown clears it in any case.
 */
#include "app/AchievementWiring.h"

#include "dungeon/runtime/LevelRewardSource.h"
#include "dungeon/views/GameLayer.h"
#include "hero/NewGameTables.h"
#include "items/EquipmentManager.h"
#include "quests/AchievementManager.h"
#include "quests/LevelRewardManager.h"
#include "services/GiveAMarkUtil.h"
#include "state/GameController.h"
#include "town/TownsNPCManager.h"
#include "state/GameReset.h"

#include "cocos2d/base/Log.h"

#include <algorithm>

namespace {

// Goods qualities and item types that count, and the expedition's pet.
constexpr int kGoodsQualityLow = 3;
constexpr int kGoodsQualityHigh = 4;
constexpr int kItemSkillType = 3;
// Using items of types 14, 17 and 18 counts the same achievements as clearing difficulties 1, 2
// and 3 in difficultyCleared.
constexpr int kDreamUnlockItemType = 14;
constexpr int kSecondClearItemType = 17;
constexpr int kThirdClearItemType = 18;
constexpr int kExpeditionPet = 103;
constexpr int kAchievementsResetOrder = GameReset::kSecondGroup + 23;
constexpr int kLevelRewardsResetOrder = GameReset::kSecondGroup + 24;

// The dungeon's level-clear box reads the rewards of the manager.
class ManagedLevelRewards : public LevelRewardSource {
 public:
  // Builds a detached copy, so the dungeon never holds a pointer into the manager's list. The id
  // is what leads receiveSql and noteReceived back to the record.
  std::optional<LevelReward> getNextReward(int difficulty) override
  {
    const LevelRewardData* data = LevelRewardManager::getInstance()->getNextReward(difficulty);
    if (!data) return std::nullopt;
    LevelReward reward;
    reward.id = data->rewardId;
    reward.descTextId = data->desc;
    reward.targetLevel = data->targetLevel;
    reward.reached = data->isReached();
    for (const cocos2d::Value& entry : data->rewards) {
      // asValueMap may only be called on a map, so entries of another type are skipped. Each map
      // kept becomes one element of content, in the same order.
      if (entry.getType() != cocos2d::Value::Type::MAP) continue;
      std::map<std::string, int> content;
      // asInt also converts text, so an amount stored as "12" arrives as 12.
      for (const auto& [key, amount] : entry.asValueMap()) content[key] = amount.asInt();
      reward.content.push_back(std::move(content));
    }
    return reward;
  }
  // Only builds the statement and leaves the record in memory untouched. Marking it received is
  // left to noteReceived, so the caller can run the SQL first.
  std::optional<SqlStatement> receiveSql(const LevelReward& reward) override
  {
    const LevelRewardData* data = find(reward.id);
    if (!data) return std::nullopt;
    return LevelRewardManager::saveSql(*data, true);
  }
  void noteReceived(const LevelReward& reward) override
  {
    if (LevelRewardData* data = find(reward.id)) data->receive();
  }

 private:
  // Returns null for an id that is not in the list, which both callers must check.
  static LevelRewardData* find(int rewardId)
  {
    for (LevelRewardData* data : LevelRewardManager::getInstance()->getRewardList()) {
      if (data->rewardId == rewardId) return data;
    }
    return nullptr;
  }
};

}  // namespace

namespace AchievementWiring {

// The lambdas capture nothing and fetch their manager when they run, so installing them does not
// by itself create the achievement or level reward manager.
void install()
{
  EquipmentManager::AchievementReports goods;
  goods.equipmentAdded = equipmentAdded;
  goods.suitCompleted = [](int suitId) { AchievementManager::getInstance()->countSuitAchievement(suitId); };
  goods.wornScore = [](int score) { AchievementManager::getInstance()->updateAchievementGroup211(score); };
  goods.itemUsed = itemUsed;
  goods.goldPointMarked = [] { AchievementManager::getInstance()->countAchievementGroup220(); };
  EquipmentManager::getInstance()->setAchievementReports(std::move(goods));
  // Static because only its address is handed over, and the object has to outlive this call.
  static ManagedLevelRewards levelRewards;
  LevelRewardSource::install(&levelRewards);
  TownsNPCManager::setAchievementPointsSource([] { return AchievementManager::getInstance()->getTotalAchievementPoints(); });
  // A run started anew counts once its dungeon screen has come up.
  GameLayer::setFirstEntryCheck([] { AchievementManager::getInstance()->countAchievementGroup204(); });
  // The old tables go first so that a new game does not start with earlier counts, and the reload
  // comes last so that memory follows the fresh tables. A failed creation is logged and the reload
  // still runs.
  NewGameTables::add(NewGameTables::kAchievements, "achievements", [] {
    AchievementManager* achievements = AchievementManager::getInstance();
    achievements->dropTables();
    if (!achievements->initDatabase()) cocos2d::log("achievements: the tables were not made");
    achievements->reloadData(false);
  });
  NewGameTables::add(NewGameTables::kLevelRewards, "level rewards", [] {
    LevelRewardManager::getInstance()->dropTables();
    LevelRewardManager::getInstance()->loadRewardData();
  });
  // Unlike the new-game steps above, the reset steps only drop and do not build the tables again.
  GameReset::addDrop(kAchievementsResetOrder, "achievements", [] { AchievementManager::getInstance()->dropTables(); });
  GameReset::addDrop(kLevelRewardsResetOrder, "level rewards", [] {
    LevelRewardManager::getInstance()->dropTables();
    (void)LevelRewardManager::getInstance()->clear();
  });
}

void setUpTables()
{
  // A start killed before its first game's tables were all made makes them now.
  if (!AchievementManager::getInstance()->initDatabase()) cocos2d::log("achievements: the tables were not made");
}

// Does nothing unless the temporary table is in use, so a second call after the same run is
// harmless. With finished false, the run's counts are not copied back, and the reload replaces
// what is in memory.
void leaveRun(bool finished)
{
  AchievementManager* achievements = AchievementManager::getInstance();
  if (!achievements->getUseTempTable()) return;
  // Changed rows have to be written before the copy, or the last counts of the run would be
  // missing from what is taken back. Each failure is logged and the switch to the main table goes
  // on.
  if (finished && !achievements->saveChangedRows()) cocos2d::log("achievements: the run's last changes were not saved");
  if (finished && !achievements->copyTempToMainTable()) cocos2d::log("achievements: the run's copy was not taken back");
  achievements->setUseTempTable(false);
  achievements->setReadFromDatabase(true);
  achievements->reloadData(false);
}

// Switches to the main table without saving or copying, so a run whose counts should be kept must
// go through leaveRun first.
void loadForTown()
{
  AchievementManager* achievements = AchievementManager::getInstance();
  achievements->setUseTempTable(false);
  achievements->setReadFromDatabase(true);
  achievements->reloadData(false);
  LevelRewardManager::getInstance()->loadFromDatabase();
}

// The difficulty is the one chosen for the current mode at the moment of the call, so this has to
// run before either choice changes. It does not call monsterKilled, whose counts are separate.
void bossKilled(int monsterId)
{
  AchievementManager* achievements = AchievementManager::getInstance();
  GameController* game = GameController::getInstance();
  achievements->countAchievementGroup202(monsterId, game->getChooseDifficulty(game->getChooseVornMode()));
  achievements->countAchievementGroup200201();
}

void monsterKilled(int monsterId)
{
  AchievementManager* achievements = AchievementManager::getInstance();
  achievements->countAchievementGroup206();
  achievements->countMonsterKillAchievements(monsterId);
  achievements->countSpecialMonsterAchievement(monsterId);
}

void difficultyCleared(int difficulty)
{
  AchievementManager* achievements = AchievementManager::getInstance();
  switch (difficulty) {
    case 1: achievements->countAchievement207001(); break;
    case 2: achievements->countAchievement207002(); break;
    case 3: achievements->countAchievement207003(); break;
    case 4: achievements->countAchievement207004(); break;
    default: break;
  }
}

void dreamLandCleared(int difficulty)
{
  AchievementManager* achievements = AchievementManager::getInstance();
  if (difficulty == 1) achievements->countAchievement221001();
  if (difficulty == 2) achievements->countAchievement221002();
}

// Takes the first id of a group, and the groups start five apart: 208001, 208006 and so on up to
// 208026. An id inside a group, such as 208003, is logged and counts nothing.
void treasureOpened(int groupFirstId)
{
  AchievementManager* achievements = AchievementManager::getInstance();
  switch (groupFirstId) {
    case 208001: achievements->countAchievementGroup208001(); break;
    case 208006: achievements->countAchievementGroup208006(); break;
    case 208011: achievements->countAchievementGroup208011(); break;
    case 208016: achievements->countAchievementGroup208016(); break;
    case 208021: achievements->countAchievementGroup208021(); break;
    case 208026: achievements->countAchievementGroup208026(); break;
    default: cocos2d::log("achievements: no treasure group starts at %d", groupFirstId); break;
  }
}

// Qualities other than 3 and 4 count nothing. The equipment manager calls this through the
// callback set in install.
void equipmentAdded(int quality)
{
  if (quality == kGoodsQualityLow) AchievementManager::getInstance()->countAchievementGroup209001();
  if (quality == kGoodsQualityHigh) AchievementManager::getInstance()->countAchievementGroup209006();
}

void itemUsed(int itemType)
{
  AchievementManager* achievements = AchievementManager::getInstance();
  switch (itemType) {
    case kItemSkillType: achievements->countAchievementGroup214(); break;
    case kDreamUnlockItemType: achievements->countAchievement207001(); break;
    case kSecondClearItemType: achievements->countAchievement207002(); break;
    case kThirdClearItemType: achievements->countAchievement207003(); break;
    default: break;
  }
}

// Counts at most once per expedition, however often the pet is listed, and an empty list counts
// nothing.
void expeditionStarted(const std::vector<int>& petIds)
{
  if (std::find(petIds.begin(), petIds.end(), kExpeditionPet) != petIds.end()) {
    AchievementManager::getInstance()->countAchievement222001();
  }
}

}  // namespace AchievementWiring
