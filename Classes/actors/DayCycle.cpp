/*
 * Keeps a borrowed pointer to the day cycle, with a static default while it is null.
 */
#include "actors/DayCycle.h"

namespace {
DayCycle gAlwaysDay;
DayCycle* gCycle = nullptr;
}  // namespace

DayCycle& DayCycle::get() { return gCycle ? *gCycle : gAlwaysDay; }
void DayCycle::install(DayCycle* cycle) { gCycle = cycle; }
