/*
 * Keeps one home state in memory and turns each request into an edited copy of it that replaces
 * the original once the save or payment succeeds. Most of what the state holds about deliveries,
 * tasks and looks is packed text, entries split by ';' and fields by ',', so methods split it,
 * change one entry and join it again. The config tables supply what is required, drawn or charged,
 * and the state holds only the progress. Events and the stage listener fire after the new state is
 * in place, so receivers that read the manager see the new values. Random numbers, server time and
 * the buff refresh come in through replaceable functions.
 */
#include "home/HomeManager.h"

#include "battle/VornBuffManager.h"
#include "data/DataController.h"
#include "data/HeaderStringConstants.h"
#include "data/RandomSource.h"
#include "home/HomePayment.h"

#include "cocos2d/base/Director.h"
#include "cocos2d/event/EventDispatcher.h"
#include "cocos2d/base/Log.h"

#include <utility>

namespace {

// The holder is created on first use, so it works whatever order static objects are set up in. It
// may be empty, before the first getInstance or after resetInstance.
std::unique_ptr<HomeManager>& instance()
{
  static std::unique_ptr<HomeManager> manager;
  return manager;
}

// "id,amount;id,amount": the amount of the last entry of the id, 0 without one.
int deliveredOf(const std::string& rate, int resourceId)
{
  int amount = 0;
  for (const std::string& entry : HomeRow::split(rate, ';')) {
    const auto parts = HomeRow::split(entry, ',');
    // An entry without an amount is passed over rather than read as 0, so it cannot wipe out the
    // amount of an earlier entry.
    if (parts.size() >= 2 && HomeRow::leadingInt(parts[0]) == resourceId) amount = HomeRow::leadingInt(parts[1]);
  }
  return amount;
}

// Kept apart from the manager so that the listener survives resetInstance and can be installed
// before any manager exists.
std::function<void(int)>& installedStageLevelListener()
{
  static std::function<void(int)> listener;
  return listener;
}

// The delimiter goes in only once the text has content, so empty pieces at the front leave no
// trace: "", "a", "b" gives "a;b", whereas an empty piece in the middle gives "a;;b".
std::string join(const std::vector<std::string>& pieces, char delimiter)
{
  std::string text;
  for (const std::string& piece : pieces) {
    if (!text.empty()) text += delimiter;
    text += piece;
  }
  return text;
}

}  // namespace

HomeManager* HomeManager::getInstance()
{
  if (!instance()) {
    instance() = std::make_unique<HomeManager>(HomeTables::load());
    // A manager built directly through the constructor does not get this listener; only the shared
    // one does.
    instance()->_stageLevelListener = installedStageLevelListener();
  }
  return instance().get();
}

void HomeManager::installStageLevelListener(std::function<void(int)> listener)
{
  // Copied here and moved on the next line. Moving first would leave the current manager or the
  // stored copy without a listener.
  installedStageLevelListener() = listener;
  if (instance()) instance()->_stageLevelListener = std::move(listener);
}

// Destroys the manager, so a pointer taken from getInstance earlier must not be used afterwards.
// Unsaved memory, such as a rack choice not yet written, goes with it.
void HomeManager::resetInstance() { instance().reset(); }

// The default services look up their singletons when called, not here, so building a manager does
// not touch the random source, the clock or the buff manager.
HomeManager::HomeManager(HomeTables tables)
    : _tables(std::move(tables)),
      _random([] { return RandomSource::getInstance()->nextUInt32(); }),
      _networkTime([] { return DataController::serverTimeForResets(); }),
      _refreshHomeBuffs([] { VornBuffManager::getInstance()->refreshHomeBuffs(false); })
{
}

// --- Save table ---

bool HomeManager::createTable() { return DataController::excSqlVec({HomeState::createSql()}); }

bool HomeManager::createAndUpgradeTable()
{
  // Columns are added only when the table could be created; a failure of either step makes the
  // whole call false.
  return createTable() && DataController::alterColumnVec(HomeState::addedColumns(), HomeState::kTable);
}

void HomeManager::loadFromDatabase()
{
  // Filled from a fresh state rather than _state, so a column the row lacks gets its start value
  // and not a leftover from before the load.
  HomeState loaded;
  const auto rows = DataController::selectExc(
      {std::string("select * from ") + HomeState::kTable + " where id = 1", {}}, kSaveDatabaseName);
  for (const SqlRow& row : rows) {
    for (const auto& [column, text] : row) loaded.setValueByColumn(column, text);
  }
  _state = loaded;
  // The racks are rebuilt after _state is replaced because they read its lists of shown racks;
  // done earlier, they would show the previous home.
  refreshRackData(HomeIds::kWeaponRack);
  refreshRackData(HomeIds::kEquipmentRack);
  if (_refreshHomeBuffs) _refreshHomeBuffs();
}

bool HomeManager::saveToDatabase() { return DataController::excSqlVec(_state.saveSql()); }

void HomeManager::dropTable()
{
  if (!DataController::excSqlVecNoUseTransaction({{std::string("drop table if exists ") + HomeState::kTable + ";", {}}})) {
    cocos2d::log("home: the home table was not dropped");
  }
  // Runs even when the drop failed, so the next getInstance starts with a new manager in either
  // case.
  resetInstance();
}

// Callers copy _state, edit the copy and pass it here. When the save fails they just return, and
// there is nothing to roll back in memory.
bool HomeManager::commit(const HomeState& next)
{
  if (!DataController::excSqlVec(next.saveSql())) {
    cocos2d::log("home: the home was not saved; the change is not made");
    return false;
  }
  _state = next;
  return true;
}

// The save statements travel with the payment, so the cost and what it buys are stored together. A
// refused payment leaves _state as it was.
bool HomeManager::commitPaid(const HomeState& next, int resourceId, int amount)
{
  if (!HomePayment::pay(resourceId, amount, next.saveSql())) return false;
  _state = next;
  return true;
}

void HomeManager::post(const char* event) const
{
  cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(event);
}

// --- Resources ---

int HomeManager::getResourceCount(int resourceId) const { return HomePayment::count(resourceId); }

bool HomeManager::consumeResource(int resourceId, int amount) { return HomePayment::pay(resourceId, amount); }

// --- Unlocking ---

std::vector<HomeUnlockDeliverData> HomeManager::deliverVec(const char* group, const std::string& rate) const
{
  // The group's "donateId" lists keys of the delivery table. Progress is looked up by the
  // delivery's itemID and not by that key, so two deliveries asking for the same item show the
  // same progress.
  std::vector<HomeUnlockDeliverData> list;
  const cocos2d::ValueMap* groupRow = HomeRow::row(_tables.donateGroup, group);
  for (const std::string& key : HomeRow::split(HomeRow::textOf(groupRow, "donateId"), ',')) {
    const cocos2d::ValueMap* donate = HomeRow::row(_tables.donate, key);
    if (!donate) {
      cocos2d::log("home: delivery '%s' of group %s is not in the table", key.c_str(), group);
      // An unknown key is logged and left out, so the list can be shorter than the group's own.
      continue;
    }
    HomeUnlockDeliverData data;
    data.describe = HomeRow::textOf(donate, "describe");
    data.type = HomeRow::intOf(donate, "type");
    data.itemID = HomeRow::intOf(donate, "itemID");
    data.value = HomeRow::intOf(donate, "value");
    data.progress = deliveredOf(rate, data.itemID);
    list.push_back(data);
  }
  return list;
}

std::vector<HomeUnlockDeliverData> HomeManager::getHouseUnlockDeliverVec() const
{
  return deliverVec(HomeIds::kHouseUnlockGroup, _state.unlockRate);
}

std::vector<HomeUnlockDeliverData> HomeManager::getDockUnlockDeliverVec() const
{
  return deliverVec(HomeIds::kDockUnlockGroup, _state.dockUnlockRate);
}

// The member pointer picks the text to change, which lets house and dock share the code. With
// "3,5;4,1", giving 2 of item 3 makes "3,7;4,1", and giving 2 of item 9 makes "3,5;4,1;9,2". The
// total is not capped at what the delivery asks for.
bool HomeManager::donateTo(std::string HomeState::* rate, int resourceId, int amount)
{
  // A zero or negative amount would record nothing or lower the progress, so it is refused before
  // any payment.
  if (amount <= 0) return false;
  std::vector<std::string> entries;
  bool found = false;
  for (const std::string& entry : HomeRow::split(_state.*rate, ';')) {
    const auto parts = HomeRow::split(entry, ',');
    if (parts.size() >= 2 && HomeRow::leadingInt(parts[0]) == resourceId) {
      found = true;
      entries.push_back(parts[0] + "," + std::to_string(HomeRow::leadingInt(parts[1]) + amount));
    } else {
      entries.push_back(entry);
    }
  }
  if (!found) entries.push_back(std::to_string(resourceId) + "," + std::to_string(amount));
  HomeState next = _state;
  next.*rate = join(entries, ';');
  return commitPaid(next, resourceId, amount);
}

bool HomeManager::donateHouseUnlock(int resourceId, int amount) { return donateTo(&HomeState::unlockRate, resourceId, amount); }

bool HomeManager::donateDockUnlock(int resourceId, int amount)
{
  return donateTo(&HomeState::dockUnlockRate, resourceId, amount);
}

bool HomeManager::unlockDockHouse(int priceId, int price)
{
  HomeState next = _state;
  next.dockIsUnlock = 1;
  // Without a price the unlock is a plain save; the payment path is taken only for a price above
  // 0.
  if (!(price > 0 ? commitPaid(next, priceId, price) : commit(next))) return false;
  post(HomeIds::kDockUnlockEvent);
  return true;
}

// --- Levels and build tasks ---

int HomeManager::getLevel(int kind) const
{
  if (kind == HomeIds::kBuildHouse) return _state.level;
  if (kind == HomeIds::kBuildStage) return _state.stageLevel;
  // An unknown kind reads as level 1 here, and as experience 1 in getExp, rather than as an error.
  return 1;
}

int HomeManager::getExp(int kind) const
{
  if (kind == HomeIds::kBuildHouse) return _state.exp;
  if (kind == HomeIds::kBuildStage) return _state.stageExp;
  return 1;
}

int HomeManager::getMaxLevel(int /*kind*/) const { return HomeIds::kMaxLevel; }

// Returns a copy of the whole table, so a caller that needs it in a loop should keep it. Any kind
// other than the stage gets the house levels.
cocos2d::ValueMap HomeManager::getLevelConfig(int kind) const
{
  return kind == HomeIds::kBuildStage ? _tables.songVenue : _tables.villaLevel;
}

// For a locked house the first call only unlocks it and leaves the level number alone; the calls
// after that raise it by one. The stage has no locked state. Experience restarts at 0 each time,
// with no surplus carried over.
bool HomeManager::levelUp(int kind, int priceId, int price)
{
  const auto save = [this, priceId, price](const HomeState& next) {
    return price > 0 ? commitPaid(next, priceId, price) : commit(next);
  };
  HomeState next = _state;
  if (kind == HomeIds::kBuildHouse) {
    if (next.isUnlock == 0) {
      next.isUnlock = 1;
      // A view that already has entries is kept. The default gives changeDecoration entries to
      // rewrite, since it adds none itself.
      if (next.furnitureShowView.empty()) next.furnitureShowView = HomeIds::kDefaultFurnitureShowView;
    } else if (next.level >= HomeIds::kMaxLevel) {
      // The limit is tested before save runs, so nothing is charged at the top level.
      return false;
    } else {
      ++next.level;
    }
    next.exp = 0;
    if (!save(next)) return false;
    post(HomeIds::kHouseUnlockEvent);
    return true;
  }
  if (kind == HomeIds::kBuildStage) {
    if (next.stageLevel >= HomeIds::kMaxLevel) return false;
    ++next.stageLevel;
    next.stageExp = 0;
    if (!save(next)) return false;
    // Called only after the save, with the level read back from _state, so the listener is never
    // told of a level that was refused.
    if (_stageLevelListener) _stageLevelListener(_state.stageLevel);
    return true;
  }
  return false;
}

bool HomeManager::knowsTheDay() const
{
  // The time function may be unset, may return nothing, or may return a value at or below
  // kNoNetworkTime; all three count as not knowing the day.
  const std::optional<long long> now = _networkTime ? _networkTime() : std::nullopt;
  return now && *now > HomeIds::kNoNetworkTime;
}

void HomeManager::refreshBuildTask()
{
  const std::optional<long long> now = _networkTime ? _networkTime() : std::nullopt;
  if (!now || *now <= HomeIds::kNoNetworkTime) return;
  // House and stage draw on the same copy, so one save covers both and they are stored together or
  // not at all.
  HomeState next = _state;
  const bool house = refreshTasks(next, HomeIds::kBuildHouse, *now);
  // Both calls are made before either result is tested. Folding them into the condition below
  // would skip the stage whenever the house had drawn.
  const bool stage = refreshTasks(next, HomeIds::kBuildStage, *now);
  if (!house && !stage) {
    _state = next;  // a level row naming a missing group leaves its emptied tasks unsaved
    return;
  }
  if (!commit(next)) cocos2d::log("home: the day's build tasks were not saved");
}

// The references pick the house or stage fields of next, and the rest is shared. A false return
// does not mean next is untouched: once a new day is found, the time is stamped and the old tasks
// are cleared before the group is looked up.
bool HomeManager::refreshTasks(HomeState& next, int kind, long long now) const
{
  const bool house = kind == HomeIds::kBuildHouse;
  std::string& time = house ? next.buildTime : next.stageBuildTime;
  std::string& tasks = house ? next.buildTask : next.stageBuildTask;
  if (!DataController::isLaterUtcDay(HomeRow::leadingInt(time), now)) return false;
  time = std::to_string(now);
  tasks.clear();
  const cocos2d::ValueMap& levels = house ? _tables.villaLevel : _tables.songVenue;
  const int level = house ? next.level : next.stageLevel;
  const cocos2d::ValueMap* levelRow = HomeRow::row(levels, std::to_string(level));
  if (!levelRow) cocos2d::log("home: level %d of the %s levels not found; no tasks are drawn", level, house ? "house" : "stage");
  const int groupId = HomeRow::intOf(levelRow, "donateGroupID");
  const cocos2d::ValueMap* group = HomeRow::row(_tables.donateGroup, std::to_string(groupId));
  if (!group) return false;
  // The group's fixed tasks come first and the random ones after them. Each is stored with a 0 for
  // not done: fixed "1,2" and a drawn 7 become "1,0;2,0;7,0".
  std::vector<std::string> keys = HomeRow::split(HomeRow::textOf(group, "donateId"), ',');
  for (std::string& drawn : drawTaskKeys(*group)) keys.push_back(std::move(drawn));
  std::vector<std::string> entries;
  for (const std::string& key : keys) entries.push_back(key + ",0");
  tasks = join(entries, ';');
  return true;
}

// Makes "donateNum" weighted draws, each from the full list, so one key can come up more than
// once. With weights "10,30,60" the total is 100; a roll of 35 passes the first sum, 10, and stops
// at the second, 40, so the second key is drawn. A group without a "donateParameter" map has no
// random tasks.
std::vector<std::string> HomeManager::drawTaskKeys(const cocos2d::ValueMap& group) const
{
  std::vector<std::string> drawn;
  const auto parameter = group.find("donateParameter");
  if (parameter == group.end() || parameter->second.getType() != cocos2d::Value::Type::MAP) return drawn;
  const cocos2d::ValueMap& draw = parameter->second.asValueMap();
  const std::vector<std::string> keys = HomeRow::split(HomeRow::textOf(&draw, "donateIdRate"), ',');
  std::vector<long long> weights;
  long long total = 0;
  for (const std::string& weight : HomeRow::split(HomeRow::textOf(&draw, "donateRate"), ',')) {
    weights.push_back(HomeRow::leadingInt(weight));
    total += weights.back();
  }
  // Stops before the remainder below would divide by zero.
  if (total <= 0) return drawn;
  const int count = HomeRow::intOf(&draw, "donateNum");
  for (int i = 0; i < count; ++i) {
    // The roll runs from 1 to total, not from 0. Starting at 0 would let a first key of weight 0
    // be drawn.
    const long long r = static_cast<long long>(_random() % static_cast<uint64_t>(total)) + 1;
    long long sum = 0;
    // Keys and weights are paired by position, so the walk ends with the shorter list. A roll that
    // falls beyond the last pair adds no task.
    for (size_t at = 0; at < weights.size() && at < keys.size(); ++at) {
      sum += weights[at];
      if (sum >= r) {
        drawn.push_back(keys[at]);
        break;
      }
    }
  }
  return drawn;
}

// Unlike deliverVec, this keeps a task whose key is missing from the delivery table: it is logged
// and still listed under its key. Any kind other than the stage reads the house tasks.
std::vector<HomeUnlockDeliverData> HomeManager::getBuildTaskVec(int kind) const
{
  std::vector<HomeUnlockDeliverData> list;
  const std::string& tasks = kind == HomeIds::kBuildStage ? _state.stageBuildTask : _state.buildTask;
  for (const std::string& entry : HomeRow::split(tasks, ';')) {
    const auto parts = HomeRow::split(entry, ',');
    if (parts.empty()) continue;
    const cocos2d::ValueMap* donate = HomeRow::row(_tables.donate, parts[0]);
    if (!donate) cocos2d::log("home: build task '%s' not found in the delivery table", parts[0].c_str());
    HomeUnlockDeliverData data;
    data.describe = HomeRow::textOf(donate, "describe");
    data.type = HomeRow::intOf(donate, "type");
    data.itemID = HomeRow::intOf(donate, "itemID");
    data.value = HomeRow::intOf(donate, "value");
    data.completion = HomeRow::intOf(donate, "completion");
    // "7,1" is done, while "7,0" and a bare "7" are not.
    data.isComplete = parts.size() >= 2 && HomeRow::leadingInt(parts[1]) != 0;
    // completeBuildTask finds the stored entry by this key, so it has to be handed back unchanged.
    data.donateId = parts[0];
    list.push_back(data);
  }
  return list;
}

bool HomeManager::completeBuildTask(const HomeUnlockDeliverData& task, int kind)
{
  HomeState next = _state;
  if (kind == HomeIds::kBuildHouse || kind == HomeIds::kBuildStage) {
    std::string& tasks = kind == HomeIds::kBuildHouse ? next.buildTask : next.stageBuildTask;
    std::vector<std::string> entries;
    for (const std::string& entry : HomeRow::split(tasks, ';')) {
      const auto parts = HomeRow::split(entry, ',');
      // The key is compared as text and the mark is set by rewriting the entry, "7,0" to "7,1";
      // other entries are copied as they stand.
      entries.push_back(!parts.empty() && parts[0] == task.donateId ? parts[0] + ",1" : entry);
    }
    const std::string rebuilt = join(entries, ';');
    if (!rebuilt.empty()) tasks = rebuilt;
    (kind == HomeIds::kBuildHouse ? next.exp : next.stageExp) += task.completion;
  }
  // The done mark, the experience and the cost of the item are stored in one step, so a player who
  // cannot pay keeps the task open.
  return commitPaid(next, task.itemID, task.value);
}

// Each unit paid gives one point of experience. The level is not raised here; that takes a call to
// levelUp.
bool HomeManager::donateExp(int kind, int resourceId, int amount)
{
  if (amount < 1 || (kind != HomeIds::kBuildHouse && kind != HomeIds::kBuildStage)) return false;
  HomeState next = _state;
  (kind == HomeIds::kBuildHouse ? next.exp : next.stageExp) += amount;
  return commitPaid(next, resourceId, amount);
}

// --- Decorations ---

int HomeManager::getDecorationLevel(int type) const
{
  // decorationLevel hands out a pointer that can be written through, hence the cast; this method
  // only reads it. A type without a level counts as 1.
  const int* level = const_cast<HomeState&>(_state).decorationLevel(type);
  return level ? *level : 1;
}

// A decoration may not pass the house: with the house at level 3, one at 2 can rise to 3, and one
// at 3 is refused until the house grows. The price stands in the row of the level being reached,
// not the current one.
bool HomeManager::upgradeDecoration(int type)
{
  const int current = getDecorationLevel(type);
  if (current >= _state.level || current >= HomeIds::kMaxLevel) return false;
  const cocos2d::ValueMap* entry = nullptr;
  // The table has no fixed order, so type and level together must name a single row; with two
  // matches it is open which price applies.
  for (const auto& [key, value] : _tables.villaDecoration) {
    const cocos2d::ValueMap* row = HomeRow::row(_tables.villaDecoration, key);
    if (HomeRow::intOf(row, "level") == current + 1 && HomeRow::intOf(row, "type") == type) {
      entry = row;
      break;
    }
  }
  const int amount = HomeRow::intOf(entry, "number");
  const int resourceId = HomeRow::intOf(entry, "unlockItem");
  // Without a row or with a zero price or item the upgrade is refused instead of being given away.
  // The two reads above run before this test, so intOf has to accept a null row.
  if (!entry || amount == 0 || resourceId == 0) return false;
  HomeState next = _state;
  next.raiseDecoration(type);
  return commitPaid(next, resourceId, amount);
}

// Raises the level with no price and without the house level check that upgradeDecoration makes.
bool HomeManager::addDecorationLevel(int type)
{
  HomeState next = _state;
  next.raiseDecoration(type);
  return commit(next);
}

// An entry reads "type,styleLevel,variant", as changeDecoration writes it; this gives the style
// level and getEntryValue2 the variant. In "1,3,2", type 1 shows level 3 in variant 2.
int HomeManager::getEntryValue1(int type) const
{
  for (const std::string& entry : HomeRow::split(_state.furnitureShowView, ';')) {
    const auto parts = HomeRow::split(entry, ',');
    if (parts.size() >= 2 && HomeRow::leadingInt(parts[0]) == type) return HomeRow::leadingInt(parts[1]);
  }
  return 1;
}

int HomeManager::getEntryValue2(int type) const
{
  for (const std::string& entry : HomeRow::split(_state.furnitureShowView, ';')) {
    const auto parts = HomeRow::split(entry, ',');
    if (parts.size() >= 3 && HomeRow::leadingInt(parts[0]) == type) return HomeRow::leadingInt(parts[2]);
    // An entry of this type without a third field ends the search with variant 1, so later entries
    // are not looked at.
    if (!parts.empty() && HomeRow::leadingInt(parts[0]) == type) return 1;
  }
  return 1;
}

// Any level up to the one reached may be shown, so an older look can be picked again. Choosing
// level 2, variant 1 for type 3 turns "1,2,1;3,1,2" into "1,2,1;3,2,1". Only existing entries are
// rewritten.
bool HomeManager::changeDecoration(int type, int styleLevel, int variant)
{
  if (getDecorationLevel(type) < styleLevel) return false;
  std::vector<std::string> entries;
  for (const std::string& entry : HomeRow::split(_state.furnitureShowView, ';')) {
    const auto parts = HomeRow::split(entry, ',');
    if (!parts.empty() && HomeRow::leadingInt(parts[0]) == type) {
      entries.push_back(std::to_string(type) + "," + std::to_string(styleLevel) + "," + std::to_string(variant));
    } else {
      entries.push_back(entry);
    }
  }
  HomeState next = _state;
  const std::string rebuilt = join(entries, ';');
  if (!rebuilt.empty()) next.furnitureShowView = rebuilt;
  if (!commit(next)) return false;
  post(HomeIds::kDecorationEvent);
  return true;
}
