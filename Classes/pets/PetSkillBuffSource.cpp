/*
 * Feeds the battle pet's skills to the buff manager by wrapping its current features source.
 * install puts the wrapper in place, and battlePetSkills builds a new list from the pet's records
 * at each call.
 */
#include "pets/PetSkillBuffSource.h"

#include "battle/VornBuffManager.h"
#include "pets/Pet.h"
#include "pets/PetData.h"
#include "pets/PetManager.h"
#include "pets/PetSkillData.h"

std::vector<PetSkillValues> PetSkillBuffSource::battlePetSkills() const
{
  std::vector<PetSkillValues> out;
  Pet* pet = PetManager::getInstance()->getBattlePet();
  const PetData* data = pet ? pet->getPetData() : nullptr;
  // Without a battle pet or its data the list is empty.
  if (!data) return out;
  for (const PetSkillData* skill : data->skills) {
    PetSkillValues values;
    values.id = skill->getSkillId();
    values.type = skill->getType();
    values.level = skill->getLevel();
    for (int n = 1; n <= 5; ++n) values.values.push_back(skill->value(n));
    for (int n = 1; n <= 3; ++n) values.values.push_back(skill->buff(n));
    out.push_back(std::move(values));
  }
  return out;
}

void PetSkillBuffSource::install()
{
  static PetSkillBuffSource* installed = nullptr;
  VornBuffManager* buffs = VornBuffManager::getInstance();
  // If the wrapper is still in place, a second call must not wrap it in itself. If the manager has
  // been given another features source since, that one is wrapped.
  if (installed != nullptr && &buffs->features() == installed) return;
  installed = new PetSkillBuffSource(&buffs->features());
  buffs->setSources(BuffSourceSet{&buffs->equipment(), &buffs->heroData(), installed});
}
