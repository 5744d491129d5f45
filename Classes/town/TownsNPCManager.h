#pragma once

#include "town/NpcTaskRules.h"

#include "cocos2d/base/Value.h"

#include <array>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace cocos2d {
class Node;
}

// The seven features that open one by one.
enum UNLOCK_FEATURES : int {
  UNLOCK_NONE = 0,
  UNLOCK_DAILY_DUPLICATE = 1,
  UNLOCK_RUNES = 2,
  UNLOCK_PET = 3,
  UNLOCK_PET_EXPLORE = 4,
  UNLOCK_HOME = 5,
  UNLOCK_CARD = 6,
  UNLOCK_TETRIS = 7,
};

// The town's four quest-giving NPCs: which event each offers next (from the mission index and the
// player's progress), the accepted missions, killed bosses and task guideposts; and the feature
// unlocks: sets the flag, pays the award of the feature's mission, shows the popups one by one.
class TownsNPCManager {
 public:
  static constexpr const char* kNpcTaskUpdate = "NPC_TASK_UPDATE";
  static constexpr const char* kGuidepostUpdate = "UPDATE_TASK_GUIDEPOST";
  using FactsSource = std::function<NpcTaskFacts()>;

  static constexpr float kPopupSeconds = 3.5f;
  static constexpr int kTetrisFloor = 99;
  static constexpr const char* kPopupName = "FunctionUnlockPopup";

  static TownsNPCManager* getInstance();

  // The popup text id of a feature, 0 for none.
  static int popupTextId(int feature);
  // The six currency amounts (slots 0-5) an award entry grants; all 0 when it grants nothing.
  static std::array<int, 6> awardAmounts(const cocos2d::ValueMap& entry);

  void unlockFeature(int feature);
  void unlockShowView();
  void grantMissionAward(const cocos2d::ValueMap& entry);
  // The unlock items: kind 12 opens the daily duplicate, kind 13 the runes.
  static void installUnlockItems();
  // The town on arrival: the rune-block puzzle opens past floor 99 of the normal mode.
  void unlockFunction(int feature);

  // --- NPC tasks (each change is saved in one transaction) ---
  // Each NPC's list afresh, then the completion events in front, in one transaction.
  void refreshAllNpcTasks();
  // Refreshes every NPC and posts "NPC_TASK_UPDATE"; the argument is not used.
  void updateNpcTask(int reason);
  void changeMissionState(const std::string& missionKey, bool accepted, int feature);
  void addNewTask(const std::string& missionKey);
  void removeNewTask(const std::string& missionKey);
  std::vector<std::string> getNewTasks() const;
  void addNpcTaskEvent(int npc, int eventId, bool atFront);
  void removeNpcTaskEvent(int npc, int eventId);
  int getNpcFirstTask(int npc) const;
  std::string getNpcTaskList(int npc) const;
  std::string getTaskMarkImage(const std::string& eventId);
  void addKilledBoss(const std::string& bossId);
  // A camp task step of an event result (types 101-104, 131-140): the accepted list, the NPC's
  // list and the unlock it names, then a refresh. False for another type.
  bool applyCampTaskStep(int type, int value);
  // Guideposts ("<place>|<state>") live in memory only.
  void addTaskGuidepost(const std::string& entry);
  void removeTaskGuidepost(const std::string& text);
  std::vector<std::string> getTaskGuideposts() const;
  // The task arrow reads the guideposts from here.
  static void installGuidepostSource();
  // The event steps' changes of the NPC tasks go to this manager.
  static void installEventTasks();

  // The progress the tests are read from; the game's own by default.
  void setFactsSource(FactsSource source) { _factsSource = std::move(source); }
  // The player's total of achievement points, installed by the achievements; 0 until then.
  static void setAchievementPointsSource(std::function<int()> source);
  const cocos2d::ValueMap& missionIndex();

  // "missionIndex.plist" by default; tests hand in their own. Both are kept in their stated ranges.
  void setMissionIndex(cocos2d::ValueMap index)
  {
    _missionIndex = checkedMissionIndex(std::move(index));
    _indexLoaded = true;
  }
  // The index with missions whose tests are out of range left out and rewards kept in range (logged).
  static cocos2d::ValueMap checkedMissionIndex(cocos2d::ValueMap index);
  const std::deque<int>& unlockQueue() const { return _unlockQueue; }
  void pushUnlock(int feature) { _unlockQueue.push_back(feature); }
  bool isShowingUnlock() const { return _showingUnlock; }
  // Forgets the queue and the popup (a new game, tests).
  void reset();

 private:
  TownsNPCManager() = default;
  const cocos2d::ValueMap* missionEntry(const char* npc, const char* mission);
  void endPopup(cocos2d::Node* popup);
  struct Saved {
    std::array<std::string, 4> lists;
    std::string accepted;
    std::string bosses;
    bool operator==(const Saved& other) const
    {
      return lists == other.lists && accepted == other.accepted && bosses == other.bosses;
    }
  };
  static Saved load();
  // One transaction; nothing is written when nothing changed.
  static void store(const Saved& before, const Saved& after);
  NpcTaskFacts facts() const;
  void refreshInto(Saved& saved, int npc, const NpcTaskFacts& facts);
  void completionsInto(Saved& saved, const NpcTaskFacts& facts);
  void dispatch(const char* eventName);

  cocos2d::ValueMap _missionIndex;
  bool _indexLoaded = false;
  std::deque<int> _unlockQueue;
  bool _showingUnlock = false;
  std::string _taskGuideposts;
  FactsSource _factsSource;
};
