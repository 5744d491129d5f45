#pragma once

#include "data/DBUtil.h"
#include "quests/AchieveEntity.h"

#include "cocos2d/base/Vector.h"

#include <map>
#include <string>
#include <vector>

class ShowAchieveView;

// The player's achievements: the bundle table "achievementAttribute.plist", their progress in
// "table_Achievement" and its "_temp" copy, the counting operations the game calls and the queue
// of pop-up banners shown as goals are crossed.
class AchievementManager {
 public:
  static constexpr const char* kTable = "table_Achievement";
  static constexpr const char* kAttributeFile = "achievementAttribute.plist";
  static constexpr int kPopupTag = 100;
  static constexpr int kShareAchievement = 225001;
  static constexpr int kRateAchievement = 226001;
  static constexpr int kDungeonScene = 2;

  // Which chosen modes count (A: 1, 3, 5 and 2 outside the dungeon; B: 1 and 2 outside the
  // dungeon; C: 1; D: 1 and 3; Always).
  enum class Gate { A, B, C, D, Always };
  // W1: written at once to the current table while the database flag is set; W2: both tables always.
  enum class Write { W1, W2 };
  // Count one, raise to the value, or add the value.
  enum class Step { Count, Raise, Add };

  // One counting operation: the ids it owns (first to last), its gate, step and write rule.
  struct Operation {
    const char* name;
    int firstId;
    int lastId;
    Gate gate;
    Step step;
    Write write;
  };
  // Every operation with a fixed range of ids; the mapped ones (boss kills, boss feats, suits,
  // chapters, special monsters) pick one id of theirs and are listed by their own functions.
  static const std::vector<Operation>& operations();
  static const Operation* findOperation(const std::string& name);

  static AchievementManager* getInstance();
  // Ends the manager (tests start over with a fresh one).
  static void destroyInstance();

  void setUseTempTable(bool on) { _useTemp = on; }
  bool getUseTempTable() const { return _useTemp; }
  void setReadFromDatabase(bool on) { _readFromDatabase = on; }
  bool getReadFromDatabase() const { return _readFromDatabase; }
  static std::string tableName(bool temp);

  // Creates both tables from the bundle table when the main table does not exist; false when
  // that could not be stored.
  [[nodiscard]] bool initDatabase();
  // Adds the bundle's achievements that an existing table lacks; 0 when done, 1 without the table.
  int insertMissingRows();
  // Every bundle achievement in ascending id, value and got 0.
  cocos2d::Vector<AchieveEntity*> loadAttributeList() const;
  const std::map<int, AchieveEntity*>& loadAchievements(bool useTemp);
  void reloadData(bool useTemp) { (void)loadAchievements(useTemp); }
  const std::map<int, AchieveEntity*>& getAchievementDict(bool reload);
  AchieveEntity* findAchievement(int id) const;

  // The core step: a negative value counts one, any other raises to it; crossing the goal queues
  // the banner. Marks the entity changed; writes nothing. Null when the id is not held.
  AchieveEntity* updateAchieveValue(int id, int value);
  static SqlStatement getUpdateValueSql(const AchieveEntity* entity, bool useTemp);
  // Writes every changed achievement to the current table in one transaction.
  [[nodiscard]] bool saveChangedRows();
  [[nodiscard]] bool copyMainToTempTable();
  [[nodiscard]] bool copyTempToMainTable();
  void dropTables();
  // Sets got and writes it to the main table; false when not stored.
  [[nodiscard]] bool setAchieveGot(int id, bool got);
  // The id's value read from the current table (the caller's database is open); 0 without a row.
  AchieveEntity* queryAchievement(int id) const;

  int getAchievement205005Value() { return counterValue(205005); }
  int getAchievement206005Value() { return counterValue(206005); }
  int getAchievement211005Value() { return counterValue(211005); }
  int getAchievement212005Value() { return counterValue(212005); }
  int getTotalAchievementPoints();
  bool hasRewardToCollect() const;
  bool isAchievementGot(int id) const;

  // The counting operations, each called from the game's own place for it.
  void updateAchievementGroup201(int level) { run("updateAchievementGroup201", level); }
  void countAchievementGroup202(int monsterId, int difficulty);
  void countAchievement(int id);
  void countAchievementGroup204() { run("countAchievementGroup204", -1); }
  void countAchievementGroup205() { run("countAchievementGroup205", -1); }
  void countAchievementGroup206() { run("countAchievementGroup206", -1); }
  void countAchievement207001() { run("countAchievement207001", -1); }
  void countAchievement207002() { run("countAchievement207002", -1); }
  void countAchievement207003() { run("countAchievement207003", -1); }
  void countAchievement207004() { run("countAchievement207004", -1); }
  void countAchievementGroup208001() { run("countAchievementGroup208001", -1); }
  void countAchievementGroup208006() { run("countAchievementGroup208006", -1); }
  void countAchievementGroup208011() { run("countAchievementGroup208011", -1); }
  void countAchievementGroup208016() { run("countAchievementGroup208016", -1); }
  void countAchievementGroup208021() { run("countAchievementGroup208021", -1); }
  void countAchievementGroup208026() { run("countAchievementGroup208026", -1); }
  void countAchievementGroup209001() { run("countAchievementGroup209001", -1); }
  void countAchievementGroup209006() { run("countAchievementGroup209006", -1); }
  void countSuitAchievement(int suitId);
  void updateAchievementGroup211(int score) { run("updateAchievementGroup211", score); }
  void addAchievementGroup212(int amount);
  void addGoldProgress(int amount) { addAchievementGroup212(amount); }
  void countAchievementGroup213() { run("countAchievementGroup213", -1); }
  void countAchievementGroup214() { run("countAchievementGroup214", -1); }
  void countAchievementGroup215() { run("countAchievementGroup215", -1); }
  void countTaskRewardAchievements() { countAchievementGroup215(); }
  void countChapterAchievement(int chapter);
  void countAchievement216009() { run("countAchievement216009", -1); }
  void countAchievementGroup217() { run("countAchievementGroup217", -1); }
  void updateAchievementGroup218(int level) { run("updateAchievementGroup218", level); }
  void countAchievementGroup218005() { run("countAchievementGroup218005", -1); }
  void countAchievementGroup219() { run("countAchievementGroup219", -1); }
  void countAchievementGroup220() { run("countAchievementGroup220", -1); }
  void countAchievement221001() { run("countAchievement221001", -1); }
  void countAchievement221002() { run("countAchievement221002", -1); }
  void countAchievement222001() { run("countAchievement222001", -1); }
  void countAchievementGroup223() { run("countAchievementGroup223", -1); }
  void countAchievement224001() { run("countAchievement224001", -1); }
  void countAchievement225001();
  void scheduleAchievement226001();
  void countAchievement226001(float);
  void countAchievementGroup227() { run("countAchievementGroup227", -1); }
  void countMonsterKillAchievements(int monsterId);
  void countSpecialMonsterAchievement(int monsterId);
  void countAchievementGroup200201() { run("countAchievementGroup200201", -1); }

  // The id that a mapped operation counts for its argument; 0 for none.
  static int bossKillId(int monsterId, int difficulty);
  static int suitId(int suit);
  static int chapterId(int chapter);
  static int specialMonsterId(int monsterId);

  // Whether the gate lets the chosen mode count now.
  static bool gateOpen(Gate gate);

  // The banners: queued on crossing a goal, played one at a time on the running scene.
  void showAchieveView(AchieveEntity* entity);
  void doShowAchieveFunc(float);
  void removeFinishedViews();
  const cocos2d::Vector<ShowAchieveView*>& popupQueue() const { return _queue; }

 private:
  AchievementManager();
  ~AchievementManager();
  void clearDictionary();
  void run(const char* operation, int value);
  void runIds(const std::vector<int>& ids, Gate gate, Step step, Write write, int value);
  [[nodiscard]] bool insertRowsFor(const cocos2d::Vector<AchieveEntity*>& entities, bool create);
  int counterValue(int id);

  bool _useTemp = false;
  bool _readFromDatabase = false;
  std::map<int, AchieveEntity*> _achievements;
  cocos2d::Vector<ShowAchieveView*> _queue;
};
