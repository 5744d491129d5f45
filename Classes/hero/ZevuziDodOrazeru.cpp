/*
 * Keeps the player's races: it joins the saved rows of hero_race with the static race table,
 * decides unlocks and switches the race in use. The two plist tables are checked once in the
 * constructor, and lookups read those checked copies. Changes are made on the loaded records,
 * written with saveAll or saveRaces, and then passed on to the hero and buffs through the
 * installed services. An unlock goes the other way round: its row is saved first and loadRaces
 * then brings it into the list.
 */
#include "hero/ZevuziDodOrazeru.h"

#include "data/DataController.h"
#include "data/HeaderStringConstants.h"
#include "data/TableRange.h"
#include "data/ValueLookup.h"
#include "hero/NagaSkillManager.h"
#include "state/GameController.h"
#include "ui/LocalString.h"
#include "ui/TipsLayer.h"

#include "cocos2d/io/FileUtils.h"

#include "cocos2d/base/Log.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace {

ZevuziDodOrazeru*& instanceSlot()
{
  static ZevuziDodOrazeru* instance = nullptr;
  return instance;
}

RaceServices*& servicesSlot()
{
  static RaceServices* installed = nullptr;
  return installed;
}

StageSongs*& stageSongsSlot()
{
  static StageSongs* installed = nullptr;
  return installed;
}

// The place in this list picks the value, not the number in the name. As "|value5" stands twice,
// the fifth value fills its first occurrence and the sixth its second, and "|value6" takes the
// seventh.
const char* const kTalentPlaceholders[] = {"|value1", "|value2", "|value3", "|value4", "|value5", "|value5",
                                           "|value6", "|value7", "|value8", "|value9", "|value10"};

}  // namespace

// Owns the loaded records. Entries are only added, and growth of the vector moves the pointers but
// not the records, so a race pointer stays valid across reloads and a reset of the manager.
std::vector<std::unique_ptr<RaceData>>& ZevuziDodOrazeru::records()
{
  static std::vector<std::unique_ptr<RaceData>> all;
  return all;
}

// With nothing installed the plain RaceServices object answers, so callers need no null check. The
// installed object is borrowed: it must stay alive until another one or null is set.
RaceServices& ZevuziDodOrazeru::services()
{
  static RaceServices none;
  return servicesSlot() ? *servicesSlot() : none;
}

void ZevuziDodOrazeru::setServices(RaceServices* services) { servicesSlot() = services; }

StageSongs& ZevuziDodOrazeru::stageSongs()
{
  static StageSongs none;
  return stageSongsSlot() ? *stageSongsSlot() : none;
}

void ZevuziDodOrazeru::setStageSongs(StageSongs* songs) { stageSongsSlot() = songs; }

ZevuziDodOrazeru* ZevuziDodOrazeru::getInstance()
{
  if (!instanceSlot()) {
    // The slot is filled before init runs, so a getInstance call from inside init finds this
    // object and does not build a second one.
    instanceSlot() = new ZevuziDodOrazeru();
    instanceSlot()->init();
  }
  return instanceSlot();
}

// The race records outlive the manager (records()): the hero actor may still point to its race.
void ZevuziDodOrazeru::resetInstance()
{
  if (instanceSlot()) {
    instanceSlot()->release();
  }
  instanceSlot() = nullptr;
}

namespace {

// Stated bounds of the race table: race kinds (1 to 7 in the game; slot keys are kind x 10000),
// qualities 0 to 4, unlock kinds 0 (never) to 2, an unlock's two numbers and the hero levels of the
// stone slots.
constexpr const char* kRaceTable = "raceHero.plist";
constexpr TableRange kRaceRange{1, 99, 1};
constexpr TableRange kQualityRange{0, 4, 0};
constexpr TableRange kUnlockTypeRange{0, 2, 0};
constexpr TableRange kUnlockValueRange{0, 1000000, 0};
constexpr TableRange kSlotLevelRange{0, 1000, 0};

// A race row whose kind, unlock numbers or slot levels are out of range is left out (the race
// stays locked); a bad quality or unlock kind takes its default.
cocos2d::ValueMap checkedRaces(cocos2d::ValueMap table)
{
  // Returning false refuses the row, and initRaceData then treats that id as unknown.
  leaveOutRowsRefused(table, [](const std::string& id, cocos2d::ValueMap& row) {
    if (!kRaceRange.admitsCell(row, "race", kRaceTable, id) ||
        !kUnlockValueRange.admitsTextList(row, "value", ';', kRaceTable, id) ||
        !kSlotLevelRange.admitsTextList(row, "attributeNumbers", ',', kRaceTable, id)) {
      return false;
    }
    (void)kQualityRange.keepCell(row, "quality", kRaceTable, id);
    (void)kUnlockTypeRange.keepCell(row, "unlockType", kRaceTable, id);
    return true;
  });
  return table;
}

// Talent rows: buff ids, and the numbers among the values (the buff values a talent sets; a text
// value only fills its description) within 0 to 100000, or the row is left out.
constexpr const char* kTalentTable = "raceTalent.plist";
constexpr TableRange kTalentBuffRange{1, 99999999, 0};
constexpr TableRange kTalentValueRange{0, 100000, 0};

// Accepts at most one sign followed by a digit: "-5" and "5%" pass, while "abc", "+-5" and an
// empty piece do not.
bool looksNumeric(const std::string& piece)
{
  const size_t digits = piece.find_first_not_of("+-");
  return digits != std::string::npos && digits <= 1 && std::isdigit(static_cast<unsigned char>(piece[digits]));
}

cocos2d::ValueMap checkedTalents(cocos2d::ValueMap table)
{
  leaveOutRowsRefused(table, [](const std::string& id, cocos2d::ValueMap& row) {
    if (!kTalentBuffRange.admitsPieces(row, "buffid", ";", kTalentTable, id)) return false;
    const auto value = row.find("value");
    std::string values = value == row.end() ? std::string() : value->second.asString();
    // Both separators occur as list marks, so they are made one: "10;abc,20" is checked as 10, abc
    // and 20, and abc is passed over as text.
    std::replace(values.begin(), values.end(), ';', ',');
    for (const std::string& piece : ValueLookup::fields(values, ',')) {
      // The piece is wrapped in a one-cell row so that the ordinary cell check can judge it.
      if (looksNumeric(piece) && !kTalentValueRange.admitsCell({{"value", cocos2d::Value(piece)}}, "value", kTalentTable, id)) {
        return false;
      }
    }
    return true;
  });
  return table;
}

}  // namespace

ZevuziDodOrazeru::ZevuziDodOrazeru()
{
  raceHeroTable = checkedRaces(cocos2d::FileUtils::getInstance()->getValueMapFromFile(kRaceTable));
  raceTalentTable = checkedTalents(cocos2d::FileUtils::getInstance()->getValueMapFromFile(kTalentTable));
}

RaceData* ZevuziDodOrazeru::keep(std::unique_ptr<RaceData> record)
{
  records().push_back(std::move(record));
  return records().back().get();
}

void ZevuziDodOrazeru::createRaceTable()
{
  DataController::excSqlVec({{"create table if not exists hero_race (id integer, raceLevel integer default 0, "
                              "raceExp integer default 1, setOff integer default 0)",
                              {}}});
}

bool ZevuziDodOrazeru::createTables()
{
  createRaceTable();
  return true;
}

// Each load makes new records and leaves the old ones in records(). A pointer taken earlier can
// still be read but no longer belongs to the list, so changes to it are not saved; fetch the race
// again after a load.
bool ZevuziDodOrazeru::loadRaces()
{
  races.clear();
  const auto rows = DataController::selectExc({"select * from hero_race", {}}, kSaveDatabaseName);
  for (const SqlRow& row : rows) {
    auto record = std::make_unique<RaceData>();
    const std::pair<const char*, int RaceData::*> columns[] = {
        {"id", &RaceData::id}, {"raceLevel", &RaceData::raceLevel}, {"raceExp", &RaceData::raceExp},
        {"setOff", &RaceData::setOff}};
    for (const auto& [column, field] : columns) {
      const auto found = row.find(column);
      // A missing or empty column leaves the field at its default.
      if (found != row.end() && !found->second.empty()) {
        (*record).*field = std::atoi(found->second.c_str());
      }
    }
    RaceData* kept = keep(std::move(record));
    // Only the id and the three progress columns are saved; name, quality, unlock data and the
    // rest come from the table on each load.
    initRaceData(kept->id, kept);
    races.push_back(kept);
  }
  return true;
}

void ZevuziDodOrazeru::dropRaceTable()
{
  DataController::excSqlVecNoUseTransaction({{"drop table if exists hero_race", {}}});
  inBar = false;
  races.clear();
  // The caller may be this manager: it goes at the end of the frame, not now.
  if (instanceSlot() == this) {
    autorelease();
    // Emptying the slot makes the next getInstance build a new manager, while this one lives on
    // until the pool releases it.
    instanceSlot() = nullptr;
  }
}

// Fills the static fields and leaves the progress fields alone. An unknown id gets nothing but its
// id, and a key absent from the row keeps the field's present value. Without a record a new one is
// allocated that records() does not own, so it falls to the caller.
RaceData* ZevuziDodOrazeru::initRaceData(int id, RaceData* record)
{
  RaceData* target = record ? record : new RaceData();
  target->id = id;
  const auto found = raceHeroTable.find(std::to_string(id));
  if (found == raceHeroTable.end() || found->second.getType() != cocos2d::Value::Type::MAP) {
    return target;
  }
  const cocos2d::ValueMap& entry = found->second.asValueMap();
  auto read = [&](const char* key, auto apply) {
    const auto value = entry.find(key);
    if (value != entry.end()) {
      apply(value->second);
    }
  };
  read("race", [&](const cocos2d::Value& v) { target->race = v.asInt(); });
  read("quality", [&](const cocos2d::Value& v) { target->quality = v.asInt(); });
  read("unlockType", [&](const cocos2d::Value& v) { target->unlockType = v.asInt(); });
  read("attackRating", [&](const cocos2d::Value& v) { target->attackRating = v.asFloat(); });
  read("survivalRating", [&](const cocos2d::Value& v) { target->survivalRating = v.asFloat(); });
  read("functionRating", [&](const cocos2d::Value& v) { target->functionRating = v.asFloat(); });
  const std::pair<const char*, std::string RaceData::*> texts[] = {
      {"name", &RaceData::name},   {"spine", &RaceData::spine},         {"story", &RaceData::story},
      {"talent", &RaceData::talent}, {"value", &RaceData::value},       {"unlockDes", &RaceData::unlockDes},
      {"eyes", &RaceData::eyes},   {"hair", &RaceData::hair},           {"mouth", &RaceData::mouth},
      {"attributeNumbers", &RaceData::attributeNumbers}, {"avatar", &RaceData::avatar}};
  for (const auto& [key, field] : texts) {
    read(key, [&](const cocos2d::Value& v) { (*target).*field = v.asString(); });
  }
  return target;
}

// setOff is 1 for the race in use, 2 for a singing race and 0 for the others. Null means that no
// loaded race is in use.
RaceData* ZevuziDodOrazeru::getSetOffRace() const
{
  for (RaceData* race : races) {
    if (race->setOff == 1) {
      return race;
    }
  }
  return nullptr;
}

// Finds only races with a saved row; null therefore means that the race is not unlocked.
RaceData* ZevuziDodOrazeru::getRaceById(int id) const
{
  for (RaceData* race : races) {
    if (race->id == id) {
      return race;
    }
  }
  return nullptr;
}

std::string ZevuziDodOrazeru::getRaceShowName(const RaceData* race) const
{
  if (!race) {
    return {};
  }
  // Kind 1 carries the player's nickname. Kinds 2 to 7 show the kind's name in brackets before
  // their own: kind 3 takes text 530003. Another kind gives an empty name.
  if (race->race == 1) {
    return DataController::getKTPlayUserNickName();
  }
  if (race->race >= 2 && race->race <= 7) {
    return "[" + LocalString::getLocalString(std::to_string(530000 + race->race)) + "]" +
           LocalString::getLocalString(race->name);
  }
  return {};
}

const cocos2d::ValueMap* ZevuziDodOrazeru::getTalentRow(const std::string& talentKey) const
{
  const auto found = raceTalentTable.find(talentKey);
  if (found == raceTalentTable.end() || found->second.getType() != cocos2d::Value::Type::MAP) return nullptr;
  return &found->second.asValueMap();
}

std::string ZevuziDodOrazeru::getTalentDescription(const std::string& talentKey, bool commaSeparated) const
{
  const auto found = raceTalentTable.find(talentKey);
  if (found == raceTalentTable.end() || found->second.getType() != cocos2d::Value::Type::MAP) {
    return {};
  }
  const cocos2d::ValueMap& entry = found->second.asValueMap();
  const auto des = entry.find("des");
  const auto value = entry.find("value");
  std::string text = des == entry.end() ? std::string() : LocalString::getLocalString(des->second.asString());
  // The row's value cell is cut at one separator, chosen by the caller, although the check at
  // loading accepts both.
  const std::vector<std::string> values =
      GameController::split(value == entry.end() ? std::string() : value->second.asString(), commaSeparated ? "," : ";");
  for (size_t i = 0; i < std::size(kTalentPlaceholders); ++i) {
    const std::string placeholder = kTalentPlaceholders[i];
    const size_t at = text.find(placeholder);
    if (at != std::string::npos) {
      // One occurrence is replaced for each list entry. A placeholder with no value left is
      // erased, so the raw mark does not show in the text.
      text.replace(at, placeholder.size(), i < values.size() ? values[i] : std::string());
    }
  }
  return text;
}

// The value cell holds two numbers. For unlock type 1, "2;30" asks for floor 30 on difficulty 2
// with that difficulty open; for type 2 it asks for 30 of home resource 2. Fewer than two parts,
// or another type, is never met.
bool ZevuziDodOrazeru::isUnlockConditionMet(const RaceData& race) const
{
  const std::vector<std::string> parts = GameController::split(race.value, ";");
  if (parts.size() < 2) return false;
  const int first = std::atoi(parts[0].c_str());
  const int second = std::atoi(parts[1].c_str());
  if (race.unlockType == 1) {
    GameController* game = GameController::getInstance();
    const int unlocked = game->getUnlockDifficulty(1);
    // Anything outside 2 to 4 counts as difficulty 1.
    const int level = unlocked >= 2 && unlocked <= 4 ? unlocked : 1;
    return game->getMaxFloor(1, first) >= second && level >= first;
  }
  if (race.unlockType == 2) return services().getHomeResourceCount(first) >= second;
  return false;
}

// Type 1 costs nothing and does nothing while unmet; type 2 shows a tip when the resources are
// short and otherwise pays. onUnlocked runs only after an unlock went through.
void ZevuziDodOrazeru::checkRaceUnlock(RaceData* race, const std::function<void()>& onUnlocked)
{
  if (!race) {
    return;
  }
  const std::vector<std::string> parts = GameController::split(race->value, ";");
  if (parts.size() < 2) {
    return;
  }
  const int first = std::atoi(parts[0].c_str());
  const int second = std::atoi(parts[1].c_str());
  if (race->unlockType == 1) {
    if (isUnlockConditionMet(*race)) {
      unlockRace(race->id);
      if (onUnlocked) {
        onUnlocked();
      }
    }
    return;
  }
  if (race->unlockType == 2) {
    if (!isUnlockConditionMet(*race)) {
      if (TipsLayer* tips = TipsLayer::createSingle(LocalString::getLocalString("540007"), "", nullptr, "CENTER")) {
        tips->show();
      }
      return;
    }
    // The race is saved in the payment's own transaction: nothing is paid for a race not kept.
    const int raceNumber = race->race;
    const RaceData fresh = unlockedRecord(race->id);
    // A refused payment ends here, before any reload, popup or callback.
    if (!services().consumeHomeResource(first, second, getSaveSql(fresh))) {
      return;
    }
    // The row was saved with the payment, so only the follow-up runs; unlockRace would write it
    // again.
    finishUnlock(fresh);
    if (raceNumber == kNagaRace) {
      NagaSkillManager::getInstance()->resetSkills(1);
    }
    if (onUnlocked) {
      onUnlocked();
    }
  }
}

// The table has no unique key on id, so an insert alone would add a second row for the race. The
// delete must come first, and both belong in one transaction, or a failure between them would lose
// the race.
SqlBatch ZevuziDodOrazeru::getSaveSql(const RaceData& race)
{
  return {{"delete from hero_race where id = ?", {static_cast<long long>(race.id)}},
          {"insert into hero_race (id, raceLevel, raceExp, setOff) values (?, ?, ?, ?)",
           {static_cast<long long>(race.id), static_cast<long long>(race.raceLevel),
            static_cast<long long>(race.raceExp), static_cast<long long>(race.setOff)}}};
}

bool ZevuziDodOrazeru::saveRaces(const std::vector<const RaceData*>& list) const
{
  SqlBatch batch;
  for (const RaceData* race : list) {
    const SqlBatch one = getSaveSql(*race);
    batch.insert(batch.end(), one.begin(), one.end());
  }
  // One transaction: a switch of the race in use never leaves two races, or half of one, behind.
  const bool saved = DataController::excSqlVec(batch);
  if (!saved) {
    cocos2d::log("races: save failed");
  }
  return saved;
}

// Covers only the loaded list; a race that is not in it gets no row from this.
bool ZevuziDodOrazeru::saveAll() const
{
  return saveRaces(std::vector<const RaceData*>(races.begin(), races.end()));
}

// Returns a free-standing copy at level 1 with no experience and not in use. It is neither in
// races nor in records(); the list gets its own record from the next load.
RaceData ZevuziDodOrazeru::unlockedRecord(int id)
{
  RaceData fresh;
  initRaceData(id, &fresh);
  fresh.raceLevel = 1;
  fresh.raceExp = 0;
  fresh.setOff = 0;
  return fresh;
}

void ZevuziDodOrazeru::unlockRace(int id)
{
  const RaceData fresh = unlockedRecord(id);
  (void)saveRaces({&fresh});
  finishUnlock(fresh);
}

// The row must already be saved, since the reload is what brings the race into the list. Race
// pointers taken from the list before this call are out of date afterwards.
void ZevuziDodOrazeru::finishUnlock(const RaceData& fresh)
{
  loadRaces();
  refreshDrinkingHero();
  services().showUnlockedPopup(fresh);
}

void ZevuziDodOrazeru::setRaceInUse(int id)
{
  // Only the mark 1 is cleared; singing races keep their 2, unless the chosen race is one of them
  // and becomes 1 below.
  for (RaceData* race : races) {
    if (race->setOff == 1) {
      race->setOff = 0;
    }
  }
  RaceData* target = getRaceById(id);
  RaceData fresh;
  if (target) {
    target->setOff = 1;
  } else {
    // A race that is not unlocked is described from the table for the calls below, but is not
    // added to the list or saved, so no loaded race is in use afterwards.
    initRaceData(id, &fresh);
  }
  (void)saveAll();
  const RaceData& used = target ? *target : fresh;
  // Kind 1 is passed as 0, not by its id.
  services().changeHeroRace(used.race == 1 ? 0 : used.id);
  // The werewolf race skips this refresh by day; the last refresh below runs for every race.
  if (!(used.race == kWerewolfRace && !services().isNight())) {
    services().refreshRaceBuffs();
  }
  refreshDrinkingHero();
  if (used.race == kNagaRace) {
    services().resetHeroSkills(1);
  }
  services().refreshRaceDependentBuffs();
}

// Marks the listed races as singing and ignores ids that are not unlocked. A race in use that is
// listed loses its 1, so getSetOffRace no longer finds it; races outside the list keep their mark.
void ZevuziDodOrazeru::setSingingRaces(const std::vector<int>& ids)
{
  for (RaceData* race : races) {
    if (std::find(ids.begin(), ids.end(), race->id) != ids.end()) {
      race->setOff = 2;
    }
  }
  (void)saveAll();
  refreshDrinkingHero();
  refreshSongingHero();
}

// Besides saving, this ends the singing: marks of 2 go back to 0, while the race in use keeps its
// 1. The marks must change before saveAll, or the old ones would return with the next load.
void ZevuziDodOrazeru::saveAllRaces()
{
  for (RaceData* race : races) {
    if (race->setOff == 2) {
      race->setOff = 0;
    }
  }
  (void)saveAll();
  refreshDrinkingHero();
  refreshSongingHero();
}
