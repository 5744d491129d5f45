/*
 * Keeps the player's task state in two forms: text fields, which are what the save row holds, and
 * lists of records parsed from them. load fills only the texts and luck counters; rebuildList then
 * turns a text into records, and writeList turns records back into text. Code that changes a
 * record must therefore write its list back, or the change is missing from the next save. The
 * records belong to _owned, while the lists hold plain pointers to them.
 */
#include "quests/NewTaskManager.h"

#include "data/DataController.h"
#include "data/HeaderStringConstants.h"
#include "data/ValueLookup.h"
#include "state/GameController.h"

#include "cocos2d/base/Director.h"
#include "cocos2d/base/Log.h"
#include "cocos2d/event/EventDispatcher.h"
#include "cocos2d/io/FileUtils.h"

#include <algorithm>
#include <cstdlib>

namespace {

// getInstance and clear share this one pointer, so a cleared manager is really gone and the next
// getInstance builds another.
NewTaskManager*& instance()
{
  static NewTaskManager* manager = nullptr;
  return manager;
}

// The order matters twice: saveBatch lists its values in the same order, and createTable gives
// indexes 1 to 8 the text type and 9 and 10 the integer type. A new column must be fitted into all
// three places.
const char* const kColumns[] = {"id",          "mainTasks",          "branchTasks",          "dailyTasks",
                                "weekTasks",   "completedMainTasks", "completedBranchTasks", "dailyTaskResetTime",
                                "weekTaskResetTime", "dailyTaskLucky", "weekTaskLucky"};

// The fallback stands in for a missing key only; a key that is present is converted whatever it
// holds.
int intOf(const cocos2d::ValueMap& entry, const char* key, int fallback)
{
  const cocos2d::Value* value = ValueLookup::find(&entry, key);
  return value ? ValueLookup::toInt(*value) : fallback;
}

std::string entryText(const cocos2d::ValueMap& entry, const char* key, const std::string& fallback)
{
  const cocos2d::Value* value = ValueLookup::find(&entry, key);
  return value ? value->asString() : fallback;
}

}  // namespace

NewTaskManager* NewTaskManager::getInstance()
{
  if (!instance()) instance() = new NewTaskManager();
  return instance();
}

// Frees the records along with the manager, so pointers taken from its lists must not be used
// afterwards. A second call has no effect.
void NewTaskManager::clear()
{
  delete instance();
  instance() = nullptr;
}

NewTaskManager::NewTaskManager()
{
  _taskConfig = cocos2d::FileUtils::getInstance()->getValueMapFromFile(kConfigFile);
  init();
}

bool NewTaskManager::playerInDungeon() { return GameController::getInstance()->getLocation() == kDungeonLocation; }

// Empties the state but leaves _taskConfig and _owned alone, so records handed out earlier stay
// valid although no list holds them.
void NewTaskManager::init()
{
  mainTasks.clear();
  branchTasks.clear();
  dailyTasks.clear();
  weekTasks.clear();
  completedMainTasks.clear();
  completedBranchTasks.clear();
  dailyTaskResetTime.clear();
  weekTaskResetTime.clear();
  dailyTaskLucky = 0;
  weekTaskLucky = 0;
  for (Records& list : _lists) list.clear();
  openedInDungeon = false;
  const cocos2d::ValueMap& general = GameController::getInstance()->getConfigTable("generalConfig.plist");
  const cocos2d::Value* limit = ValueLookup::find(&general, "taskAccessLimit");
  const std::pair<int, int> counts = readTaskCounts(limit ? limit->asString() : "");
  dailyTaskCount = counts.first;
  weekTaskCount = counts.second;
}

// Negative counts become 0: "-2;5" gives {0, 5}, and "3" gives {3, 0}.
std::pair<int, int> NewTaskManager::readTaskCounts(const std::string& limit)
{
  const std::vector<std::string> counts = GameController::split(limit, ";");
  return {counts.size() > 0 ? std::max(0, std::atoi(counts[0].c_str())) : 0,
          counts.size() > 1 ? std::max(0, std::atoi(counts[1].c_str())) : 0};
}

// An existing table is left as it is, so a column added to kColumns does not reach a save that
// already has the table.
bool NewTaskManager::createTable()
{
  std::string sql = std::string("create table if not exists ") + kTable + " ( id integer primary key default 1";
  for (size_t i = 1; i < std::size(kColumns); ++i) {
    sql += std::string(", ") + kColumns[i] + (i < 9 ? " text default ''" : " integer default 0");
  }
  sql += ");";
  return DataController::excSqlVec({{sql, {}}});
}

// The delete must come first: id is the primary key, so the insert would fail while row 1 still
// exists.
SqlBatch NewTaskManager::saveBatch() const
{
  std::string names;
  std::string marks;
  for (size_t i = 0; i < std::size(kColumns); ++i) {
    names += std::string(i ? ", " : "") + kColumns[i];
    marks += i ? ", ?" : "?";
  }
  return {{std::string("delete from ") + kTable + " where id = 1", {}},
          {std::string("insert into ") + kTable + " (" + names + ") values (" + marks + ")",
           {1LL, mainTasks, branchTasks, dailyTasks, weekTasks, completedMainTasks, completedBranchTasks,
            dailyTaskResetTime, weekTaskResetTime, static_cast<long long>(dailyTaskLucky),
            static_cast<long long>(weekTaskLucky)}}};
}

bool NewTaskManager::save()
{
  if (DataController::excSqlVec(saveBatch())) return true;
  cocos2d::log("tasks: the task state was not saved");
  return false;
}

// A missing table or row is a new player's state and counts as success, with the fields left as
// they were. The lists are not rebuilt here; the refresh methods do that.
bool NewTaskManager::load()
{
  if (!DataController::tableIsExist(kTable)) return true;
  const std::vector<SqlRow> rows =
      DataController::selectExc({std::string("select * from ") + kTable + " where id = 1", {}}, kSaveDatabaseName);
  if (rows.empty()) return true;
  const SqlRow& row = rows.front();
  // A column absent from the row leaves its field unchanged.
  const auto text = [&row](const char* column, std::string& into) {
    const auto found = row.find(column);
    if (found != row.end()) into = found->second;
  };
  text("mainTasks", mainTasks);
  text("branchTasks", branchTasks);
  text("dailyTasks", dailyTasks);
  text("weekTasks", weekTasks);
  text("completedMainTasks", completedMainTasks);
  text("completedBranchTasks", completedBranchTasks);
  text("dailyTaskResetTime", dailyTaskResetTime);
  text("weekTaskResetTime", weekTaskResetTime);
  std::string lucky;
  text("dailyTaskLucky", lucky);
  dailyTaskLucky = std::atoi(lucky.c_str());
  // Without this, a missing weekly column would leave the daily number in place and the weekly
  // counter would take it.
  lucky.clear();
  text("weekTaskLucky", lucky);
  weekTaskLucky = std::atoi(lucky.c_str());
  return true;
}

void NewTaskManager::dropTable()
{
  (void)DataController::excSqlVecNoUseTransaction({{std::string("drop table if exists ") + kTable + ";", {}}});
  // Deletes the manager this method runs on, so nothing after this line may touch a member.
  clear();
}

// Fills in what the configuration knows; taskID and progress are left for rebuildList. A missing
// targetID becomes "0", which as a monster or treasure class accepts the widest group.
std::unique_ptr<NewTaskData> NewTaskManager::createTaskData(const cocos2d::ValueMap& entry) const
{
  auto task = std::make_unique<NewTaskData>();
  task->type = intOf(entry, "type", 0);
  task->quantity = intOf(entry, "quantity", 1);
  task->des = entryText(entry, "des", "");
  task->quality = intOf(entry, "quality", 1);
  task->taskTarget = intOf(entry, "taskTarget", 0);
  task->Rewards = entryText(entry, "Rewards", "");
  task->targetID = entryText(entry, "targetID", "0");
  task->taskMode = intOf(entry, "taskMode", 0);
  task->received = false;
  return task;
}

// Two records, 101 with progress 2 and 105 received at progress 5, give "101;2;0,105;5;1". The
// list's order is kept, so a sorted list is also stored sorted.
std::string NewTaskManager::writeList(const Records& list)
{
  std::string text;
  for (const NewTaskData* task : list) {
    if (!text.empty()) text += ",";
    text += task->taskID + ";" + std::to_string(task->progress) + ";" + (task->received ? "1" : "0");
  }
  return text;
}

std::string* NewTaskManager::textOf(int type)
{
  switch (type) {
    case kMain: return &mainTasks;
    case kBranch: return &branchTasks;
    case kDaily: return &dailyTasks;
    case kWeekly: return &weekTasks;
    default: return nullptr;
  }
}

// An unknown type gets a shared empty list, so the returned reference is valid for any argument.
const NewTaskManager::Records& NewTaskManager::listOf(int type) const
{
  static const Records none;
  return type >= kMain && type <= kWeekly ? _lists[type - 1] : none;
}

// type must be 1 to 4, as neither the index nor the textOf result is checked. Earlier records
// leave the list but stay in _owned, so a pointer kept from before still reads, yet no longer
// follows later progress.
void NewTaskManager::rebuildList(int type)
{
  Records& list = _lists[type - 1];
  list.clear();
  const std::string& text = *textOf(type);
  // The main text holds a single entry, so it is not split at commas.
  const std::vector<std::string> entries =
      type == kMain ? std::vector<std::string>{text} : GameController::split(text, ",");
  for (const std::string& entry : entries) {
    const std::vector<std::string> pieces = GameController::split(entry, ";");
    if (pieces.empty()) continue;
    const cocos2d::ValueMap* config = ValueLookup::findMap(&_taskConfig, pieces[0]);
    if (!config) {
      // A task the configuration no longer holds is not shown; its text stays as stored.
      cocos2d::log("tasks: task %s is not in %s", pieces[0].c_str(), kConfigFile);
      continue;
    }
    std::unique_ptr<NewTaskData> task = createTaskData(*config);
    task->taskID = pieces[0];
    task->progress = pieces.size() > 1 ? std::atoi(pieces[1].c_str()) : 0;
    // Only daily and weekly tasks stay listed once received, so the third piece is read for them
    // alone. A daily "101;5;1" loads as progress 5, received.
    if ((type == kDaily || type == kWeekly) && pieces.size() > 2) task->received = std::atoi(pieces[2].c_str()) != 0;
    // The plain pointer is taken before the move; moving the unique_ptr does not move the record,
    // so it stays valid.
    list.push_back(task.get());
    _owned.push_back(std::move(task));
  }
}

bool NewTaskManager::displayBefore(const NewTaskData* a, const NewTaskData* b)
{
  if (a->received != b->received) return !a->received;
  if (a->isFinished() != b->isFinished()) return a->isFinished();
  if (a->quality != b->quality) return a->quality > b->quality;
  // Ids compare as numbers: 99 comes before 100, which a text comparison would reverse.
  return std::atoll(a->taskID.c_str()) < std::atoll(b->taskID.c_str());
}

void NewTaskManager::sortTasks()
{
  // Starts at 1 because index 0, the main list, is not sorted.
  for (int i = 1; i < 4; ++i) {
    if (_lists[i].size() > 1) std::stable_sort(_lists[i].begin(), _lists[i].end(), displayBefore);
  }
}

// Looks at the records, not the texts, so it returns false until a refresh has built the lists.
bool NewTaskManager::hasTaskToReceive() const
{
  for (const Records& list : _lists) {
    for (const NewTaskData* task : list) {
      if (task->isFinished() && !task->received) return true;
    }
  }
  return false;
}

// Listeners run before dispatchCustomEvent returns, so the state they read must be complete before
// the post.
void NewTaskManager::postEvent(const char* name) const
{
  cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(name);
}
