/*
 * Keeps a replaceable stock handler behind a static pointer; its default discards nothing and
 * reports saving as successful.
 */
#include "dungeon/runtime/FloorShop.h"

namespace {
FloorShop gAbsent;
FloorShop* gShop = nullptr;
}  // namespace

void FloorShop::discardFloorStock() {}

bool FloorShop::saveFloorStock() { return true; }

FloorShop& FloorShop::get() { return gShop ? *gShop : gAbsent; }

void FloorShop::install(FloorShop* shop) { gShop = shop; }
