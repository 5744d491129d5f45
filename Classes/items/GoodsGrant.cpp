#include "items/GoodsGrant.h"

#include "items/EquipmentManager.h"

namespace goodsgrant {

std::vector<int> gainedGoodsIds()
{
  std::vector<int> ids;
  for (GoodsData* goods : EquipmentManager::getInstance()->getGoodsVec(1003)) ids.push_back(goods->getGoodsId());
  return ids;
}

}  // namespace goodsgrant
