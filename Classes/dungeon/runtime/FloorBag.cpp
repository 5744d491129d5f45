/*
 * Keeps one replaceable bag screen behind a static pointer, with a default object that get() falls
 * back to before install.
 */
#include "dungeon/runtime/FloorBag.h"

#include "cocos2d/base/Log.h"

namespace {
FloorBag gAbsent;
FloorBag* gBag = nullptr;
}  // namespace

// onClose is never run here, so the caller must act on the false result.
bool FloorBag::openBag(std::function<void()> /*onClose*/)
{
  cocos2d::log("floor: the bag screen is not available yet; the goods wait with their treasure");
  return false;
}

FloorBag& FloorBag::get() { return gBag ? *gBag : gAbsent; }

void FloorBag::install(FloorBag* bag) { gBag = bag; }
