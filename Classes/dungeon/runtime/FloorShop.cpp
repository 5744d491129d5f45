#include "dungeon/runtime/FloorShop.h"

namespace {
FloorShop gAbsent;
FloorShop* gShop = nullptr;
}  // namespace

void FloorShop::discardFloorStock() {}

FloorShop& FloorShop::get() { return gShop ? *gShop : gAbsent; }

void FloorShop::install(FloorShop* shop) { gShop = shop; }
