#include "pets/PetRun.h"

#include "pets/CherubDataManager.h"
#include "pets/PetExploreManager.h"
#include "pets/PetManager.h"

#include "cocos2d/base/Log.h"

namespace petrun {

namespace {

int& startPet()
{
  static int petId = 0;
  return petId;
}

}  // namespace

void setStartPet(int petId) { startPet() = petId; }

bool openTables()
{
  PetManager* pets = PetManager::getInstance();
  pets->setUseTempTable(false);
  pets->setWhriteToDb(true);
  const bool ok = pets->createAndUpgradeTables();
  const bool loaded = pets->loadPets(false);
  if (loaded && startPet() != 0 && pets->getPetCount() == 0 && !pets->obtainPet(startPet(), false)) {
    cocos2d::log("pets: no pet %d to start with", startPet());
  }
  // The expedition sites, and the pets they hold: a pet out is on a site's team.
  PetExploreManager* explore = PetExploreManager::getInstance();
  const bool sites = explore->upgradeTables() && explore->loadExploreData();
  if (loaded && sites) explore->checkPetStates();
  // The cherubs at war give the battle pet their buffs, so they come after the pets.
  const bool cherubs = CherubDataManager::getInstance()->loadFromDb();
  return loaded && ok && cherubs && sites;
}


bool saveRun()
{
  PetManager* pets = PetManager::getInstance();
  return !pets->getUseTempTable() || pets->saveAllPets();
}

bool leaveRun(int mode, bool finished)
{
  PetManager* pets = PetManager::getInstance();
  bool ok = true;
  if (finished && pets->getUseTempTable()) {
    ok = pets->copyTables(mode, true, false);
    if (!ok) cocos2d::log("pets: the run's pets did not reach home");
  }
  pets->setUseTempTable(false);
  pets->setWhriteToDb(true);
  return pets->loadPets(false) && ok;
}

}  // namespace petrun
