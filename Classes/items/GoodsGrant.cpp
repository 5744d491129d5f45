/*
 * Wraps goods as reward entries that carry a maker, so a view is built only when the maker is
 * called.
 */
#include "items/GoodsGrant.h"

#include "items/EquipmentManager.h"
#include "items/GoodsView.h"

#include <memory>

namespace goodsgrant {

RunRewardInfo::Goods rewardGoods(GoodsData* goods)
{
  goods->retain();
  // Takes over the retain above: copies of the maker share this count, and the last one gone
  // releases the goods.
  std::shared_ptr<GoodsData> held(goods, [](GoodsData* kept) { kept->release(); });
  return {goods->getGoodsId(), [held]() -> cocos2d::Node* {
            GoodsView* view = GoodsView::create(held.get(), nullptr);
            if (view) view->setNewMark(false);
            return view;
          },
          goods->getHaveId()};
}

std::vector<RunRewardInfo::Goods> gainedGoods()
{
  std::vector<RunRewardInfo::Goods> gained;
  for (GoodsData* goods : EquipmentManager::getInstance()->getGoodsVec(1003)) gained.push_back(rewardGoods(goods));
  return gained;
}

}  // namespace goodsgrant
