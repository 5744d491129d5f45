#pragma once

#include "data/BuffTableNames.h"
#include "data/DBUtil.h"

#include "cocos2d/base/Value.h"

#include <memory>
#include <string>
#include <vector>

// One buff: filled from its row of the buff tables, then kept in the buff manager's lists.
// Records are shared: the hero list and the seconds list hold the same record, and a record
// leaves memory when the last list (or holder) lets go of it.
struct BuffData {
  int id = 0;
  std::string icon;
  std::vector<int> target_type;
  std::vector<int> target_value;
  std::vector<int> target_value2;
  std::vector<int> target_value3;
  int timer_type = 0;
  int timer_value = 0;
  int stacking_time = 0;
  int stackCount = 0;
  float secondAccumulator = 0.0f;
  int source = 0;
  int is_icon = 0;
  float cooldownLeft = 0.0f;
  float cooldown = 0.0f;
  bool notStored = false;
  int updown = 0;
  bool hasCooldown = false;
  std::string effect;
  bool battle_empty = false;

  // Fills the record from the row of id; an unknown id changes nothing but notStored.
  void setBuffData(int buffId, bool notStoredFlag);
  [[nodiscard]] std::shared_ptr<BuffData> clone() const;

  // Effect type of entry 0, or 0 when the record has no entries.
  int firstEffectType() const { return target_type.empty() ? 0 : target_type.front(); }
  bool hasEffect(int effectType) const;

  static SqlBatch getCreateTableSql();
  static SqlBatch getInsertSql(const BuffData& record);
  // The "," joined decimal text of a value list, and back.
  static std::string joinValues(const std::vector<int>& values);
  static std::vector<int> splitValues(const std::string& text);
};

using BuffPtr = std::shared_ptr<BuffData>;

// A new record filled from id.
[[nodiscard]] BuffPtr makeBuff(int id, bool notStored = false);

// The five buff tables, chosen by id range, as loaded by the game state at start.
class BuffTables {
 public:
  // The table that defines id (an empty map when its file is missing).
  static const cocos2d::ValueMap& getBuffPlistMap(int id);
  // The row of id, or null.
  static const cocos2d::ValueMap* findRow(int id);
  // A known id is not 0 and has a row.
  static bool isKnownId(int id) { return id != 0 && findRow(id) != nullptr; }

  // Tests put fixture tables in place of the bundle's; clearOverrides restores the bundle's.
  static void overrideTable(const std::string& tableName, cocos2d::ValueMap table);
  static void clearOverrides();
};
