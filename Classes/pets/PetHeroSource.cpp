#include "pets/PetHeroSource.h"

#include "pets/PetManager.h"

std::optional<HeroBattlePet> PetHeroSource::getBattlePet() const
{
  Pet* pet = PetManager::getInstance()->getBattlePet();
  PetData* data = pet ? pet->getPetData() : nullptr;
  if (!data) return std::nullopt;
  HeroBattlePet out;
  for (PetSkillData* skill : data->skills) out.skills.push_back({skill->getSkillId(), skill->getLevel(), skill->value(1), skill->value(2)});
  // The manager reads hp, attack and defence with their buffs; the record holds them so.
  BaseData* values = BaseData::create();
  values->initOneData(data);
  values->hp = data->getMaxHpWithBuff();
  values->atk_min = data->getMinAtkWithBuff();
  values->atk_max = data->getMaxAtkWithBuff();
  values->defence = data->getDefWithBuff();
  out.values = values;
  return out;
}
