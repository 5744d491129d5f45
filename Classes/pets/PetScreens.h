#pragma once

#include <functional>
#include <string>

// Where the game opens the pet screens. Screens not built yet log "not available yet" and open
// nothing; a screen set installs its own.
class PetScreens {
 public:
  virtual ~PetScreens() = default;

  // The unlock popup of the pet feature (town features list).
  virtual void showFeatureUnlocked();
  // The obtain performance of a new pet, at z-order 2997 on the running scene.
  virtual void showObtainPerformance(int petId, int performType);
  // The pet root screen (equipment and skill pages), from the dungeon or the town.
  virtual void openPetRoot();
  // The cherub panel on the running scene; onClosed runs when it closes. False when none opened.
  virtual bool openCherubs(std::function<void()> onClosed);
  // The pet preparation screen (pet list and skins), from the town's endless entrance.
  virtual void openPetPreparation();
  // The details card of any listed pet, owned or not.
  virtual void openPetDetails(int petId);
  // The expedition board, from the town's pet popup.
  virtual void openPetExpedition();

  // The installed screens, or the "not available yet" default. Not owned.
  static PetScreens& get();
  static void install(PetScreens* screens);

 protected:
  static void notAvailable(const std::string& what);
};
