/*
 * Answers the buff manager's questions about race, talents, naga skills and pearls by asking the
 * race and naga managers at each call, so a change there shows at the next query. install wraps
 * the features source then in place and passes the equipment and hero sources on unchanged.
 */
#include "hero/RaceBuffSource.h"

#include "battle/VornBuffManager.h"
#include "hero/NagaSkillManager.h"
#include "hero/ZevuziDodOrazeru.h"

void RaceBuffSource::install(std::function<bool()> isNight)
{
  static RaceBuffSource* installed = nullptr;
  VornBuffManager* buffs = VornBuffManager::getInstance();
  // A repeated call does nothing while this source is still in place. If another one has replaced
  // it, a new wrapper goes in front of that one.
  if (installed != nullptr && &buffs->features() == installed) return;
  installed = new RaceBuffSource(&buffs->features(), std::move(isNight));
  buffs->setSources(BuffSourceSet{&buffs->equipment(), &buffs->heroData(), installed});
}

int RaceBuffSource::raceInUse() const
{
  const RaceData* race = ZevuziDodOrazeru::getInstance()->getSetOffRace();
  // 0 stands for no race set off.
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

std::vector<NagaSkillEffect> RaceBuffSource::activeNagaSkills() const
{
  std::vector<NagaSkillEffect> out;
  for (const NagaSkillData* skill : NagaSkillManager::getInstance()->getActiveNagaSkills()) {
    out.push_back({skill->id, skill->skillType, skill->buffId, skill->replaceSkilId});
  }
  return out;
}

std::vector<BuffPtr> RaceBuffSource::carriedPearlBuffs()
{
  NagaSkillManager* naga = NagaSkillManager::getInstance();
  std::vector<BuffPtr> out;
  for (NagaBallData* pearl : {naga->getLeftPearl(), naga->getRightPearl()}) {
    if (pearl == nullptr) continue;
    // Either side's carry type counts, not just the pearl's own side.
    const bool carried = pearl->type == naga->getLeftCarryType() || pearl->type == naga->getRightCarryType();
    // Must run before the loop, which reads the buffs for the current level and carried state.
    pearl->initData(pearl->type, pearl->level, carried, naga->getPearlLevelTable());
    for (const NagaPearlBuff& grant : pearl->buffs) {
      BuffPtr record = makeBuff(grant.buffId, false);
      // A grant's value replaces only the first number: {5, 3} with a grant of 8 becomes {8, 3}.
      // Without a value the record keeps its own.
      if (grant.value && !record->target_value.empty()) record->target_value[0] = *grant.value;
      out.push_back(record);
    }
  }
  return out;
}
