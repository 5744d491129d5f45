/*
 * Joins two sources into one list of floor rewards: the plist supplies texts and payouts, the save
 * table tells which ones were received. The constructor reads the plist. After that
 * loadFromDatabase fills the list, seeding the table through loadRewardData when it is absent, and
 * loadConfigFromDatabase adds plist entries that the table lacks. Paying out marks the reward in
 * memory through receive, while the caller runs the statement from saveSql. The rewards themselves
 * ask the shared manager for the top floor.
 */
#include "quests/LevelRewardManager.h"

#include "data/DataController.h"
#include "data/HeaderStringConstants.h"
#include "data/ValueLookup.h"
#include "services/EventAnalytics.h"
#include "state/GameController.h"

#include "cocos2d/base/Log.h"
#include "cocos2d/io/FileUtils.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <set>

namespace {

// Hands out the pointer by reference, so that getInstance can fill it and destroyInstance can
// reset it to null.
LevelRewardManager*& instance()
{
  static LevelRewardManager* manager = nullptr;
  return manager;
}

constexpr const char* kMaxLevelKey = "maxLevel";

// The table name is joined into the text because SQL placeholders can stand for values but not for
// table names; the values are bound in column order.
SqlStatement insertOf(const LevelRewardData& reward)
{
  return {std::string("insert into ") + LevelRewardManager::kTable + " (rewardId, difficulty, targetLevel, received) values (?, ?, ?, ?)",
          {static_cast<long long>(reward.rewardId), static_cast<long long>(reward.difficulty),
           static_cast<long long>(reward.targetLevel), reward.received ? 1LL : 0LL}};
}

std::string createSql()
{
  return std::string("create table if not exists ") + LevelRewardManager::kTable +
         "(rewardId integer primary key default 0, difficulty integer default 0, targetLevel integer default 0, received integer default 0);";
}

int chosenDifficulty()
{
  GameController* game = GameController::getInstance();
  return game->getChooseDifficulty(game->getChooseVornMode());
}

}  // namespace

LevelRewardData* LevelRewardData::create()
{
  auto* reward = new (std::nothrow) LevelRewardData();
  if (reward) reward->autorelease();
  return reward;
}

// Below the top floor the best floor reached decides; from the top floor on, the difficulty has to
// be finished. The chosen mode's difficulty is used, not the reward's own field, so the answer is
// meant for rewards of the chosen difficulty.
bool LevelRewardData::isReached() const
{
  GameController* game = GameController::getInstance();
  const int mode = game->getChooseVornMode();
  const int difficulty = game->getChooseDifficulty(mode);
  const bool reached = targetLevel < LevelRewardManager::getInstance()->getMaxLevel()
                           ? game->getMaxFloor(mode, difficulty) >= targetLevel
                           : game->isDifficultyFinished(mode, difficulty);
  return reached && !received;
}

// The top floor is tested first, so it gets 22 or 23 even when it lies between 21 and 99.
// Otherwise floor 45 gives band (45 - 21) / 20 = 1, which is code 15 on difficulty 1 and 19 on the
// others.
int LevelRewardData::analyticsCode(int targetLevel, int maxLevel, int difficulty)
{
  const bool first = difficulty == 1;
  if (targetLevel == maxLevel) return first ? 22 : 23;
  if (targetLevel < 21 || targetLevel > 99) return -1;
  const int band = (targetLevel - 21) / 20;  // 21-40, 41-60, 61-80, 81-99
  return (first ? 14 : 18) + band;
}

void LevelRewardData::receive()
{
  received = true;
  const int code = analyticsCode(targetLevel, LevelRewardManager::getInstance()->getMaxLevel(), chosenDifficulty());
  if (code >= 0) logUserAction(code);
}

LevelRewardManager* LevelRewardManager::getInstance()
{
  if (!instance()) instance() = new LevelRewardManager();
  return instance();
}

void LevelRewardManager::destroyInstance()
{
  delete instance();
  instance() = nullptr;
}

LevelRewardManager::LevelRewardManager()
{
  rewardConfig = cocos2d::FileUtils::getInstance()->getValueMapFromFile(kConfigFile);
  maxLevel = ValueLookup::intAt(rewardConfig, kMaxLevelKey);
}

bool LevelRewardManager::clear()
{
  rewardList.clear();
  return true;
}

LevelRewardData* LevelRewardManager::buildReward(int difficulty, int index, const cocos2d::ValueMap& entry) const
{
  LevelRewardData* reward = LevelRewardData::create();
  // The id combines the difficulty with the position in the plist array: index 3 of difficulty 2
  // gets 20003. Ids stay apart while a difficulty has fewer than 10000 entries. New entries belong
  // at the end of their array, because inserting one earlier shifts the ids after it away from the
  // stored rows.
  reward->rewardId = 10000 * difficulty + index;
  reward->difficulty = difficulty;
  reward->targetLevel = ValueLookup::intAt(entry, "targetLevel");
  if (const cocos2d::Value* desc = ValueLookup::find(&entry, "desc")) reward->desc = desc->asString();
  if (const cocos2d::Value* list = ValueLookup::find(&entry, "rewards"); list && list->getType() == cocos2d::Value::Type::VECTOR) {
    reward->rewards = list->asValueVector();
  }
  return reward;
}

// Walks the difficulty keys, which share the map with the maximum level. The map has no fixed
// order, so the result needs sortRewards before its order means anything.
cocos2d::Vector<LevelRewardData*> LevelRewardManager::configuredRewards() const
{
  cocos2d::Vector<LevelRewardData*> list;
  for (const auto& [key, value] : rewardConfig) {
    if (key == kMaxLevelKey || value.getType() != cocos2d::Value::Type::VECTOR) continue;
    const int difficulty = std::atoi(key.c_str());
    const cocos2d::ValueVector& entries = value.asValueVector();
    for (size_t i = 0; i < entries.size(); ++i) {
      // A skipped entry still uses up its index, so the ids of later entries do not move.
      if (entries[i].getType() == cocos2d::Value::Type::MAP) {
        list.pushBack(buildReward(difficulty, static_cast<int>(i), entries[i].asValueMap()));
      }
    }
  }
  return list;
}

// Seeds a new save. When the table already exists the list is left empty, and loadFromDatabase has
// to read the rows.
void LevelRewardManager::loadRewardData()
{
  rewardList.clear();
  if (DataController::tableIsExist(kTable)) return;
  rewardList = configuredRewards();
  if (!rewardList.empty()) {
    // The create statement goes first because the inserts need the table. With an empty
    // configuration no table is made, so the next load tries again; if the batch fails, the list
    // still stands in memory.
    SqlBatch batch{{createSql(), {}}};
    for (LevelRewardData* reward : rewardList) batch.push_back(insertOf(*reward));
    if (!DataController::excSqlVec(batch)) cocos2d::log("level rewards: the table was not made");
  }
  sortRewards();
}

void LevelRewardManager::loadFromDatabase()
{
  if (!DataController::tableIsExist(kTable)) {
    loadRewardData();
    return;
  }
  rewardList.clear();
  const std::vector<SqlRow> rows = DataController::selectExc({std::string("select * from ") + kTable, {}}, kSaveDatabaseName);
  for (const SqlRow& row : rows) {
    LevelRewardData* reward = LevelRewardData::create();
    const auto column = [&row](const char* name) -> std::string {
      const auto found = row.find(name);
      return found == row.end() ? std::string() : found->second;
    };
    reward->rewardId = std::atoi(column("rewardId").c_str());
    reward->difficulty = std::atoi(column("difficulty").c_str());
    reward->targetLevel = std::atoi(column("targetLevel").c_str());
    const std::string received = column("received");
    // A value other than "0" and "false" counts as received, and so does the empty text that the
    // lambda gives for a missing column.
    reward->received = !(received == "0" || received == "false");
    const cocos2d::Value* entries = ValueLookup::find(&rewardConfig, std::to_string(reward->difficulty));
    if (entries && entries->getType() == cocos2d::Value::Type::VECTOR) {
      for (const cocos2d::Value& entry : entries->asValueVector()) {
        // The first entry with the same floor supplies text and payout. A row whose floor is no
        // longer configured keeps its flag but has empty desc and rewards.
        if (entry.getType() != cocos2d::Value::Type::MAP || ValueLookup::intAt(entry.asValueMap(), "targetLevel") != reward->targetLevel) continue;
        // Index 0 is a filler: the id built from it is dropped and the row keeps its stored one.
        LevelRewardData* configured = buildReward(reward->difficulty, 0, entry.asValueMap());
        reward->desc = configured->desc;
        reward->rewards = configured->rewards;
        break;
      }
    }
    rewardList.pushBack(reward);
  }
  sortRewards();
}

// Ids found in the table or in the list count as known, so existing rows and their received flags
// are not touched. New rewards are appended, which leaves the list out of order until sortRewards
// runs.
void LevelRewardManager::loadConfigFromDatabase()
{
  if (!DataController::tableIsExist(kTable)) return;
  const std::vector<SqlRow> rows = DataController::selectExc({std::string("select * from ") + kTable, {}}, kSaveDatabaseName);
  std::set<int> stored;
  for (const SqlRow& row : rows) {
    const auto found = row.find("rewardId");
    if (found != row.end()) stored.insert(std::atoi(found->second.c_str()));
  }
  for (LevelRewardData* reward : rewardList) stored.insert(reward->rewardId);
  SqlBatch batch;
  for (LevelRewardData* reward : configuredRewards()) {
    if (stored.count(reward->rewardId)) continue;
    rewardList.pushBack(reward);
    batch.push_back(insertOf(*reward));
  }
  if (!batch.empty() && !DataController::excSqlVec(batch)) cocos2d::log("level rewards: the new rewards were not stored");
}

void LevelRewardManager::dropTables()
{
  if (!DataController::excSqlVecNoUseTransaction({{std::string("drop table if exists ") + kTable + ";", {}}})) {
    cocos2d::log("level rewards: the table was not dropped");
  }
}

// Takes the first open reward in list order, which is the lowest floor only while the list is
// sorted. Returns null when the difficulty has none left; the list keeps its reference to the
// result.
LevelRewardData* LevelRewardManager::getNextReward(int difficulty) const
{
  for (LevelRewardData* reward : rewardList) {
    if (reward->difficulty == difficulty && !reward->received) return reward;
  }
  return nullptr;
}

// Builds the statement without running it. The flag is a separate argument, so the write can be
// prepared before the reward in memory is marked.
SqlStatement LevelRewardManager::saveSql(const LevelRewardData& reward, bool received)
{
  return {std::string("update ") + kTable + " set difficulty = ?, targetLevel = ?, received = ? where rewardId = ?",
          {static_cast<long long>(reward.difficulty), static_cast<long long>(reward.targetLevel), received ? 1LL : 0LL,
           static_cast<long long>(reward.rewardId)}};
}

void LevelRewardManager::sortRewards()
{
  // Sorting moves bare pointers inside the vector, so the reference counts do not change.
  std::sort(rewardList.begin(), rewardList.end(), [](const LevelRewardData* a, const LevelRewardData* b) {
    return a->difficulty != b->difficulty ? a->difficulty < b->difficulty : a->targetLevel < b->targetLevel;
  });
}
