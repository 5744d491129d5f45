/*
 * Holds the unowned scene and hero pointers through which the fight code reaches both, and reads
 * the developer switches.
 */
#include "actors/FightScene.h"

#include "data/DataController.h"

namespace {
// Answers while no scene is installed, so get() needs no null test; hero() does.
FightScene gAbsent;
FightScene* gScene = nullptr;
Hero* gHero = nullptr;
}  // namespace

FightScene& FightScene::get() { return gScene ? *gScene : gAbsent; }
void FightScene::install(FightScene* scene) { gScene = scene; }
Hero* FightScene::hero() { return gHero; }
void FightScene::setHero(Hero* hero) { gHero = hero; }

bool FightCheats::heroAttackMaxOn() { return DataController::getHeroATKMax(); }
bool FightCheats::heroInvincibleOn() { return DataController::getHeroInvincible(); }
bool FightCheats::monsterInvincibleOn() { return DataController::getMonsterInvincible(); }
