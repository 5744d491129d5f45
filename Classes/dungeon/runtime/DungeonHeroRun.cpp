/*
 * Reads the game's singletons afresh on each call and keeps no state of its own, so answers follow
 * the running dungeon and the methods may be called in any order. The status and essence queries
 * give 0 without a floor hero, and the level-up notice is dropped without an item bar.
 */
#include "dungeon/runtime/DungeonHeroRun.h"

#include "actors/ActorDeeds.h"
#include "actors/Hero.h"
#include "dungeon/runtime/GameLogic.h"
#include "dungeon/runtime/ItemBarHero.h"
#include "dungeon/runtime/TreasureItemManager.h"
#include "dungeon/views/GameItemLayer.h"
#include "dungeon/views/GameLayer.h"
#include "state/GameController.h"

namespace {

constexpr int kDungeonScene = 2;

Hero* floorHero() { return GameLogic::getInstance()->getHero(); }

// Null when there is no game layer, so a caller must test the result before using it.
GameItemLayer* itemBar()
{
  GameLayer* scene = GameLayer::getInstance();
  return scene ? scene->getGameItemLayer() : nullptr;
}

}  // namespace

bool DungeonHeroRun::isDungeonScene() const { return GameController::getInstance()->getLocation() == kDungeonScene; }

bool DungeonHeroRun::isQuittingRun() const { return GameController::getInstance()->getSuppressDungeonSave(); }

bool DungeonHeroRun::hasDungeonHero() const { return floorHero() != nullptr; }

int DungeonHeroRun::getHeroStatus() const
{
  const Hero* hero = floorHero();
  return hero ? hero->getHeroStatus() : 0;
}

int DungeonHeroRun::getDreamEssenceType() const
{
  const Hero* hero = floorHero();
  return hero ? hero->getDreamEssenceState() : 0;
}

void DungeonHeroRun::onLevelReached(int level) { ActorDeeds::get().heroLevelReached(level); }

void DungeonHeroRun::onLevelUp()
{
  GameItemLayer* bar = itemBar();
  if (!bar) return;
  bar->updateSkillButtons();
  bar->triggerGuide(GUIDE_LEVEL_UP);
}

void DungeonHeroRun::refreshItemBar() { itembar::refreshItems(); }

// Reads the flag from the manager and hands the same value to its DB_ setter, so the caller needs
// no value of its own.
void DungeonHeroRun::saveCanGetWings()
{
  TreasureItemManager* treasure = TreasureItemManager::getInstance();
  treasure->DB_setCanGetWings(treasure->getCanGetWings());
}
