/*
 * Runs pet expeditions: it rolls sites and boxes, sends and recalls teams, computes rewards and
 * keeps the counters behind the free, paid and automatic refreshes. Site records are held in
 * _records and the counters in one database row, and loadExploreData reads both into memory. Most
 * changes are written to the database inside a SaveAction and then read back, so a record pointer
 * taken before a reload must not be used after it. Sending a team marks its pets as exploring.
 * Opening a chest stores the reward as due in the same commit that changes the site, and
 * grantDueRewards pays out what is still due.
 */
#include "pets/PetExploreManager.h"

#include "actors/ActorDeeds.h"
#include "data/DataController.h"
#include "data/HeaderStringConstants.h"
#include "data/RandomSource.h"
#include "data/SaveAction.h"
#include "items/MultifunctionControlManager.h"
#include "pets/PetManager.h"
#include "state/DropListManager.h"
#include "state/GameController.h"

#include "cocos2d/base/Director.h"
#include "cocos2d/event/EventDispatcher.h"
#include "cocos2d/base/Log.h"
#include "cocos2d/io/FileUtils.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>

namespace {

constexpr const char* kGeneralConfig = "generalConfig.plist";
constexpr const char* kDropLists = "dropList.plist";

// Null covers both a missing key and an entry that is not a map, so callers need a single check.
// The pointer refers into the table and lasts only as long as that entry does.
const cocos2d::ValueMap* entryOf(const cocos2d::ValueMap& table, const std::string& key)
{
  const auto found = table.find(key);
  return found == table.end() || found->second.getType() != cocos2d::Value::Type::MAP ? nullptr : &found->second.asValueMap();
}

std::string textOf(const cocos2d::ValueMap& row, const char* key) { return PetExploreManager::valueOf(row, key); }

// A missing or non-numeric field reads as 0, and the rules below rely on this to treat absent
// settings as "none".
int intOfKey(const cocos2d::ValueMap& row, const char* key)
{
  return static_cast<int>(PetExploreManager::intOf(textOf(row, key)));
}

std::vector<std::string> pieces(const std::string& text, const char* delimiter)
{
  return GameController::split(text, delimiter);
}

// "id,count" pairs; pieces without exactly two parts are dropped.
std::vector<std::pair<std::string, std::string>> pairsOf(const std::string& text)
{
  std::vector<std::pair<std::string, std::string>> out;
  for (const std::string& item : pieces(text, ";")) {
    const auto parts = pieces(item, ",");
    if (parts.size() == 2) out.emplace_back(parts[0], parts[1]);
  }
  return out;
}

// Puts the separator in front of each pair but the first, so the text can go straight back through
// pairsOf.
void append(std::string& text, const std::string& pair) { text += (text.empty() ? "" : ";") + pair; }

}  // namespace

// Returns a reference to the static pointer itself, which lets getInstance fill it and
// resetInstance clear it.
PetExploreManager*& PetExploreManager::slot()
{
  static PetExploreManager* instance = nullptr;
  return instance;
}

PetExploreManager* PetExploreManager::getInstance()
{
  if (!slot()) slot() = new PetExploreManager();
  return slot();
}

// Loads the two configuration tables only. Sites and counters stay at their defaults until
// loadExploreData runs.
PetExploreManager::PetExploreManager()
{
  cocos2d::FileUtils* files = cocos2d::FileUtils::getInstance();
  _expeditionTable = files->getValueMapFromFile(kExpeditionTable);
  _buffTable = files->getValueMapFromFile(kBuffTable);
}

void PetExploreManager::setTables(cocos2d::ValueMap expedition, cocos2d::ValueMap buffs)
{
  _expeditionTable = std::move(expedition);
  _buffTable = std::move(buffs);
}

// Ends by deleting the singleton, even when the drop failed, so pointers to the manager obtained
// earlier are dead after this call.
void PetExploreManager::dropTables()
{
  if (!DataController::excSqlVecNoUseTransaction(getDropTablesSql(1, false))) cocos2d::log("explore: the tables were not dropped");
  resetInstance();
}

// The next getInstance builds a new manager that reads the tables from their files again, so
// tables given through setTables are lost too.
void PetExploreManager::resetInstance()
{
  delete slot();
  slot() = nullptr;
}

bool PetExploreManager::createTables()
{
  return DataController::excSqlVec({PetExploreData::getCreateTableSql(), getCreateRecordTableSql()});
}

// --- Records ---

bool PetExploreManager::loadExploreData()
{
  (void)loadRecord();
  // Loads into a local vector first, so a failed read leaves the current sites in place.
  std::vector<PetExploreData> loaded;
  if (!PetExploreData::loadAll(loaded)) return false;
  // Replaces the whole vector, which invalidates pointers that findRecord returned earlier.
  _records = std::move(loaded);
  return true;
}

bool PetExploreManager::loadRecord()
{
  // With no saved row the loop does not run and the counters keep their current values.
  for (const SqlRow& row : DataController::selectExc({std::string("select * from ") + kRecordTable + " where id = 1", {}},
                                                     kSaveDatabaseName)) {
    for (const auto& [column, value] : row) setRecordColumn(column, value);
  }
  return true;
}

// Writes the row and then reads it back, so after the call the counters in memory follow what the
// database holds, even if the write failed.
bool PetExploreManager::saveRecord()
{
  const bool saved = DataController::excSqlVec(getSaveRecordSql());
  (void)loadRecord();
  return saved;
}

void PetExploreManager::setRecordColumn(const std::string& name, const std::string& value)
{
  // An empty column leaves its field untouched instead of clearing it, so reading the row back
  // cannot blank a text that has a value in memory.
  if (name.empty() || value.empty()) return;
  const std::pair<const char*, int*> numbers[] = {{"manual_refresh", &manual_refresh},
                                                   {"automatic_refresh", &automatic_refresh},
                                                   {"ad_refresh", &ad_refresh},
                                                   {"explore_free_refresh_number", &explore_free_refresh_number},
                                                   {"explore_pay_refresh_number", &explore_pay_refresh_number}};
  for (const auto& [column, field] : numbers) {
    if (name == column) *field = std::atoi(value.c_str());
  }
  const std::pair<const char*, std::string*> texts[] = {{"box_number", &box_number},
                                                         {"map_explore_number", &map_explore_number},
                                                         {"pet_explore_number", &pet_explore_number},
                                                         {"map_reward_number", &map_reward_number},
                                                         {"box_reward_number", &box_reward_number},
                                                         {"pet_explore_refesh_time", &pet_explore_refesh_time},
                                                         {"pet_explore_refresh_daily_time", &pet_explore_refresh_daily_time}};
  for (const auto& [column, field] : texts) {
    if (name == column) *field = value;
  }
}

SqlStatement PetExploreManager::getCreateRecordTableSql()
{
  return {std::string("create table if not exists ") + kRecordTable +
              " (id integer primary key default 1, manual_refresh integer default 0, automatic_refresh integer default 0,"
              " ad_refresh integer default 0, box_number text default '', map_explore_number text default '',"
              " pet_explore_number text default '', map_reward_number text default '', box_reward_number text default '',"
              " pet_explore_refesh_time text default '', explore_free_refresh_number integer default 0,"
              " explore_pay_refresh_number integer default 0, pet_explore_refresh_daily_time text default '')",
          {}};
}

SqlStatement PetExploreManager::getDeleteRecordSql()
{
  return {std::string("delete from ") + kRecordTable + " where id = 1", {}};
}

// The row's id is fixed at 1, so the old row has to be deleted before the insert or the primary
// key would collide. The twelve bound values must keep the order of the column list, because the
// placeholders are matched by position.
SqlBatch PetExploreManager::getSaveRecordSql() const
{
  return {getDeleteRecordSql(),
          {std::string("insert into ") + kRecordTable +
               " (id, manual_refresh, automatic_refresh, ad_refresh, box_number, map_explore_number, pet_explore_number,"
               " map_reward_number, box_reward_number, pet_explore_refesh_time, explore_free_refresh_number,"
               " explore_pay_refresh_number, pet_explore_refresh_daily_time) values (1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
           {static_cast<long long>(manual_refresh), static_cast<long long>(automatic_refresh),
            static_cast<long long>(ad_refresh), box_number, map_explore_number, pet_explore_number, map_reward_number,
            box_reward_number, pet_explore_refesh_time, static_cast<long long>(explore_free_refresh_number),
            static_cast<long long>(explore_pay_refresh_number), pet_explore_refresh_daily_time}}};
}

SqlBatch PetExploreManager::getDropTablesSql(int resetKind, bool temp)
{
  // Other reset kinds get an empty batch, which leaves both tables as they are.
  if (resetKind != 1 && resetKind != 3 && resetKind != 4 && resetKind != 5) return {};
  return {{"drop table if exists " + DataController::makeTableName(kRecordTable, temp), {}},
          {"drop table if exists " + DataController::makeTableName(PetExploreData::kTable, temp), {}}};
}

const cocos2d::ValueMap* PetExploreManager::expeditionEntry(const std::string& key) const
{
  return entryOf(_expeditionTable, key);
}

const cocos2d::ValueMap* PetExploreManager::buffEntry(const std::string& key) const { return entryOf(_buffTable, key); }

std::vector<int> PetExploreManager::entryIds(int type) const
{
  std::vector<int> ids;
  for (const auto& [key, value] : _expeditionTable) {
    if (value.getType() == cocos2d::Value::Type::MAP && intOfKey(value.asValueMap(), "type") == type) {
      ids.push_back(std::atoi(key.c_str()));
    }
  }
  // The table is an unordered map. Sorting gives callers a fixed order, so the same random numbers
  // lead to the same sites and boxes.
  std::sort(ids.begin(), ids.end());
  return ids;
}

// The pointer refers into _records and is valid only until the next loadExploreData. Null means
// the site has no record.
PetExploreData* PetExploreManager::findRecord(int siteId)
{
  for (PetExploreData& record : _records) {
    if (record.id == siteId) return &record;
  }
  return nullptr;
}

// --- Rules ---

long long PetExploreManager::intOf(const std::string& text) { return std::atoll(text.c_str()); }

std::string PetExploreManager::valueOf(const cocos2d::ValueMap& row, const char* key)
{
  const auto found = row.find(key);
  return found == row.end() ? std::string() : found->second.asString();
}

// A site counts as running with a team, or without one when a box and both times remain. The
// second case is what recallTeam leaves behind, so a box can still be claimed after its pets are
// home. The end second itself is not yet finished: with end_time 1000, the result is false at 1000
// and true at 1001.
bool PetExploreManager::isExploreFinished(const PetExploreData& record, long long now) const
{
  if (record.team_ids.empty() && (record.box_id.empty() || record.start_time.empty() || record.end_time.empty())) {
    return false;
  }
  return intOf(record.end_time) < now;
}

// Returns 0 only when more than kHalfDaySeconds have passed since the last refresh, and
// applyServerTime takes that as the signal to refresh. Otherwise it gives the seconds to the next
// 12:00 or 24:00 UTC. At 09:20:30 that is 3 * 3600 - 20 * 60 - 30 = 9570. The smallest value here
// is 1, at one second before the boundary, so it cannot be mistaken for the signal.
int PetExploreManager::getAutoRefreshCountdown(long long last, long long now)
{
  if (now - last > kHalfDaySeconds) return 0;
  const std::time_t stamp = static_cast<std::time_t>(now);
  std::tm utc{};
  gmtime_r(&stamp, &utc);
  const int toHalf = (utc.tm_hour < 12 ? 12 : 24) - utc.tm_hour;
  return toHalf * 3600 - utc.tm_min * 60 - utc.tm_sec;
}

std::vector<std::string> PetExploreManager::petBuffIds(int petId) const
{
  const cocos2d::ValueMap* entry = PetManager::getInstance()->getPetEntry(petId);
  return entry ? pieces(textOf(*entry, "petExpeditionbuff"), ";") : std::vector<std::string>();
}

// Adds up the "value" of the team's buffs whose mode equals kind. The ids are joined with "_", and
// a pet without a configuration entry adds nothing.
int PetExploreManager::getTeamBuffValue(const std::string& petIds, int kind, int influence, int position, int quality) const
{
  // Kind 0 has to stop here, since a buff without a mode also reads as 0 and would match it.
  if (petIds.empty() || kind == 0) return 0;
  int sum = 0;
  for (const std::string& pet : pieces(petIds, "_")) {
    for (const std::string& buffId : petBuffIds(std::atoi(pet.c_str()))) {
      const cocos2d::ValueMap* buff = buffEntry(buffId);
      if (!buff) break;
      if (intOfKey(*buff, "mode") != kind) continue;
      const int i = intOfKey(*buff, "influence");
      const int p = intOfKey(*buff, "position");
      const int q = intOfKey(*buff, "quality");
      if (i == influence || i == 0 || p == position || p == 0 || q == quality || q == 0) sum += intOfKey(*buff, "value");
    }
  }
  return sum;
}

// Gives a number from 1 to range inclusive, so "roll <= chance" fails for chance 0 and succeeds
// for a chance equal to the range. The range must be positive, because it is the divisor. A source
// set in _random takes the place of the shared one.
int PetExploreManager::roll(int range)
{
  RandomSource* random = _random ? _random : RandomSource::getInstance();
  return static_cast<int>(random->nextUInt32() % static_cast<uint32_t>(range)) + 1;
}

// The configured rate is raised by the box buffs of all pets the PetManager holds, whether or not
// they are on an expedition. A total of kChanceScale or more makes a box certain.
bool PetExploreManager::rollBoxGenerate()
{
  int total = configInt("boxGenerateRate");
  for (Pet* pet : PetManager::getInstance()->getPets()) {
    total += getTeamBuffValue(std::to_string(pet->getPetId()), kBoxChance, 0, 0, 0);
  }
  return roll(kChanceScale) <= total;
}

// Weighted draw over the box entries. With weights 30 and 70 the roll runs from 1 to 100: a 30
// stops at the first box, a 31 at the second. Returns 0 when no box has any weight.
int PetExploreManager::rollBoxId()
{
  std::vector<std::pair<int, int>> weights;
  int total = 0;
  const cocos2d::Vector<Pet*> pets = PetManager::getInstance()->getPets();
  for (int id : entryIds(kBoxType)) {
    // Dereferenced without a check because the id comes from entryIds. This holds as long as the
    // table's keys are plain decimal numbers that survive the trip through int and back.
    const cocos2d::ValueMap& entry = *expeditionEntry(std::to_string(id));
    const int base = intOfKey(entry, "boxProbability");
    // Skipped before the buffs are added, so a buff cannot bring in a box whose own probability is
    // 0.
    if (base == 0) continue;
    int weight = base;
    for (Pet* pet : pets) weight += getTeamBuffValue(std::to_string(pet->getPetId()), kBoxWeight, id, 0, 0);
    weights.emplace_back(id, weight);
    total += weight;
  }
  // Keeps roll from getting a zero or negative range.
  if (total <= 0) return 0;
  const int drawn = roll(total);
  int running = 0;
  for (const auto& [id, weight] : weights) {
    running += weight;
    if (running >= drawn) return id;
  }
  return 0;
}

// Two pets, as in "12_15", double the site's goods, while a single pet or an empty team gives 1.
int PetExploreManager::siteMultiplier(const std::string& teamIds) { return pieces(teamIds, "_").size() >= 2 ? 2 : 1; }

// Builds the reward as "id,count" pairs in three steps: roll each drop list, add the entry's fixed
// gold and skill books, then scale the amounts. A box is looked up by box_id and a site by its own
// id, and an unknown entry gives an empty text. Each call rolls again, so a caller has to keep the
// result instead of asking twice.
std::string PetExploreManager::getExploreReward(const PetExploreData& record, bool box, int multiplier)
{
  const cocos2d::ValueMap* entry = expeditionEntry(box ? record.box_id : std::to_string(record.id));
  if (!entry) return "";
  const auto chances = pieces(textOf(*entry, "probability"), ";");
  const auto lists = pieces(textOf(*entry, "boxDrop"), ";");
  const auto rolls = pieces(textOf(*entry, "dropNum"), ";");
  const cocos2d::ValueMap& dropLists = GameController::getInstance()->getConfigTable(kDropLists);
  std::string request;
  // The three fields are parallel lists, where the same index describes one drop. The shortest of
  // them sets how many are tried.
  for (size_t i = 0; i < chances.size() && i < lists.size() && i < rolls.size(); ++i) {
    const cocos2d::ValueMap* list = entryOf(dropLists, lists[i]);
    if (!list) continue;
    // The team's buffs are matched against the drop list's own type, position and quality, so the
    // same team can raise the chances of one list and not of another.
    const int chance = std::atoi(chances[i].c_str()) +
                       getTeamBuffValue(record.team_ids, kDropChance, intOfKey(*list, "type"), intOfKey(*list, "position"),
                                        intOfKey(*list, "quality"));
    if (chance >= roll(kChanceScale)) append(request, lists[i] + "," + rolls[i]);
  }
  std::string goods = request.empty() ? "" : DropListManager::getInstance()->parsingNewDorpData(request, true);
  const int gold = intOfKey(*entry, "gold");
  const int books = intOfKey(*entry, "petSkillBook");
  if (gold > 0) append(goods, std::to_string(kGoldId) + "," + std::to_string(gold));
  if (books > 0) append(goods, std::to_string(kSkillBookId) + "," + std::to_string(books));
  const int goldBonus = getTeamBuffValue(record.team_ids, kGoldBonus, 0, 0, 0);
  const int bookBonus = getTeamBuffValue(record.team_ids, kSkillBookBonus, 0, 0, 0);
  std::string out;
  for (const auto& [id, count] : pairsOf(goods)) {
    const int goodsId = std::atoi(id.c_str());
    long long amount = intOf(count);
    if (goodsId >= kGoldId && goodsId <= kSkillBookId) {
      // Ids strictly between gold and skill books get -1, and their amount then stays as it is,
      // without even the multiplier.
      const int bonus = goodsId == kGoldId ? goldBonus : goodsId == kSkillBookId ? bookBonus : -1;
      if (bonus >= 0) {
        // The bonus is added to the multiplier and not applied on top of it. With 100 gold, a
        // bonus of a quarter of kChanceScale and multiplier 2, the result is 100 * (0.25 + 2) =
        // 225. The fraction is cut off.
        amount = static_cast<long long>(static_cast<float>(amount) *
                                        (static_cast<float>(bonus) / static_cast<float>(kChanceScale) + static_cast<float>(multiplier)));
      }
    } else {
      amount *= multiplier;
    }
    append(out, id + "," + std::to_string(amount));
  }
  return out;
}

bool PetExploreManager::hasListedBuff() const
{
  for (Pet* pet : PetManager::getInstance()->getPets()) {
    for (const std::string& buffId : petBuffIds(pet->getPetId())) {
      if (buffId == "0") continue;
      const cocos2d::ValueMap* buff = buffEntry(buffId);
      if (buff && intOfKey(*buff, "mapIcon") != 0) return true;
    }
  }
  return false;
}

// The configured limit plus the pet's own extra trips: a limit of 3 and a buff of 1 allow 4
// expeditions.
int PetExploreManager::dailyLimitOf(int petId) const
{
  return configInt("adventureLimit") + getTeamBuffValue(std::to_string(petId), kMoreTrips, 0, 0, 0);
}

// The length of this list also matters: manualRefresh takes it as the number of paid refreshes
// allowed between daily resets.
std::vector<int> PetExploreManager::payPrices() const
{
  const cocos2d::ValueMap& config = GameController::getInstance()->getConfigTable(kGeneralConfig);
  std::vector<int> prices;
  for (const std::string& price : pieces(textOf(config, "adventurePayRefresh"), ";")) prices.push_back(std::atoi(price.c_str()));
  return prices;
}

int PetExploreManager::configInt(const char* key) const
{
  return intOfKey(GameController::getInstance()->getConfigTable(kGeneralConfig), key);
}

// --- Changes ---

void PetExploreManager::saveSite(const PetExploreData& record)
{
  if (!DataController::excSqlVec(PetExploreData::getSaveSql(record))) cocos2d::log("explore: site %d not saved", record.id);
}

void PetExploreManager::countBox(int boxId)
{
  if (box_number.empty()) return;
  std::string tally;
  bool matched = false;
  // Rebuilds the tally in its old order. From "5,2;7,1", box 5 gives "5,3;7,1", and box 9 gives
  // "5,2;7,1;9,1".
  for (const auto& [id, count] : pairsOf(box_number)) {
    const bool same = std::atoi(id.c_str()) == boxId;
    matched = matched || same;
    append(tally, id + "," + std::to_string(intOf(count) + (same ? 1 : 0)));
  }
  if (!matched) append(tally, std::to_string(boxId) + ",1");
  box_number = tally;
  if (!saveRecord()) cocos2d::log("explore: the box tally was not saved");
}

// Rolls a new record for each site without a team, which also replaces a box still waiting there.
// Only the database is written, so callers must run loadExploreData afterwards to see the new
// board.
void PetExploreManager::refreshExplores()
{
  SaveAction refresh;  // every new site: one commit
  for (int id : entryIds(kSiteType)) {
    const PetExploreData* old = findRecord(id);
    // A site whose team is out keeps its record, otherwise its pets and their reward would lose
    // their place.
    if (old && !old->team_ids.empty()) continue;
    PetExploreData fresh;
    fresh.id = id;
    if (rollBoxGenerate()) {
      const int boxId = rollBoxId();
      fresh.box_id = std::to_string(boxId);
      countBox(boxId);
    }
    saveSite(fresh);
  }
  if (!refresh.commit()) cocos2d::log("explore: the refresh was not saved");
}

// Saves a blank record with a newly rolled box under the same id. The copy in _records keeps its
// old values until the next reload.
void PetExploreManager::resetExplore(int siteId)
{
  PetExploreData fresh;
  fresh.id = siteId;
  if (rollBoxGenerate()) fresh.box_id = std::to_string(rollBoxId());
  saveSite(fresh);
}

void PetExploreManager::freePets(const std::string& teamIds)
{
  PetManager* pets = PetManager::getInstance();
  for (const std::string& id : pieces(teamIds, "_")) {
    Pet* pet = pets->getPetById(std::atoi(id.c_str()));
    if (!pet || !pet->getPetData()) continue;
    // A pet at war keeps that status. Any other status becomes at rest, which sendTeam requires
    // for the next trip.
    if (pet->getPetData()->actStatus != PetData::kAtWar) pet->getPetData()->actStatus = PetData::kAtRest;
    if (!pets->savePet(pet)) cocos2d::log("explore: pet %s not saved", id.c_str());
  }
}

void PetExploreManager::resetExploreAndFreeTeam(const PetExploreData& record)
{
  const std::string team = record.team_ids;
  resetExplore(record.id);
  freePets(team);
}

// Closes a site once nothing is left to collect there. It reloads _records, so callers must not
// use their record pointer afterwards; takeBox and recallTeam return at once for this reason.
void PetExploreManager::finishExplore(int siteId)
{
  PetExploreData* record = findRecord(siteId);
  if (!record) return;
  // A reward still pending belongs to the site being closed.
  MultifunctionControlManager::getInstance()->clearRewardCallback();
  {
    SaveAction close;  // the fresh site, the pets back and the record: one commit
    resetExploreAndFreeTeam(*record);
    if (!saveRecord()) cocos2d::log("explore: the record was not saved");
    if (!close.commit()) cocos2d::log("explore: the closed site %d was not saved", siteId);
  }
  (void)loadExploreData();
  bool accept = true;
  // The listeners get the address of a local variable. They run before the dispatch returns and
  // must not keep the pointer.
  cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(kRefreshEvent, &accept);
}

// Box and team are settled separately, and whichever goes last closes the site. With a team still
// out only the box is removed here; recallTeam does the reverse.
void PetExploreManager::takeBox(int siteId)
{
  PetExploreData* record = findRecord(siteId);
  if (!record) return;
  if (record->team_ids.empty()) {
    finishExplore(siteId);
    return;
  }
  record->box_id.clear();
  saveSite(*record);
}

void PetExploreManager::recallTeam(int siteId)
{
  PetExploreData* record = findRecord(siteId);
  if (!record) return;
  if (record->box_id.empty()) {
    finishExplore(siteId);
    return;
  }
  SaveAction recall;  // the pets back and the record without them: one commit
  freePets(record->team_ids);
  // The start and end times stay in the record, because isExploreFinished needs them for the box
  // that remains.
  record->team_ids.clear();
  saveSite(*record);
  if (!recall.commit()) cocos2d::log("explore: the recall of site %d was not saved", siteId);
}

// Calls all teams back without a reward. The boxes stay, but with their times cleared they no
// longer count as finished.
void PetExploreManager::resetAllExplores()
{
  (void)loadExploreData();
  SaveAction reset;  // every site and every pet: one commit
  for (PetExploreData& record : _records) {
    record.start_time.clear();
    record.team_ids.clear();
    record.end_time.clear();
    saveSite(record);
  }
  PetManager* pets = PetManager::getInstance();
  for (Pet* pet : pets->getPets()) {
    if (!pet->getPetData() || pet->getPetData()->actStatus != PetData::kExploring) continue;
    pet->getPetData()->actStatus = PetData::kAtRest;
    if (!pets->savePet(pet)) cocos2d::log("explore: pet %d not saved", pet->getPetId());
  }
  if (!reset.commit()) cocos2d::log("explore: the recall of every pet was not saved");
}

// Puts pets back to rest that are marked as exploring although no site lists them. It compares
// against _records, so the sites must be loaded first, or pets that are really out would be taken
// for stray ones.
void PetExploreManager::checkPetStates()
{
  PetManager* pets = PetManager::getInstance();
  if (pets->getPetCount() == 0) return;
  std::vector<int> out;
  for (const PetExploreData& record : _records) {
    for (const std::string& id : pieces(record.team_ids, "_")) out.push_back(std::atoi(id.c_str()));
  }
  SaveAction check;
  for (Pet* pet : pets->getPets()) {
    PetData* data = pet->getPetData();
    if (!data || data->actStatus != PetData::kExploring) continue;
    if (std::find(out.begin(), out.end(), pet->getPetId()) != out.end()) continue;
    data->actStatus = PetData::kAtRest;
    if (!pets->savePet(pet)) cocos2d::log("explore: pet %d not saved", pet->getPetId());
  }
  if (!check.commit()) cocos2d::log("explore: the pets' states were not saved");
}

bool PetExploreManager::checkDailyReset()
{
  const std::optional<long long> now = DataController::serverTimeForResets();
  // Without a server time nothing is reset. An empty stored time is passed on as 0.
  if (!now || !DataController::isLaterUtcDay(intOf(pet_explore_refresh_daily_time), *now)) return false;
  SaveAction reset;  // the counters and every pet's count: one commit
  pet_explore_refresh_daily_time = std::to_string(*now);
  explore_free_refresh_number = 0;
  explore_pay_refresh_number = 0;
  if (!saveRecord()) cocos2d::log("explore: the daily reset was not saved");
  PetManager* pets = PetManager::getInstance();
  for (Pet* pet : pets->getPets()) {
    if (!pet->getPetData()) continue;
    pet->getPetData()->exploreNumber = 0;
    if (!pets->savePet(pet)) cocos2d::log("explore: pet %d not saved", pet->getPetId());
  }
  return reset.commit();
}

// Returns the seconds the board should count down. When the automatic refresh is due it runs
// first, and the countdown is then computed from the new time, so the caller gets the next
// boundary and not 0.
int PetExploreManager::applyServerTime(long long now)
{
  (void)checkDailyReset();
  int countdown = getAutoRefreshCountdown(intOf(pet_explore_refesh_time), now);
  if (countdown != 0) return countdown;
  {
    SaveAction refresh;  // the new board and its time: one commit
    automatic_refresh += 1;
    pet_explore_refesh_time = std::to_string(now + 1);
    refreshExplores();
    if (!saveRecord()) cocos2d::log("explore: the automatic refresh was not saved");
    if (!refresh.commit()) cocos2d::log("explore: the automatic refresh was not saved");
  }
  (void)loadExploreData();
  return getAutoRefreshCountdown(now + 1, now);
}

// All refusals come before the first change, so a refused refresh costs nothing and leaves the
// counters alone. One free refresh is allowed until the counter is reset. For paid ones the count
// is checked against payPrices: with three prices, a fourth is refused.
bool PetExploreManager::manualRefresh(bool paid, int price)
{
  if (!paid && explore_free_refresh_number >= 1) return false;
  // The sign of the price is dropped, so a negative price is charged as a cost and cannot add
  // diamonds.
  const int cost = paid ? std::abs(price) : 0;
  if (paid && explore_pay_refresh_number >= static_cast<int>(payPrices().size())) return false;
  GameController* game = GameController::getInstance();
  if (cost > 0 && game->getDiamond(kSaveDatabaseName) < cost) return false;
  bool saved = false;
  {
    SaveAction refresh;  // the diamonds, the new board and the counts: one commit
    if (cost > 0) game->addDiamond(-cost);
    refreshExplores();
    (paid ? explore_pay_refresh_number : explore_free_refresh_number) += 1;
    manual_refresh += 1;
    saved = saveRecord();
    // The commit stands on the left so that it runs even when saveRecord has failed; the other way
    // round, && would skip it.
    saved = refresh.commit() && saved;
  }
  (void)loadExploreData();
  return saved;
}

// Gives the free refresh back by clearing its counter, after which manualRefresh accepts one more
// unpaid call.
bool PetExploreManager::restoreFreeRefresh()
{
  explore_free_refresh_number = 0;
  return saveRecord();
}

// Takes one or two rested pets for a site without a team. Each pet is checked before anything
// changes, so a refusal leaves no pet half sent.
bool PetExploreManager::sendTeam(int siteId, const std::vector<int>& petIds, long long now)
{
  PetExploreData* record = findRecord(siteId);
  if (!record || !record->team_ids.empty() || petIds.empty() || petIds.size() > 2) return false;
  PetManager* pets = PetManager::getInstance();
  std::string team;
  for (int id : petIds) {
    Pet* pet = pets->getPetById(id);
    if (!pet || !pet->getPetData() || pet->getPetData()->actStatus != PetData::kAtRest) return false;
    if (pet->getPetData()->exploreNumber >= dailyLimitOf(id)) return false;
    team += (team.empty() ? "" : "_") + std::to_string(id);
  }
  // Both settings are in minutes and the result is in seconds: 120 minutes with a buff of 30 gives
  // 7200 - 1800 = 5400. The next line keeps large buffs from putting the end before the start.
  long long duration = static_cast<long long>(configInt("adventureTime")) * 60 - getTeamBuffValue(team, kShorterTrip, 0, 0, 0) * 60LL;
  duration = std::max(0LL, duration);
  // Works on a copy, so the record in _records changes only after the commit has succeeded.
  PetExploreData sent = *record;
  sent.start_time = std::to_string(now);
  sent.team_ids = team;
  sent.end_time = std::to_string(now + duration);
  SaveAction send;  // the site and its pets: one commit
  bool saved = DataController::excSqlVec(PetExploreData::getSaveSql(sent));
  for (int id : petIds) {
    // The loop above has already shown that the pet and its data exist.
    PetData* data = pets->getPetById(id)->getPetData();
    data->exploreNumber += 1;
    data->actStatus = PetData::kExploring;
    saved = pets->savePet(pets->getPetById(id)) && saved;
  }
  saved = send.commit() && saved;
  // The pets in memory already carry the new count and status, so both they and the sites are read
  // back from the database.
  if (!saved) {
    (void)pets->loadPets(pets->getUseTempTable());
    (void)loadExploreData();
    return false;
  }
  *record = sent;
  ActorDeeds::get().expeditionStarted(petIds);
  return true;
}

// Returns the key of the stored reward so the caller can have it granted, or nothing if the site
// is unknown or the save failed. Since rewardOut is filled before the save, its content counts
// only together with a returned key.
std::optional<std::string> PetExploreManager::openChest(int siteId, bool box, std::string* rewardOut)
{
  PetExploreData* record = findRecord(siteId);
  if (!record) return std::nullopt;
  // Must be built before takeBox or recallTeam, which can reload the records. For the box of site
  // 3 started at 1000 the key is the prefix plus "3:1000:box". The start time tells apart
  // expeditions to the same site, and the ending tells the box from the site's own reward.
  const std::string source = kDueSourcePrefix + std::to_string(siteId) + ":" + record->start_time + (box ? ":box" : ":site");
  // Rolled while the record still holds its team and box, since both feed the result. The double
  // amount for two pets applies to the site only, not to the box.
  const std::string reward = getExploreReward(*record, box, box ? 1 : siteMultiplier(record->team_ids));
  if (rewardOut) *rewardOut = reward;
  MultifunctionControlManager* grants = MultifunctionControlManager::getInstance();
  bool saved = false;
  {
    SaveAction open;  // the reward due and the site's change: one commit
    saved = reward.empty() || (grants->ensureDueTable() && grants->addDueReward(source, reward));
    if (box) {
      takeBox(siteId);
    } else {
      recallTeam(siteId);
    }
    saved = open.commit() && saved;
  }
  if (!saved) {
    PetManager* pets = PetManager::getInstance();
    (void)pets->loadPets(pets->getUseTempTable());
    (void)loadExploreData();
    return std::nullopt;
  }
  return source;
}

void PetExploreManager::grantDueRewards()
{
  MultifunctionControlManager* grants = MultifunctionControlManager::getInstance();
  for (const auto& [source, text] : grants->dueRewards()) {
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    // Due rewards from other sources are left alone.
    if (source.rfind(kDueSourcePrefix, 0) == 0) grants->grantDue(source, nullptr, MultifunctionControlManager::kGrantOnly, false);
  }
}
