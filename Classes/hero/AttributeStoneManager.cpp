/*
 * Owns all attribute stones, loads and saves them, and carries out gaining, feeding and slotting.
 * Methods that change stones first call ensureLoaded, then alter the list in memory, and saveAll
 * rewrites the whole table from it. Changes that touch slotted stones end with a refresh of the
 * stone buffs. Callers receive raw pointers into the list, which stay valid until that stone is
 * removed or the list is cleared.
 */
#include "hero/AttributeStoneManager.h"

#include "battle/VornBuffManager.h"
#include "data/DataController.h"
#include "data/HeaderStringConstants.h"
#include "data/TableRange.h"
#include "hero/HeroData.h"
#include "hero/HeroManager.h"
#include "hero/StoneAwardTipsLayer.h"
#include "hero/StoneBuffSource.h"
#include "hero/ZevuziDodOrazeru.h"
#include "items/EquipmentManager.h"
#include "items/ItemData.h"
#include "items/ItemEffects.h"
#include "state/GameController.h"
#include "ui/LocalString.h"
#include "ui/SoundController.h"

#include "cocos2d/base/Director.h"
#include "cocos2d/base/Log.h"
#include "cocos2d/io/FileUtils.h"
#include "cocos2d/scene/Scene.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kUseSound = 111;
constexpr const char* kInDungeonNoticeText = "5192191";
constexpr const char* kBagFullNoticeText = "5193022";
// A slot key is race * 10000 + group * 100 + index: race 3, group 1, index 2 give 30102, and
// dividing by 10000 gives the race back. Group and index must stay below 100 or keys would run
// into each other.
constexpr int kRaceFactor = 10000;
constexpr int kGroupFactor = 100;

// Returns a reference to the pointer itself, so getInstance and resetInstance can both replace it.
AttributeStoneManager*& instanceSlot()
{
  static AttributeStoneManager* instance = nullptr;
  return instance;
}

bool contains(const std::vector<int>& list, int value) { return std::find(list.begin(), list.end(), value) != list.end(); }

}  // namespace

AttributeStoneManager* AttributeStoneManager::getInstance()
{
  if (!instanceSlot()) instanceSlot() = new AttributeStoneManager();
  return instanceSlot();
}

// Destroys the stones along with the manager, so no stone pointer may be used afterwards. The next
// getInstance builds a new manager and reads the stone table again.
void AttributeStoneManager::resetInstance()
{
  delete instanceSlot();
  instanceSlot() = nullptr;
}

namespace {

// Stated bounds of the stone table: levels 1 to 100, experience and values well above the game's rows.
constexpr const char* kStoneTable = "attributeStone.plist";
constexpr TableRange kStoneLevelRange{1, 100, 1};
constexpr TableRange kDevourRange{0, 1000000, 0};
constexpr TableRange kRarityRange{1, 6, 1};
constexpr TableRange kStoneValueRange{0, 100000, 0};
// AttributeStoneData::addExp skips negative thresholds, so a level with -1 is never chosen.
constexpr TableRange kUpgradeExpRange{0, 1000000000, -1};  // -1: the level is out of reach

// Each stone's numbers kept in range; its level rows keyed outside 1 to 100 are left out.
cocos2d::ValueMap checkedStones(cocos2d::ValueMap table)
{
  keepRowsInRange(table, kStoneTable,
                  {{"levelCap", kStoneLevelRange}, {"devourExp", kDevourRange}, {"rare", kRarityRange}});
  keepNestedRowsInRange(table, kStoneTable, "stone", kStoneLevelRange,
                        {{"attributeValue", kStoneValueRange}, {"upgradeExp", kUpgradeExpRange}});
  return table;
}

}  // namespace

AttributeStoneManager::AttributeStoneManager()
{
  // The table is checked once here, and getStoneEntry serves every lookup from this checked copy.
  stoneTable = checkedStones(cocos2d::FileUtils::getInstance()->getValueMapFromFile(kStoneTable));
}

void AttributeStoneManager::installItemEffect()
{
  // The first function decides whether the item is refused, the second grants the stone. Both ask
  // getInstance when they run, so they hold no pointer that resetInstance could leave dangling.
  ItemEffects::install(kStoneItemType,
                       {[](ItemData*) {
                          if (EquipmentManager::inDungeon()) return ItemEffects::notice(kInDungeonNoticeText, true);
                          // A full stone bag only says so.
                          if (getInstance()->getBagFreeSpace() < 1) return ItemEffects::notice(kBagFullNoticeText, false);
                          return ItemEffects::Refusal();
                        },
                        [](ItemData* item) {
                          SoundController::PlaySoundWithType(kUseSound);
                          const int stoneId = item ? std::atoi(item->getRewardValue().c_str()) : 0;
                          (void)getInstance()->addStones({stoneId});
                        }});
}

void AttributeStoneManager::loadFromDb()
{
  // Replaces the list in memory, which invalidates every stone pointer handed out before.
  stones.clear();
  // A save that never held a stone has no table yet.
  const auto rows = DataController::tableIsExist("attribute_stone_table")
                        ? DataController::selectExc({"select * from attribute_stone_table", {}}, kSaveDatabaseName)
                        : std::vector<SqlRow>();
  // Missing columns read as 0.
  const auto column = [](const SqlRow& row, const char* name) {
    const auto found = row.find(name);
    return found == row.end() ? 0 : std::atoi(found->second.c_str());
  };
  for (const SqlRow& row : rows) {
    auto stone = std::make_unique<AttributeStoneData>();
    // The arguments go kind, unique number, slot, level, experience, which is not the order of the
    // table's columns.
    stone->initData(column(row, "attribute_stone_id"), column(row, "attribute_stone_hava_id"),
                    column(row, "attribute_stone_pos"), column(row, "attribute_stone_level"),
                    column(row, "attribute_stone_exp"));
    stones.push_back(std::move(stone));
  }
  // Set before the buffs are refreshed, so a call that came back into ensureLoaded would not start
  // a second load.
  loaded = true;
  refreshStoneBuffs();
}

void AttributeStoneManager::ensureLoaded()
{
  // A rewrite before the first load would replace the saved stones by an empty list.
  if (!loaded) loadFromDb();
}

void AttributeStoneManager::refreshStoneBuffs() const
{
  // The source is installed before the refresh that relies on it.
  StoneBuffSource::install();
  VornBuffManager::getInstance()->refreshAttributeStoneBuffs();
}

// Drops the table, creates it and inserts every stone, in that order. Stones removed from memory
// thus vanish from the save without a delete of their own, and for the same reason the list must
// be loaded before saving.
bool AttributeStoneManager::saveAll()
{
  SqlBatch batch = getDropStatements();
  const SqlBatch create = AttributeStoneData::getCreateStatements();
  batch.insert(batch.end(), create.begin(), create.end());
  for (const auto& stone : stones) {
    const SqlBatch insert = stone->getInsertStatements();
    batch.insert(batch.end(), insert.begin(), insert.end());
  }
  return DataController::excSqlVec(batch);
}

void AttributeStoneManager::dropTable()
{
  DataController::excSqlVecNoUseTransaction(getDropStatements());
  stones.clear();
  // Makes the next ensureLoaded ask the database again instead of trusting the emptied list.
  loaded = false;
}

SqlBatch AttributeStoneManager::getDropStatements() { return {{"drop table if exists attribute_stone_table;", {}}}; }

// Takes the next number from the counter kept in GameController and stores it back at once: with
// 41 stored, it returns 42 and stores 42, so the following call gets 43.
int AttributeStoneManager::nextHaveId()
{
  GameController* game = GameController::getInstance();
  const int next = game->getMaxHaveId() + 1;
  game->setMaxHaveId(next);
  return next;
}

// Adds one loose stone of level 1 per id; a repeated id gives several stones. Bag space is not
// checked here, so callers ask getBagFreeSpace first, as the item effect does. The slots stay as
// they were, so no buff refresh is needed.
std::vector<AttributeStoneData*> AttributeStoneManager::addStones(const std::vector<int>& stoneIds)
{
  ensureLoaded();
  std::vector<AttributeStoneData*> gained;
  for (int stoneId : stoneIds) {
    auto stone = std::make_unique<AttributeStoneData>();
    stone->initData(stoneId, nextHaveId(), 0, 1, 0);
    // Taken before the move. The pointer stays good because moving a unique_ptr, or growing the
    // vector, leaves the stone itself in place.
    gained.push_back(stone.get());
    stones.push_back(std::move(stone));
  }
  if (!saveAll()) cocos2d::log("stones: the gained stones were not saved");
  SoundController::PlaySoundWithType(kGainSound);
  cocos2d::Scene* running = cocos2d::Director::getInstance()->getRunningScene();
  // Without a running scene the tips are left out; the stones are already added.
  if (running) {
    if (auto* tips = StoneAwardTipsLayer::create(stoneIds)) running->addChild(tips, kTipsZOrder);
  }
  return gained;
}

AttributeStoneData* AttributeStoneManager::getStoneByUid(int haveId) const
{
  for (const auto& stone : stones) {
    if (stone->haveId == haveId) return stone.get();
  }
  return nullptr;
}

AttributeStoneData* AttributeStoneManager::getStoneInSlot(int slotKey) const
{
  // Loose stones have pos 0, so looking for key 0 would return some stone from the bag.
  if (slotKey <= 0) return nullptr;
  for (const auto& stone : stones) {
    if (stone->pos == slotKey) return stone.get();
  }
  return nullptr;
}

int AttributeStoneManager::getBagFreeSpace() const
{
  const auto loose = std::count_if(stones.begin(), stones.end(), [](const auto& stone) { return stone->pos == 0; });
  // Can drop below zero when more stones were added than fit, so callers test for less than 1.
  return kBagCapacity - static_cast<int>(loose);
}

// An empty map stands for kind 0, an unknown kind or a malformed row. The entry is returned by
// value, so callers may change theirs without touching the table.
cocos2d::ValueMap AttributeStoneManager::getStoneEntry(int stoneId) const
{
  if (stoneId == 0) return {};
  const auto found = stoneTable.find(std::to_string(stoneId));
  if (found == stoneTable.end() || found->second.getType() != cocos2d::Value::Type::MAP) return {};
  return found->second.asValueMap();
}

// Feeds loose stones to one stone, which may itself be slotted. Materials of 30 + 50 and 0 + 50
// add 130. The loop runs over the stones and not over the ids, so an id listed twice counts once;
// ids of slotted stones or of the fed stone are ignored.
void AttributeStoneManager::devour(int haveId, const std::vector<int>& materialIds)
{
  if (haveId < 0) return;
  ensureLoaded();
  AttributeStoneData* fed = getStoneByUid(haveId);
  if (!fed) return;
  int gain = 0;
  for (const auto& stone : stones) {
    if (stone.get() != fed && stone->isLoose() && contains(materialIds, stone->haveId)) {
      gain += stone->exp + stone->devourExp;
    }
  }
  // The gain is summed before the erase, which destroys the materials.
  fed->addExp(gain);
  const bool slotted = fed->pos > 0;
  stones.erase(std::remove_if(stones.begin(), stones.end(),
                              [fed, &materialIds](const auto& stone) {
                                // Must stay the same condition as in the sum above, or stones
                                // would vanish without giving experience or give it and remain.
                                return stone.get() != fed && stone->isLoose() && contains(materialIds, stone->haveId);
                              }),
               stones.end());
  if (!saveAll()) cocos2d::log("stones: the devour was not saved");
  // Feeding a loose stone changes no active buff.
  if (slotted) refreshStoneBuffs();
}

bool AttributeStoneManager::wouldReachLevelCap(int haveId, const std::vector<int>& materialIds) const
{
  const AttributeStoneData* stone = getStoneByUid(haveId);
  if (!stone) return false;
  // The cap's threshold is lifetime experience: with 300 needed, a stone at 200 and materials
  // worth 100 reach it. A missing threshold answers false, as there is nothing to reach.
  const int cap = stone->upgradeExpAt(stone->levelCap);
  if (cap < 0) return false;
  int sum = 0;
  for (const auto& other : stones) {
    if (contains(materialIds, other->haveId)) sum += other->exp + other->devourExp;
  }
  return stone->exp + sum >= cap;
}

bool AttributeStoneManager::setStoneInSlot(int haveId, int slotKey)
{
  if (haveId < 0) return false;
  ensureLoaded();
  AttributeStoneData* stone = getStoneByUid(haveId);
  if (!stone) return false;
  // Looked up before pos is changed; afterwards the search could find the new stone itself.
  AttributeStoneData* previous = getStoneInSlot(slotKey);
  stone->pos = slotKey;
  if (previous && previous != stone) {
    // The stone that held the slot is used up: its lifetime experience, without its devourExp,
    // passes to the new one. This has to happen before the erase destroys it.
    stone->addExp(previous->exp);
    stones.erase(std::remove_if(stones.begin(), stones.end(), [previous](const auto& s) { return s.get() == previous; }),
                 stones.end());
  }
  if (!saveAll()) cocos2d::log("stones: the slot change was not saved");
  refreshStoneBuffs();
  return true;
}

// attributeNumbers lists the hero level each slot needs. With "1,10,20", race 2, group 1 and a
// level 12 hero, keys 20100 and 20101 are open and 20102 is closed. Without base data the hero
// counts as level 0.
std::map<int, bool> AttributeStoneManager::getRaceSlotMap(const RaceData& race, int group) const
{
  std::map<int, bool> slots;
  const HeroData* base = HeroManager::getInstance()->getBaseData();
  const int heroLevel = base ? base->level : 0;
  int index = 0;
  for (const std::string& piece : GameController::split(race.attributeNumbers, ",")) {
    // Empty pieces take no index. getSlotUnlockLevel skips them the same way, so both give a slot
    // the same key.
    if (piece.empty()) continue;
    slots[race.race * kRaceFactor + group * kGroupFactor + index] = heroLevel >= std::atoi(piece.c_str());
    ++index;
  }
  return slots;
}

int AttributeStoneManager::getSlotUnlockLevel(const RaceData& race, int slotKey) const
{
  int index = 0;
  for (const std::string& piece : GameController::split(race.attributeNumbers, ",")) {
    if (piece.empty()) continue;
    if (race.race * kRaceFactor + kSlotGroup * kGroupFactor + index == slotKey) return std::atoi(piece.c_str());
    ++index;
  }
  // A key that matches no slot of this race reads as level 0.
  return 0;
}

std::vector<AttributeStoneData*> AttributeStoneManager::stonesOfRace(int race, bool withLoose) const
{
  std::vector<AttributeStoneData*> list;
  for (const auto& stone : stones) {
    // Dividing the key by 10000 leaves the race: 30102 belongs to race 3. Loose stones belong to
    // no race and come along on request.
    if ((stone->pos > 0 && stone->pos / kRaceFactor == race) || (withLoose && stone->isLoose())) {
      list.push_back(stone.get());
    }
  }
  return list;
}

std::vector<AttributeStoneData*> AttributeStoneManager::getSlottedStones() const
{
  return stonesOfRace(raceInUse().race, false);
}

std::vector<AttributeStoneData*> AttributeStoneManager::getBagStones() const
{
  return stonesOfRace(raceInUse().race, true);
}

// Unlike the two lists above, this one covers the stones of every race.
std::vector<AttributeStoneData*> AttributeStoneManager::getStones() const
{
  std::vector<AttributeStoneData*> list;
  for (const auto& stone : stones) list.push_back(stone.get());
  return list;
}

// Returns a copy, so the fallback object can be freed on leaving. The default race steps in when
// none has been set off.
RaceData AttributeStoneManager::raceInUse()
{
  ZevuziDodOrazeru* races = ZevuziDodOrazeru::getInstance();
  if (const RaceData* race = races->getSetOffRace()) return *race;
  const std::unique_ptr<RaceData> fallback(races->initRaceData(ZevuziDodOrazeru::kDefaultRaceId, nullptr));
  return *fallback;
}
