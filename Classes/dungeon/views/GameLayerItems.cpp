#include "dungeon/views/GameLayer.h"

#include "actors/Hero.h"
#include "battle/SkillData.h"
#include "data/RandomSource.h"
#include "dungeon/runtime/FloorSkills.h"
#include "dungeon/views/GameItemLayer.h"
#include "dungeon/runtime/GameLogic.h"
#include "dungeon/runtime/ItemBarHero.h"
#include "dungeon/dialogs/ItemSkillUsageLayer.h"
#include "dungeon/model/MapManager.h"
#include "hero/HeroManager.h"
#include "hero/ZevuziDodOrazeru.h"
#include "state/GameController.h"
#include "items/EquipmentManager.h"
#include "items/Imbue.h"
#include "items/ItemData.h"
#include "items/ItemEffects.h"
#include "actors/PetCompanion.h"

#include "cocos2d/base/Log.h"

namespace {

constexpr int kWallBreakItemType = 3;
constexpr int kPotionItemType = 4;

// What a potion restores: the levels of its "hp" and "mp" imbues.
void drinkPotion(ItemData* potion)
{
  if (!EquipmentManager::inDungeon()) return;
  HeroManager* heroes = HeroManager::getInstance();
  // The floor hero shows the gain and refreshes its panel; without one the record changes alone.
  Hero* hero = GameLogic::getInstance()->getHero();
  for (const Imbue* imbue : {potion->getImbue1(), potion->getImbue2()}) {
    if (!imbue || !imbue->hasIm()) continue;
    if (imbue->getIm() == "hp") {
      if (hero) {
        (void)hero->changeHp(static_cast<float>(imbue->level), true, true);
      } else {
        heroes->changeHp(imbue->level);
      }
    }
    if (imbue->getIm() == "mp") {
      const bool changed = hero ? hero->changeMp(imbue->level, true, true) : heroes->changeMp(imbue->level);
      if (!changed) cocos2d::log("potion: the mana did not change");
    }
  }
}

// The dungeon's item effects: potions restore the hero, the wall-break item aims at a wall.
void installDungeonItemEffects()
{
  ItemEffects::install(kPotionItemType, {[](ItemData*) { return std::string(); }, drinkPotion});
  ItemEffects::AimedEffect wallBreak;
  wallBreak.check = [](ItemData*) {
    return GameLayer::getInstance() && EquipmentManager::inDungeon() ? std::string() : std::string("only in the dungeon");
  };
  wallBreak.aim = [](ItemData*, std::function<void(bool)> done) {
    GameLayer* scene = GameLayer::getInstance();
    if (!scene) {
      done(false);
      return;
    }
    scene->useItemSkill(ItemSkillUsageLayer::kBreakWall, std::move(done));
  };
  ItemEffects::installAimed(kWallBreakItemType, wallBreak);
}

}  // namespace

void GameLayer::initItemLayer()
{
  installDungeonItemEffects();
  _gameItemLayer = GameItemLayer::create();
  if (_gameItemLayer) addChild(_gameItemLayer, kItemBarZ);
}

void GameLayer::forgetItemSkillUsageLayer(ItemSkillUsageLayer* layer)
{
  if (_itemSkillUsageLayer == layer) _itemSkillUsageLayer = nullptr;
}

void GameLayer::useItemSkill(int usageType, std::function<void(bool)> callback)
{
  const auto report = [&callback](bool done) {
    if (callback) callback(done);
  };
  GameLogic* logic = GameLogic::getInstance();
  MapManager* model = MapManager::getInstance();
  switch (usageType) {
    case ItemSkillUsageLayer::kBreakWall:
    case ItemSkillUsageLayer::kOpenTreasure:
    case ItemSkillUsageLayer::kShortJump: {
      // A replaced request is cancelled, so its waiting user is told and lets go.
      if (_itemSkillUsageLayer) _itemSkillUsageLayer->cancel();
      _itemSkillUsageLayer = ItemSkillUsageLayer::create();
      if (!_itemSkillUsageLayer) {
        report(false);
        return;
      }
      addChild(_itemSkillUsageLayer, kItemSkillUsageZ);
      _itemSkillUsageLayer->setCallback(std::move(callback));
      _itemSkillUsageLayer->startUsage(usageType);
      return;
    }
    case ItemSkillUsageLayer::kLocateTreasure: {
      MapData* data = model->enterFloor(0);
      cocos2d::Vec2 found;
      report(data && FloorSkills::locateTreasure(*data, logic->getSight(), *RandomSource::getInstance(), found));
      return;
    }
    case ItemSkillUsageLayer::kDisarmTrap: {
      MapData* data = model->enterFloor(0);
      cocos2d::Vec2 hero;
      if (!data || !itembar::heroCell(hero)) {
        report(false);
        return;
      }
      const std::vector<TileData*> cleared = FloorSkills::disarmTraps(*data, hero);
      if (!cleared.empty()) logic->createTileObjects(cleared, false, 0);
      report(!cleared.empty());
      return;
    }
    case ItemSkillUsageLayer::kFreeMove: {
      const cocos2d::Vec2 cell = model->findRandomFreeCell();
      if (cell.x < 0) {
        report(false);
        return;
      }
      itembar::moveHeroTo(cell);
      PetCompanion::get().heroSkillMove(cell, ItemSkillUsageLayer::kFreeMove);
      report(true);
      return;
    }
    default: report(false);
  }
}

void GameLayer::closeBagCallback()
{
  if (ZevuziDodOrazeru::getInstance()->inBar || GameController::getInstance()->getIsSpecialFloor()) return;
  const int mode = GameController::getInstance()->getChooseVornMode();
  if (!EquipmentManager::getInstance()->saveWornEquipment(mode)) cocos2d::log("dungeon: the worn equipment was not saved");
  Hero* hero = GameLogic::getInstance()->getHero();
  if (_gameItemLayer) {
    _gameItemLayer->reloadItems();
    _gameItemLayer->updateSkillButtons();
    if (hero && !hero->getSkillArray().empty()) _gameItemLayer->triggerGuide(GUIDE_SKILL);
  }
  if (hero) {
    hero->updateAttributes(false);
    hero->updateEquipView(EquipmentManager::getInstance()->getGoodsVec(1001));
    const HeroManager* heroes = HeroManager::getInstance();
    hero->setAppearance(heroes->modelEye, heroes->modelMouth, heroes->modelHelm, heroes->equipSwitch);
  }
}
