#pragma once

#include "songvenue/SongVenueData.h"

#include "cocos2d/base/Value.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace cocos2d {
class Node;
}

// The song venue's three data tables: songs, venue levels and bonus conditions, keyed by id text.
struct SongVenueTables {
  cocos2d::ValueMap songs;
  cocos2d::ValueMap venues;
  cocos2d::ValueMap bonusConditions;
  static SongVenueTables load();
};

// The song venue: one song per open slot, drawn every UTC day of the server clock from the venue
// level's library, performed by chosen races for the song's show time and rewarded with attribute
// stones. The songs are kept in "stone_song_table", the day, play count and level in the one row
// of "stone_manager_song_table". Times are the last server time received, never the device clock.
class SongVenueManager {
 public:
  static constexpr const char* kManagerTable = "stone_manager_song_table";
  static constexpr long long kNoServerTime = 1400000000;
  static constexpr int kDefaultRaceId = 100;
  static constexpr int kDrawScale = 10000;
  // The venue level of a save that has not raised its stage.
  static constexpr int kFirstLevel = 1;
  static constexpr const char* kNotEnoughDiamondsText = "700028";
  static constexpr const char* kStoneBagFullText = "5193022";
  static constexpr const char* kAlreadyPerformingText = "5193023";
  static constexpr int kShopZOrder = 1000;
  // Award entry kinds of the award node.
  static constexpr int kGuaranteed = 1;
  static constexpr int kChance = 2;
  static constexpr int kBonus = 3;

  using Draw = std::function<int(int from, int to)>;
  using Clock = std::function<long long()>;

  static SongVenueManager* getInstance();
  static void resetInstance();

  explicit SongVenueManager(SongVenueTables tables);

  // --- Save ---
  [[nodiscard]] bool createTable();
  void dropTables();
  void loadFromDatabase();
  [[nodiscard]] bool saveSongs();
  [[nodiscard]] bool saveManagerData();
  // The venue level (the home stage's); the songs are left as they are.
  void setLevel(int level);

  // --- Queries ---
  SongVenueData* getPerformingSong() const;
  SongVenueData* getSongAt(int slot) const;
  int getRemainingPerformances() const;
  bool hasSongWithCode100() const;
  // True when the performed song's end time has been reached (and when none is performed).
  bool isCurrentSongOver() const;
  cocos2d::ValueMap getSongConfig(int songId) const;
  cocos2d::ValueMap getBonusConditionConfig(int conditionId) const;
  // The venue levels each slot needs ("slotUnlock"), in slot order.
  std::vector<int> slotThresholds() const;
  // Whether every bonus condition of the song holds for its performing races.
  bool bonusConditionsHold(const SongVenueData& song) const;
  // The stones a receive would grant now (chance awards are drawn).
  std::vector<int> drawAwardStones(const SongVenueData& song) const;
  // The element of a group picked by a roll in [1, 10000] against cumulative thresholds ("a;b;c"
  // for the groups "x,y;z;..."), then uniformly inside the group; 0 when the data has no such group.
  int drawFromGroups(const std::string& thresholds, const std::string& groups) const;
  // Config values of "generalConfig.plist" as written there.
  std::string configText(const std::string& key) const;
  int configInt(const std::string& key) const;

  // --- Rules ---
  // The daily refresh (a new UTC day of the server time), or with force the redraw of every free song.
  void refreshSongs(bool force);
  // A new song for the slot drawn from the current level's library; song id 0 when there is none.
  std::unique_ptr<SongVenueData> createSong(int slot) const;
  void redrawSongAt(int slot);
  // The paid refresh; onDone runs only after a refresh that was paid and saved.
  void enforceRefreshAllSongData(std::function<void()> onDone);
  // Starts the slot's song with the races ("id;id"); onDone only after a start.
  void performSong(int slot, const std::string& races, std::function<void()> onDone);
  void stopPerformance();
  // Grants the performed song's stones, frees its races and draws a new song for its slot, all in
  // one commit; false (nothing changed) when the stone bag has too little room.
  [[nodiscard]] bool receiveSongAward();
  // The song's award icons, four a row; null for no song.
  cocos2d::Node* createAwardNode(const SongVenueData* song) const;

  const std::vector<std::unique_ptr<SongVenueData>>& songs() const { return _songs; }
  int createTime() const { return _createTime; }
  int playTimes() const { return _playTimes; }
  int level() const { return _level; }

  // --- Services (the game's by default) ---
  void setDraw(Draw draw) { _draw = std::move(draw); }
  void setClock(Clock clock) { _clock = std::move(clock); }
  // Replaces "generalConfig.plist" for the four venue keys (tests).
  void setConfig(cocos2d::ValueMap config) { _config = std::move(config); _ownConfig = true; }
  int draw(int from, int to) const { return _draw(from, to); }

 private:
  long long now() const { return _clock(); }
  static std::vector<std::pair<int, int>> pairsOf(const std::string& list, size_t fields, std::vector<int>* third = nullptr);
  void appendOpenSlots(int skipSlot);
  static void showTip(const std::string& textId);

  SongVenueTables _tables;
  std::vector<std::unique_ptr<SongVenueData>> _songs;
  int _createTime = 0;
  int _playTimes = 0;
  int _level = kFirstLevel;
  Draw _draw;
  Clock _clock;
  cocos2d::ValueMap _config;
  bool _ownConfig = false;
};
