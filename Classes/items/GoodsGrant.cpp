#include "items/GoodsGrant.h"

#include "items/EquipmentManager.h"
#include "items/GoodsTables.h"

namespace goodsgrant {

Result grantAward(int mode, const std::string& awardId, int count)
{
  Result result;
  if (awardId.empty() || count < 1) return result;
  result.goodsId = goodstables::toInt(awardId);
  auto* manager = EquipmentManager::getInstance();
  GoodsData* goods = manager->createGoodsData(mode, result.goodsId, true, false);
  if (!goods) return result;
  goods->setHaveNumRaw(count);
  cocos2d::Vector<GoodsData*> one;
  one.pushBack(goods);
  if (!manager->hasBagSpaceFor(one)) {
    result.bagFull = true;
    return result;
  }
  result.granted = manager->addGoods(mode, goods, true);
  return result;
}

std::vector<int> gainedGoodsIds()
{
  std::vector<int> ids;
  for (GoodsData* goods : EquipmentManager::getInstance()->getGoodsVec(1003)) ids.push_back(goods->getGoodsId());
  return ids;
}

}  // namespace goodsgrant
