/*
 * Turns the few stored values of a song into a complete record and builds the SQL that keeps them.
 * initData sets the stored fields and hands over to initSongInfo, which looks the song up through
 * SongVenueManager and copies its texts and numbers. The manager uses this path both for newly
 * drawn songs and for rows read from the save.
 */
#include "songvenue/SongVenueData.h"

#include "data/ValueLookup.h"
#include "songvenue/SongVenueManager.h"
#include "ui/LocalString.h"

namespace {

std::string textAt(const cocos2d::ValueMap& row, const char* key)
{
  const cocos2d::Value* value = ValueLookup::find(&row, key);
  return value ? value->asString() : std::string();
}

}  // namespace

void SongVenueData::initData(const SongVenueManager& venue, int slot, int songId, int conditionId, const std::string& races,
                             int end)
{
  pos = slot;
  id = songId;
  bonusConditionId = conditionId;
  race = races;
  endTime = end;
  initSongInfo(venue);
}

// Needs id and bonusConditionId to be set first. An id of 0, or one without a config row, returns
// early and leaves the derived fields as they were.
void SongVenueData::initSongInfo(const SongVenueManager& venue)
{
  if (id == 0) return;
  const cocos2d::ValueMap info = venue.getSongConfig(id);
  if (info.empty()) return;
  // Only a new song rolls its condition; a stored one keeps it.
  if (bonusConditionId == 0) {
    // The draw can yield 0, for which no condition row is found, so the condition fields stay
    // empty; a record stored with 0 draws again when it is loaded.
    bonusConditionId = venue.drawFromGroups(textAt(info, "conditionalInterval"), textAt(info, "bonusCondition"));
  }
  name = LocalString::getLocalString(textAt(info, "name"));
  quality = ValueLookup::intAt(info, "quality");
  showTime = ValueLookup::intAt(info, "showTime");
  peopleLimit = ValueLookup::intAt(info, "peopleLimit");
  mustAward = textAt(info, "mustAward");
  proAward = textAt(info, "proAward");
  const cocos2d::ValueMap condition = venue.getBonusConditionConfig(bonusConditionId);
  if (condition.empty()) return;
  conditionType = textAt(condition, "conditionType");
  parameter = textAt(condition, "parameter");
  description = textAt(condition, "description");
  conditionAward = textAt(condition, "conditionAward");
}

std::vector<SqlStatement> SongVenueData::getCreateTableSql()
{
  return {{std::string("create table if not exists ") + kTable +
               " (stone_song_pos integer, stone_song_id integer, stone_song_bonus_condition_id integer,"
               " stone_song_race text default '', stone_song_end_time integer)",
           {}}};
}

std::vector<SqlStatement> SongVenueData::getInsertSql() const
{
  // The bound values must stay in the order of the column list.
  return {{std::string("insert into ") + kTable +
               " (stone_song_pos, stone_song_id, stone_song_bonus_condition_id, stone_song_race, stone_song_end_time)"
               " values (?, ?, ?, ?, ?)",
           {static_cast<long long>(pos), static_cast<long long>(id), static_cast<long long>(bonusConditionId), race,
            static_cast<long long>(endTime)}}};
}
