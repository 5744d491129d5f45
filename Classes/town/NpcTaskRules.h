#pragma once

#include "cocos2d/base/Value.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

// What the camp NPCs' offers are computed from; read afresh from the save before every refresh.
struct NpcTaskFacts {
  int unlockedDifficulty = 1;  // highest unlocked difficulty of the normal mode
  int maxFloor = 0;            // deepest floor of the normal mode at that difficulty
  int heroLevel = 0;
  int endlessDifficulty = 0;
  int achievementPoints = 0;
  std::function<bool(int petId)> ownsPet;
  // Chain tag -> state, both decimal; the first pair of a tag counts.
  std::map<std::string, std::string> chains;
  std::string killedBosses;  // boss ids joined by "_"
  bool dailyOpen = false;
  long long dailyTime = 0;  // when the daily event was last completed
  long long networkTime = 0;
};

// The rules of the camp NPCs' task lists over the mission index: offered events, marks, the
// accepted list, killed bosses and the task guideposts. Lists are decimal texts joined by "_".
class NpcTaskRules {
 public:
  static constexpr int kNpcCount = 4;
  static constexpr int kDailyEvent = 2810001;
  static constexpr const char* kNewMark = "ui_task_new.png";
  static constexpr const char* kCompleteMark = "ui_task_complete.png";

  static std::vector<std::string> pieces(const std::string& list);
  static std::string join(const std::vector<std::string>& pieces);

  static int deepestFloorScore(int unlockedDifficulty, int maxFloor);
  // Kinds 1-6 (floor, level or killed boss, endless, chain, achievements, pet); any other never holds.
  static bool testHolds(int kind, int operand, bool completion, const NpcTaskFacts& facts);
  // True when later falls on a later UTC calendar day than earlier.
  static bool isNewDay(long long earlier, long long later);

  // The missions of one NPC in ascending numeric key order.
  static std::vector<std::pair<std::string, const cocos2d::ValueMap*>> missionsOf(const cocos2d::ValueMap& index, int npc);
  // The list a refresh stores for the NPC before the completion check.
  static std::string offeredList(const cocos2d::ValueMap& index, int npc, const NpcTaskFacts& facts);
  // Puts the completion events of accepted, completed missions in front of their NPCs' lists.
  static void addCompletions(const cocos2d::ValueMap& index, const std::string& accepted, const NpcTaskFacts& facts,
                             std::vector<std::string>& lists);

  static std::string addEvent(const std::string& list, int eventId, bool atFront);
  static std::string removeEvent(const std::string& list, int eventId);
  static int firstEvent(const std::string& list);
  static std::string markImage(const cocos2d::ValueMap& index, const std::string& eventId);

  static std::string addAccepted(const std::string& list, const std::string& key);
  static std::string removeAccepted(const std::string& list, const std::string& key);
  static std::string addKilledBoss(const std::string& list, const std::string& bossId);

  static std::string addGuidepost(const std::string& list, const std::string& entry);
  static std::string removeGuidepost(const std::string& list, const std::string& text);
};
