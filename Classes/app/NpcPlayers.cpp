/*
 * Builds made-up player records from a table of rows keyed "1", "2" and so on. loadNpcPlayers
 * reads and range-checks the table, buildFromTable draws one row from each group of five, and
 * buildRecord turns a row into a player with floors, looks and equipment. Randomness and equipment
 * creation come in as functions, so the same steps can run with fixed draws and without real
 * items. shouldInstall then decides whether the result is used.
 */
#include "app/NpcPlayers.h"

#include "data/TableRange.h"
#include "items/EquipmentData.h"
#include "ui/AUtils.h"

#include "cocos2d/io/FileUtils.h"

#include <algorithm>

USING_NS_CC;

namespace {

constexpr const char* kTable = "npcdate.plist";
constexpr TableRange kLevelRange{1, 1000, 1};
// Floors over all difficulties together; beyond 400 every difficulty shows its 100.
constexpr TableRange kBestPlayRange{0, 2000000000, 0};
// The upper bound stays below 2,147,483,647, so an accepted value fits a 32-bit int when number
// reads it.
constexpr TableRange kCountRange{0, 2000000000, 0};
constexpr TableRange kIdRange{0, 99999999, 0};

// These keys are listed again in checkedTable; a new slot has to be added in both places, or its
// ids go unchecked.
const char* const kEquipmentSlots[] = {"weapon", "helm", "armor", "pant", "boot", "globe", "amulet", "ring"};

// A missing key reads as 0, which for a slot means no equipment with the maker used by
// loadNpcPlayers.
int number(const ValueMap& entry, const char* key)
{
  const auto found = entry.find(key);
  return found == entry.end() ? 0 : found->second.asInt();
}

}  // namespace

// With 12 entries the draws are (1, 6), (6, 11) and (11, 12), giving three picks. Neighbouring
// groups share a bound, so whether a row can come up twice depends on draw including its upper
// end. A count of 0 or 1 gives no picks.
std::vector<int> NpcPlayers::pickEntries(int entryCount, const Draw& draw)
{
  std::vector<int> picks;
  for (int i = 1; i < entryCount; i += 5) {
    picks.push_back(draw(i, std::min(i + 5, entryCount)));
  }
  return picks;
}

// Fills the difficulties in order, 100 floors each: 250 becomes 100, 100, 50, 0. From 400 upwards
// all four are 100, and a negative total gives four zeros.
std::array<int, 4> NpcPlayers::splitBestPlay(int bestPlay)
{
  std::array<int, 4> floors{};
  int rest = bestPlay;
  for (int& floor : floors) {
    floor = std::clamp(rest, 0, 100);
    rest = std::max(rest - 100, 0);
  }
  return floors;
}

GamePlayer* NpcPlayers::buildRecord(const ValueMap& entry, const Draw& draw, const MakeEquipment& makeEquipment)
{
  GamePlayer* record = GamePlayer::create();
  if (!record) return nullptr;
  record->setNickName("");
  record->setCharacterLevel(number(entry, "level"));
  const std::array<int, 4> floors = splitBestPlay(number(entry, "bestplay"));
  record->setMaxGameFloorNormal(floors[0]);
  record->setMaxGameFloorNightmare(floors[1]);
  record->setMaxGameFloorDevil(floors[2]);
  record->setMaxGameFloorPurgatory(floors[3]);
  record->setTotalGameFloor(number(entry, "totalplay"));
  record->setAchievementPoint(number(entry, "achievementpoint"));
  record->setWealth(number(entry, "gold"));
  record->setMonsterKillCount(number(entry, "kill"));
  // The three looks take their draws in the order eye, helm, mouth; a scripted draw depends on
  // that order. A draw of 4 gives eye 1004 and mouth 2004.
  record->setModelEye(1000 + draw(1, 10));
  record->setModelHelm(3000 - draw(1, 10));
  record->setModelMouth(2000 + draw(1, 10));
  record->setHelmetVisible(true);
  record->setIconURL("");
  Vector<GoodsData*> worn;
  for (const char* slot : kEquipmentSlots) {
    // A null piece leaves the slot out, so worn may be shorter than the slot list. If nothing was
    // made, setEquipments is not called at all.
    if (GoodsData* piece = makeEquipment(number(entry, slot))) {
      piece->setGoldPoint(true);
      worn.pushBack(piece);
    }
  }
  if (!worn.empty()) record->setEquipments(worn);
  return record;
}

NpcPlayers::Records NpcPlayers::buildFromTable(const ValueMap& table, const Draw& draw, const MakeEquipment& makeEquipment)
{
  Records records;
  for (int pick : pickEntries(static_cast<int>(table.size()), draw)) {
    const auto found = table.find(std::to_string(pick));
    // Picks come from the row count, not from the keys, so a gap in the numbering or a row that is
    // not a map is skipped and the list ends up shorter.
    if (found == table.end() || found->second.getType() != Value::Type::MAP) continue;
    if (GamePlayer* record = buildRecord(found->second.asValueMap(), draw, makeEquipment)) records.pushBack(record);
  }
  return records;
}

NpcPlayers::Records NpcPlayers::loadNpcPlayers()
{
  // The check runs before buildFromTable, so the number of picks follows the size of the checked
  // table.
  const ValueMap table = checkedTable(FileUtils::getInstance()->getValueMapFromFile(kTable));
  return buildFromTable(table, AUtils::getRandomInt, [](int id) -> GoodsData* {
    return id > 0 ? EquipmentData::create(1, id, false, false) : nullptr;
  });
}

// Takes the table by value and returns the checked copy, leaving the caller's own table untouched.
ValueMap NpcPlayers::checkedTable(ValueMap table)
{
  keepRowsInRange(table, kTable,
                  {{"level", kLevelRange}, {"bestplay", kBestPlayRange}, {"totalplay", kCountRange},
                   {"achievementpoint", kCountRange}, {"gold", kCountRange}, {"kill", kCountRange},
                   {"weapon", kIdRange}, {"helm", kIdRange}, {"armor", kIdRange}, {"pant", kIdRange},
                   {"boot", kIdRange}, {"globe", kIdRange}, {"amulet", kIdRange}, {"ring", kIdRange}});
  return table;
}

// An empty list is refused for every location, and location 1 is refused even when there are
// records.
bool NpcPlayers::shouldInstall(const Records& records, int location)
{
  return !records.empty() && location != 1;
}
