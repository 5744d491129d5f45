/*
 * Routes requests for pet screens to an installed object, or to a default one that opens the
 * cherub panel and logs the other requests. Callers go through get at each use, so a later install
 * takes effect from the next call.
 */
#include "pets/PetScreens.h"

#include "pets/CherubLayer.h"

#include "cocos2d/base/Log.h"

namespace {

// Returning a reference to the pointer lets install write the same variable that get reads.
PetScreens*& installed()
{
  static PetScreens* screens = nullptr;
  return screens;
}

}  // namespace

void PetScreens::notAvailable(const std::string& what) { cocos2d::log("%s: not available yet", what.c_str()); }

void PetScreens::showFeatureUnlocked() { notAvailable("pet feature unlock popup"); }

void PetScreens::showObtainPerformance(int petId, int performType)
{
  notAvailable("pet obtain performance " + std::to_string(petId) + " kind " + std::to_string(performType));
}

void PetScreens::openPetRoot() { notAvailable("pet root screen"); }

bool PetScreens::openCherubs(std::function<void()> onClosed) { return CherubLayer::open(std::move(onClosed)) != nullptr; }

void PetScreens::openPetPreparation() { notAvailable("pet preparation screen"); }

void PetScreens::openPetDetails(int petId) { notAvailable("pet details " + std::to_string(petId)); }

void PetScreens::openPetExpedition() { notAvailable("pet expedition board"); }

PetScreens& PetScreens::get()
{
  static PetScreens fallback;
  // Installing null brings the default object back.
  return installed() ? *installed() : fallback;
}

void PetScreens::install(PetScreens* screens) { installed() = screens; }
