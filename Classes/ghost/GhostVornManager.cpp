/*
 * Keeps the ghost island's run in one shared instance: it rolls the levels, stores them with the
 * counters, and settles the rewards. A visit starts in createGhostBoss, which fetches the server's
 * values and then either resets the day or makes sure that levels exist. During a run, kills and
 * the end flag are written as they happen, and giveRewards later turns the kills into a reward
 * text. The in-memory fields are the source for stateSql and levelsSql, so they must hold the new
 * values before a batch is built. Server answers and the grant's callback fetch the instance
 * again, because purgeInstance may have replaced it meanwhile.
 */
#include "ghost/GhostVornManager.h"

#include "data/DataController.h"
#include "data/HeaderStringConstants.h"
#include "data/RandomSource.h"
#include "hero/CompetenceManager.h"
#include "items/MultifunctionControlManager.h"
#include "state/GameController.h"
#include "web/WebRequestController.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>

namespace {

constexpr int kNormalMode = 1;
constexpr int kLevelModeLow = 1;
constexpr int kLevelModeMiddle = 2;

GhostVornManager*& instance()
{
  // The pointer is returned by reference so that getInstance can fill it and purgeInstance can
  // clear it.
  static GhostVornManager* shared = nullptr;
  return shared;
}

int toInt(const std::string& text) { return std::atoi(text.c_str()); }

std::vector<int> intsOf(const std::string& text, const char* separator)
{
  std::vector<int> values;
  for (const std::string& piece : GameController::split(text, separator)) values.push_back(toInt(piece));
  return values;
}

std::string textOf(const cocos2d::ValueMap& map, const char* key)
{
  const auto it = map.find(key);
  return it == map.end() ? std::string() : it->second.asString();
}

// A roll of 1..sum (1 when the sum is below 1) over the weights.
int weightedPick(const std::vector<int>& weights)
{
  // An empty or all-zero list rolls 1, which no running sum reaches, so the result is -1 and
  // callers must check it.
  int total = 0;
  for (int weight : weights) total += weight;
  return GhostVornManager::weightedIndex(weights, RandomSource::getInstance()->getRandomNum(1, std::max(total, 1)));
}

cocos2d::ValueMap loadPlist(const char* name)
{
  return cocos2d::FileUtils::getInstance()->getValueMapFromFile(name);
}

}  // namespace

// The plists are read once per instance; after purgeInstance, the next getInstance reads them
// again.
GhostVornManager::GhostVornManager() : levelConfig(loadPlist(kLevelPlist)), dropConfig(loadPlist(kDropPlist)) {}

GhostVornManager* GhostVornManager::getInstance()
{
  if (!instance()) instance() = new GhostVornManager();
  return instance();
}

void GhostVornManager::purgeInstance()
{
  // Pointers obtained earlier, from getInstance or getLevelByBossId, are invalid after this.
  delete instance();
  instance() = nullptr;
}

int GhostVornManager::weightedIndex(const std::vector<int>& weights, int roll)
{
  int sum = 0;
  // With weights 10, 30, 60 and a roll of 35 the sums run 10, 40, so index 1 is chosen. For rolls
  // from 1 up, a zero weight is never chosen, as it does not raise the sum.
  for (size_t i = 0; i < weights.size(); ++i) {
    sum += weights[i];
    if (sum >= roll) return static_cast<int>(i);
  }
  return -1;
}

void GhostVornManager::setConfigs(cocos2d::ValueMap levels, cocos2d::ValueMap drops)
{
  // The parameter hides the member named levels, so this replaces the config table only. Levels
  // already rolled keep the reward fields they took from the earlier table until initData runs on
  // them again.
  levelConfig = std::move(levels);
  dropConfig = std::move(drops);
}

// --- Save tables ---

bool GhostVornManager::createTable()
{
  // The state table's columns are spelled out again in stateSql, and the two definitions must
  // change together.
  return DataController::excSqlVec({{std::string("create table if not exists ") + kStateTable +
                                         " (ghost_vorn_table_index integer primary key default 1, ghost_vorn_create_time integer"
                                         " default 0, ghost_vorn_refresh_times integer default 0, ghost_vorn_play_times integer"
                                         " default 0, ghost_vorn_game_over integer default 0);",
                                     {}},
                                    GhostVornData::getCreateTableSql()});
}

bool GhostVornManager::loadState(int /*unused*/)
{
  // Without a table the counters keep their present values, and the load still counts as done.
  if (!DataController::tableIsExist(kStateTable)) return true;
  const auto rows = DataController::selectExc(
      {std::string("select * from ") + kStateTable + " where ghost_vorn_table_index = ?", {1LL}}, kSaveDatabaseName);
  for (const SqlRow& row : rows) {
    for (const auto& [column, value] : row) {
      if (column == "ghost_vorn_create_time") createTime = toInt(value);
      if (column == "ghost_vorn_refresh_times") refreshTimes = toInt(value);
      if (column == "ghost_vorn_play_times") playTimes = toInt(value);
      if (column == "ghost_vorn_game_over") gameOver = toInt(value);
    }
  }
  return true;
}

void GhostVornManager::loadFromDatabase()
{
  // The list is cleared before the table check, so a save without the table ends with no levels,
  // which createGhostBossDoAction answers by rolling some.
  levels.clear();
  if (!DataController::tableIsExist(GhostVornData::kTable)) return;
  // levelsSql inserts in list order, so reading by rowid restores the order of the levels.
  const auto rows = DataController::selectExc({std::string("select * from ") + GhostVornData::kTable + " order by rowid", {}},
                                              kSaveDatabaseName);
  for (const SqlRow& row : rows) {
    auto level = std::make_unique<GhostVornData>();
    const auto column = [&row](const char* name) {
      const auto it = row.find(name);
      // A column absent from the row reads as 0.
      return it == row.end() ? 0 : toInt(it->second);
    };
    level->initData(column("ghost_dungeon_level"), column("ghost_dungeon_difficulty"), column("ghost_dungeon_rarity"),
                    column("ghost_dungeon_boss_id"), column("ghost_dungeon_boss_is_dead"), levelConfig);
    levels.push_back(std::move(level));
  }
}

SqlBatch GhostVornManager::stateSql() const
{
  // The row with index 1 is deleted and written anew, as a second insert under the same primary
  // key would fail. The create statement comes first so that the batch also works on a save that
  // has no such table yet.
  return {{std::string("create table if not exists ") + kStateTable +
               " (ghost_vorn_table_index integer primary key default 1, ghost_vorn_create_time integer default 0,"
               " ghost_vorn_refresh_times integer default 0, ghost_vorn_play_times integer default 0,"
               " ghost_vorn_game_over integer default 0);",
           {}},
          {std::string("delete from ") + kStateTable + " where ghost_vorn_table_index = ?", {1LL}},
          {std::string("insert into ") + kStateTable +
               " (ghost_vorn_table_index, ghost_vorn_create_time, ghost_vorn_refresh_times, ghost_vorn_play_times,"
               " ghost_vorn_game_over) values (?, ?, ?, ?, ?)",
           {1LL, static_cast<long long>(createTime), static_cast<long long>(refreshTimes),
            static_cast<long long>(playTimes), static_cast<long long>(gameOver)}}};
}

SqlBatch GhostVornManager::levelsSql() const
{
  // The table is rebuilt whole, so levels of an earlier roll cannot remain. Four levels give six
  // statements: drop, create and four inserts.
  SqlBatch batch = {{std::string("drop table if exists ") + GhostVornData::kTable + ";", {}}, GhostVornData::getCreateTableSql()};
  for (const auto& level : levels) batch.push_back(level->getInsertSql());
  return batch;
}

bool GhostVornManager::saveState() { return DataController::excSqlVec(stateSql()); }

bool GhostVornManager::saveLevels() { return DataController::excSqlVec(levelsSql()); }

void GhostVornManager::dropTables()
{
  // Failures here and below are only logged, and the instance ends in either case. The next
  // getInstance therefore starts with zero counters and no levels.
  if (!DataController::excSqlVecNoUseTransaction({{std::string("drop table if exists ") + GhostVornData::kTable + ";", {}},
                                                  {std::string("drop table if exists ") + kStateTable + ";", {}}})) {
    cocos2d::log("ghost island: the tables were not dropped");
  }
  if (!MultifunctionControlManager::getInstance()->dropDue(kDueSource)) cocos2d::log("ghost island: the due reward stays");
  purgeInstance();
}

// --- Levels ---

cocos2d::ValueMap GhostVornManager::getLevelConfig(int difficulty) const
{
  // The result is a copy, and it is empty for difficulty 0, an unknown difficulty or an entry that
  // is not a map.
  if (difficulty == 0) return {};
  const auto it = levelConfig.find(std::to_string(difficulty));
  if (it == levelConfig.end() || it->second.getType() != cocos2d::Value::Type::MAP) return {};
  return it->second.asValueMap();
}

int GhostVornManager::ghostDifficultyOf(int unlockedDifficulty, int deepestFloor)
{
  // Unlocked difficulty 3 with floor 45 gives 45 + 200 = 245, and 245 / 20 = 12.25 rounds up to
  // 13. Values outside 2..4 count as 1, so floor 0 then gives 0, for which getLevelConfig has no
  // entry.
  const int a = unlockedDifficulty >= 2 && unlockedDifficulty <= 4 ? unlockedDifficulty : 1;
  return static_cast<int>(std::ceil(static_cast<float>(deepestFloor + 100 * (a - 1)) / 20.0f));
}

int GhostVornManager::getGhostDifficulty() const
{
  GameController* game = GameController::getInstance();
  const int d = game->getUnlockDifficulty(kNormalMode);
  // The floor is the deepest one within the unlocked difficulty itself, not over all difficulties.
  return ghostDifficultyOf(d, game->getMaxFloor(kNormalMode, d));
}

void GhostVornManager::createLevels()
{
  rollLevels();
  // Counters and levels go into one batch, so callers such as resetDay set the counters first and
  // have them saved here. If the save fails, the new levels still stand in memory.
  SqlBatch batch = stateSql();
  const SqlBatch levelRows = levelsSql();
  batch.insert(batch.end(), levelRows.begin(), levelRows.end());
  if (!DataController::excSqlVec(batch)) cocos2d::log("ghost island: the new levels were not saved");
}

void GhostVornManager::rollLevels()
{
  levels.clear();
  const int g = getGhostDifficulty();
  const cocos2d::ValueMap c = getLevelConfig(g);
  const auto count = c.find("levelNum");
  // Without a config entry the count is 0 and the list stays empty.
  const int n = count == c.end() ? 0 : count->second.asInt();
  std::vector<int> bosses = intsOf(textOf(c, "BossID"), ";");
  const size_t rarities = GameController::split(textOf(c, "rewaradAdd"), ";").size();
  const auto lord = std::find(bosses.begin(), bosses.end(), kLordBoss);
  const bool lordLast = lord != bosses.end();
  // The lord leaves the pool so that it cannot be drawn for an earlier level. With BossID
  // "5001;5002;5201" and three levels, the first two share out 5001 and 5002 and the third gets
  // 5201.
  if (lordLast) bosses.erase(lord);
  RandomSource* random = RandomSource::getInstance();
  for (int i = 0; i < n; ++i) {
    // Bosses already placed are taken out, so none is drawn twice while the pool lasts. Once it is
    // empty, a level repeats the boss of the level before it.
    for (const auto& level : levels) bosses.erase(std::remove(bosses.begin(), bosses.end(), level->bossId), bosses.end());
    const int id = kFirstLevel + static_cast<int>(levels.size());
    // Rarity runs from 1 to the number of bonuses, which matches the 1-based lookup in
    // GhostVornData::loadRewardData.
    const int rarity = rarities == 0 ? 1 : static_cast<int>(random->nextUInt32() % rarities) + 1;
    // The lord takes the last level even when the other bosses are used up by then.
    int boss = levels.empty() ? 0 : levels.back()->bossId;
    if (lordLast && i == n - 1) {
      boss = kLordBoss;
    } else if (!bosses.empty()) {
      boss = bosses[static_cast<size_t>(random->getRandomNum(0, static_cast<int>(bosses.size()) - 1))];
    }
    auto level = std::make_unique<GhostVornData>();
    level->initData(id, g, rarity, boss, 0, levelConfig);
    levels.push_back(std::move(level));
  }
}

void GhostVornManager::changeDifficulty(int mode)
{
  if (levels.empty()) return;
  const int g = getGhostDifficulty();
  // The offset is taken from the player's present ghost difficulty, not from the levels' own, so
  // repeated calls do not add up. With g = 2 the low mode gives 0, which is raised to 1.
  const int wanted = mode == kLevelModeLow ? g - 2 : (mode == kLevelModeMiddle ? g - 1 : g);
  const int difficulty = std::max(wanted, 1);
  // Ids, rarities and bosses stay, while the reward lists are looked up anew and the dead flags
  // return to 0.
  for (auto& level : levels) level->initData(level->level, difficulty, level->rarity, level->bossId, 0, levelConfig);
  if (!saveLevels()) cocos2d::log("ghost island: the levels of the difficulty were not saved");
}

const GhostVornData* GhostVornManager::getLevelByBossId(int bossId) const
{
  for (const auto& level : levels) {
    // The list owns the level, so the pointer holds only until the levels are rolled or loaded
    // again.
    if (level->bossId == bossId) return level.get();
  }
  return nullptr;
}

void GhostVornManager::setBossDead(int bossId)
{
  for (auto& level : levels) {
    // Only the first level with this boss is marked; an unknown id changes nothing, yet the levels
    // are still saved.
    if (level->bossId == bossId) {
      level->bossIsDead = 1;
      break;
    }
  }
  if (!saveLevels()) cocos2d::log("ghost island: the boss kill was not saved");
}

void GhostVornManager::setGameOverFlag(int value)
{
  // The flag is set before saving because stateSql reads the member; after a failed save it still
  // applies in memory.
  gameOver = value;
  if (!saveState()) cocos2d::log("ghost island: the run flag was not saved");
}

bool GhostVornManager::hasDeadBoss() const
{
  return std::any_of(levels.begin(), levels.end(), [](const auto& level) { return level->bossIsDead != 0; });
}

// --- Entries and refreshes ---

int GhostVornManager::allowedEntries()
{
  const cocos2d::ValueMap& config = GameController::getInstance()->getConfigTable("generalConfig.plist");
  const auto it = config.find("gostIslandTime");
  const int configured = it == config.end() ? 0 : it->second.asInt();
  const int privilege = CompetenceManager::getInstance()->getGhostChallengesNumber();
  // A negative privilege counts as 0 and so never lowers the configured number.
  return configured + std::max(privilege, 0);
}

int GhostVornManager::refreshCost() const
{
  const cocos2d::ValueMap& config = GameController::getInstance()->getConfigTable("generalConfig.plist");
  const std::vector<int> costs = intsOf(textOf(config, "gostIslandFreshCost"), ";");
  if (costs.empty()) return 0;
  // With costs "10;20;50" the first refresh costs 10, the second 20, and the third and later ones
  // 50. The inner max keeps a negative count from indexing before the list.
  return costs[static_cast<size_t>(std::min(std::max(refreshTimes, 0), static_cast<int>(costs.size()) - 1))];
}

bool GhostVornManager::buyRefresh(int diamonds)
{
  GameController* game = GameController::getInstance();
  // The sign of the argument does not matter: both 20 and -20 take 20 diamonds.
  const int price = std::abs(diamonds);
  const std::optional<SqlStatement> pay = game->grantSql(GameController::GrantKind::Diamond, -price);
  // No payment statement means no refresh, and nothing has been touched yet.
  if (!pay) return false;
  // The old levels are set aside for the failure path. rollLevels is used and not createLevels,
  // since the latter would save on its own, outside the payment's batch.
  std::vector<std::unique_ptr<GhostVornData>> kept = std::move(levels);
  refreshTimes += 1;
  rollLevels();
  SqlBatch batch = {*pay};
  const SqlBatch state = stateSql();
  const SqlBatch levelRows = levelsSql();
  batch.insert(batch.end(), state.begin(), state.end());
  batch.insert(batch.end(), levelRows.begin(), levelRows.end());
  if (!DataController::excSqlVec(batch)) {
    // The refused save left the old rows in place, so memory goes back to match them.
    levels = std::move(kept);
    refreshTimes -= 1;
    return false;
  }
  // The game's diamond count is told only after the payment is stored.
  game->noteGranted(GameController::GrantKind::Diamond, -price);
  return true;
}

std::string GhostVornManager::previewList(const GhostVornData& level) const
{
  std::string list;
  bool first = true;
  for (const std::string& dropId : GameController::split(level.dropIds, ";")) {
    const auto it = dropConfig.find(dropId);
    std::string goods;
    if (it != dropConfig.end() && it->second.getType() == cocos2d::Value::Type::MAP) {
      goods = textOf(it->second.asValueMap(), "goodsID");
    } else {
      cocos2d::log("ghost island: drop %s of level %d not found", dropId.c_str(), level.level);
    }
    // Joined piece by piece: an empty goods text keeps its separator.
    list += (first ? "" : ";") + goods;
    first = false;
  }
  // Drops with goods "11;12" and "13" and the fixed reward "21" give "11;12;13;21", the form
  // GhostRewardPreviewLayer splits. The last separator is added even when there are no fixed
  // rewards.
  return list + ";" + level.rewardIds;
}

// --- The daily handshake ---

void GhostVornManager::createGhostBoss(std::function<void()> callback)
{
  // The request's answer handler removes the lock view again.
  WebRequestController::getInstance()->prompter().showLockView();
  WebRequestController::getInstance()->getPlayerKeyValue(
      std::string(kPlayKey) + "|" + kTimeKey, [callback](std::map<std::string, std::string> values) {
        GhostVornManager* manager = getInstance();
        // A key missing from the answer yields an empty text and so 0; a createTime of 0 then
        // leads to a day reset.
        manager->playTimes = toInt(values[kPlayKey]);
        manager->createTime = toInt(values[kTimeKey]);
        manager->createGhostBossDoAction(callback);
      });
}

void GhostVornManager::createGhostBossDoAction(std::function<void()> callback)
{
  const std::optional<long long> now = DataController::serverTimeForResets();
  // Without a plausible server time the visit stops here: nothing is reset and the callback does
  // not run.
  if (!now || *now <= kNoServerTime) return;
  if (createTime == 0 || DataController::isLaterUtcDay(createTime, *now)) {
    resetDay(*now, std::move(callback));
    return;
  }
  // A save without levels (a new install on a day already counted) still gets the day's levels.
  if (levels.empty()) createLevels();
  if (callback) callback();
}

void GhostVornManager::resetDay(long long now, std::function<void()> callback)
{
  WebRequestController::getInstance()->setPlayerKeyValue(
      std::string(kPlayKey) + "|" + kTimeKey, "0|" + std::to_string(now), [now, callback] {
        GhostVornManager* manager = getInstance();
        manager->playTimes = 0;
        manager->createTime = static_cast<int>(now);
        manager->refreshTimes = 0;
        // The flags and counters are set before createLevels because it stores them together with
        // the new levels. A run that ended but was not settled is given up here, since its kills
        // go with the old level list.
        manager->gameOver = 0;
        manager->createLevels();
        if (callback) callback();
      });
}

// --- Rewards ---

std::string GhostVornManager::rollRewards() const
{
  // Amounts are summed per id across levels: 3 of goods 2001 from one level and 5 from another
  // become "2001,8". The rolls are random, so a second call gives another result.
  std::map<std::string, int> amounts;
  for (const auto& level : levels) {
    if (!level->bossIsDead) continue;
    const std::vector<std::string> ids = GameController::split(level->dropIds, ";");
    const int drop = weightedPick(intsOf(level->dropProbs, ";"));
    // The weights and the ids come from separate texts that may differ in length, so the picked
    // index is checked before use. The same holds for the goods below.
    if (drop >= 0 && drop < static_cast<int>(ids.size())) {
      const auto it = dropConfig.find(ids[static_cast<size_t>(drop)]);
      const cocos2d::ValueMap entry = it != dropConfig.end() && it->second.getType() == cocos2d::Value::Type::MAP
                                          ? it->second.asValueMap()
                                          : cocos2d::ValueMap();
      const std::vector<std::string> goods = GameController::split(textOf(entry, "goodsID"), ";");
      const std::vector<int> counts = intsOf(textOf(entry, "goodsNum"), ";");
      const int pick = weightedPick(intsOf(textOf(entry, "goodsProb"), ";"));
      if (pick >= 0 && pick < static_cast<int>(goods.size()) && pick < static_cast<int>(counts.size())) {
        amounts[goods[static_cast<size_t>(pick)]] += counts[static_cast<size_t>(pick)];
      }
    }
    const std::vector<std::string> rewards = GameController::split(level->rewardIds, ";");
    const std::vector<std::string> ranges = GameController::split(level->rewardNums, ";");
    // Ids and ranges pair up by position, and a surplus on either side is ignored. A range "2,5"
    // rolls 2 to 5, and a single "3" gives exactly 3.
    for (size_t k = 0; k < rewards.size() && k < ranges.size(); ++k) {
      const std::vector<int> range = intsOf(ranges[k], ",");
      if (range.empty()) continue;
      const int low = range.front();
      const int high = range.size() > 1 ? range[1] : low;
      amounts[rewards[k]] += RandomSource::getInstance()->getRandomNum(low, high);
    }
  }
  std::string text;
  for (const auto& [id, amount] : amounts) text += (text.empty() ? "" : ";") + id + "," + std::to_string(amount);
  return text;
}

bool GhostVornManager::awaitsRewards() const
{
  if (gameOver != 0) return true;
  const auto due = MultifunctionControlManager::getInstance()->dueRewards();
  // The flag alone is not enough, because a rolled reward can still be due after it has been
  // cleared.
  return std::any_of(due.begin(), due.end(), [](const auto& entry) { return entry.first == kDueSource; });
}

void GhostVornManager::giveRewards(std::function<void(bool)> callback)
{
  MultifunctionControlManager* granter = MultifunctionControlManager::getInstance();
  // A reward already due goes first and ends the call, so the current levels are not rolled for in
  // the same pass.
  for (const auto& [source, text] : granter->dueRewards()) {
    if (source == kDueSource) {
      granter->grantDue(kDueSource, std::move(callback), MultifunctionControlManager::kGrantAndView, false);
      return;
    }
  }
  if (!hasDeadBoss()) {
    GameController::getInstance()->setChooseVornMode(kNormalMode);
    // The flag is cleared first because createLevels saves it along with the new levels.
    gameOver = 0;
    createLevels();
    return;
  }
  // The run is settled in the grant's own transaction: granted with its boss flags and its end
  // cleared, or not at all. A reward not granted (nothing won, no room in the bag) leaves the run
  // ended, and the next arrival rolls it again.
  const int over = gameOver;
  // The flags are cleared only while the settle batch is built, since levelsSql and stateSql write
  // what memory holds. dead keeps the old values in list order for putting them back.
  std::vector<int> dead;
  for (auto& level : levels) {
    dead.push_back(level->bossIsDead);
    level->bossIsDead = 0;
  }
  gameOver = 0;
  SqlBatch settle = levelsSql();
  const SqlBatch state = stateSql();
  settle.insert(settle.end(), state.begin(), state.end());
  // The old values must be back before rollRewards runs below, as it pays only for levels whose
  // boss is marked dead. They also keep the run open in memory if the grant does not happen.
  gameOver = over;
  for (size_t i = 0; i < levels.size(); ++i) levels[i]->bossIsDead = dead[i];
  granter->getRewardAndViewWith(
      rollRewards(),
      [callback = std::move(callback)](bool granted) {
        if (granted) {
          // The grant may come after the bag screen closes; the manager in use then takes it.
          GhostVornManager* manager = getInstance();
          // Memory now follows what the settle batch wrote with the grant.
          for (auto& level : manager->levels) level->bossIsDead = 0;
          manager->gameOver = 0;
        }
        if (callback) callback(granted);
      },
      false, MultifunctionControlManager::kGrantAndView, false, std::move(settle));
}
