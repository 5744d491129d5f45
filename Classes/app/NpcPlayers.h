#pragma once

#include "hero/GamePlayer.h"

#include "cocos2d/base/Value.h"
#include "cocos2d/base/Vector.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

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
  // The piece an equipment id makes, or null for an id that makes none (skipped).
  using MakeEquipment = std::function<GoodsData*(int id)>;
  using Records = cocos2d::Vector<GamePlayer*>;

  // Fields of the entry, a made-up face, the equipment pieces in slot order (each gold-pointed).
  static GamePlayer* buildRecord(const cocos2d::ValueMap& entry, const Draw& draw, const MakeEquipment& makeEquipment);
  // The records of a table; picks without an entry are skipped.
  static Records buildFromTable(const cocos2d::ValueMap& table, const Draw& draw, const MakeEquipment& makeEquipment);
  // The records of "npcdate.plist", drawn with the uniform draw, wearing equipment of the normal mode.
  static Records loadNpcPlayers();
  // The table kept in range as it is read: a level outside 1..1000 takes 1; best progress outside
  // 0..400 (four difficulties of 100 floors), a count or wealth below 0 or above 2000000000 and an
  // equipment id outside 0..99999999 take 0; each refusal names the table, the entry and the key.
  [[nodiscard]] static cocos2d::ValueMap checkedTable(cocos2d::ValueMap table);
  // New records replace the town's players unless the player is in the town already (location 1).
  static bool shouldInstall(const Records& records, int location);
};
