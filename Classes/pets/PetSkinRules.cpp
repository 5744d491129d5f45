/*
 * Turns rows of the skin table into checked Skin values, derives the state a card shows, and
 * carries out the unlock. skinOf is the gate: a row it refuses comes back with complete false, and
 * unlock then declines it. stateOf works purely on the values passed in, while unlock looks up the
 * item and the achievement again, so payment does not rest on the state a card was drawn with.
 */
#include "pets/PetSkinRules.h"

#include "actors/ActorDeeds.h"
#include "data/DataController.h"
#include "data/TableRange.h"
#include "data/ValueLookup.h"
#include "items/EquipmentManager.h"
#include "items/ItemData.h"
#include "pets/Pet.h"
#include "pets/PetManager.h"

#include "cocos2d/base/Log.h"

#include <algorithm>

namespace petskin {

namespace {

int currentMode() { return EquipmentManager::getInstance()->getCurrentMode(); }

// Cost types beyond the three known ones cannot unlock; the cost is one goods of the goods table.
constexpr TableRange kCostTypeRange{0, 100, 0};
// Starting at 1 keeps 0 free, which Skin::goodsId uses for a skin without a cost item.
constexpr TableRange kGoodsIdRange{1, 99999999, 0};
constexpr size_t kLongestSkinName = 64;

}  // namespace

Skin skinOf(const cocos2d::ValueMap& table, const std::string& skinId)
{
  // Until the row has passed its checks this holds the defaults, with complete false, and the
  // early returns below hand it back that way.
  Skin out;
  if (skinId.empty()) {
    out.nameId = "731019";
    out.complete = true;
    return out;
  }
  const auto row = table.find(skinId);
  if (row == table.end() || row->second.getType() != cocos2d::Value::Type::MAP) return out;
  const cocos2d::ValueMap& values = row->second.asValueMap();
  const char* keys[] = {"skin", "name", "costtype", "costvalue"};
  // All four keys must be present before the values.at calls below, which throw on a missing key.
  out.complete = std::all_of(std::begin(keys), std::end(keys), [&](const char* key) { return values.count(key) > 0; });
  if (!out.complete) return out;
  const std::string spineSkin = values.at("skin").asString();
  // The length is counted in bytes: a name of 64 passes and one of 65 is refused.
  if (spineSkin.empty() || spineSkin.size() > kLongestSkinName) {
    cocos2d::log("table %s, row %s, key skin: a name of %zu bytes is outside 1..%zu; the row is left out", kTable,
                 skinId.c_str(), spineSkin.size(), kLongestSkinName);
    out.complete = false;
  }
  out.complete = out.complete && kCostTypeRange.admitsCell(values, "costtype", kTable, skinId) &&
                 kGoodsIdRange.admitsCell(values, "costvalue", kTable, skinId);
  if (!out.complete) return out;
  // The fields are filled after the last check, so a refused row does not leave half of its values
  // in the result.
  out.skin = spineSkin;
  out.nameId = values.at("name").asString();
  out.costType = values.at("costtype").asInt();
  out.goodsId = values.at("costvalue").asInt();
  return out;
}

State stateOf(const Skin& skin, const std::string& skinId, const std::string& ownedIds, const std::string& wornSkin,
              int itemCount, bool achievementGot)
{
  // Splitting the list compares whole ids: "12_15" holds "12" and "15" but not "1", which a plain
  // substring search would find.
  const std::vector<std::string> owned = ValueLookup::fields(ownedIds, '_');
  // A row the table lacks or refused is no default skin, whatever the record's default name says.
  const bool has = (skin.complete && skin.skin == kDefaultSkin) || std::find(owned.begin(), owned.end(), skinId) != owned.end();
  // Worn is decided by the Spine skin name, while ownership of a table skin is decided by its id.
  if (has) return skin.skin == wornSkin ? State::Worn : State::Owned;
  if (!skin.complete || skinId.empty()) return State::OutOfReach;
  switch (skin.costType) {
    case kItemCost:
    case kOtherItemCost: return itemCount >= 1 ? State::Unlockable : State::NeedsItem;
    case kItemOrAchievementCost: return itemCount > 0 || achievementGot ? State::Unlockable : State::NeedsItemOrAchievement;
    // A cost type such as 2 passes the range check in skinOf but has no way to be paid, so its
    // card shows the lock without text or button.
    default: return State::OutOfReach;
  }
}

bool unlock(Pet* pet, const std::string& skinId, const Skin& skin)
{
  PetData* record = pet ? pet->getPetData() : nullptr;
  if (!record || skinId.empty() || !skin.complete) return false;
  EquipmentManager* goods = EquipmentManager::getInstance();
  ItemData* item = goods->findItemData(currentMode(), skin.goodsId, false);
  const bool hasItem = item && item->getHaveNum() > 0;
  const bool achievement = ActorDeeds::get().isAchievementGot(kAchievement);
  // Type 3 accepts the item or the achievement; types 1 and 4 need the item, and other types are
  // refused.
  const bool allowed = skin.costType == kItemOrAchievementCost ? hasItem || achievement
                                                                : (skin.costType == kItemCost || skin.costType == kOtherItemCost) && hasItem;
  if (!allowed) return false;
  PetManager* pets = PetManager::getInstance();
  // The SQL is built from the record, so the id has to be added before saving; this copy is what a
  // failed save puts back.
  const std::string before = record->skinIds;
  record->addSkinId(skinId);
  SqlBatch write;
  // When the manager does not write to the database the batch stays empty, and the step below is
  // still run with it.
  if (pets->getWhriteToDb()) write = PetData::getSaveSql(record, pets->getUseTempTable());
  // An owned item is paid even where the achievement would open the skin alone.
  const bool saved = hasItem ? goods->reduceItemWith(item, 1, write) : DataController::excSqlVec(write);
  if (!saved) {
    record->skinIds = before;
    return false;
  }
  pet->refreshData();
  return true;
}

}  // namespace petskin
