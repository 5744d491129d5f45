#pragma once

#include "cocos2d/base/Value.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

// What the town shows of one made-up adventurer: the fields of a leaderboard player record that
// the town's player nodes read. The leaderboard record type takes these over when it exists.
struct NpcPlayerRecord {
  std::string nickName;
  int characterLevel = 0;
  // Deepest floors at normal, nightmare, devil and purgatory difficulty.
  std::array<int, 4> maxGameFloor{};
  int totalGameFloor = 0;
  int achievementPoint = 0;
  int wealth = 0;
  int monsterKillCount = 0;
  int modelEye = 0;
  int modelHelm = 0;
  int modelMouth = 0;
  bool helmetVisible = true;
  std::string iconURL;
  // Ids of the equipment pieces worn, slot order; every piece carries the gold-point mark.
  std::vector<int> equipmentIds;
};

// The other adventurers walking about the town, drawn from "npcdate.plist" each time a loading
// leads to the town.
class NpcPlayers {
 public:
  // Uniform draw in [from, to].
  using Draw = std::function<int(int from, int to)>;

  // One entry number from each window [i, min(i + 5, n)] for i = 1, 6, 11, ... below n.
  static std::vector<int> pickEntries(int entryCount, const Draw& draw);
  // "bestplay" split into blocks of 100 floors per difficulty.
  static std::array<int, 4> splitBestPlay(int bestPlay);
  // hasEquipment tells whether an id makes an equipment piece; others are skipped.
  static NpcPlayerRecord buildRecord(const cocos2d::ValueMap& entry, const Draw& draw,
                                     const std::function<bool(int)>& hasEquipment);
  // The records of a table; picks without an entry are skipped.
  static std::vector<NpcPlayerRecord> buildFromTable(const cocos2d::ValueMap& table, const Draw& draw,
                                                     const std::function<bool(int)>& hasEquipment);
  // The records of "npcdate.plist", drawn with the uniform draw and checked against the goods.
  static std::vector<NpcPlayerRecord> loadNpcPlayers();
  // New records replace the town's players unless the player is in the town already (location 1).
  static bool shouldInstall(const std::vector<NpcPlayerRecord>& records, int location);
};
