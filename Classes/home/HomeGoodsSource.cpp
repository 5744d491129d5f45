/*
 * Answers the racks' questions about goods by asking EquipmentManager, with the display kind
 * choosing which of its two lookups is used.
 */
#include "home/HomeGoodsSource.h"

#include "home/HomeIds.h"
#include "items/EquipmentData.h"
#include "items/EquipmentManager.h"

namespace {
constexpr int kOwnedGoods = 1000;
}

int EquipmentGoodsSource::displayedHaveId(int displayKind, int goodsId) const
{
  EquipmentManager* goods = EquipmentManager::getInstance();
  const EquipmentData* piece = displayKind == HomeIds::kEquipmentRack ? goods->findHomeDisplayGoods(goodsId)
                                                                      : goods->findRackEquipment(goodsId);
  return piece ? piece->getHaveId() : 0;
}

std::vector<int> EquipmentGoodsSource::unwornGoodsIds() const
{
  std::vector<int> ids;
  // Nothing is merged: two unworn entries with the same goods id yield that id twice.
  for (const GoodsData* goods : EquipmentManager::getInstance()->getGoodsVec(kOwnedGoods)) {
    if (!goods->isWorn()) ids.push_back(goods->getGoodsId());
  }
  return ids;
}
