/*
 * Registers a maker for each of five building kinds, so that TownsBuildingLayer can create the
 * specialised layers without naming their classes. Every maker passes the click handler on to its
 * layer's create function.
 */
#include "town/TownBuildings.h"

#include "town/TownsDreamVornLayer.h"
#include "town/TownsInfiniteVornLayer.h"
#include "town/TownsShopLayer.h"
#include "town/TownsVornLayer.h"
#include "town/TownsWarehouseLayer.h"

namespace TownBuildings {

// A maker serves only buildings created after it is set, so this has to run before the town builds
// them. The lambdas capture nothing and therefore depend on no object's lifetime.
void install()
{
  using Kind = TownsBuildingLayer::Kind;
  TownsBuildingLayer::setMaker(Kind::Vorn, [](TownsBuildingLayer::ClickHandler onClick) -> TownsBuildingLayer* {
    return TownsVornLayer::create(std::move(onClick));
  });
  TownsBuildingLayer::setMaker(Kind::Shop, [](TownsBuildingLayer::ClickHandler onClick) -> TownsBuildingLayer* {
    return TownsShopLayer::create(std::move(onClick));
  });
  TownsBuildingLayer::setMaker(Kind::InfiniteVorn, [](TownsBuildingLayer::ClickHandler onClick) -> TownsBuildingLayer* {
    return TownsInfiniteVornLayer::create(std::move(onClick));
  });
  TownsBuildingLayer::setMaker(Kind::DreamVorn, [](TownsBuildingLayer::ClickHandler onClick) -> TownsBuildingLayer* {
    return TownsDreamVornLayer::create(std::move(onClick));
  });
  TownsBuildingLayer::setMaker(Kind::Warehouse, [](TownsBuildingLayer::ClickHandler onClick) -> TownsBuildingLayer* {
    return TownsWarehouseLayer::create(std::move(onClick));
  });
}

}  // namespace TownBuildings
