#pragma once

#include "cocos2d.h"

#include "data/DBUtil.h"

#include <functional>
#include <vector>

#include "story/MainDramaData.h"
#include "story/SubDramaData.h"

class DramaObject;

// The story: every paper of "drama.plist", the chapters of "dramaCatalogue.plist", and each
// paper's collected and new flags, kept in the save table "drama" and its "_temp" copy. A run
// saves into the copy; leaving a finished run commits the copy over "drama".
class DramaManager {
 public:
  // Chapters from this position on report no achievement.
  static constexpr int kChapterCount = 8;

  static DramaManager* getInstance();

  SubDramaData* getSubDramaData(int id) const;
  cocos2d::Vector<MainDramaData*> getDramaCatalogue() const { return _catalogue; }

  void createTables();
  void upgradeTables();
  void loadFromDatabase(bool temp);
  // A run keeps the papers in the copy; the town in "drama".
  void setUseTemp(bool temp) { _useTemp = temp; }
  bool getUseTemp() const { return _useTemp; }
  // Writes the changed papers into the table in use in one transaction; on failure they stay queued.
  [[nodiscard]] bool saveAll();
  [[nodiscard]] bool commitTempTable();
  void dropTables();

  void collectSubDrama(int id);
  void markSubDramaSeen(int id);
  DramaObject* createDramaObject(int id);

  // Where a completed chapter goes (its position); the achievements install it.
  using ChapterReport = std::function<void(int chapter)>;
  void setChapterReport(ChapterReport report) { _report = std::move(report); }
  size_t changedCount() const { return _changed.size(); }

  static const char* tableName() { return "drama"; }
  static SqlStatement createSql(bool temp);
  static SqlStatement insertSql(const SubDramaData* entry, bool temp);
  static SqlStatement updateSql(const SubDramaData* entry, bool temp);

 private:
  DramaManager() = default;
  void loadDramaPlist();
  void loadDramaCatalogue();
  void queueChanged(SubDramaData* entry);

  cocos2d::Vector<MainDramaData*> _catalogue;
  cocos2d::Map<int, SubDramaData*> _entries;
  std::vector<bool> _reportedChapters;
  cocos2d::Vector<SubDramaData*> _changed;
  ChapterReport _report;
  bool _useTemp = false;
};
