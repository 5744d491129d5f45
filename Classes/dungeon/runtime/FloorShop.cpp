#include "dungeon/runtime/FloorShop.h"

#include "cocos2d/base/Log.h"

namespace {
FloorShop gAbsent;
FloorShop* gShop = nullptr;
}  // namespace

bool FloorShop::open(int npcId, std::function<void()> /*onClosed*/)
{
  cocos2d::log("floor: no shop is installed; shopkeeper %d opens nothing", npcId);
  return false;
}

void FloorShop::discardFloorStock() {}

FloorShop& FloorShop::get() { return gShop ? *gShop : gAbsent; }

void FloorShop::install(FloorShop* shop) { gShop = shop; }
