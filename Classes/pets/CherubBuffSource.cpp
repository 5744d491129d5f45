/*
 * Puts the battle buff texts of the cherub store in front of the buff manager's current feature
 * source.
 */
#include "pets/CherubBuffSource.h"

#include "battle/VornBuffManager.h"
#include "pets/CherubDataManager.h"

std::vector<std::vector<std::string>> CherubBuffSource::battleCherubBuffTexts() const
{
  return CherubDataManager::getInstance()->getBattleBuffTexts();
}

void CherubDataManager::installBuffSource()
{
  static CherubBuffSource* installed = nullptr;
  VornBuffManager* buffs = VornBuffManager::getInstance();
  // Without this check a repeated call would wrap the installed source in another one.
  if (installed != nullptr && &buffs->features() == installed) return;
  installed = new CherubBuffSource(&buffs->features());
  BuffSourceSet sources{&buffs->equipment(), &buffs->heroData(), installed};
  buffs->setSources(sources);
}
