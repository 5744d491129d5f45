#pragma once

#include "cocos2d/base/Ref.h"
#include "cocos2d/base/Value.h"
#include "cocos2d/scene/Node.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace cocos2d {
class __Array;
class __Dictionary;
}  // namespace cocos2d
class MonsterAIData;
class MonsterBase;
class MonsterRecord;

// One monster met: its id and a flag per difficulty of the normal mode.
class Struct_KnownMonster : public cocos2d::Ref {
 public:
  int monsterId = 0;
  int difficulty1 = 0;
  int difficulty2 = 0;
  int difficulty3 = 0;
  int difficulty4 = 0;
  int* flagOf(int difficulty);
};

// A ghost dungeon row as the island reports it: its rarity and its boss.
struct GhostBossRow {
  int rarity = 1;
  int bossId = 0;
};

// The single source of the dungeon's monsters: the tables per mode and difficulty, creation with
// values and skeleton files, event and ghost-island monsters, and the record of monsters met.
class MonsterManager : public cocos2d::Node {
 public:
  static MonsterManager* getInstance();
  ~MonsterManager() override;

  // The file of a mode and difficulty's table; empty when there is none.
  static std::string monsterTableName(int mode, int difficulty);
  // The table of a mode and difficulty, loaded on first use and kept; null when there is none.
  cocos2d::__Dictionary* getMonsterDictionary(int mode, int difficulty);
  // A valued monster, or null (logged) when the table has no entry for the id.
  MonsterBase* createMonster(int mode, int monsterId, int difficulty, int grade);
  // Every monster of a table at grade 0, in ascending numeric id order.
  cocos2d::__Array* createMonsterList(int mode, int difficulty);
  void setMonsterModel(MonsterRecord* monster);
  static bool isHidingMonster(int monsterId);
  static bool isSpecialMonster(int monsterId);
  int getAttackSoundEffect(int monsterId) const;

  // Modes 3 and 5: base row by floor (or endless difficulty) scaled by the monster's coefficients.
  MonsterBase* createEventMonster(int monsterId, int difficulty, int floor, bool flag, int rarity);
  // The ghost island: base values scaled by the dungeon difficulty's percentages, with AI for bosses.
  MonsterBase* createGhostIslandMonster(int monsterId, int ghostDifficulty, int rarity);
  // The island monster's entry of "GhostIslandMonsterGenerate.plist"; null when it has none.
  const cocos2d::ValueMap* getGhostIslandMonsterEntry(int monsterId) const;
  // The map number a ghost-island level (its boss id as text) is drawn on: the "mapID" of its entry;
  // 0 when the level has no entry or the entry no map.
  int getGhostLevelMapId(const std::string& levelId) const;
  // The island's dungeon rows; none until the ghost island installs its source.
  void setGhostDungeonRowsSource(std::function<std::vector<GhostBossRow>()> source) { _ghostRows = std::move(source); }

  // --- Monsters met (normal mode only) ---
  void addKnownMonster(int mode, const MonsterRecord* monster, int difficulty);
  void addKnownMonsterId(int mode, int monsterId, int difficulty);
  bool isKnownMonster(int mode, int monsterId, int difficulty);
  cocos2d::__Array* getKnownMonsterIds(int mode, int difficulty);
  [[nodiscard]] bool saveMonsters(int mode);
  void loadMonsters();
  // Made when missing (a first launch cut short before its tables were all made).
  void createMonsterTable();
  void recreateMonsterTable();
  void dropMonsterTable();
  void addMissingMonsterColumns();
  cocos2d::__Array* getKnownMonsters() const { return _knownMonsters; }

  // The percentage rules of the two forms, in single precision and rounded up.
  static int scaleEventValue(int coefficient, int base);
  static int scaleGhostValue(int base, int coefficient);

 private:
  MonsterManager();
  Struct_KnownMonster* findKnown(int monsterId) const;
  // The actor of a filled record, by the installed maker.
  static MonsterBase* makeActor(const MonsterRecord& record, std::unique_ptr<MonsterAIData> ai);

  std::map<std::pair<int, int>, cocos2d::__Dictionary*> _tables;
  cocos2d::__Array* _knownMonsters = nullptr;
  cocos2d::ValueMap _eventMonsterTable;
  cocos2d::ValueMap _eventMonsterAttributeTable;
  cocos2d::ValueMap _ghostMonsterTable;
  cocos2d::ValueMap _ghostCoefficientTable;
  std::function<std::vector<GhostBossRow>()> _ghostRows;
};

// Sorts an array of number texts in place by their integer values.
void sortStringArrayByIntValue(cocos2d::__Array* array);
// Codex order: a boss sits at (boss mod 100) x 12 + 1 among the monsters at (id mod 100).
bool compareCodexOrder(int first, int second);
void sortStringArrayByCodexOrder(cocos2d::__Array* array);
