/*
 * Holds the event tables and four event lists, and draws the next event for the camp or a dungeon
 * floor. A draw goes from the rows that scan finds eligible, through their weights, to one winner
 * whose first list entry is the event object. The lists steer it: conditions unlock rows, and
 * chains swap a row for another or close it. They are stored as comma-separated text in one row of
 * a permanent and a temporary table; useTempTable chooses where saveToTable writes, and leaveRun
 * ends the use of the temporary one.
 */
#include "dungeon/events/VornEventManager.h"

#include "data/HeaderStringConstants.h"
#include "dungeon/events/EventTableRanges.h"

#include "data/DataController.h"
#include "data/RandomSource.h"
#include "data/ValueLookup.h"
#include "dungeon/views/GameLayer.h"
#include "dungeon/views/MapLayer.h"
#include "dungeon/model/MapManager.h"
#include "dungeon/events/PlotStepHost.h"
#include "hero/HeroManager.h"
#include "state/GameController.h"

#include "cocos2d/action/ActionInstant.h"
#include "cocos2d/base/Director.h"
#include "cocos2d/base/Log.h"
#include "cocos2d/event/EventDispatcher.h"
#include "cocos2d/io/FileUtils.h"
#include "cocos2d/spine/SkeletonAnimation.h"
#include "cocos2d/sprite/SpriteFrameCache.h"

#include <algorithm>
#include <cstdlib>
#include <set>

namespace {

constexpr int kNormalMode = 1;
constexpr int kLowestFloor = 1;
constexpr int kHighestCampFloor = 100;
constexpr int kCampPlain = 3;
constexpr int kCampChained = 4;
constexpr int kFloorPlain = 5;
constexpr int kFloorChained = 6;
constexpr int kCoverDepth = 100000;
constexpr const char* kPlotResultTable = "vornPlotResult.plist";
constexpr const char* kComicSheet = "comic.plist";
constexpr const char* kEventCreateTable = "vornEventCreate.plist";
constexpr const char* kPlotTrendTable = "vornPlotTrend.plist";
constexpr const char* kBuffIndexTable = "vornEventBuffIndex.plist";
// Order matters: loadFromTable pairs these names by index with its array of list pointers, and
// loadEventTable reads them by number.
constexpr const char* kColumns[] = {"chain_map_key", "chain_map_value", "event_condition", "event_option_trigger"};

cocos2d::ValueMap readTable(const char* file) { return cocos2d::FileUtils::getInstance()->getValueMapFromFile(file); }

// The flag is only ever lowered, so a caller sets it to true once and learns after several reads
// whether some key was missing.
int intOf(const cocos2d::ValueMap& row, const char* key, bool& ok)
{
  const cocos2d::Value* value = ValueLookup::find(&row, key);
  if (!value) {
    ok = false;
    return 0;
  }
  return ValueLookup::toInt(*value);
}

bool contains(const std::vector<int>& list, int value) { return std::find(list.begin(), list.end(), value) != list.end(); }

// Numeric keys first in their numeric order, so every draw walks the rows the same way.
std::vector<std::string> orderedKeys(const cocos2d::ValueMap& table)
{
  std::vector<std::string> keys;
  keys.reserve(table.size());
  for (const auto& entry : table) keys.push_back(entry.first);
  std::sort(keys.begin(), keys.end(), [](const std::string& a, const std::string& b) {
    // Compared as numbers, 9 comes before 10, which text order would reverse. Keys of equal value,
    // such as 7 and 07, fall back to text order, so the result does not depend on the map's own
    // order.
    const long long x = std::atoll(a.c_str());
    const long long y = std::atoll(b.c_str());
    return x != y ? x < y : a < b;
  });
  return keys;
}

}  // namespace

VornEventManager* VornEventManager::sharedInstance = nullptr;

VornEventManager* VornEventManager::getInstance()
{
  if (!sharedInstance) sharedInstance = new VornEventManager();
  return sharedInstance;
}

void VornEventManager::destroyInstance()
{
  delete sharedInstance;
  sharedInstance = nullptr;
}

// Four of the five tables pass a range check before they are stored; the one with the events
// themselves is kept as read. setTables puts its tables in place without these checks.
VornEventManager::VornEventManager()
    : eventCreateMap(eventtables::checkedEventRows(kEventCreateTable, readTable(kEventCreateTable))),
      eventMap(readTable("vornEvent.plist")),
      plotTrendMap(eventtables::checkedOptions(kPlotTrendTable, readTable(kPlotTrendTable))),
      plotResultMap(eventtables::checkedPlotResults(kPlotResultTable, readTable(kPlotResultTable))),
      eventBuffIndexMap(eventtables::checkedBuffIndex(kBuffIndexTable, readTable(kBuffIndexTable))),
      defaultHost(std::make_unique<PlotStepHost>())
{
  // The comic pages an event's result opens draw from this sheet.
  cocos2d::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kComicSheet);
}

// Null brings the built-in host back. The replacement is held as a plain pointer, so it must stay
// valid for as long as it is installed.
void VornEventManager::setHost(PlotStepHost* replacement) { installedHost = replacement; }

PlotStepHost& VornEventManager::host() { return installedHost ? *installedHost : *defaultHost; }

RandomSource& VornEventManager::draws() const { return random ? *random : *RandomSource::getInstance(); }

void VornEventManager::setTables(cocos2d::ValueMap create, cocos2d::ValueMap events, cocos2d::ValueMap trends,
                                 cocos2d::ValueMap results, cocos2d::ValueMap buffIndex)
{
  eventCreateMap = std::move(create);
  eventMap = std::move(events);
  plotTrendMap = std::move(trends);
  plotResultMap = std::move(results);
  eventBuffIndexMap = std::move(buffIndex);
}

// --- Lists and their columns ---

std::string VornEventManager::joinList(const std::vector<int>& list)
{
  std::string text;
  for (size_t i = 0; i < list.size(); ++i) {
    if (i > 0) text += ",";
    text += std::to_string(list[i]);
  }
  return text;
}

std::vector<int> VornEventManager::splitList(const std::string& text)
{
  // The reverse of joinList, with empty text giving an empty list, not a single 0. Pieces that are
  // empty or no number read 0: 4,,9 becomes 4, 0, 9, and a trailing comma adds a last 0.
  std::vector<int> list;
  if (text.empty()) return list;
  size_t start = 0;
  while (true) {
    const size_t comma = text.find(',', start);
    list.push_back(std::atoi(text.substr(start, comma - start).c_str()));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return list;
}

bool VornEventManager::isCampExcluded(int resultId)
{
  return (resultId >= 2800000 && resultId < 2900000) || (resultId >= 3800000 && resultId < 3900000) ||
         (resultId >= 4800000 && resultId < 4900000);
}

void VornEventManager::setLists(std::vector<int> keys, std::vector<int> values, std::vector<int> conditions,
                                std::vector<int> triggers)
{
  chainKeys = std::move(keys);
  chainValues = std::move(values);
  eventConditions = std::move(conditions);
  optionTriggers = std::move(triggers);
  removeDuplicateChains();
}

// The two special answers differ: 0 is a closed chain, -1 a tag that has no chain at all.
int VornEventManager::chainValueOf(int chainTag) const
{
  for (size_t i = 0; i < chainKeys.size() && i < chainValues.size(); ++i) {
    if (chainKeys[i] == chainTag) return chainValues[i];
  }
  return -1;
}

void VornEventManager::removeDuplicateChains()
{
  // A value list shorter than its keys reads 0 (a closed chain) for the missing values.
  chainValues.resize(chainKeys.size(), 0);
  if (chainKeys.size() <= 1) return;
  std::vector<int> keys;
  std::vector<int> values;
  std::set<int> seen;
  for (size_t i = 0; i < chainKeys.size(); ++i) {
    // The first pair of a key stays and later ones go: keys 5, 8, 5 with values 6, 0, 9 become 5,
    // 8 with 6, 0. Both lists are rebuilt side by side, so an index keeps naming one pair.
    if (!seen.insert(chainKeys[i]).second) continue;
    keys.push_back(chainKeys[i]);
    values.push_back(chainValues[i]);
  }
  chainKeys = std::move(keys);
  chainValues = std::move(values);
}

// --- Tables ---

std::string VornEventManager::tableName(bool temp) const { return DataController::makeTableName(kTableName, temp); }

SqlStatement VornEventManager::createSql(bool temp) const
{
  return {"create table if not exists " + tableName(temp) +
              " (chain_map_key text, chain_map_value text, event_condition text, event_option_trigger text)",
          {}};
}

bool VornEventManager::createTables() { return DataController::excSqlVec({createSql(false), createSql(true)}); }

bool VornEventManager::dropTables()
{
  return DataController::excSqlVecNoUseTransaction({{"drop table if exists " + tableName(false), {}},
                                                     {"drop table if exists " + tableName(true), {}}});
}

// The delete before the insert keeps the table at a single row, which is what the loaders rely on
// when they read the first one.
SqlBatch VornEventManager::saveBatch(bool temp) const
{
  // A save made before the table step (or after a reset) still finds its table.
  return {createSql(temp),
          {"delete from " + tableName(temp), {}},
          {"insert into " + tableName(temp) +
               " (chain_map_key, chain_map_value, event_condition, event_option_trigger) values (?, ?, ?, ?)",
           {joinList(chainKeys), joinList(chainValues), joinList(eventConditions), joinList(optionTriggers)}}};
}

bool VornEventManager::saveToCopy(bool temp)
{
  const bool saved = DataController::excSqlVec(saveBatch(temp));
  if (!saved) cocos2d::log("event: the event lists could not be saved");
  return saved;
}

bool VornEventManager::saveToTable(int /*mode*/) { return saveToCopy(useTempTable); }

std::vector<SqlRow> VornEventManager::readRows(bool temp) const
{
  return DataController::selectExc({"select * from " + tableName(temp), {}}, kSaveDatabaseName);
}

// Replaces the lists only in the main mode and only when a row exists; otherwise those in memory
// stay and just lose duplicate chains. A column missing from the row empties its list.
void VornEventManager::loadEventTable(int mode, bool temp)
{
  if (mode == kNormalMode) {
    const std::vector<SqlRow> rows = readRows(temp);
    if (!rows.empty()) {
      const SqlRow& row = rows.front();
      const auto column = [&row](const char* name) {
        const auto found = row.find(name);
        return found == row.end() ? std::vector<int>() : splitList(found->second);
      };
      chainKeys = column(kColumns[0]);
      chainValues = column(kColumns[1]);
      eventConditions = column(kColumns[2]);
      optionTriggers = column(kColumns[3]);
    }
  }
  removeDuplicateChains();
}

// Unlike loadEventTable this empties the lists first, so tables without a row leave them empty.
// The chosen table is read before the temporary one is appended, and removeDuplicateChains keeps
// the first pair of a key, so the order of the two merges decides which chain value survives.
void VornEventManager::loadFromTable(int /*mode*/, bool temp)
{
  chainKeys.clear();
  chainValues.clear();
  eventConditions.clear();
  optionTriggers.clear();
  std::vector<int>* lists[] = {&chainKeys, &chainValues, &eventConditions, &optionTriggers};
  const auto merge = [&](bool fromTemp, bool append) {
    const std::vector<SqlRow> rows = readRows(fromTemp);
    if (rows.empty()) return;
    for (size_t i = 0; i < 4; ++i) {
      const auto found = rows.front().find(kColumns[i]);
      const std::vector<int> read = found == rows.front().end() ? std::vector<int>() : splitList(found->second);
      if (append) {
        lists[i]->insert(lists[i]->end(), read.begin(), read.end());
      } else {
        *lists[i] = read;
      }
    }
  };
  merge(temp, false);
  merge(true, true);
  removeDuplicateChains();
}

bool VornEventManager::copyEventTable(int mode, bool sourceTemp, bool targetTemp)
{
  // Copying a table onto itself is refused, because the delete that goes with the copy would lose
  // its row. For modes other than the main one nothing is copied, and that counts as success.
  if (sourceTemp == targetTemp) return false;
  if (mode != kNormalMode) return true;
  // Delete and copy go together: a kill between them must not leave an empty copy.
  return DataController::excSqlVec(DataController::makeTransferSql(kTableName, sourceTemp, targetTemp));
}

bool VornEventManager::clearEventTable(int /*mode*/)
{
  return DataController::excSqlVec({createSql(true), {"delete from " + tableName(true), {}}});
}

// A kept main-mode run has its lists written to the permanent table and the temporary table
// emptied in one batch; any other run only has the temporary table emptied. The lists in memory
// are not touched. Both flags are reset even after a failed write, so later calls of saveToTable
// go to the permanent table.
bool VornEventManager::leaveRun(int mode, bool keep)
{
  bool done = true;
  if (keep && mode == kNormalMode) {
    SqlBatch batch = saveBatch(false);
    batch.push_back(createSql(true));
    batch.push_back({"delete from " + tableName(true), {}});
    done = DataController::excSqlVec(batch);
  } else {
    done = clearEventTable(mode);
  }
  useTempTable = false;
  saveEnabled = true;
  if (!done) cocos2d::log("event: the run's event lists could not be written back");
  return done;
}

// --- Picking ---

bool VornEventManager::scan(int floor, int difficulty, int level, int plainType, int chainedType, Candidates& out) const
{
  std::map<int, int> chains;
  for (size_t i = 0; i < chainKeys.size() && i < chainValues.size(); ++i) chains.emplace(chainKeys[i], chainValues[i]);
  for (const std::string& key : orderedKeys(eventCreateMap)) {
    const cocos2d::ValueMap* row = ValueLookup::findMap(&eventCreateMap, key);
    if (!row) return false;
    bool ok = true;
    const cocos2d::ValueVector& floors = ValueLookup::findList(row, "floor");
    const int needLevel = intOf(*row, "needLevel", ok);
    const int difficultyBits = intOf(*row, "difficulty", ok);
    const int type = intOf(*row, "event_type", ok);
    const int condition = intOf(*row, "condition", ok);
    (void)intOf(*row, "weight", ok);
    // The weight is read above only to prove that it exists, because pick later dereferences the
    // lookup without a test. One row lacking a key ends the whole scan with false, which means a
    // malformed table and not a lack of events.
    if (!ValueLookup::find(row, "event_list") || floors.size() < 2 || !ok) {
      cocos2d::log("event: row %s of the event table lacks a key", key.c_str());
      return false;
    }
    // Bit difficulty - 1 of the set stands for a difficulty: a set of 5 allows 1 and 3 but not 2.
    // The bounds 1 to 31 keep the shift within the bits of an int.
    const bool difficultyAllowed = difficulty >= 1 && difficulty <= 31 && (difficultyBits & (1 << (difficulty - 1))) != 0;
    const bool eligible = difficultyAllowed && ValueLookup::toInt(floors[0]) <= floor && floor <= ValueLookup::toInt(floors[1]) &&
                          level >= needLevel && !pickedEvents.count(key) && !blockedEvents.count(key) &&
                          (condition == 0 || contains(eventConditions, condition));
    if (!eligible) continue;
    if (type == plainType) {
      out.push_back({key, row});
    } else if (type == chainedType) {
      // A chained row is offered as itself while no chain names it. A chain value of 0 closes it,
      // and another value puts that row forward instead: with 120 pointing to 121, an eligible row
      // 120 enters 121 as the candidate. The floor, level and condition tests were made on 120
      // alone, and a target that the table lacks adds nothing.
      const auto chain = chains.find(std::atoi(key.c_str()));
      if (chain == chains.end()) {
        out.push_back({key, row});
      } else if (chain->second != 0) {
        const std::string replacement = std::to_string(chain->second);
        if (const cocos2d::ValueMap* next = ValueLookup::findMap(&eventCreateMap, replacement)) out.push_back({replacement, next});
      }
    }
  }
  return true;
}

// The return value tells only whether the table could be scanned; a draw that finds nothing is
// true with an object id of 0.
bool VornEventManager::pick(int floor, int difficulty, int level, int plainType, int chainedType, int& eventObjectId)
{
  eventObjectId = 0;
  Candidates candidates;
  if (!scan(floor, difficulty, level, plainType, chainedType, candidates)) return false;
  // Forgets the events picked so far and scans once more, while blocked ones stay out. Lowering
  // retryAllowed limits this to one repeat per call.
  const auto rescan = [&]() {
    retryAllowed = false;
    pickedEvents.clear();
    candidates.clear();
    return scan(floor, difficulty, level, plainType, chainedType, candidates);
  };
  if (candidates.empty()) {
    if (!retryAllowed) return true;
    if (!rescan()) return false;
  }
  std::vector<int> weights;
  for (const Candidate& candidate : candidates) weights.push_back(ValueLookup::toInt(*ValueLookup::find(candidate.row, "weight")));
  const int positive = static_cast<int>(std::count_if(weights.begin(), weights.end(), [](int w) { return w > 0; }));
  // Candidates may exist and still be impossible to draw when their weights are all 0, so that
  // case gets the same second scan. After it the flag stays down until a later pick passes through
  // the other branch, which raises it again.
  if (positive < 1 && retryAllowed) {
    if (!rescan()) return false;
    weights.clear();
    for (const Candidate& candidate : candidates) weights.push_back(ValueLookup::toInt(*ValueLookup::find(candidate.row, "weight")));
  } else {
    retryAllowed = true;
  }
  const int winner = drawWeighted(weights, draws());
  if (winner < 0) return true;
  const Candidate& won = candidates[static_cast<size_t>(winner)];
  const cocos2d::Value* first = ValueLookup::element(ValueLookup::findList(won.row, "event_list"), 0);
  eventObjectId = first ? ValueLookup::toInt(*first) : 0;
  pickedEvents[won.key] = won.key;
  return true;
}

void VornEventManager::pickEventsForInfiniteMode()
{
  GameController* game = GameController::getInstance();
  if (host().inDungeon()) return;
  // The first camp event is fixed, not drawn, provided that no other event id is set; it counts
  // toward the day's number like a drawn one.
  if (DataController::getIsFirstTownsEvent() && DataController::getTownsEventObjectID() == 0) {
    DataController::setIsFirstTownsEvent(false);
    DataController::setTownsEventObjectID(kFirstCampEvent);
    DataController::setTownsEventNum(DataController::getTownsEventNum() + 1);
    return;
  }
  pickedEvents.clear();
  blockedEvents.clear();
  int floor = game->getMaxFloor(kNormalMode, game->getUnlockDifficulty(kNormalMode));
  // A floor outside 1 to 100 is not cut to the nearer bound: 0 and 101 both become 1.
  if (floor < kLowestFloor || floor > kHighestCampFloor) floor = kLowestFloor;
  const int difficulty = game->getChooseDifficulty(game->getChooseVornMode());
  // The run's own hero level: a separate database file may be stale or missing.
  const int level = HeroManager::getInstance()->nowLevel;
  int eventObjectId = 0;
  if (!pick(floor, difficulty, level, kCampPlain, kCampChained, eventObjectId)) return;
  // With nothing won the previous event id stays, yet the day's count still rises; a failed scan
  // has already returned above and leaves the count alone.
  if (eventObjectId != 0) DataController::setTownsEventObjectID(eventObjectId);
  DataController::setTownsEventNum(DataController::getTownsEventNum() + 1);
}

// Asking has a side effect: once the server's time has crossed the daily boundary since the stored
// time, the count restarts at 0 and the new time is stored, so the next call does not restart it
// again. Without a server time the old count decides.
bool VornEventManager::canRefreshTownsEvent()
{
  const std::optional<long long> now = DataController::serverTimeForResets();
  if (now && DataController::isAfterOneDayCross12PM(DataController::getTownsEventTime(), *now)) {
    DataController::setTownsEventTime(*now);
    DataController::setTownsEventNum(0);
  }
  return DataController::getTownsEventNum() < kCampEventsPerDay;
}

int VornEventManager::pickEventsForFloor()
{
  if (!host().inDungeon()) return 0;
  GameController* game = GameController::getInstance();
  pickedEvents.clear();
  blockedEvents.clear();
  const int difficulty = game->getChooseDifficulty(game->getChooseVornMode());
  int eventObjectId = 0;
  if (!pick(game->getCurrentFloor(), difficulty, HeroManager::getInstance()->nowLevel, kFloorPlain, kFloorChained, eventObjectId)) {
    return 0;
  }
  return eventObjectId;
}

// Walks a running sum until it reaches a draw from 1 to the total. Weights 10, 0, 30 total 40: a
// draw of 1 to 10 takes index 0, 11 to 40 takes index 2, and index 1 cannot win because its sum
// was already reached one step earlier. Negative weights count as 0, the sums are long long so
// that large int weights do not overflow them, and -1 means no positive weight.
int VornEventManager::drawWeighted(const std::vector<int>& weights, RandomSource& source)
{
  long long total = 0;
  for (int weight : weights) total += std::max(weight, 0);
  if (total < 1) return -1;
  const long long r = source.getRandomLong(1, total);
  long long sum = 0;
  for (size_t i = 0; i < weights.size(); ++i) {
    sum += std::max(weights[i], 0);
    if (sum >= r) return static_cast<int>(i);
  }
  return -1;
}

// --- Cells ---

void VornEventManager::showCommonCoverLoopOne(const cocos2d::Vec2& cell)
{
  GameLayer* layer = GameLayer::getInstance();
  MapLayer* map = layer ? layer->getMapLayer() : nullptr;
  if (!map) return;
  auto* cover = spine::SkeletonAnimation::createWithFile("event_common_cover.json", "event_common_cover.atlas", 1.0f);
  if (!cover) return;
  cover->setName("EventCover");
  cover->setPosition(MapManager::getInstance()->cellToPosition(cell));
  map->addChild(cover, kCoverDepth);
  // The cover removes itself through an action, not directly, since this callback runs inside the
  // skeleton's own update. The animation does not loop, so it completes once and the node goes.
  cover->setCompleteListener([cover](int track, int) {
    if (track == 0) cover->runAction(cocos2d::RemoveSelf::create());
  });
  cover->setAnimation(0, "trigger", false);
}

void VornEventManager::removeNpcAtCell(const cocos2d::Vec2& cell) { (void)host().removeNpcAtCell(cell); }

void VornEventManager::playNpcTrigger(const cocos2d::Vec2& cell) { (void)host().playNpcTrigger(cell); }

// Listeners run before dispatchCustomEvent returns, so userData has to stay valid only for the
// length of this call.
void VornEventManager::dispatch(const std::string& eventName, void* userData) const
{
  cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(eventName, userData);
}
