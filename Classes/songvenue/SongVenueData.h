#pragma once

#include "data/DBUtil.h"

#include <string>
#include <vector>

class SongVenueManager;

// One song in one slot of the song venue. The first five fields are stored in "stone_song_table";
// the others are filled again from the song tables every time a record is built.
struct SongVenueData {
  static constexpr const char* kTable = "stone_song_table";

  int pos = 0;               // slot, from 1
  int id = 0;                // song id in "song.plist"; 0 no song
  int bonusConditionId = 0;  // id in "songBonusCondition.plist"; 0 not drawn yet
  std::string race;          // ";"-separated performing race ids; empty while free
  int endTime = 0;           // server second the performance ends; 0 while free

  std::string name;
  int quality = 0;
  int showTime = 0;
  int peopleLimit = 0;
  std::string mustAward;       // "stone,count;..."
  std::string proAward;        // "stone,count,percent;..."; "" or "0" for none
  std::string conditionType;   // condition kinds joined by ","
  std::string parameter;       // one value per kind, joined by ","
  std::string description;     // text ids joined by ","
  std::string conditionAward;  // "stone,count;..."; "" or "0" for none

  // Stores the five stored values, then initSongInfo (which draws a bonus condition when id is 0).
  void initData(const SongVenueManager& venue, int slot, int songId, int conditionId, const std::string& races, int end);
  void initSongInfo(const SongVenueManager& venue);
  bool isPerformed() const { return !race.empty(); }

  static std::vector<SqlStatement> getCreateTableSql();
  std::vector<SqlStatement> getInsertSql() const;
};
