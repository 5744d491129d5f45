#include "items/EquipmentManager.h"
#include "items/GoodsIds.h"
#include "items/ItemData.h"
#include "items/ItemEffects.h"

namespace {

bool usableAnywhere(int type)
{
  return (type >= 7 && type <= 18) || type == 24 || type == 25 || (type >= 28 && type <= 30) ||
         (type >= 101 && type <= 106) || (type >= 108 && type <= 115) || type == 500 || type == 600 || type == 800 ||
         type == 900;
}

}  // namespace

bool ItemData::isUsable() const
{
  if (!EquipmentManager::inDungeon()) {
    return usableAnywhere(getItemType());
  }
  // In the dungeon every use goes through the hero's states; there is no dungeon hero yet.
  return false;
}

void ItemData::use(UseCallback callback, bool /*showEffect*/)
{
  ItemEffects::setLastRefusal({});
  const int type = getItemType();
  const std::string owner = ItemEffects::ownerOf(type);
  const ItemEffects::Effect* effect = ItemEffects::find(type);
  if (!effect) {
    if (!owner.empty()) {
      ItemEffects::setLastRefusal("not available yet: " + owner);
      report(callback, false);
    }
    return;
  }
  if (getHaveNum() <= 0) {
    ItemEffects::setLastRefusal("none left");
    report(callback, false);
    return;
  }
  // Every check that can refuse runs before the item is consumed.
  if (const std::string reason = effect->check ? effect->check(this) : std::string(); !reason.empty()) {
    ItemEffects::setLastRefusal(reason);
    report(callback, false);
    return;
  }
  retain();
  if (!EquipmentManager::getInstance()->reduceItem(this, 1)) {
    ItemEffects::setLastRefusal("none left");
    report(callback, false);
    release();
    return;
  }
  if (effect->apply) effect->apply(this);
  report(callback, true);
  release();
}
