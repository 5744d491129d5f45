/*
 * Keeps the town NPCs' task lists, the accepted missions and the killed bosses in step with the
 * player's progress. The state lives as texts in GameController: a change loads them into a Saved,
 * edits a copy through the NpcTaskRules functions and stores the copy if it differs. A refresh
 * also gathers facts about the progress and measures them against the mission index, which is read
 * once and checked. Camp steps from dungeon events come in through the hooks set by
 * installEventTasks, while guideposts are kept in a text of the manager itself.
 */
#include "town/TownsNPCManager.h"

#include "data/DataController.h"
#include "data/TableRange.h"
#include "dungeon/events/PlotStepHost.h"
#include "dungeon/events/VornEventManager.h"
#include "hero/HeroData.h"
#include "hero/HeroManager.h"
#include "pets/PetManager.h"
#include "state/GameController.h"
#include "town/TownGuidepost.h"

#include "cocos2d.h"

USING_NS_CC;

namespace {

constexpr int kNormalMode = 1;

bool validNpc(int npc) { return npc >= 1 && npc <= NpcTaskRules::kNpcCount; }

// Stated bounds of the mission index: test kinds 0 to 6 with operands (floor scores, levels, event
// ids) of 0 to 100000000, rewards of 0 to 1000000 in one of the six currencies.
constexpr const char* kMissionTable = "missionIndex.plist";
constexpr TableRange kTestKindRange{0, 6, 0};
constexpr TableRange kOperandRange{0, 100000000, 0};
constexpr TableRange kRewardRange{0, 1000000, 0};
constexpr TableRange kCurrencyRange{0, 5, 0};

}  // namespace

// Entries and missions that are not maps pass through untouched. Reward and currency are looked at
// only in rows whose four test cells were all admitted, because a refused row is erased before
// that.
ValueMap TownsNPCManager::checkedMissionIndex(ValueMap index)
{
  for (auto& [npc, entry] : index) {
    if (entry.getType() != Value::Type::MAP) continue;
    ValueMap& missions = entry.asValueMap();
    for (auto mission = missions.begin(); mission != missions.end();) {
      if (mission->second.getType() != Value::Type::MAP) {
        ++mission;
        continue;
      }
      ValueMap& row = mission->second.asValueMap();
      const std::string name = npc + "/" + mission->first;
      // A test out of range could hold at once: the mission is left out.
      bool whole = true;
      for (const auto& [key, range] : {std::pair{"type", kTestKindRange}, std::pair{"premise_type", kTestKindRange},
                                       std::pair{"condition", kOperandRange}, std::pair{"premise", kOperandRange}}) {
        // The first refused cell settles it: the && keeps the remaining cells of the row from
        // being examined.
        whole = whole && range.admitsCell(row, key, kMissionTable, name);
      }
      if (!whole) {
        // erase returns the iterator of the next mission, so the loop head has no ++mission;
        // advancing here as well would skip one.
        mission = missions.erase(mission);
        continue;
      }
      (void)kRewardRange.keepCell(row, "num", kMissionTable, name);
      // An unknown currency is no award, never gold.
      (void)kCurrencyRange.dropCell(row, "coin_type", kMissionTable, name);
      ++mission;
    }
  }
  return index;
}

const ValueMap& TownsNPCManager::missionIndex()
{
  // The flag, not the map's emptiness, marks the load, so an index that came out empty is not read
  // again on each call.
  if (!_indexLoaded) {
    _missionIndex = checkedMissionIndex(FileUtils::getInstance()->getValueMapFromFile(kMissionTable));
    _indexLoaded = true;
  }
  return _missionIndex;
}

TownsNPCManager::Saved TownsNPCManager::load()
{
  GameController* game = GameController::getInstance();
  Saved saved;
  // This order fixes the NPC numbers: NPC n has its list at index n - 1, so Sartos is 1 and Merlin
  // is 4. store hands the lists back as they stand, so the order must not change here alone.
  saved.lists = {game->getSartosTaskId(), game->getAmandaTaskId(), game->getLaotaipoTaskId(), game->getMerlinTaskId()};
  saved.accepted = game->getNewTaskString();
  saved.bosses = game->getIsKillBossIds();
  return saved;
}

void TownsNPCManager::store(const Saved& before, const Saved& after)
{
  if (before == after) return;
  if (!GameController::getInstance()->saveNpcTaskTexts(after.lists, after.accepted, after.bosses)) {
    log("town: the NPC tasks were not saved");
  }
}

namespace {
std::function<int()>& achievementPoints()
{
  // A static inside the function exists from the first call on, so the source can be set before
  // the manager is created.
  static std::function<int()> source;
  return source;
}
}  // namespace

void TownsNPCManager::setAchievementPointsSource(std::function<int()> source) { achievementPoints() = std::move(source); }

NpcTaskFacts TownsNPCManager::facts() const
{
  // An installed source replaces the whole gathering below; none of the singletons is asked then.
  if (_factsSource) return _factsSource();
  GameController* game = GameController::getInstance();
  NpcTaskFacts facts;
  facts.unlockedDifficulty = game->getUnlockDifficulty(kNormalMode);
  facts.maxFloor = game->getMaxFloor(kNormalMode, facts.unlockedDifficulty);
  const HeroData* hero = HeroManager::getInstance()->getUseData();
  facts.heroLevel = hero ? hero->level : 0;
  facts.endlessDifficulty = game->getEndlessAchievementsDifficulty();
  facts.achievementPoints = achievementPoints() ? achievementPoints()() : 0;
  facts.ownsPet = [](int petId) { return PetManager::getInstance()->getPetById(petId) != nullptr; };
  const VornEventManager* events = VornEventManager::getInstance();
  const std::vector<int>& tags = events->getChainKeys();
  const std::vector<int>& states = events->getChainValues();
  // The tags and states run in parallel, and stopping at the shorter vector keeps the loop from
  // reading past the end of the other.
  for (size_t i = 0; i < tags.size() && i < states.size(); ++i) {
    facts.chains.emplace(std::to_string(tags[i]), std::to_string(states[i]));
  }
  facts.killedBosses = game->getIsKillBossIds();
  facts.dailyOpen = game->getUnlockDailyDuplicate();
  facts.dailyTime = game->getDailyDuplicateTime();
  facts.networkTime = DataController::getNetworkTime();
  return facts;
}

// Rebuilds one NPC's list from the index, then adds completions across all the lists. An npc out
// of range skips the rebuild but still gets the completions.
void TownsNPCManager::refreshInto(Saved& saved, int npc, const NpcTaskFacts& facts)
{
  if (validNpc(npc)) saved.lists[static_cast<size_t>(npc - 1)] = NpcTaskRules::offeredList(missionIndex(), npc, facts);
  completionsInto(saved, facts);
}

void TownsNPCManager::completionsInto(Saved& saved, const NpcTaskFacts& facts)
{
  // The rules take a vector, so the lists are copied out and back. addCompletions must not
  // lengthen it, since the copy back writes one entry of saved.lists for each entry it finds.
  std::vector<std::string> lists(saved.lists.begin(), saved.lists.end());
  NpcTaskRules::addCompletions(missionIndex(), saved.accepted, facts, lists);
  std::copy(lists.begin(), lists.end(), saved.lists.begin());
}

void TownsNPCManager::refreshAllNpcTasks()
{
  // All NPCs are refreshed on one copy with one set of facts, so the lists agree with each other
  // and cost at most one save.
  const Saved before = load();
  Saved after = before;
  const NpcTaskFacts now = facts();
  for (int npc = 1; npc <= NpcTaskRules::kNpcCount; ++npc) refreshInto(after, npc, now);
  store(before, after);
}

void TownsNPCManager::dispatch(const char* eventName)
{
  Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(eventName);
}

void TownsNPCManager::updateNpcTask(int /*reason*/)
{
  refreshAllNpcTasks();
  dispatch(kNpcTaskUpdate);
}

// Accepting puts the new mission and the refreshed lists into a single save. Handing in takes
// three steps instead: save the removal, open the feature, refresh.
void TownsNPCManager::changeMissionState(const std::string& missionKey, bool accepted, int feature)
{
  const Saved before = load();
  Saved after = before;
  after.accepted = accepted ? NpcTaskRules::addAccepted(after.accepted, missionKey)
                            : NpcTaskRules::removeAccepted(after.accepted, missionKey);
  if (!accepted) {
    // The hand-in is saved before the feature opens, so a lost popup never loses the mission.
    store(before, after);
    unlockFeature(feature);
    // This loads the state again instead of going on with the copy above, which would overwrite
    // anything stored while the feature opened.
    refreshAllNpcTasks();
    return;
  }
  const NpcTaskFacts now = facts();
  for (int npc = 1; npc <= NpcTaskRules::kNpcCount; ++npc) refreshInto(after, npc, now);
  store(before, after);
}

// Changes the accepted text alone; the offered lists stay as they were until the next refresh.
void TownsNPCManager::addNewTask(const std::string& missionKey)
{
  const Saved before = load();
  Saved after = before;
  after.accepted = NpcTaskRules::addAccepted(after.accepted, missionKey);
  store(before, after);
}

void TownsNPCManager::removeNewTask(const std::string& missionKey)
{
  const Saved before = load();
  Saved after = before;
  after.accepted = NpcTaskRules::removeAccepted(after.accepted, missionKey);
  store(before, after);
}

std::vector<std::string> TownsNPCManager::getNewTasks() const
{
  return NpcTaskRules::pieces(GameController::getInstance()->getNewTaskString());
}

void TownsNPCManager::addNpcTaskEvent(int npc, int eventId, bool atFront)
{
  // npc becomes an array index below, so a number outside 1 to kNpcCount has to stop here.
  if (!validNpc(npc)) return;
  const Saved before = load();
  Saved after = before;
  std::string& list = after.lists[static_cast<size_t>(npc - 1)];
  list = NpcTaskRules::addEvent(list, eventId, atFront);
  store(before, after);
}

void TownsNPCManager::removeNpcTaskEvent(int npc, int eventId)
{
  if (!validNpc(npc)) return;
  const Saved before = load();
  Saved after = before;
  std::string& list = after.lists[static_cast<size_t>(npc - 1)];
  list = NpcTaskRules::removeEvent(list, eventId);
  store(before, after);
}

std::string TownsNPCManager::getNpcTaskList(int npc) const
{
  return validNpc(npc) ? load().lists[static_cast<size_t>(npc - 1)] : std::string();
}

int TownsNPCManager::getNpcFirstTask(int npc) const { return NpcTaskRules::firstEvent(getNpcTaskList(npc)); }

std::string TownsNPCManager::getTaskMarkImage(const std::string& eventId)
{
  return NpcTaskRules::markImage(missionIndex(), eventId);
}

void TownsNPCManager::addKilledBoss(const std::string& bossId)
{
  const Saved before = load();
  Saved after = before;
  after.bosses = NpcTaskRules::addKilledBoss(after.bosses, bossId);
  store(before, after);
}

// Carries out one camp step from its table row. With type 102 and value 7, mission 7 leaves the
// accepted text, event 7 leaves the list of NPC 1, both are saved together, feature 1 opens and
// the lists are refreshed. A type without a row changes nothing and returns false.
bool TownsNPCManager::applyCampTaskStep(int type, int value)
{
  enum class Accept { Add, Remove, None };
  struct Step {
    int type;
    Accept accept;
    int unlock;      // feature opened by a hand-in (0: none, yet queued popups and the column follow), -1 for an accept
    int npc;         // list the event leaves, 0 for none
    int removedId;   // 0: the step's value
  };
  // Types must stay unique, as the search runs to the end and the last match would win. Row 132
  // takes event 2800102 off list 2 whatever value it gets; rows 134 and 136 touch no list.
  static const Step kSteps[] = {
      {101, Accept::Add, -1, 1, 0},    {103, Accept::Add, -1, 1, 0},    {102, Accept::Remove, 1, 1, 0},
      {104, Accept::Remove, 2, 1, 0},  {131, Accept::Add, -1, 2, 0},    {133, Accept::Add, -1, 2, 0},
      {135, Accept::Add, -1, 2, 0},    {132, Accept::Remove, 0, 2, 2800102},  {134, Accept::Remove, 0, 0, 0},
      {136, Accept::Remove, 4, 0, 0},  {137, Accept::Add, -1, 3, 0},    {138, Accept::Remove, 5, 2, 0},
      {139, Accept::Add, -1, 4, 0},    {140, Accept::Remove, 6, 4, 0},
  };
  const Step* step = nullptr;
  for (const Step& candidate : kSteps) {
    if (candidate.type == type) step = &candidate;
  }
  if (!step) return false;
  const std::string key = std::to_string(value);
  const Saved before = load();
  Saved after = before;
  if (step->accept == Accept::Add) after.accepted = NpcTaskRules::addAccepted(after.accepted, key);
  if (step->accept == Accept::Remove) after.accepted = NpcTaskRules::removeAccepted(after.accepted, key);
  if (step->npc > 0) {
    std::string& list = after.lists[static_cast<size_t>(step->npc - 1)];
    list = NpcTaskRules::removeEvent(list, step->removedId ? step->removedId : value);
  }
  store(before, after);
  // 0 passes this test and -1 does not. The save comes first, so the hand-in is already stored
  // when the feature opens.
  if (step->unlock >= 0) unlockFeature(step->unlock);
  updateNpcTask(2);
  return true;
}

void TownsNPCManager::addTaskGuidepost(const std::string& entry)
{
  // Guideposts are not part of Saved, so no store follows; listeners learn of the change from the
  // event alone.
  _taskGuideposts = NpcTaskRules::addGuidepost(_taskGuideposts, entry);
  dispatch(kGuidepostUpdate);
}

void TownsNPCManager::removeTaskGuidepost(const std::string& text)
{
  _taskGuideposts = NpcTaskRules::removeGuidepost(_taskGuideposts, text);
  dispatch(kGuidepostUpdate);
}

std::vector<std::string> TownsNPCManager::getTaskGuideposts() const { return NpcTaskRules::pieces(_taskGuideposts); }

void TownsNPCManager::installGuidepostSource()
{
  TownGuidepost::setSource([] { return getInstance()->getTaskGuideposts(); });
}

void TownsNPCManager::installEventTasks()
{
  PlotStepHost::CampTasks tasks;
  // A mission handed in by an event of its own (the first pet's), opening no feature.
  tasks.removeNewTask = [](const std::string& missionKey) { getInstance()->changeMissionState(missionKey, false, 0); };
  // Other steps only ask for a refresh (the value is then its reason).
  tasks.updateNpcTasks = [](int stepType, int value) {
    TownsNPCManager* npcs = getInstance();
    // The result separates the two meanings of value: an id for a step in the table, a refresh
    // reason for other steps. An applied step has already refreshed, so it must not be refreshed
    // again here.
    if (!npcs->applyCampTaskStep(stepType, value)) npcs->updateNpcTask(value);
  };
  tasks.removeNpcTask = [](int npcList, int taskId) { getInstance()->removeNpcTaskEvent(npcList, taskId); };
  PlotStepHost::setCampTasks(std::move(tasks));
}
