/*
 * Keeps the relics and the day's counters in memory and in the save database, and turns a finished
 * run into rune-block pieces. initData has to run before the relics are used, since the
 * constructor reads only the configuration. A run is counted by addPlayTimes and settled by
 * giveRewards, both of which join their own writes with other modules' writes into one batch.
 * Rewards travel as text of the form "rarity,count;rarity,count": runReward composes it and
 * rollPieces turns it into block types. The SQL builders read the current fields, so the fields
 * must be changed before they are called.
 */
#include "ghost/GhostRelicManager.h"

#include "battle/BuffData.h"
#include "battle/VornBuffManager.h"
#include "data/DataController.h"
#include "data/HeaderStringConstants.h"
#include "data/RandomSource.h"
#include "ghost/GhostVornManager.h"
#include "pets/Pet.h"
#include "pets/PetData.h"
#include "pets/PetManager.h"
#include "runeblocks/DrawingManager.h"
#include "runeblocks/TetrisManager.h"
#include "state/GameController.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Returns a reference to the pointer itself, so that getInstance can fill it and purgeInstance can
// clear it.
GhostRelicManager*& instance()
{
  static GhostRelicManager* shared = nullptr;
  return shared;
}

// Text that doesn't start with a number gives 0, which initData uses to pass over keys that are
// not ids.
int toInt(const std::string& text) { return std::atoi(text.c_str()); }

std::vector<std::string> partsOf(const std::string& text, const char* separator) { return GameController::split(text, separator); }

void appendPairs(std::string& reward, const std::string& more)
{
  if (more.empty()) return;
  // The separator goes only between entries: "3,2" followed by "4,1" becomes "3,2;4,1", and an
  // empty reward takes the new text as it is.
  reward += (reward.empty() ? "" : ";") + more;
}

std::string pair(const std::string& rarity, const std::string& count) { return rarity + "," + count; }

int column(const SqlRow& row, const char* name)
{
  const auto it = row.find(name);
  // A row without the column reads as 0, the same as the table's defaults.
  return it == row.end() ? 0 : toInt(it->second);
}

const char* stateCreateSql()
{
  return "create table if not exists ghost_relic_function_table (ghost_relic_function_table_index integer primary key"
         " default 1, ghost_relic_function_create_time integer default 0, ghost_relic_function_refresh_times integer"
         " default 0, ghost_relic_function_play_times integer default 0, ghost_relic_function_game_over integer"
         " default 0);";
}

}  // namespace

GhostRelicManager::GhostRelicManager() : configuration(cocos2d::FileUtils::getInstance()->getValueMapFromFile(kConfigPlist)) {}

GhostRelicManager* GhostRelicManager::getInstance()
{
  if (!instance()) instance() = new GhostRelicManager();
  return instance();
}

void GhostRelicManager::purgeInstance()
{
  delete instance();
  // The next getInstance makes a new object with zeroed counters and no relics until initData is
  // called.
  instance() = nullptr;
}

void GhostRelicManager::dropTables()
{
  if (!DataController::excSqlVecNoUseTransaction({{std::string("drop table if exists ") + GhostRelicData::kTable + ";", {}},
                                                  {std::string("drop table if exists ") + kStateTable + ";", {}}})) {
    cocos2d::log("relic ruins: the tables were not dropped");
  }
  // The instance is ended even when the drop fails, so the old counters and relics don't stay in
  // memory.
  purgeInstance();
}

// --- Records ---

void GhostRelicManager::initData()
{
  // The table is created first so that the select below also works on a new save.
  if (!DataController::excSqlVec({{stateCreateSql(), {}}})) cocos2d::log("relic ruins: the run table was not created");
  // stateSql keeps a single row under index 1. If there is no row yet, the counters keep the
  // values they have.
  for (const SqlRow& row :
       DataController::selectExc({std::string("select * from ") + kStateTable, {}}, kSaveDatabaseName)) {
    createTime = column(row, "ghost_relic_function_create_time");
    refreshTimes = column(row, "ghost_relic_function_refresh_times");
    playTimes = column(row, "ghost_relic_function_play_times");
    gameOver = column(row, "ghost_relic_function_game_over");
  }
  // This destroys the relic objects, so pointers taken earlier from getRelic or getRelics are
  // invalid from here on.
  relics.clear();
  for (const auto& [key, entry] : configuration) {
    (void)entry;
    const int id = toInt(key);
    if (id == 0) continue;
    auto relic = std::make_unique<GhostRelicData>();
    // Each relic starts from its configuration with only the first one open; saved rows are laid
    // over this afterwards.
    relic->setData(id, id == kFirstRelic ? 1 : 0, 0, 0, configuration);
    relics.push_back(std::move(relic));
  }
  // A ValueMap has no fixed order, so the relics are sorted here; relicOfDifficulty and the panel
  // depend on the id order.
  std::sort(relics.begin(), relics.end(), [](const auto& a, const auto& b) { return a->id < b->id; });
  // Without a saved table the defaults above stand.
  if (!DataController::tableIsExist(GhostRelicData::kTable)) return;
  for (const SqlRow& row :
       DataController::selectExc({std::string("select * from ") + GhostRelicData::kTable, {}}, kSaveDatabaseName)) {
    const int id = column(row, "ghost_relic_id");
    GhostRelicData* relic = getRelic(id);
    // A saved relic that the configuration no longer lists is ignored, and it disappears from the
    // table at the next save.
    if (!relic) continue;
    relic->isActivation = id == kFirstRelic ? 1 : column(row, "ghost_relic_is_activation");
    relic->receiveFirstReward = column(row, "ghost_relic_receive_first_reward");
    relic->isSuccess = column(row, "ghost_relic_is_success");
  }
}

GhostRelicData* GhostRelicManager::getRelic(int id) const
{
  for (const auto& relic : relics) {
    if (relic->id == id) return relic.get();
  }
  return nullptr;
}

SqlBatch GhostRelicManager::stateSql() const
{
  // Deleting row 1 and inserting it again works whether or not the row exists, and creating the
  // table first makes the batch independent of initData.
  return {{stateCreateSql(), {}},
          {std::string("delete from ") + kStateTable + " where ghost_relic_function_table_index = ?", {1LL}},
          {std::string("insert into ") + kStateTable +
               " (ghost_relic_function_table_index, ghost_relic_function_create_time, ghost_relic_function_refresh_times,"
               " ghost_relic_function_play_times, ghost_relic_function_game_over) values (?, ?, ?, ?, ?)",
           {1LL, static_cast<long long>(createTime), static_cast<long long>(refreshTimes), static_cast<long long>(playTimes),
            static_cast<long long>(gameOver)}}};
}

SqlBatch GhostRelicManager::relicTableSql() const
{
  // The whole table is replaced by what is in memory. The relics must therefore be loaded first,
  // or the saved states would be overwritten with an empty table.
  SqlBatch batch = {{std::string("drop table if exists ") + GhostRelicData::kTable + ";", {}}, GhostRelicData::getCreateSql()};
  for (const auto& relic : relics) batch.push_back(relic->getInsertSql());
  return batch;
}

bool GhostRelicManager::saveRelicTable() { return DataController::excSqlVec(relicTableSql()); }

void GhostRelicManager::activateRelic(int id)
{
  if (GhostRelicData* relic = getRelic(id)) relic->isActivation = 1;
}

// --- The day's runs ---

void GhostRelicManager::checkDailyReset(std::function<void()> done)
{
  const std::optional<long long> now = DataController::serverTimeForResets();
  // With no usable time the function ends without calling done, so callers must not count on an
  // answer.
  if (!now || *now <= kNoServerTime) return;
  // createTime holds the time of the last reset and is 0 on a new save, so the first known server
  // time starts a day. A time on the same or an earlier day leaves the counters alone.
  if (DataController::isLaterUtcDay(createTime, *now)) {
    playTimes = 0;
    createTime = static_cast<int>(*now);
    refreshTimes = 0;
    gameOver = 0;
    // A failed save is only logged: the counters stay reset in memory and done still runs.
    if (!DataController::excSqlVec(stateSql())) cocos2d::log("relic ruins: the new day was not saved");
  }
  if (done) done();
}

int GhostRelicManager::runsLeft() const { return std::max(kRunsPerDay - playTimes, 0); }

bool GhostRelicManager::addPlayTimes(const SqlBatch& alsoWrite)
{
  // The count goes up before stateSql is called because that reads the field. From 1 it becomes 2
  // and is written as 2; if the batch fails it returns to 1, and the player has not lost a run.
  playTimes += 1;
  gameOver = 0;
  SqlBatch batch = alsoWrite;
  const SqlBatch state = stateSql();
  batch.insert(batch.end(), state.begin(), state.end());
  if (DataController::excSqlVec(batch)) return true;
  playTimes -= 1;
  return false;
}

void GhostRelicManager::setGameOverFlag(int value)
{
  // The flag holds in memory even if the save fails, and the next successful write of the state
  // row carries it.
  gameOver = value;
  if (!DataController::excSqlVec(stateSql())) cocos2d::log("relic ruins: the run flag was not saved");
}

// --- Settlement ---

GhostRelicData* GhostRelicManager::relicOfDifficulty(int difficulty) const
{
  for (const auto& relic : relics) {
    // If two relics share a difficulty, the one with the lower id is taken.
    if (relic->difficultId == difficulty) return relic.get();
  }
  return nullptr;
}

std::string GhostRelicManager::petBonus() const
{
  std::vector<BuffPtr> buffs;
  for (Pet* pet : PetManager::getInstance()->getPets()) {
    PetData* data = pet ? pet->getPetData() : nullptr;
    if (!data) continue;
    for (PetSkillData* skill : data->skills) {
      for (int n = 1; n <= 3; ++n) {
        // A skill has up to three buffs, and an id of 0 or less marks an empty slot. Equal buffs
        // from different pets are all kept, so each gets its own roll.
        if (skill && skill->buff(n) > 0) buffs.push_back(makeBuff(skill->buff(n), false));
      }
    }
  }
  return pieceBonus(buffs);
}

std::string GhostRelicManager::pieceBonus(const std::vector<BuffPtr>& buffs)
{
  std::string reward;
  RandomSource* random = RandomSource::getInstance();
  for (const BuffPtr& buff : buffs) {
    if (!buff) continue;
    // The four lists run in parallel: effect i takes its chance, count and rarity from the same
    // index.
    for (size_t i = 0; i < buff->target_type.size(); ++i) {
      if (buff->target_type[i] != kPieceBonusEffect) continue;
      const int roll = random->getRandomNum(1, 100);
      const int chance = i < buff->target_value.size() ? buff->target_value[i] : 0;
      // A chance of 30 succeeds on a roll of 30 and fails on 31. A missing chance counts as 0,
      // which no roll of 1 or more can meet. With count 2 and rarity 4 a success adds "4,2".
      if (chance < roll || i >= buff->target_value2.size() || i >= buff->target_value3.size()) continue;
      appendPairs(reward, pair(std::to_string(buff->target_value3[i]), std::to_string(buff->target_value2[i])));
    }
  }
  return reward;
}

std::string GhostRelicManager::runReward(const GhostRelicData* matched, bool won) const
{
  std::string reward;
  // A lost run gets its fixed list alone: no extra group, pet bonus or activity bonus.
  if (matched && !won) return matched->failAward;
  if (matched) {
    reward = matched->victorAward;
    const int roll = RandomSource::getInstance()->getRandomNum(1, kWeightRoll);
    const std::vector<std::string> weights = partsOf(matched->weight, ";");
    const std::vector<std::string> groups = partsOf(matched->additionalRewards, ";");
    const std::vector<std::string> counts = partsOf(matched->number, ";");
    // Weights, groups and counts describe the same choices, so lists of different lengths give no
    // extra group; the fixed reward remains.
    if (weights.size() == groups.size() && weights.size() == counts.size()) {
      std::vector<int> values;
      for (const std::string& w : weights) values.push_back(toInt(w));
      const int index = GhostVornManager::weightedIndex(values, roll);
      if (index >= 0) {
        // For groups "3,4;5" and counts "2,1;1", index 0 selects rarities 3 and 4 with counts 2
        // and 1, which adds "3,2;4,1".
        const std::vector<std::string> rarities = partsOf(groups[static_cast<size_t>(index)], ",");
        const std::vector<std::string> numbers = partsOf(counts[static_cast<size_t>(index)], ",");
        if (rarities.size() == numbers.size()) {
          for (size_t k = 0; k < rarities.size(); ++k) appendPairs(reward, pair(rarities[k], numbers[k]));
        }
      }
    }
  }
  // Only a loss without a matching relic gets this far unwon, and its reward is empty. A win
  // without a matching relic still earns the pets' bonus below.
  if (!won) return reward;
  appendPairs(reward, petBonus());
  if (matched && VornBuffManager::getInstance()->findBuff(kActivityBuff)) {
    // Here each semicolon-separated element is a single rarity or count, and all pairs are added
    // without a roll: "3;4" with "1;2" gives "3,1;4,2".
    const std::vector<std::string> rarities = partsOf(matched->activityAward, ";");
    const std::vector<std::string> numbers = partsOf(matched->activityNum, ";");
    if (rarities.size() == numbers.size()) {
      for (size_t k = 0; k < rarities.size(); ++k) appendPairs(reward, pair(rarities[k], numbers[k]));
    }
  }
  return reward;
}

std::vector<int> GhostRelicManager::rollPieces(const std::string& reward) const
{
  std::vector<int> pieces;
  TetrisManager* blocks = TetrisManager::getInstance();
  RandomSource* random = RandomSource::getInstance();
  for (const std::string& entry : partsOf(reward, ";")) {
    const std::vector<std::string> parts = partsOf(entry, ",");
    if (parts.size() < 2) continue;
    const std::vector<int> pool = blocks->typesOfRarity(toInt(parts[0]));
    // A rarity with no block types adds nothing, and the check keeps the draw below from using an
    // empty range.
    if (pool.empty()) continue;
    for (int n = toInt(parts[1]); n > 0; --n) {
      // The roll runs from 1 to the pool's size, so 1 is subtracted to get an index. For the pair
      // "3,2" and five types, two independent draws are made and may give the same type twice.
      pieces.push_back(pool[static_cast<size_t>(random->getRandomNum(1, static_cast<int>(pool.size())) - 1)]);
    }
  }
  return pieces;
}

void GhostRelicManager::giveRewards(std::function<void(bool)> done)
{
  GameController* game = GameController::getInstance();
  // The result and the difficulty are read first, because the boss flag is cleared further down.
  const bool won = game->getIsKillBoss();
  GhostRelicData* matched = relicOfDifficulty(game->getEndlessDifficulty());
  const std::vector<int> pieces = rollPieces(runReward(matched, won));
  // 0 stands for a loss or an unmatched difficulty; initData never creates a relic with id 0.
  const int wonId = won && matched ? matched->id : 0;
  if (wonId > 0) {
    // The win and the next relic's opening are set in memory before relicTableSql, which writes
    // what it finds there.
    matched->isSuccess = 1;
    if (matched->nextId > 0) activateRelic(matched->nextId);
  }
  gameOver = 0;
  // The relics, the run's end and its pieces in one transaction: a run is settled once.
  SqlBatch batch = relicTableSql();
  const SqlBatch state = stateSql();
  batch.insert(batch.end(), state.begin(), state.end());
  DrawingManager* drawings = DrawingManager::getInstance();
  bool unlocks = false;
  if (wonId > 0) {
    if (drawings->getDrawings().empty()) drawings->loadData();
    for (const DrawingData* drawing : drawings->getDrawings()) {
      if (drawing->unlockType != kDrawingUnlockByRelic || drawing->unlockValue != wonId || drawing->isActivation != 0) continue;
      // The change is made on a copy, so the shared drawing stays locked in memory until the batch
      // is saved and the list is loaded again.
      DrawingData opened = *drawing;
      opened.isActivation = 1;
      const SqlBatch update = DrawingData::getUpdateSql(opened);
      batch.insert(batch.end(), update.begin(), update.end());
      unlocks = true;
    }
  }
  const SqlBatch end = game->collectWrites([game] {
    game->setChooseVornMode(kNormalMode);
    game->setIsKillBoss(false);
  });
  batch.insert(batch.end(), end.begin(), end.end());
  // The pieces are handed over with every other write, so the reward can't be saved without the
  // run's end, nor the end without the reward.
  if (!TetrisManager::getInstance()->addTetrisWith(pieces, batch)) {
    cocos2d::log("relic ruins: the run was not settled; it stays due");
    (void)game->collectWrites([game] { game->setChooseVornMode(kMode); });
    // Reading the tables again drops the win and the opened relic set above. It also destroys the
    // object matched points to, so matched must not be used after this. done is not called on this
    // path.
    initData();
    return;
  }
  // The drawings are reloaded only after the save, since the unlock exists only in the database
  // until then.
  if (unlocks) drawings->loadData();
  // done gets false for a run that was settled but brought no pieces.
  if (done) done(!pieces.empty());
}
