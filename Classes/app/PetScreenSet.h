#pragma once

#include "pets/PetScreens.h"

// The pet screens the game opens: the pet root screen from the town and the dungeon, the obtain
// performance, the preparation screen and the details card. The cherub panel stays with its owner.
class PetScreenSet : public PetScreens {
 public:
  static constexpr int kNoBattlePetText = 731005;

  // The first pet opens the pet feature: its popup joins the town's unlock queue.
  void showFeatureUnlocked() override;
  void showObtainPerformance(int petId, int performType) override;
  void openPetRoot() override;
  void openPetPreparation() override;
  void openPetDetails(int petId) override;
  void openPetExpedition() override;

  // Installs the set and the town's pet button opener.
  static void install();
};
