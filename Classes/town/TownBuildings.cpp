#include "town/TownBuildings.h"

#include "town/TownsInfiniteVornLayer.h"
#include "town/TownsShopLayer.h"
#include "town/TownsVornLayer.h"
#include "town/TownsWarehouseLayer.h"

namespace TownBuildings {

void install()
{
  using Kind = TownsBuildingLayer::Kind;
  TownsBuildingLayer::setFactory(Kind::Vorn, [](TownsBuildingLayer::ClickHandler onClick) -> TownsBuildingLayer* {
    return TownsVornLayer::create(std::move(onClick));
  });
  TownsBuildingLayer::setFactory(Kind::Shop, [](TownsBuildingLayer::ClickHandler onClick) -> TownsBuildingLayer* {
    return TownsShopLayer::create(std::move(onClick));
  });
  TownsBuildingLayer::setFactory(Kind::InfiniteVorn, [](TownsBuildingLayer::ClickHandler onClick) -> TownsBuildingLayer* {
    return TownsInfiniteVornLayer::create(std::move(onClick));
  });
  TownsBuildingLayer::setFactory(Kind::Warehouse, [](TownsBuildingLayer::ClickHandler onClick) -> TownsBuildingLayer* {
    return TownsWarehouseLayer::create(std::move(onClick));
  });
}

}  // namespace TownBuildings
