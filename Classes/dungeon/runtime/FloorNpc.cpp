/*
 * Creates NPC nodes through one replaceable maker function.
 */
#include "dungeon/runtime/FloorNpc.h"

#include "cocos2d/base/Log.h"

namespace {

FloorNpc::Maker& installedMaker()
{
  // Being local to the function, the slot is built on first use, so installing during static
  // start-up works too.
  static FloorNpc::Maker maker;
  return maker;
}

}  // namespace

void FloorNpc::installMaker(Maker maker) { installedMaker() = std::move(maker); }

FloorNpc* FloorNpc::create(int npcId, const cocos2d::Vec2& cell)
{
  if (!installedMaker()) {
    cocos2d::log("dungeon: no NPC maker is installed; NPC %d is not placed", npcId);
    return nullptr;
  }
  return installedMaker()(npcId, cell);
}
