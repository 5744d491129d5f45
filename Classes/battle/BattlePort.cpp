#include "battle/BattlePort.h"

#include "actors/FightScene.h"
#include "actors/Hero.h"
#include "battle/SkillData.h"
#include "battle/SkillManager.h"
#include "hero/NagaSkillData.h"
#include "hero/NagaSkillManager.h"
#include "state/GameController.h"
#include "ui/SoundController.h"

#include "cocos2d/base/Log.h"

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

// The hero's own cast is not on the actors yet: the skill manager's checks run here, and a cast
// that passes them reports "not available" and is refused, so no cooldown starts.
bool BattlePort::useSkill(int skillId, bool /*fromBar*/, bool /*flag*/, bool freeCast)
{
  Hero* hero = FightScene::hero();
  if (!hero || hero->getHeroStatus() != Hero::kFighting) return false;
  int cost = 0;
  if (raceInUse() == kNagaRace) {
    NagaSkillData* found = nullptr;
    for (NagaSkillData* skill : nagaSkills()) {
      if (skill->id == skillId) found = skill;
    }
    if (!found) return false;
    cost = found->cost;
  } else {
    SkillData* skill = SkillManager::getInstance()->getSkillData(skillId);
    if (!skill || skill->getLevel() <= 0) return false;
    cost = skill->getCost();
  }
  if (!freeCast && hero->getMp() < cost) return false;
  CCLOG("battle: casting skill %d is not available yet", skillId);
  return false;
}

bool BattlePort::startEscape() { return FightScene::hero() && FightScene::hero()->startEscape(); }
bool BattlePort::finishEscape() { return FightScene::hero() && FightScene::hero()->finishEscape(); }
int BattlePort::gameMode() const { return GameController::getInstance()->getChooseVornMode(); }
void BattlePort::playSound(int soundId) { (void)SoundController::PlaySoundWithType(soundId); }
