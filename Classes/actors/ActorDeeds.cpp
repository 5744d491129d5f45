/*
 * Keeps the installed counters and lends a do-nothing instance while there are none.
 */
#include "actors/ActorDeeds.h"

namespace {
ActorDeeds gUncounted;
ActorDeeds* gDeeds = nullptr;
}  // namespace

ActorDeeds& ActorDeeds::get() { return gDeeds ? *gDeeds : gUncounted; }
void ActorDeeds::install(ActorDeeds* deeds) { gDeeds = deeds; }
