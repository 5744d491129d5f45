/*
 * Gives callers the installed run or a static stand-by, never a null.
 */
#include "actors/DungeonRun.h"

namespace {
DungeonRun gAbsent;
DungeonRun* gRun = nullptr;
}  // namespace

DungeonRun& DungeonRun::get() { return gRun ? *gRun : gAbsent; }
void DungeonRun::install(DungeonRun* run) { gRun = run; }
