/*
 * Combines one reward entry of the supply's plist with the player's progress and the record of
 * rewards already received. create returns an autoreleased object, so a caller that keeps it has
 * to retain it.
 */
#include "shop/SupplyDataRef.h"

#include "shop/ExploreSupplyManager.h"
#include "state/GameController.h"

namespace {

int intOf(const cocos2d::ValueMap& map, const char* key)
{
  const auto found = map.find(key);
  return found == map.end() ? 0 : found->second.asInt();
}

}  // namespace

SupplyDataRef* SupplyDataRef::create(int id, const std::string& rewardRecord)
{
  auto* entry = new (std::nothrow) SupplyDataRef();
  if (!entry) return nullptr;
  entry->init(id, rewardRecord);
  entry->autorelease();
  return entry;
}

void SupplyDataRef::init(int id, const std::string& rewardRecord)
{
  _id = id;
  // Set before the plist lookup, so it holds even for an id without an entry, for which the
  // remaining fields keep their initial values.
  _isReceived = ExploreSupplyManager::recordHas(rewardRecord, id);
  ExploreSupplyManager* manager = ExploreSupplyManager::getInstance();
  const cocos2d::ValueMap& plist = manager->getPlist();
  const auto found = plist.find(std::to_string(id));
  if (found == plist.end() || found->second.getType() != cocos2d::Value::Type::MAP) return;
  const cocos2d::ValueMap& entry = found->second.asValueMap();
  _mode = intOf(entry, "mode");
  GameController* game = GameController::getInstance();
  // Needs _mode, so it has to follow the line that reads it.
  _maxFloor = game->getMaxFloor(1, _mode);
  _layer = intOf(entry, "layer");
  const auto describe = entry.find("describe");
  if (describe != entry.end()) _describe = describe->second.asString();
  _diamonds = intOf(entry, "diamonds");
  const auto item = entry.find("Item");
  if (item != entry.end() && item->second.getType() == cocos2d::Value::Type::MAP) {
    const cocos2d::ValueMap& goods = item->second.asValueMap();
    _itemID1 = intOf(goods, "itemID1");
    _value1 = intOf(goods, "value1");
    _itemID2 = intOf(goods, "itemID2");
    _value2 = intOf(goods, "value2");
  }
  // A higher difficulty unlocked counts as the lower ones cleared.
  _canReceive = manager->getUnlockValue() != 0 && (_maxFloor >= _layer || game->getUnlockDifficulty(1) > _mode);
}

// 50 diamonds and two of goods 1001 give "93002,50;1001,2". Items with id or count 0, which is
// also what intOf yields for a missing key, are left out, and without any reward the text is
// empty.
std::string SupplyDataRef::rewardText() const
{
  std::string text;
  if (_diamonds > 0) text = "93002," + std::to_string(_diamonds);
  for (const auto& [goodsId, count] : {std::pair{_itemID1, _value1}, std::pair{_itemID2, _value2}}) {
    if (goodsId == 0 || count == 0) continue;
    text += (text.empty() ? "" : ";") + std::to_string(goodsId) + "," + std::to_string(count);
  }
  return text;
}
