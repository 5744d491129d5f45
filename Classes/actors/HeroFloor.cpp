/*
 * Hands out the installed floor, or one shared default while none is installed.
 */
#include "actors/HeroFloor.h"

namespace {
HeroFloor gNoFloor;
HeroFloor* gFloor = nullptr;
}  // namespace

HeroFloor& HeroFloor::get() { return gFloor ? *gFloor : gNoFloor; }
void HeroFloor::install(HeroFloor* floor) { gFloor = floor; }
