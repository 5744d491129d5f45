/*
 * Fills the pet manager with a small fixed set of pets, then opens the pet root screen over it.
 * The order matters: the pets are in place before the screen is created.
 */
#include "pets/PetGalleryPage.h"

#include "pets/Pet.h"
#include "pets/PetManager.h"
#include "pets/PetRootLayer.h"

void PetGalleryPage::installFixture()
{
  PetManager* pets = PetManager::getInstance();
  pets->resetForTests();
  pets->setWhriteToDb(false);
  for (int id : {kFox, kSpirit}) {
    Pet* pet = pets->createPet(id);
    if (!pet) continue;
    PetData* record = pet->getPetData();
    if (id == kFox) {
      PetData::applyLevel(record, kFoxLevel);
      record->actStatus = PetData::kAtWar;
      // The level is set in the record and on the skill object; the size test covers a pet without
      // a second skill.
      record->skillLevels[1] = 2;
      if (record->skills.size() > 1) record->skills.at(1)->setLevel(2);
    }
    pets->addPet(pet);
    pet->refreshData();
  }
}

cocos2d::Node* PetGalleryPage::create()
{
  installFixture();
  PetRootLayer* root = PetRootLayer::create(nullptr);
  // The gallery's own "Next" stands where the back button is.
  if (root) {
    root->enumerateChildren("//PetBackButton", [](cocos2d::Node* back) {
      back->getParent()->setVisible(false);
      return true;
    });
  }
  return root;
}
