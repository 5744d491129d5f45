/*
 * Builds a town building from its table row, or through a maker installed for its kind, and passes
 * its area hits to a click handler. The constructor copies the row into the base's fields, init
 * loads the skeleton from them and registers the touch listener, and the base's tap test ends in
 * onBoundClick.
 */
#include "town/TownsBuildingLayer.h"

#include <array>
#include <iterator>

USING_NS_CC;

namespace {

// kind, layer name, skeleton, defaults, begin/during pairs, tap areas, one-shot tap areas
const TownsBuildingLayer::Spec kSpecs[] = {
    {TownsBuildingLayer::Kind::Vorn, "TownsVornLayer", "towns_vorn", 2, 1, 1, 1},
    {TownsBuildingLayer::Kind::Shop, "TownsShopLayer", "towns_shop", 1, 1, 1, 0},
    {TownsBuildingLayer::Kind::Smithy, "TownsSmithyLayer", "camp_smithy", 4, 4, 6, 2},
    {TownsBuildingLayer::Kind::Warehouse, "TownsWarehouseLayer", "towns_warehouse", 1, 1, 1, 0},
    {TownsBuildingLayer::Kind::Mission, "TownsMissionLayer", "towns_mission", 1, 1, 2, 0},
    {TownsBuildingLayer::Kind::InfiniteVorn, "TownsInfiniteVornLayer", "towns_infinite_vorn", 1, 1, 1, 0},
    {TownsBuildingLayer::Kind::DreamVorn, "TownsDreamVornLayer", "towns_dream_vorn", 1, 1, 1, 0},
};

std::array<TownsBuildingLayer::Maker, std::size(kSpecs)>& makers()
{
  static std::array<TownsBuildingLayer::Maker, std::size(kSpecs)> installed;
  return installed;
}

}  // namespace

void TownsBuildingLayer::setMaker(Kind kind, Maker maker) { makers()[static_cast<size_t>(kind)] = std::move(maker); }

const TownsBuildingLayer::Maker& TownsBuildingLayer::makerOf(Kind kind) { return makers()[static_cast<size_t>(kind)]; }

// The kind is used directly as the row number, so kSpecs must stay in the order of Kind; the
// makers table is indexed the same way.
const TownsBuildingLayer::Spec& TownsBuildingLayer::specOf(Kind kind)
{
  return kSpecs[static_cast<int>(kind)];
}

TownsBuildingLayer::TownsBuildingLayer(Kind kind, ClickHandler onClick) : _kind(kind), _onClick(std::move(onClick))
{
  // These fields must be set before init, which loads the skeleton from them. A derived
  // constructor runs later and may overwrite them.
  const Spec& spec = specOf(kind);
  _skeletonFile = std::string(spec.skeleton) + ".json";
  _atlasFile = std::string(spec.skeleton) + ".atlas";
  _defaultCount = spec.defaults;
  _beginCount = spec.begins;
  _boundCount = spec.bounds;
  _onceBoundCount = spec.onceBounds;
  _layerName = spec.layerName;
}

TownsBuildingLayer* TownsBuildingLayer::create(Kind kind, ClickHandler onClick)
{
  // The maker's result is returned as it is, null included, with no fallback to the table.
  if (const Maker& maker = makers()[static_cast<size_t>(kind)]) return maker(std::move(onClick));
  auto* layer = new (std::nothrow) TownsBuildingLayer(kind, std::move(onClick));
  if (layer && layer->init()) {
    layer->autorelease();
    return layer;
  }
  // A layer whose init failed was not handed to the autorelease pool, so it is deleted directly.
  delete layer;
  return nullptr;
}

bool TownsBuildingLayer::init()
{
  if (!TownsBaseLayer::init()) return false;
  setName(_layerName);
  auto* listener = EventListenerTouchOneByOne::create();
  // Other listeners still receive the touch after this layer has claimed it.
  listener->setSwallowTouches(false);
  // The calls are virtual, so a derived building's handlers are reached without a second listener.
  // The dispatcher drops the listener with this node, which lets the lambdas hold a plain this.
  listener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
  listener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
  listener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
  _eventDispatcher->addEventListenerWithSceneGraphPriority(listener, this);
  return true;
}

void TownsBuildingLayer::onBoundClick(const std::string& name)
{
  if (_onClick) _onClick(_kind, name);
}
