/*
 * Answers the battle screen from the skill manager, the game controller and the sound controller
 * as long as no other port is installed; get() hands out the installed port first and falls back
 * to the default object here.
 */
#include "battle/BattlePort.h"

#include "battle/SkillData.h"
#include "battle/SkillManager.h"
#include "state/GameController.h"
#include "ui/SoundController.h"


namespace {
BattlePort gDefault;
BattlePort* gPort = nullptr;
}  // namespace

BattlePort& BattlePort::get() { return gPort ? *gPort : gDefault; }
BattlePort* BattlePort::installed() { return gPort; }
// Passing null brings the default back; the port stays the installer's, which must keep it alive
// while installed.
void BattlePort::install(BattlePort* port) { gPort = port; }

int BattlePort::raceInUse() const { return SkillManager::getInstance()->hero().raceInUse(); }

std::vector<SkillData*> BattlePort::battleSkills() const
{
  std::vector<SkillData*> skills;
  for (SkillData* skill : SkillManager::getInstance()->getSkills()) {
    if (SkillManager::isBattleSkill(skill)) skills.push_back(skill);
  }
  return skills;
}

int BattlePort::gameMode() const { return GameController::getInstance()->getChooseVornMode(); }
void BattlePort::playSound(int soundId) { (void)SoundController::PlaySoundWithType(soundId); }
