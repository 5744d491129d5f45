#pragma once

#include "quests/NotesTaskEntity.h"

#include "cocos2d/base/Value.h"

#include "data/DBUtil.h"
#include "data/RandomSource.h"

#include <string>
#include <vector>

// The notes tasks: the missions of "missionAttribute.plist" kept in the save table "table_Task"
// (and its run copy "table_Task_temp") with two marker rows, three tasks of the current block kept
// active. Main thread only.
class NotesTaskManager {
 public:
  static constexpr const char* kTable = "table_Task";
  static constexpr const char* kAttributeFile = "missionAttribute.plist";
  // Marker rows: the current block in its _taskDes, the last block in its _taskTarget.
  static constexpr int kCurrentBlockMarker = 100001;
  static constexpr int kLastBlockMarker = 100002;
  static constexpr int kFirstBlock = 1;
  static constexpr int kInactive = -1;
  static constexpr int kActive = 0;
  // Active tasks and markers together: three tasks and two markers.
  static constexpr int kEntityCount = 5;
  static constexpr int kMarkerRows = 2;

  static NotesTaskManager* getInstance();

  // Builds both tables from the file when "table_Task" is missing, then tops the active tasks up;
  // one commit. False when the save did not take it (nothing of it is kept).
  [[nodiscard]] bool initDatabase();
  // Drops "table_Task" and its copy in one commit.
  [[nodiscard]] bool dropTables();
  // A dungeon run works on the copy: taken afresh unless a killed run left one behind.
  [[nodiscard]] bool copyTableToTemp();
  void setUseTempTable(bool use) { _useTempTable = use; }
  void setReadFromDatabase(bool read) { _readFromDatabase = read; }
  bool getReadFromDatabase() const { return _readFromDatabase; }
  bool usesTempTable() const { return _useTempTable; }

  // The rows of the last refresh: the active tasks and the markers, in the table's order.
  const std::vector<NotesTaskEntity>& taskEntities() const { return _taskEntities; }

  // --- Steps, for the operations above and their tests ---
  // The file's missions in ascending id order; an entry lacking a key or holding no whole number
  // is left out (logged).
  static std::vector<NotesTaskEntity> loadTaskAttributes(const cocos2d::ValueMap& file);
  // The statements that build both tables: each mission into the copy and then the main table
  // unless the main table holds its id, then the two markers.
  static SqlBatch buildBatch(const std::vector<NotesTaskEntity>& missions);
  static std::string createTableSql(const std::string& name);
  // count distinct positions of 0..maxIndex in draw order (fewer when fewer exist).
  static std::vector<int> pickRandomIndices(int count, int maxIndex, RandomSource& random);
  // Tops the active tasks of the current block up to three, or rebuilds a damaged table once a process.
  [[nodiscard]] bool refreshTasks();
  // Forgets the rebuild done in this process (tests).
  void resetProcessState() { _tableResetDone = false; }
  // The draws' own stream (tests replay it).
  void seedDraws(uint64_t seed) { _random.seed(seed); }

 private:
  NotesTaskManager();
  std::string readTable() const;
  void initTaskEntities();
  void copyIntoEntities(const std::vector<SqlRow>& active);
  [[nodiscard]] bool rebuild();

  std::vector<NotesTaskEntity> _taskEntities;
  bool _useTempTable = false;
  bool _readFromDatabase = false;
  bool _tableResetDone = false;
  // A stream of its own: the draws of a new game leave the game's seeded stream (floors, fights,
  // rewards) as it was.
  RandomSource _random;
};
