/*
 * Draws the pulls, counts pity and weekly pulls in one in-memory record, and writes that record to
 * the save along with what a change grants. The prize tables are read when the instance is built,
 * while the record stays zeroed until loadFromTable fills it. A spin changes the record first,
 * then saves, and puts the old copy back if saving fails; the weekly reset does the same. A box
 * claim runs the other way round: its id enters the record in the grant's callback, once the grant
 * has succeeded.
 */
#include "chance/OneArmBanditManager.h"

#include "data/DataController.h"
#include "data/HeaderStringConstants.h"
#include "data/RandomSource.h"
#include "data/SaveAction.h"
#include "data/ValueLookup.h"
#include "items/MultifunctionControlManager.h"

#include "cocos2d/base/Log.h"
#include "cocos2d/io/FileUtils.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>

namespace {

// Server times up to this value count as not synchronised, and checkWeeklyReset ignores them.
constexpr long long kUnsyncedTime = 1400000000;

int rowInt(const cocos2d::ValueMap& table, const std::string& id, const char* key)
{
  const cocos2d::ValueMap* row = ValueLookup::findMap(&table, id);
  return row ? ValueLookup::intAt(*row, key) : 0;
}

std::string rowText(const cocos2d::ValueMap& table, const std::string& id, const char* key)
{
  const cocos2d::ValueMap* row = ValueLookup::findMap(&table, id);
  const cocos2d::Value* value = ValueLookup::find(row, key);
  return value ? value->asString() : std::string();
}

// Builds a key such as "bandit:1700000000:1" for one spin's due reward. The serial separates spins
// within the same second; the time separates runs of the game, since the serial starts again with
// each.
std::string dueSource()
{
  static int serial = 0;
  return std::string(OneArmBanditManager::kDueSource) + ":" + std::to_string(static_cast<long long>(std::time(nullptr))) +
         ":" + std::to_string(++serial);
}

}  // namespace

std::unique_ptr<OneArmBanditManager>& OneArmBanditManager::slot()
{
  static std::unique_ptr<OneArmBanditManager> instance;
  return instance;
}

OneArmBanditManager* OneArmBanditManager::getInstance()
{
  if (!slot()) slot().reset(new OneArmBanditManager());
  return slot().get();
}

// Destroys the instance, so a pointer from getInstance must not be kept across this call.
void OneArmBanditManager::purgeInstance() { slot().reset(); }

OneArmBanditManager::OneArmBanditManager()
{
  cocos2d::FileUtils* files = cocos2d::FileUtils::getInstance();
  _treasureList = files->getValueMapFromFile("treasureList.plist");
  _treasureShop = files->getValueMapFromFile("treasureShop.plist");
  _treasureWeeklyReward = files->getValueMapFromFile("treasureWeeklyreward.plist");
}

void OneArmBanditManager::useTables(cocos2d::ValueMap reels, cocos2d::ValueMap shop, cocos2d::ValueMap weeklyBoxes)
{
  _treasureList = std::move(reels);
  _treasureShop = std::move(shop);
  _treasureWeeklyReward = std::move(weeklyBoxes);
}

bool OneArmBanditManager::createTable()
{
  return DataController::excSqlVec({{std::string("create table if not exists ") + kTable +
                                         " (id integer primary key default 1, lucky integer default 0, weekOrder integer "
                                         "default 0, resetTime text default '', rewardBoxId text default '')",
                                     {}}});
}

bool OneArmBanditManager::loadFromTable(int /*mode*/)
{
  if (!DataController::tableIsExist(kTable)) return true;
  for (const SqlRow& row : DataController::selectExc({std::string("select * from ") + kTable + " where id = 1", {}},
                                                     kSaveDatabaseName)) {
    for (const auto& [column, text] : row) setRecordValue(column, text);
  }
  return true;
}

// Columns are matched by name, so their order in the row does not matter, and others such as id
// are ignored.
void OneArmBanditManager::setRecordValue(const std::string& column, const std::string& text)
{
  if (column == "lucky") {
    _record.lucky = std::atoi(text.c_str());
  } else if (column == "weekOrder") {
    _record.weekOrder = std::atoi(text.c_str());
  } else if (column == "resetTime") {
    _record.resetTime = text;
  } else if (column == "rewardBoxId") {
    _record.rewardBoxId = text;
  }
}

// Delete plus insert works whether or not row 1 exists. Both must run in one transaction, or a
// failure between them would lose the record.
SqlBatch OneArmBanditManager::saveSql() const
{
  return {{std::string("delete from ") + kTable + " where id = 1", {}},
          {std::string("insert into ") + kTable + " (id, lucky, weekOrder, resetTime, rewardBoxId) values (1, ?, ?, ?, ?)",
           {static_cast<long long>(_record.lucky), static_cast<long long>(_record.weekOrder), _record.resetTime,
            _record.rewardBoxId}}};
}

bool OneArmBanditManager::save()
{
  return DataController::excSqlVec(saveSql());
}

std::vector<std::string> OneArmBanditManager::getDropTableSql(int mode, bool temp)
{
  if (mode != 1 && mode != 3 && mode != 4 && mode != 5) return {};
  return {"drop table if exists " + DataController::makeTableName(kTable, temp)};
}

void OneArmBanditManager::dropTables()
{
  SqlBatch batch;
  for (const std::string& sql : getDropTableSql(1, false)) batch.push_back({sql, {}});
  if (!DataController::excSqlVecNoUseTransaction(batch)) cocos2d::log("bandit: the table could not be dropped");
  // This deletes the object the method runs on, so no member may be touched after it.
  purgeInstance();
}

std::vector<std::string> OneArmBanditManager::reelIds() const
{
  std::vector<std::string> ids;
  for (const auto& entry : _treasureList) ids.push_back(entry.first);
  // Compares ids as numbers, so "2" comes before "10", where text order would reverse them. The
  // text comparison settles ids of equal value, such as "1" and "01".
  std::sort(ids.begin(), ids.end(), [](const std::string& a, const std::string& b) {
    const long long x = std::atoll(a.c_str());
    const long long y = std::atoll(b.c_str());
    return x != y ? x < y : a < b;
  });
  return ids;
}

void OneArmBanditManager::checkWeeklyReset()
{
  const std::optional<long long> now = DataController::serverTimeForResets();
  if (!now || *now <= kUnsyncedTime) return;
  // Empty text reads as 0, so a record that has never been reset is compared from time 0.
  const long long start = std::atoll(_record.resetTime.c_str());
  if (!DataController::notInTheSameWeek(start, *now)) return;
  const OneArmBanditRecord before = _record;
  _record.resetWeek(*now);
  // If the save fails, the old week returns to memory and the next check can try again.
  if (!save()) _record = before;
}

std::vector<std::string> OneArmBanditManager::spin(int count, bool excludeJackpot, const SqlBatch& payment)
{
  const OneArmBanditRecord before = _record;
  _lastRewardString.clear();
  _lastSaved = false;
  std::string text;
  std::vector<std::string> results;
  _record.weekOrder += count;
  const std::vector<std::string> ids = reelIds();
  int total = 0;
  for (const std::string& id : ids) total += rowInt(_treasureList, id, "rate");
  for (int pull = 0; pull < count; ++pull) {
    std::string winner;
    // With kPityPulls at 229, a counter of 228 rises to 229 on a pull without the jackpot, and the
    // pull after that lands here. No roll is made, so excludeJackpot has no effect on it.
    if (_record.lucky >= kPityPulls) {
      _record.lucky = 0;
      winner = kJackpotId;
    } else {
      const int roll = RandomSource::getInstance()->getRandomNum(1, total);
      int sum = 0;
      bool passing = false;
      for (const std::string& id : ids) {
        // The first id whose running sum reaches the roll wins. With rates 10, 30 and 60 the total
        // is 100; a roll of 35 passes the first sum, 10, and stops at the second, 40.
        sum += rowInt(_treasureList, id, "rate");
        if (!passing && sum < roll) continue;
        if (excludeJackpot && id == kJackpotId) {
          // A roll that lands on the excluded jackpot goes to the next id in the walk, whatever
          // that id's rate.
          passing = true;
          continue;
        }
        winner = id;
        break;
      }
      // Reached without a winner when, for instance, the excluded jackpot is the last id. The pull
      // still counts for the week, but lucky does not move.
      if (winner.empty()) continue;
      _record.lucky = winner == kJackpotId ? 0 : _record.lucky + 1;
    }
    text += (text.empty() ? "" : ";") + std::to_string(rowInt(_treasureList, winner, "itemID")) + "," +
            std::to_string(rowInt(_treasureList, winner, "amount"));
    results.push_back(winner);
  }

  // The payment, the record and the wins (owed until granted) in one commit.
  SaveAction action;
  SqlBatch batch = payment;
  const SqlBatch record = saveSql();
  batch.insert(batch.end(), record.begin(), record.end());
  MultifunctionControlManager* grants = MultifunctionControlManager::getInstance();
  bool saved = false;
  if (text.empty()) {
    saved = DataController::excSqlVec(batch);
  } else {
    const std::string source = dueSource();
    saved = grants->addDueReward(source, text, batch);
    if (saved) grants->grantDue(source, nullptr, MultifunctionControlManager::kGrantOnly, false);
  }
  // commit stands first in the condition so that it runs even when the batch was not saved. On
  // failure the pity counter and the week's pulls both go back, and lastSpinSaved stays false,
  // which tells this empty result from a saved spin that won nothing.
  if (!action.commit() || !saved) {
    cocos2d::log("bandit: the pulls could not be saved; nothing was paid or won");
    _record = before;
    return {};
  }
  _lastSaved = true;
  _lastRewardString = text;
  return results;
}

bool OneArmBanditManager::isWeekBoxRewarded(const std::string& id) const
{
  const std::vector<std::string> claimed = ValueLookup::fields(_record.rewardBoxId, ';');
  // Whole ids are compared, so a claimed "11" does not make "1" look claimed.
  return std::find(claimed.begin(), claimed.end(), id) != claimed.end();
}

bool OneArmBanditManager::canRewardWeekBox(const std::string& id) const
{
  // Needed because rowInt gives 0 for an unknown id, a threshold that any pull count would meet.
  if (!ValueLookup::findMap(&_treasureWeeklyReward, id)) return false;
  return !isWeekBoxRewarded(id) && _record.weekOrder >= rowInt(_treasureWeeklyReward, id, "amount");
}

void OneArmBanditManager::rewardWeekBox(const std::string& id, std::function<void()> done)
{
  if (!canRewardWeekBox(id)) return;
  // With "1" already claimed, claiming "3" gives "1;3".
  const std::string claimed = _record.rewardBoxId.empty() ? id : _record.rewardBoxId + ";" + id;
  // Only the claimed list is written with the grant, so a grant that waits for room in the bag
  // does not carry an older pull count with it.
  SqlBatch mark = {{std::string("insert or ignore into ") + kTable + " (id) values (1)", {}},
                   {std::string("update ") + kTable + " set rewardBoxId = ? where id = 1", {claimed}}};
  MultifunctionControlManager::getInstance()->getRewardAndViewWith(
      rowText(_treasureWeeklyReward, id, "Rewards"),
      [id, done](bool granted) {
        // The instance is fetched again because the callback may run after a purge. The list is
        // also rebuilt from the current record, and the check keeps an id from being added twice.
        OneArmBanditManager* self = getInstance();
        if (granted && !self->isWeekBoxRewarded(id)) {
          self->_record.rewardBoxId = self->_record.rewardBoxId.empty() ? id : self->_record.rewardBoxId + ";" + id;
        }
        if (done) done();
      },
      false, MultifunctionControlManager::kGrantAndView, false, std::move(mark));
}
