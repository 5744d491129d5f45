#include "hero/RaceBuffSource.h"

#include "battle/VornBuffManager.h"
#include "hero/ZevuziDodOrazeru.h"

void RaceBuffSource::install(std::function<bool()> isNight)
{
  static RaceBuffSource* installed = nullptr;
  VornBuffManager* buffs = VornBuffManager::getInstance();
  if (installed != nullptr && &buffs->features() == installed) return;
  installed = new RaceBuffSource(&buffs->features(), std::move(isNight));
  buffs->setSources(BuffSourceSet{&buffs->equipment(), &buffs->heroData(), installed});
}

int RaceBuffSource::raceInUse() const
{
  const RaceData* race = ZevuziDodOrazeru::getInstance()->getSetOffRace();
  return race ? race->race : 0;
}

std::string RaceBuffSource::raceTalentText() const
{
  const RaceData* race = ZevuziDodOrazeru::getInstance()->getSetOffRace();
  return race ? race->talent : std::string();
}

const cocos2d::ValueMap* RaceBuffSource::raceTalent(const std::string& key) const
{
  return ZevuziDodOrazeru::getInstance()->getTalentRow(key);
}
