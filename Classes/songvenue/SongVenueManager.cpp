/*
 * Owns the venue's songs and applies its rules: drawing songs, the daily and paid refresh,
 * performing, stopping and receiving awards. Song, venue and condition tables supply the odds and
 * contents, the general config the limits and prices. Changes are made in memory first and then
 * written, with a SaveAction around operations that touch several stores. Song pointers handed out
 * belong to the list here and die when their slot is redrawn, the list refreshed or loaded, or the
 * instance reset. A song counts as performing as long as its race list is not empty, even after
 * its end time.
 */
#include "songvenue/SongVenueManager.h"

#include "data/DataController.h"
#include "data/HeaderStringConstants.h"
#include "data/RandomSource.h"
#include "data/SaveAction.h"
#include "data/ValueLookup.h"
#include "hero/AttributeStoneManager.h"
#include "hero/ZevuziDodOrazeru.h"
#include "shop/IapShopLayer.h"
#include "songvenue/SongAwardNode.h"
#include "state/GameController.h"
#include "ui/LocalString.h"
#include "ui/TipsLayer.h"

#include "cocos2d.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Held through a pointer so that resetInstance can destroy the manager; the next getInstance then
// reads the tables anew. The fresh manager starts without saved data until loadFromDatabase is
// called.
std::unique_ptr<SongVenueManager>& instance()
{
  static std::unique_ptr<SongVenueManager> manager;
  return manager;
}

// Reads the digits at the start and ignores the rest: "12x" gives 12, while empty or non-numeric
// text gives 0.
int leadingInt(const std::string& text) { return std::atoi(text.c_str()); }

std::vector<std::string> split(const std::string& text, const char* delimiter) { return GameController::split(text, delimiter); }

// Id 0 means "none" in this code, so it never reaches the table. An empty map stands for a missing
// row, and callers test for that.
cocos2d::ValueMap rowOf(const cocos2d::ValueMap& table, int id)
{
  if (id == 0) return {};
  const cocos2d::ValueMap* row = ValueLookup::findMap(&table, std::to_string(id));
  return row ? *row : cocos2d::ValueMap();
}

bool noAward(const std::string& list) { return list.empty() || list == "0"; }

}  // namespace

SongVenueTables SongVenueTables::load()
{
  cocos2d::FileUtils* files = cocos2d::FileUtils::getInstance();
  return {files->getValueMapFromFile("song.plist"), files->getValueMapFromFile("songVenue.plist"),
          files->getValueMapFromFile("songBonusCondition.plist")};
}

SongVenueManager* SongVenueManager::getInstance()
{
  if (!instance()) instance() = std::make_unique<SongVenueManager>(SongVenueTables::load());
  return instance().get();
}

void SongVenueManager::resetInstance() { instance().reset(); }

SongVenueManager::SongVenueManager(SongVenueTables tables)
    : _tables(std::move(tables)),
      _draw([](int from, int to) { return RandomSource::getInstance()->getRandomNum(from, to); }),
      _clock([] { return static_cast<long long>(DataController::getNetworkTime()); })
{
}

// --- Save ---

bool SongVenueManager::createTable()
{
  return DataController::excSqlVec({{std::string("create table if not exists ") + kManagerTable +
                                         " (stone_manager_song_table_index integer primary key default 1,"
                                         " stone_manager_song_create_time integer default 0,"
                                         " stone_manager_song_play_times integer default 0,"
                                         " stone_manager_song_level integer default 1)",
                                     {}}});
}

void SongVenueManager::dropTables()
{
  (void)DataController::excSqlVecNoUseTransaction({{std::string("drop table if exists ") + SongVenueData::kTable, {}}});
  (void)DataController::excSqlVecNoUseTransaction({{std::string("drop table if exists ") + kManagerTable, {}}});
}

void SongVenueManager::loadFromDatabase()
{
  // What a save without the venue's row starts with, whatever the last save held.
  _songs.clear();
  // These values must be reset before the early return below, or a save without the manager table
  // would inherit the numbers of the previous one.
  _createTime = 0;
  _playTimes = 0;
  _level = kFirstLevel;
  if (DataController::tableIsExist(SongVenueData::kTable)) {
    for (const SqlRow& row : DataController::selectExc({std::string("select * from ") + SongVenueData::kTable, {}},
                                                       kSaveDatabaseName)) {
      // A missing column reads as empty text, which becomes 0 or "no races" instead of an error.
      const auto text = [&row](const char* column) {
        const auto found = row.find(column);
        return found == row.end() ? std::string() : found->second;
      };
      auto song = std::make_unique<SongVenueData>();
      // Only the stored values come from the row; initData fills in the rest from the config
      // tables, so changed tables affect saved songs too.
      song->initData(*this, leadingInt(text("stone_song_pos")), leadingInt(text("stone_song_id")),
                     leadingInt(text("stone_song_bonus_condition_id")), text("stone_song_race"),
                     leadingInt(text("stone_song_end_time")));
      _songs.push_back(std::move(song));
    }
  }
  if (!DataController::tableIsExist(kManagerTable)) return;
  for (const SqlRow& row : DataController::selectExc(
           {std::string("select * from ") + kManagerTable + " where stone_manager_song_table_index = ?", {1LL}},
           kSaveDatabaseName)) {
    _createTime = leadingInt(row.at("stone_manager_song_create_time"));
    _playTimes = leadingInt(row.at("stone_manager_song_play_times"));
    _level = leadingInt(row.at("stone_manager_song_level"));
  }
}

// Rewrites the whole table as one batch: drop, create, then an insert for each song. Rows of
// removed songs vanish without separate deletes, and the table always has the columns that
// getInsertSql expects.
bool SongVenueManager::saveSongs()
{
  SqlBatch batch{{std::string("drop table if exists ") + SongVenueData::kTable, {}}};
  for (SqlStatement& statement : SongVenueData::getCreateTableSql()) batch.push_back(std::move(statement));
  for (const auto& song : _songs) {
    for (SqlStatement& statement : song->getInsertSql()) batch.push_back(std::move(statement));
  }
  return DataController::excSqlVec(batch);
}

// Deleting before inserting keeps a single row with index 1, the one loadFromDatabase asks for.
bool SongVenueManager::saveManagerData()
{
  return DataController::excSqlVec(
      {{std::string("delete from ") + kManagerTable + " where stone_manager_song_table_index = ?", {1LL}},
       {std::string("insert into ") + kManagerTable +
            " (stone_manager_song_table_index, stone_manager_song_create_time, stone_manager_song_play_times,"
            " stone_manager_song_level) values (?, ?, ?, ?)",
        {1LL, static_cast<long long>(_createTime), static_cast<long long>(_playTimes), static_cast<long long>(_level)}}});
}

// Changes no songs by itself: slots opened by the new level are filled at the next refresh.
void SongVenueManager::setLevel(int level)
{
  _level = level;
  if (!saveManagerData()) cocos2d::log("song venue: the level %d was not saved", level);
}

// --- Queries ---

SongVenueData* SongVenueManager::getPerformingSong() const
{
  // A finished performance is still found here until it is stopped or its award is received, so no
  // other song can start before that.
  for (const auto& song : _songs) {
    if (song->isPerformed()) return song.get();
  }
  return nullptr;
}

SongVenueData* SongVenueManager::getSongAt(int slot) const
{
  for (const auto& song : _songs) {
    if (song->pos == slot) return song.get();
  }
  return nullptr;
}

int SongVenueManager::getRemainingPerformances() const
{
  // The difference goes negative if the configured limit is lowered below the plays already
  // counted, hence the floor of 0.
  const int remaining = configInt("performancesNumber") - _playTimes;
  return remaining < 1 ? 0 : remaining;
}

bool SongVenueManager::hasSongWithCode100() const
{
  const std::string code = std::to_string(kDefaultRaceId);
  for (const auto& song : _songs) {
    for (const std::string& race : split(song->race, ";")) {
      if (race == code) return true;
    }
  }
  return false;
}

bool SongVenueManager::isCurrentSongOver() const
{
  const SongVenueData* song = getPerformingSong();
  // No performing song also counts as over. With an end time of 1000, second 999 leaves 1 and is
  // still running, while second 1000 leaves 0 and is over.
  return !song || song->endTime - now() < 1;
}

cocos2d::ValueMap SongVenueManager::getSongConfig(int songId) const { return rowOf(_tables.songs, songId); }

cocos2d::ValueMap SongVenueManager::getBonusConditionConfig(int conditionId) const
{
  return rowOf(_tables.bonusConditions, conditionId);
}

// Entry k is the level that opens slot k + 1: "1;5;10" opens slot 1 at level 1, slot 2 at level 5
// and slot 3 at level 10.
std::vector<int> SongVenueManager::slotThresholds() const
{
  std::vector<int> levels;
  for (const std::string& level : split(configText("slotUnlock"), ";")) levels.push_back(leadingInt(level));
  return levels;
}

// A missing key is logged and gives empty text, which configInt turns into 0.
std::string SongVenueManager::configText(const std::string& key) const
{
  const cocos2d::ValueMap& config = _ownConfig ? _config : GameController::getInstance()->getConfigTable("generalConfig.plist");
  const cocos2d::Value* value = ValueLookup::find(&config, key);
  if (!value) cocos2d::log("song venue: generalConfig.plist has no \"%s\"", key.c_str());
  return value ? value->asString() : std::string();
}

int SongVenueManager::configInt(const std::string& key) const { return leadingInt(configText(key)); }

// Picks a group by a roll against ascending cumulative thresholds, then one candidate inside it.
// With "30;70", a roll of 30 takes the first group, 31 the second and 71 the third. Groups are
// separated by ";" and candidates by ",". A roll past the last group, or an empty group, gives 0,
// which callers treat as "nothing drawn".
int SongVenueManager::drawFromGroups(const std::string& thresholds, const std::string& groups) const
{
  const int roll = draw(1, kDrawScale);
  size_t k = 0;
  for (const std::string& threshold : split(thresholds, ";")) {
    if (leadingInt(threshold) >= roll) break;
    ++k;
  }
  const std::vector<std::string> groupList = split(groups, ";");
  if (k >= groupList.size()) return 0;
  const std::vector<std::string> candidates = split(groupList[k], ",");
  if (candidates.empty()) return 0;
  // A single candidate is taken without using up a random number.
  const int j = candidates.size() > 1 ? draw(1, static_cast<int>(candidates.size())) : 1;
  return leadingInt(candidates[static_cast<size_t>(j - 1)]);
}

// Reads "stone,count" entries, with an optional third number collected in a parallel list. Entries
// with too few fields are skipped in both lists, so their indexes still match: "5,2,30;7,1" with
// three fields gives the pair (5, 2) and the third value 30.
std::vector<std::pair<int, int>> SongVenueManager::pairsOf(const std::string& list, size_t fields, std::vector<int>* third)
{
  std::vector<std::pair<int, int>> entries;
  if (noAward(list)) return entries;
  for (const std::string& entry : split(list, ";")) {
    const std::vector<std::string> parts = split(entry, ",");
    if (parts.size() < fields) continue;
    entries.emplace_back(leadingInt(parts[0]), leadingInt(parts[1]));
    if (third) third->push_back(fields > 2 ? leadingInt(parts[2]) : 0);
  }
  return entries;
}

// Every listed kind must hold for the bonus to count. Kinds and parameters are paired by position,
// so "1,2" with "3,4" asks for at least three performers and for one performer of quality 4. A
// missing parameter is taken as 0, and an unknown kind fails the whole condition.
bool SongVenueManager::bonusConditionsHold(const SongVenueData& song) const
{
  const std::vector<std::string> kinds = split(song.conditionType, ",");
  const std::vector<std::string> parameters = split(song.parameter, ",");
  const std::vector<std::string> races = split(song.race, ";");
  const cocos2d::ValueMap& raceTable = ZevuziDodOrazeru::getInstance()->getRaceTable();
  const auto anyRaceHas = [&](const char* key, int wanted) {
    for (const std::string& race : races) {
      const cocos2d::ValueMap* row = ValueLookup::findMap(&raceTable, std::to_string(leadingInt(race)));
      // The fallback of -1 keeps a row without the column from matching a parameter of 0.
      if (row && ValueLookup::intAt(*row, key, -1) == wanted) return true;
    }
    return false;
  };
  for (size_t i = 0; i < kinds.size(); ++i) {
    const int parameter = i < parameters.size() ? leadingInt(parameters[i]) : 0;
    bool holds = false;
    switch (leadingInt(kinds[i])) {
      case 1: holds = static_cast<int>(races.size()) >= parameter; break;
      case 2: holds = anyRaceHas("quality", parameter); break;
      case 3: holds = anyRaceHas("race", parameter); break;
      default: holds = false; break;
    }
    if (!holds) return false;
  }
  return true;
}

// Returns one stone id per copy, so the size of the list is the bag space needed. Guaranteed
// stones come first, then the chance stones that hit, then the bonus. Each call rolls anew, so the
// result must be kept and not asked for twice.
std::vector<int> SongVenueManager::drawAwardStones(const SongVenueData& song) const
{
  const int performers = static_cast<int>(split(song.race, ";").size());
  const int ratio = configInt("rewardIncreaseRatio");
  std::vector<int> stones;
  // Integer division makes the extra share grow in whole steps: with count 3 and ratio 50, two
  // performers give 50 / 100 = 0 and 3 copies, while four give 150 / 100 = 1 and 6 copies.
  for (const auto& [stone, count] : pairsOf(song.mustAward, 2)) {
    // The share is truncated before it is multiplied by the count.
    const int copies = count + count * (((performers - 1) * ratio) / 100);
    stones.insert(stones.end(), static_cast<size_t>(std::max(copies, 0)), stone);
  }
  std::vector<int> percents;
  const auto chances = pairsOf(song.proAward, 3, &percents);
  for (size_t i = 0; i < chances.size(); ++i) {
    // Each entry has its own roll, so several can hit at once. A percentage of 30 hits on rolls up
    // to 30, and a hit grants the full count.
    if (draw(1, 100) <= percents[i]) stones.insert(stones.end(), static_cast<size_t>(std::max(chances[i].second, 0)), chances[i].first);
  }
  if (!noAward(song.conditionAward) && bonusConditionsHold(song)) {
    for (const auto& [stone, count] : pairsOf(song.conditionAward, 2)) {
      stones.insert(stones.end(), static_cast<size_t>(std::max(count, 0)), stone);
    }
  }
  return stones;
}

// --- Rules ---

void SongVenueManager::appendOpenSlots(int skipSlot)
{
  const std::vector<int> thresholds = slotThresholds();
  // Slots are numbered from 1, so a skipSlot of 0 skips none. At level 6 with thresholds "1;5;10",
  // slots 1 and 2 get songs and slot 3 stays closed.
  for (size_t k = 1; k <= thresholds.size(); ++k) {
    const int slot = static_cast<int>(k);
    if (slot == skipSlot || _level < thresholds[k - 1]) continue;
    std::unique_ptr<SongVenueData> song = createSong(slot);
    // A level without a library (or a roll past its groups) leaves the slot empty.
    if (song->id != 0) _songs.push_back(std::move(song));
  }
}

// Replaces every song that is not performing. The unforced call acts at most once per UTC day and
// also resets the play count; the forced one redraws at any time but leaves the day and the count
// alone, so a paid refresh grants no extra performances.
void SongVenueManager::refreshSongs(bool force)
{
  const long long current = now();
  // Without a usable server time the daily refresh waits, since it could not tell which day it is.
  if (!force && (current <= kNoServerTime || !DataController::isLaterUtcDay(_createTime, current))) return;
  SaveAction action;
  if (!force) {
    _createTime = static_cast<int>(current);
    _playTimes = 0;
  }
  // The performing song survives the refresh with its races and end time. Its slot is remembered
  // so that no second song is drawn into it.
  const SongVenueData* performed = getPerformingSong();
  const int keepSlot = performed ? performed->pos : 0;
  _songs.erase(std::remove_if(_songs.begin(), _songs.end(), [](const auto& song) { return !song->isPerformed(); }),
               _songs.end());
  appendOpenSlots(keepSlot);
  bool saved = saveSongs();
  // The save call stands on the left of && so that it runs even if saving the songs failed.
  if (!force) saved = saveManagerData() && saved;
  if (!action.commit() || !saved) cocos2d::log("song venue: the refreshed songs were not saved");
}

// Draws a song from the library of the current level. A missing row or column gives a record with
// id 0, which callers must discard. The record is not in the list until a caller adds it, and
// condition id 0 makes initData draw one.
std::unique_ptr<SongVenueData> SongVenueManager::createSong(int slot) const
{
  const cocos2d::ValueMap venue = rowOf(_tables.venues, _level);
  const cocos2d::Value* probability = ValueLookup::find(&venue, "songProbability");
  const cocos2d::Value* library = ValueLookup::find(&venue, "songLibrary");
  const int songId = probability && library ? drawFromGroups(probability->asString(), library->asString()) : 0;
  auto song = std::make_unique<SongVenueData>();
  song->initData(*this, slot, songId, 0, "", 0);
  return song;
}

// Destroys the song in the slot and draws a new one to the end of the list, so order in _songs
// says nothing about slots; look songs up by pos. If nothing is drawn, the slot stays empty until
// a later refresh.
void SongVenueManager::redrawSongAt(int slot)
{
  int taken = 0;
  _songs.erase(std::remove_if(_songs.begin(), _songs.end(),
                              [slot, &taken](const auto& song) {
                                if (song->pos != slot) return false;
                                ++taken;
                                return true;
                              }),
               _songs.end());
  for (int i = 0; i < taken; ++i) {
    std::unique_ptr<SongVenueData> song = createSong(slot);
    if (song->id != 0) _songs.push_back(std::move(song));
  }
  if (!saveSongs()) cocos2d::log("song venue: the songs were not saved");
}

void SongVenueManager::enforceRefreshAllSongData(std::function<void()> onDone)
{
  // Taking the absolute value lets the config hold the price with either sign; addDiamond below
  // then always gets a deduction.
  const int cost = std::abs(configInt("refreshConsumption"));
  GameController* game = GameController::getInstance();
  if (game->getDiamond(kSaveDatabaseName) < cost) {
    TipsLayer* tips = TipsLayer::createNormal(LocalString::getLocalString(kNotEnoughDiamondsText), "", [] {
      cocos2d::Scene* running = cocos2d::Director::getInstance()->getRunningScene();
      if (IapShopLayer* shop = running ? IapShopLayer::create() : nullptr) running->addChild(shop, kShopZOrder);
    }, nullptr, "CENTER");
    if (tips) tips->show();
    return;
  }
  // The diamonds and the new songs are one commit: a kill keeps both or neither.
  SaveAction action;
  game->addDiamond(-cost);
  refreshSongs(true);
  // The callback announces replaced songs, so it is held back when the commit fails.
  if (!action.commit()) {
    cocos2d::log("song venue: the paid refresh was not saved");
    return;
  }
  if (onDone) onDone();
}

// Starts a song with the given ";"-separated races. Only one song may perform at a time, and an
// empty slot does nothing.
void SongVenueManager::performSong(int slot, const std::string& races, std::function<void()> onDone)
{
  if (getPerformingSong()) {
    showTip(kAlreadyPerformingText);
    return;
  }
  SongVenueData* song = getSongAt(slot);
  if (!song) return;
  SaveAction action;
  // The play is counted at the start, and stopPerformance does not give it back.
  ++_playTimes;
  bool saved = saveManagerData();
  // The end is stored as an absolute server second, so the countdown goes on while the game is
  // closed: started at 1000 with a showTime of 3600, it ends at 4600.
  song->endTime = static_cast<int>(now() + song->showTime);
  song->race = races;
  saved = saveSongs() && saved;
  std::vector<int> ids;
  for (const std::string& race : split(races, ";")) ids.push_back(leadingInt(race));
  ZevuziDodOrazeru::getInstance()->setSingingRaces(ids);
  if (!action.commit() || !saved) cocos2d::log("song venue: the performance of slot %d was not saved", slot);
  if (onDone) onDone();
}

// Frees the performing song without an award. The song keeps its slot and its bonus condition and
// can be performed again. Clearing race is what ends the performance, because isPerformed looks at
// nothing else.
void SongVenueManager::stopPerformance()
{
  SaveAction action;
  if (SongVenueData* song = getPerformingSong()) {
    song->race.clear();
    song->endTime = 0;
  }
  const bool saved = saveSongs();
  ZevuziDodOrazeru::getInstance()->saveAllRaces();
  if (!action.commit() || !saved) cocos2d::log("song venue: the stopped performance was not saved");
}

// Returns true once the award has been handed out and the slot redrawn. Without a performing song,
// or with too little room in the bag, it returns false and leaves the song as it was.
bool SongVenueManager::receiveSongAward()
{
  const SongVenueData* song = getPerformingSong();
  if (!song) return false;
  // The stones are drawn before the space check because their number depends on the rolls, and
  // before the redraw because they are worked out from the old song.
  const std::vector<int> stones = drawAwardStones(*song);
  AttributeStoneManager* stoneBag = AttributeStoneManager::getInstance();
  if (stoneBag->getBagFreeSpace() < static_cast<int>(stones.size())) {
    showTip(kStoneBagFullText);
    return false;
  }
  // The new song, the stones and the idle races are one commit: the award is received once.
  SaveAction action;
  // This destroys the record that song points to, so song must not be used after this line; the
  // stones were copied out beforehand.
  redrawSongAt(song->pos);
  stoneBag->addStones(stones);
  ZevuziDodOrazeru::getInstance()->saveAllRaces();
  if (!action.commit()) cocos2d::log("song venue: the received award was not saved");
  return true;
}

// Lists what a song may give without rolling: raw counts, each marked as guaranteed, chance or
// bonus. The performers' increase and the percentages are not part of it, so the counts can differ
// from those of drawAwardStones.
cocos2d::Node* SongVenueManager::createAwardNode(const SongVenueData* song) const
{
  if (!song) return nullptr;
  std::vector<SongAwardNode::Entry> entries;
  for (const auto& [stone, count] : pairsOf(song->mustAward, 2)) entries.push_back({stone, count, kGuaranteed});
  for (const auto& [stone, count] : pairsOf(song->proAward, 3)) entries.push_back({stone, count, kChance});
  for (const auto& [stone, count] : pairsOf(song->conditionAward, 2)) entries.push_back({stone, count, kBonus});
  return SongAwardNode::create(entries);
}

void SongVenueManager::showTip(const std::string& textId)
{
  if (TipsLayer* tips = TipsLayer::createSingle(LocalString::getLocalString(textId), "", nullptr, "CENTER")) tips->show();
}
