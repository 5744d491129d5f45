#pragma once

// Id classes, kinds, locations and modes of goods.
namespace goods {

constexpr int kIdClassDivisor = 10000;
inline int idClass(int goodsId) { return goodsId / kIdClassDivisor; }

// Goods kinds.
constexpr int kKindEquipment = 0;
constexpr int kKindItem = 1;
constexpr int kKindItemTypeOne = 2;
constexpr int kKindItemPlus = 3;

// Locations (column in_ware_house and the number of the goods table a row lives in).
constexpr int kWarehouse = 1;
constexpr int kBag = 2;
constexpr int kSpinnerShop = 5;
constexpr int kDreamBag = 8;
constexpr int kFurtherBag = 11;
constexpr int kRack = 12;
constexpr int kDisplay = 13;
constexpr int kFirstLocation = 1;
constexpr int kLastEquipmentLocation = 13;
constexpr int kLastItemLocation = 11;
inline bool isShopLocation(int location)
{
  return (location >= 3 && location <= 7) || location == 9 || location == 10;
}
// Locations whose rows exist only in the "_temp" tables.
inline bool livesOnlyInTemp(int location) { return location == kDreamBag || location == kFurtherBag; }

constexpr int kDreamMode = 2;
inline bool isGoodsMode(int mode) { return mode >= 1 && mode <= 5; }
// The bag location of a mode; 0 for modes without goods.
inline int bagLocation(int mode) { return mode == kDreamMode ? kDreamBag : (isGoodsMode(mode) ? kBag : 0); }

constexpr int kBagPageSlots = 21;
constexpr int kWarehousePageSlots = 10;
constexpr int kMaxStrengthenLevel = 15;
constexpr int kMaxEquipmentLevel = 40;
// Equipment that keeps a prize pool of the repair table's list for its level and rarity.
constexpr int kPrizePoolHelmFine = 220003;
constexpr int kPrizePoolHelmRich = 220004;
constexpr int kMaxSuitPieces = 5;
constexpr int kItemTypeCodex = 300;
constexpr int kPetWearer = 9999;
constexpr int kStartWearer = 1;
constexpr int kStartWeaponId = 10000;
constexpr int kStartArmourId = 30000;
constexpr int kCarriedItemId = 90010;
constexpr int kDungeonScene = 2;

}  // namespace goods
