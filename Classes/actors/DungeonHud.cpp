/*
 * Hands out the installed HUD, or a static do-nothing one while none is set.
 */
#include "actors/DungeonHud.h"

namespace {
DungeonHud gAbsent;
DungeonHud* gHud = nullptr;
}  // namespace

DungeonHud& DungeonHud::get() { return gHud ? *gHud : gAbsent; }
void DungeonHud::install(DungeonHud* hud) { gHud = hud; }
