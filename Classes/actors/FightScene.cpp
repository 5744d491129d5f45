#include "actors/FightScene.h"

namespace {
FightScene gAbsent;
FightScene* gScene = nullptr;
Hero* gHero = nullptr;
}  // namespace

FightScene& FightScene::get() { return gScene ? *gScene : gAbsent; }
void FightScene::install(FightScene* scene) { gScene = scene; }
Hero* FightScene::hero() { return gHero; }
void FightScene::setHero(Hero* hero) { gHero = hero; }

FightCheats& FightCheats::get()
{
  static FightCheats cheats;
  return cheats;
}
