#include "battle/BattlePort.h"

#include "actors/FightScene.h"
#include "actors/Hero.h"
#include "battle/SkillData.h"
#include "battle/SkillManager.h"
#include "hero/NagaSkillManager.h"
#include "pets/PetManager.h"
#include "state/GameController.h"
#include "ui/SoundController.h"


namespace {
constexpr int kBattleSkillKind = 11;
BattlePort gDefault;
BattlePort* gPort = nullptr;
}  // namespace

BattlePort& BattlePort::get() { return gPort ? *gPort : gDefault; }
void BattlePort::install(BattlePort* port) { gPort = port; }

bool BattlePort::hasHero() const { return FightScene::hero() != nullptr; }
bool BattlePort::heroAlive() const { return FightScene::hero() && FightScene::hero()->isAlive(); }
int BattlePort::heroMp() const { return FightScene::hero() ? FightScene::hero()->getMp() : 0; }
int BattlePort::raceInUse() const { return SkillManager::getInstance()->hero().raceInUse(); }

std::vector<SkillData*> BattlePort::battleSkills() const
{
  std::vector<SkillData*> skills;
  for (SkillData* skill : SkillManager::getInstance()->getSkills()) {
    if (skill->getKind() == kBattleSkillKind && skill->getLevel() > 0) skills.push_back(skill);
  }
  return skills;
}

std::vector<NagaSkillData*> BattlePort::nagaSkills() const { return NagaSkillManager::getInstance()->getActiveSkillArray(); }

// The hero casts: true only when the skill really started (a refused cast spends nothing).
bool BattlePort::useSkill(int skillId, bool fromBar, bool /*flag*/, bool freeCast)
{
  Hero* hero = FightScene::hero();
  return hero && hero->useSkill(skillId, fromBar, freeCast);
}

bool BattlePort::startEscape() { return FightScene::hero() && FightScene::hero()->startEscape(); }
bool BattlePort::finishEscape() { return FightScene::hero() && FightScene::hero()->finishEscape(); }
int BattlePort::gameMode() const { return GameController::getInstance()->getChooseVornMode(); }
void BattlePort::playSound(int soundId) { (void)SoundController::PlaySoundWithType(soundId); }

// The battle pet with the hero on the floor, as the pet bar shows it.
std::optional<BattlePetInfo> BattlePort::battlePet() const
{
  Pet* pet = PetManager::getInstance()->getBattlePet();
  if (!pet || !pet->getParent() || !pet->getPetData()) return std::nullopt;
  const PetData* data = pet->getPetData();
  BattlePetInfo info;
  info.petId = data->id;
  info.beans = data->skillBeans;
  info.maxBeans = data->beanLimit;
  info.energy = static_cast<float>(data->energy);
  info.energyCap = static_cast<float>(pet->getEnergyLimit());
  info.floraStateClear = pet->isFloraStateClear();
  for (PetSkillData* skill : pet->getActiveSkills()) info.skills.push_back({skill->getSkillId(), skill->getIconName(), skill->getValues().skillCost});
  return info;
}

void BattlePort::usePetSkill(int skillId)
{
  Pet* pet = PetManager::getInstance()->getBattlePet();
  if (pet && pet->getParent()) (void)pet->useSkill(skillId, false);
}
