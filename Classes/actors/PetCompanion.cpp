/*
 * Serves the installed link, or a shared do-nothing object while none is set.
 */
#include "actors/PetCompanion.h"

namespace {
PetCompanion gAbsent;
PetCompanion* gLink = nullptr;
}  // namespace

PetCompanion& PetCompanion::get() { return gLink ? *gLink : gAbsent; }
void PetCompanion::install(PetCompanion* link) { gLink = link; }
