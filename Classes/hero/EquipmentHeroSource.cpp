/*
 * Translates between the goods model's equipment objects and the plain piece records the hero
 * manager computes with. Outgoing pieces carry the equipment's address in their goods field;
 * queries about a piece look that address up again among the goods currently held before using it.
 * Nothing is cached here, so each call reads the goods lists as they stand.
 */
#include "hero/EquipmentHeroSource.h"

#include "hero/HeroManager.h"
#include "items/EquipmentManager.h"

#include "cocos2d/base/Log.h"

namespace {

constexpr int kActiveSuits = 0;
constexpr int kBagEquipmentList = 0;
constexpr int kItemPlusList = 3;

// The record must not be null; the effect keeps a pointer to it, so the record has to outlive the
// effect.
HeroSuitEffect effectOf(EquipmentSuitData* record) { return {record->type, record->value1, record}; }

}  // namespace

EquipmentHeroSource* EquipmentHeroSource::getInstance()
{
  static EquipmentHeroSource source;
  return &source;
}

void EquipmentHeroSource::install()
{
  HeroManager* hero = HeroManager::getInstance();
  hero->setEquipmentSource(getInstance());
  // Before the hero's first load there is nothing to refresh: the load computes it.
  EquipmentManager::getInstance()->setWornChangedHook([] {
    // The manager is looked up at each change instead of being captured at install time.
    HeroManager* manager = HeroManager::getInstance();
    if (manager->getUseData()) {
      manager->updateHeroAttribute(true);
    }
  });
}

HeroWornPiece EquipmentHeroSource::pieceOf(EquipmentData* equipment)
{
  HeroWornPiece piece;
  // Null equipment gives a default piece instead of failing.
  if (!equipment) {
    return piece;
  }
  piece.attributes = equipment;  // the piece's own fields hold the sum of its records
  piece.part = equipment->getPart();
  piece.wearerId = equipment->getWearerId();
  piece.suitId = equipment->getSuit();
  if (EquipmentSuitData* special = equipment->getSpSkill()) {
    piece.ownSuit = effectOf(special);
  }
  piece.hasSuitEffects = !equipment->getSuitDatas().empty();
  piece.goods = equipment;
  return piece;
}

EquipmentData* EquipmentHeroSource::equipmentOf(const HeroWornPiece& piece)
{
  if (!piece.goods) {
    return nullptr;
  }
  EquipmentManager* manager = EquipmentManager::getInstance();
  for (int kind : {kHeroWorn, kPetWorn, kBagEquipmentList}) {
    for (GoodsData* goods : manager->getGoodsVec(kind)) {
      // Only addresses are compared until a match is found, so a piece whose equipment has left
      // these lists is never dereferenced and ends as null.
      if (goods == piece.goods) {
        return dynamic_cast<EquipmentData*>(goods);
      }
    }
  }
  return nullptr;
}

std::vector<HeroWornPiece> EquipmentHeroSource::getWornPieces(int wearerKind) const
{
  std::vector<HeroWornPiece> pieces;
  if (wearerKind != kHeroWorn && wearerKind != kPetWorn) {
    return pieces;
  }
  for (GoodsData* goods : EquipmentManager::getInstance()->getGoodsVec(wearerKind)) {
    // Goods of another class in the list are skipped, so the result can be shorter than the list.
    if (auto* equipment = dynamic_cast<EquipmentData*>(goods)) {
      pieces.push_back(pieceOf(equipment));
    }
  }
  return pieces;
}

int EquipmentHeroSource::getSuitPieceCount(const HeroWornPiece& piece, const std::vector<HeroWornPiece>& worn) const
{
  EquipmentData* equipment = equipmentOf(piece);
  if (!equipment) {
    return 0;
  }
  cocos2d::Vector<EquipmentData*> list;
  for (const HeroWornPiece& other : worn) {
    // Worn pieces the goods model does not hold are left out and do not count towards the suit.
    if (EquipmentData* held = equipmentOf(other)) {
      list.pushBack(held);
    }
  }
  return EquipmentManager::getInstance()->getSuitPieceCount(equipment, list);
}

std::vector<HeroSuitEffect> EquipmentHeroSource::getSuitDataForCount(const HeroWornPiece& piece, int count) const
{
  std::vector<HeroSuitEffect> effects;
  if (EquipmentData* equipment = equipmentOf(piece)) {
    for (EquipmentSuitData* record : equipment->getSuitDataForCount(kActiveSuits, count)) {
      effects.push_back(effectOf(record));
    }
  }
  return effects;
}

std::vector<HeroItemPlus> EquipmentHeroSource::getItemPluses() const
{
  std::vector<HeroItemPlus> pluses;
  for (GoodsData* goods : EquipmentManager::getInstance()->getGoodsVec(kItemPlusList)) {
    if (auto* item = dynamic_cast<ItemData*>(goods)) {
      // An item without a first imbue is still reported, with level 0.
      pluses.push_back({item->getItemType(), item->getImbue1() ? item->getImbue1()->level : 0});
    }
  }
  return pluses;
}

void EquipmentHeroSource::saveAllGoods(int mode)
{
  // The interface returns nothing, so a failed save shows only in the log.
  if (!EquipmentManager::getInstance()->saveAllGoods(mode)) {
    cocos2d::log("the run's goods were not saved");
  }
}
