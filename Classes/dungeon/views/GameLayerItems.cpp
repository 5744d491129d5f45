/*
 * Carries out the dungeon's item uses and shows their results on the floor. initItemLayer installs
 * the item effects and then makes the item bar; the wall-break effect comes back through
 * useItemSkill, which either finishes a skill at once or hands it to a targeting layer that
 * reports later. The chest search and the trap removal work on the floor record first, then play
 * an effect on the hero's mount whose events bring the map marker or the breaking traps. These
 * visuals may be missing without changing the reported result. closeBagCallback brings the panel,
 * item bar and hero up to date with the worn equipment.
 */
#include "dungeon/views/GameLayer.h"
#include "data/HeaderStringConstants.h"
#include "dungeon/views/MapLayer.h"
#include "dungeon/views/MiniMap.h"
#include "ui/GetGoodsLayer.h"
#include "ui/SoundController.h"
#include "cocos2d/spine/AnimationState.h"
#include "cocos2d/spine/SkeletonAnimation.h"
#include "cocos2d/spine/SkeletonData.h"

#include "actors/Hero.h"
#include "battle/SkillData.h"
#include "data/RandomSource.h"
#include "dungeon/runtime/FloorSkills.h"
#include "dungeon/views/GameItemLayer.h"
#include "dungeon/views/GameStatusLayer.h"
#include "items/ItemsGoodsSource.h"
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

#include "services/EventAnalytics.h"

#include "cocos2d/base/Log.h"

#include <memory>

namespace {

constexpr int kWallBreakItemType = 3;
constexpr int kPotionItemType = 4;
constexpr int kRevealItemType = 6;

// The chest search and trap removal effects on the hero's mount icon.
const char* const kMountIcon = "mount_icon";
const char* const kChestSearchEffect = "effect_boxshow_2020";
const char* const kChestMarkerEffect = "effect_boxshow_2020_map";
const char* const kTrapRemovalEffect = "effect_remove_2022";
const char* const kTrapBreakEffect = "fx_wallbreak";
const char* const kTriggerAnimation = "trigger";
// These two names are compared with the events inside the spine animations. If the two sides
// differ, the effect still plays but no marker or trap break follows.
const char* const kChestShownEvent = "boxshow";
const char* const kTrapsBrokenEvent = "remove_trap";
const char* const kDisarmTrapKey = "DisarmTrap";
constexpr int kEffectTrack = 0;
constexpr int kFloorEffectSound = 100;
constexpr int kItemUseSound = 111;
constexpr int kChestMarkerSound = 101;
constexpr int kFogOpenedSound = 101;
constexpr int kTrapBreakSound = 102;
constexpr int kTrapBreakZ = 1001;
constexpr float kDisarmTrapDelay = 1.3f;

// One name gives both files: "fx_wallbreak" loads fx_wallbreak.json and fx_wallbreak.atlas.
spine::SkeletonAnimation* createFloorEffect(const std::string& name)
{
  return spine::SkeletonAnimation::createWithFile(name + ".json", name + ".atlas", 1.0f);
}

// Takes the effect off once its animation has run (the delay runs on the holder).
void removeAfter(cocos2d::Node* holder, cocos2d::Node* effect, const spine::spTrackEntry* entry)
{
  // Without a track entry the delay is 0, so an effect whose animation did not start is taken off
  // almost at once instead of staying.
  const float end = entry ? entry->endTime : 0.0f;
  // Kept alive by the action: the effect may sit on a layer that goes before the holder.
  effect->retain();
  // Balances the retain above: the release comes when the last copy of the callback goes, which
  // also happens if the holder is cleaned up before the delay ends.
  std::shared_ptr<cocos2d::Node> kept(effect, [](cocos2d::Node* node) { node->release(); });
  holder->runAction(cocos2d::Sequence::create(cocos2d::DelayTime::create(end),
                                              cocos2d::CallFunc::create([kept] { kept->removeFromParent(); }), nullptr));
}

// What a potion restores: the levels of its "hp" and "mp" imbues; the gain glow first when the
// use shows its effect (the item bar's).
void drinkPotion(ItemData* potion, bool showEffect)
{
  if (!EquipmentManager::inDungeon()) return;
  // The floor hero shows the gain and refreshes its panel; without one the record changes alone.
  if (Hero* hero = GameLogic::getInstance()->getHero()) {
    const bool restored = showEffect ? hero->drinkPotion(potion) : hero->usePotion(potion);
    if (!restored) cocos2d::log("potion: the hero had nothing to restore");
    return;
  }
  HeroManager* heroes = HeroManager::getInstance();
  // Both imbues count, each with its level as the amount: "hp" at level 30 and "mp" at level 10
  // add 30 hit points and 10 mana.
  for (const Imbue* imbue : {potion->getImbue1(), potion->getImbue2()}) {
    if (!imbue || !imbue->hasIm()) continue;
    if (imbue->getIm() == "hp") heroes->changeHp(imbue->level);
    if (imbue->getIm() == "mp" && !heroes->changeMp(imbue->level)) cocos2d::log("potion: the mana did not change");
  }
}

// In the dungeon a potion is drunk only when it restores something: hit points or mana below
// their maximum for the imbues it has.
ItemEffects::Refusal potionRefusal(ItemData* potion)
{
  // An empty refusal lets the use go ahead; a text is the reason against it. Outside the dungeon
  // the potion is not refused here.
  if (!EquipmentManager::inDungeon()) return {};
  const HeroManager* heroes = HeroManager::getInstance();
  const Hero* hero = GameLogic::getInstance()->getHero();
  // The maxima come from the floor hero when there is one, while the current values are read from
  // HeroManager in both cases.
  const int maxHp = hero ? hero->getMaxHp() : heroes->getMaxHp();
  const int maxMp = hero ? hero->getMaxMp() : heroes->getMaxMp();
  for (const Imbue* imbue : {potion->getImbue1(), potion->getImbue2()}) {
    if (!imbue || !imbue->hasIm() || imbue->level <= 0) continue;
    // One imbue with something to restore is enough. At 80 of 100 hit points and full mana, a
    // potion with "hp" and "mp" is allowed, and one with "mp" alone is refused.
    if (imbue->getIm() == "hp" && heroes->nowHp < maxHp) return {};
    if (imbue->getIm() == "mp" && heroes->nowMp < maxMp) return {};
  }
  return "nothing to restore";
}

// The dungeon's item effects: potions restore the hero, the wall-break item aims at a wall.
void installDungeonItemEffects()
{
  ItemEffects::Effect potion;
  potion.check = potionRefusal;
  potion.applyShowing = drinkPotion;
  potion.soundAfterReport = kItemUseSound;
  ItemEffects::install(kPotionItemType, std::move(potion));
  ItemEffects::AimedEffect wallBreak;
  wallBreak.check = [](ItemData*) {
    return GameLayer::getInstance() && EquipmentManager::inDungeon() ? std::string() : std::string("only in the dungeon");
  };
  wallBreak.aim = [](ItemData*, ItemEffects::AimDone done) {
    GameLayer* scene = GameLayer::getInstance();
    // The screen is looked up again because it may have gone since the check. Reporting false
    // keeps the item's user from waiting for an answer.
    if (!scene) {
      done(false);
      return;
    }
    // The result goes on unchanged to the item's user; the use is logged for analytics only when
    // it succeeded.
    scene->useItemSkill(ItemSkillUsageLayer::kBreakWall, [done](bool ok) {
      if (ok) logUserAction(AnalyticsCodes::kUserActionItemSkill);
      done(ok);
    });
  };
  ItemEffects::installAimed(kWallBreakItemType, wallBreak);
  // The revealing item opens the fog over the whole floor, which rings as every opening does; the
  // hero's effect plays its own sound after it.
  ItemEffects::install(kRevealItemType, {[](ItemData*) {
                                           return EquipmentManager::inDungeon() && GameLogic::getInstance()->getHero()
                                                      ? std::string()
                                                      : std::string("only with the dungeon hero");
                                         },
                                         [](ItemData*) {
                                           (void)GameLogic::getInstance()->getSight().revealFloor();
                                           SoundController::PlaySoundWithType(kFogOpenedSound);
                                           if (Hero* hero = GameLogic::getInstance()->getHero()) hero->runISeeDeadPeople();
                                           SoundController::PlaySoundWithType(kFloorEffectSound);
                                         }});
}

}  // namespace

void GameLayer::showGoodsLayerWithGoods(const GoodsData* goods, bool autoHide)
{
  if (goods) GetGoodsLayer::showInScreen(this, ItemsGoodsSource::describe(*goods), autoHide);
}

void GameLayer::hideAnimGoodsLayer()
{
  // The cast gives null both when no card is open and when the child of that name is something
  // else, so then nothing is hidden.
  if (auto* card = dynamic_cast<GetGoodsLayer*>(getChildByName(GetGoodsLayer::kName))) card->hideAnim(0);
}

void GameLayer::initItemLayer()
{
  // The effects are installed before the bar is made, so they are in place for its first use.
  installDungeonItemEffects();
  _gameItemLayer = GameItemLayer::create();
  if (_gameItemLayer) addChild(_gameItemLayer, kItemBarZ);
}

void GameLayer::forgetItemSkillUsageLayer(ItemSkillUsageLayer* layer)
{
  // Only the current layer may clear the pointer: a replaced layer that closes late must not make
  // the screen forget its successor.
  if (_itemSkillUsageLayer == layer) _itemSkillUsageLayer = nullptr;
}

// The callback gets true when the skill was used up and false when it could not be carried out.
// For the chest search, the trap removal and the free move it runs before this call returns; for
// aimed skills it comes from the targeting layer, normally later.
void GameLayer::useItemSkill(int usageType, std::function<void(bool)> callback)
{
  // Holds the callback by reference, which is enough because it is called only within this method.
  // It must not be used after the callback is moved to the targeting layer below.
  const auto report = [&callback](bool done) {
    if (callback) callback(done);
  };
  GameLogic* logic = GameLogic::getInstance();
  MapManager* model = MapManager::getInstance();
  switch (usageType) {
    case ItemSkillUsageLayer::kLocateTreasure: {
      MapData* data = model->enterFloor(0);
      if (!data) {
        cocos2d::log("dungeon: the floor record for the chest search not found");
        report(false);
        return;
      }
      // The search is used up whether or not a chest is left to show.
      cocos2d::Vec2 found(-1, -1);
      const bool located = FloorSkills::locateTreasure(*data, logic->getSight(), *RandomSource::getInstance(), found);
      // (-1, -1) stands for no chest: the effect still plays and the big map still opens, but
      // without a marker. The fog opening is saved only for a chest that was found.
      showTreasureSearch(located ? found : cocos2d::Vec2(-1, -1));
      if (located) (void)model->saveFogOpening(found, FloorSkills::kTreasureSightRadius);
      report(true);
      return;
    }
    case ItemSkillUsageLayer::kDisarmTrap: {
      MapData* data = model->enterFloor(0);
      if (!data) {
        cocos2d::log("dungeon: the floor record for the trap removal not found");
        report(false);
        return;
      }
      // Without a floor hero the floor's own hero cell gives the area; the removal is used up
      // whether or not a trap was near.
      cocos2d::Vec2 hero = model->getHeroCoord();
      itembar::heroCell(hero);
      const std::vector<TileData*> cleared = FloorSkills::disarmTraps(*data, hero);
      showTrapRemoval(cleared);
      // With nothing cleared there is no tile to redraw, though the effect has played and the use
      // still counts.
      if (!cleared.empty()) scheduleTrapRedraw(data, cleared);
      report(true);
      return;
    }
    case ItemSkillUsageLayer::kFreeMove: {
      const cocos2d::Vec2 cell = model->findRandomFreeCell();
      Hero* hero = logic->getHero();
      // A negative x means that no free cell was found. Both conditions are tested before anything
      // moves, so a false report leaves the hero and the pet where they were.
      if (cell.x < 0 || !hero) {
        report(false);
        return;
      }
      hero->handleSkillEffect(cell, ItemSkillUsageLayer::kFreeMove);
      // The pet is given the same cell as the hero, so the two do not end up apart after the jump.
      PetCompanion::get().heroSkillMove(cell, ItemSkillUsageLayer::kFreeMove);
      report(true);
      return;
    }
    default: {
      // Every other kind is aimed on the targeting layer, which reports the result. A replaced
      // request is cancelled, so its waiting user is told and lets go.
      if (_itemSkillUsageLayer) _itemSkillUsageLayer->cancel();
      _itemSkillUsageLayer = ItemSkillUsageLayer::create();
      if (!_itemSkillUsageLayer) {
        cocos2d::log("dungeon: the targeting layer of item skill %d not found", usageType);
        report(false);
        return;
      }
      addChild(_itemSkillUsageLayer, kItemSkillUsageZ);
      // The callback is handed over before the usage starts, so a usage that ends straight away
      // can already report.
      _itemSkillUsageLayer->setCallback(std::move(callback));
      _itemSkillUsageLayer->startUsage(usageType);
    }
  }
}

// Without a floor hero or its mount icon the effect is left out, and the big map with it, since
// only the effect's event opens it.
void GameLayer::showTreasureSearch(const cocos2d::Vec2& treasure)
{
  Hero* hero = GameLogic::getInstance()->getHero();
  cocos2d::Node* mount = hero ? hero->getMountNode(kMountIcon) : nullptr;
  if (!mount) return;
  spine::SkeletonAnimation* effect = createFloorEffect(kChestSearchEffect);
  if (!effect) return;
  (void)SoundController::PlaySoundWithType(kFloorEffectSound);
  spine::spTrackEntry* entry = effect->setAnimation(kEffectTrack, kTriggerAnimation, false);
  // The marker waits for the event inside the animation, so the map opens at that moment of the
  // effect and not when the item is used.
  effect->setEventListener([this, treasure](int track, spine::spEvent* event) {
    if (track == kEffectTrack && event && event->stringValue == kChestShownEvent) showTreasureMarker(treasure);
  });
  removeAfter(mount, effect, entry);
  mount->addChild(effect);
}

void GameLayer::showTreasureMarker(const cocos2d::Vec2& treasure)
{
  // Has to come first: the big map may not have been made yet, and opening it makes it.
  openBigMap();
  if (!_bigMiniMap) return;
  _bigMiniMap->setScaleState(MiniMap::kScaleOut);
  MiniMapLayer* content = _bigMiniMap->getMapLayer();
  // No chest, or a chest cell without an icon, ends here with the big map open and unmarked.
  cocos2d::Sprite* node = treasure.x < 0 ? nullptr : _bigMiniMap->getIconAtCell(treasure);
  if (!content || !node) return;
  spine::SkeletonAnimation* marker = createFloorEffect(kChestMarkerEffect);
  if (!marker) return;
  (void)SoundController::PlaySoundWithType(kChestMarkerSound);
  content->addChild(marker);
  // The tag is how updateMiniMap finds the marker to remove it. The animation below loops, so it
  // does not end by itself.
  marker->setTag(MiniMap::kEffectTag);
  marker->setPosition(node->getPosition());
  marker->setAnimation(kEffectTrack, kTriggerAnimation, true);
}

void GameLayer::showTrapRemoval(const std::vector<TileData*>& cleared)
{
  Hero* hero = GameLogic::getInstance()->getHero();
  cocos2d::Node* mount = hero ? hero->getMountNode(kMountIcon) : nullptr;
  if (!mount) return;
  spine::SkeletonAnimation* effect = createFloorEffect(kTrapRemovalEffect);
  if (!effect) return;
  (void)SoundController::PlaySoundWithType(kFloorEffectSound);
  mount->addChild(effect);
  spine::spTrackEntry* entry = effect->setAnimation(kEffectTrack, kTriggerAnimation, false);
  // Cells, not tiles: the floor may be left before the event arrives.
  std::vector<cocos2d::Vec2> cells;
  for (const TileData* tile : cleared) cells.push_back(tile->getCell());
  effect->setEventListener([this, cells, mount](int track, spine::spEvent* event) {
    // Other events of the animation are ignored. With cells to show, the sound plays once for all
    // of them: three cleared traps give one sound and three breaks.
    if (track != kEffectTrack || !event || event->stringValue != kTrapsBrokenEvent || cells.empty()) return;
    (void)SoundController::PlaySoundWithType(kTrapBreakSound);
    MapManager* model = MapManager::getInstance();
    for (const cocos2d::Vec2& cell : cells) {
      spine::SkeletonAnimation* fx = createFloorEffect(kTrapBreakEffect);
      if (!fx || !_mapLayer) continue;
      _mapLayer->addChild(fx, kTrapBreakZ);
      // The removal is timed on the hero's mount although the effect hangs on the map layer;
      // removeAfter keeps the effect alive should that layer go first.
      removeAfter(mount, fx, fx->setAnimation(kEffectTrack, kTrapBreakEffect, false));
      fx->setPosition(model->cellToPosition(cell));
    }
  });
  removeAfter(mount, effect, entry);
}

// The redraw runs on its own timer of 1.3 seconds, not on the effect's event, so the tiles are
// brought up to date even when no effect could be shown.
void GameLayer::scheduleTrapRedraw(MapData* data, const std::vector<TileData*>& cleared)
{
  std::vector<cocos2d::Vec2> cells;
  for (const TileData* tile : cleared) cells.push_back(tile->getCell());
  scheduleOnce(
      [data, cells](float) {
        MapManager* model = MapManager::getInstance();
        if (model->getMapData() != data) return;  // the floor was left meanwhile
        std::vector<TileData*> tiles;
        for (const cocos2d::Vec2& cell : cells) {
          // Tiles are fetched afresh from their cells, and a cell that no longer has one is passed
          // over.
          if (TileData* tile = model->getTileData(cell)) tiles.push_back(tile);
        }
        // The list is local to this callback, so its address is good only while the event is being
        // handled and must not be kept.
        model->postFloorEvent(TileOccupyUpdate, &tiles, false, 0);
      },
      kDisarmTrapDelay, kDisarmTrapKey);
}

void GameLayer::closeBagCallback()
{
  // In the bar or on a special floor nothing below happens: the equipment is not saved here and
  // the panel stays with its present holder.
  if (ZevuziDodOrazeru::getInstance()->inBar || GameController::getInstance()->getIsSpecialFloor()) return;
  const int mode = GameController::getInstance()->getChooseVornMode();
  if (!EquipmentManager::getInstance()->saveWornEquipment(mode)) cocos2d::log("dungeon: the worn equipment was not saved");
  // The shared status panel comes back to this screen, whatever held it while the screen waited.
  GameStatusLayer* status = GameStatusLayer::getInstance();
  if (status->getParent()) status->removeFromParentAndCleanup(false);
  addChild(status, kStatusZ);
  // The previous holder may have changed the panel's mode and place, so both are set again.
  status->setDisplayMode(1);
  status->setPosition(cocos2d::Vec2::ZERO);
  Hero* hero = GameLogic::getInstance()->getHero();
  if (_gameItemLayer) {
    _gameItemLayer->reloadItems();
    _gameItemLayer->updateSkillButtons();
    // The skill guide is started only for a hero that has at least one skill to point at.
    if (hero && !hero->getSkillArray().empty()) _gameItemLayer->triggerGuide(GUIDE_SKILL);
  }
  // Without a floor hero the equipment is still saved and the panel and bar refreshed; only the
  // hero's own update is left out.
  if (hero) {
    hero->updateAttributes(false);
    hero->updateEquipView(EquipmentManager::getInstance()->getGoodsVec(1001));
    const HeroManager* heroes = HeroManager::getInstance();
    // The look is read from HeroManager at this moment, so changes made in the bag show on the
    // floor hero without making it anew.
    hero->setAppearance(heroes->modelEye, heroes->modelMouth, heroes->modelHelm, heroes->equipSwitch);
    hero->reloadEquipSkills();
    hero->refreshMiniMapFlag();
  }
}
