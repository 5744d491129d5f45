// The hero's revival after death, the pause around events and the return to town.
#include "actors/Hero.h"
#include "services/EventAnalytics.h"

#include "actors/DungeonHud.h"
#include "actors/DungeonRun.h"
#include "actors/ExplorerReward.h"
#include "actors/FightScene.h"
#include "actors/FloorView.h"
#include "actors/HeroFloor.h"
#include "actors/PetCompanion.h"
#include "battle/BuffSources.h"
#include "battle/VornBuffManager.h"
#include "data/DataController.h"
#include "data/SaveAction.h"
#include "ui/AUtils.h"
#include "hero/HeroManager.h"
#include "items/EquipmentData.h"
#include "items/ItemData.h"
#include "state/GameController.h"
#include "ui/SoundController.h"
#include "ui/TotalLayer.h"

#include "cocos2d/action/ActionInterval.h"
#include "cocos2d/action/CallFunc.h"
#include "cocos2d/action/DelayTime.h"
#include "cocos2d/action/RemoveSelf.h"
#include "cocos2d/action/Sequence.h"
#include "cocos2d/base/Director.h"
#include "cocos2d/base/Log.h"
#include "cocos2d/scene/Scene.h"
#include "cocos2d.h"
#include "cocos2d/spine/SkeletonAnimation.h"

#include <string>


namespace {

constexpr int kReviveSound = 108;
constexpr int kTotalLayerZ = 1000;
constexpr int kRevivalSave = 1;
constexpr int kSkillEffectZ = 100;
constexpr float kSkillFade = 0.3f;
// The two halves of the move run on different tracks, and the complete listener tells them apart
// by these numbers.
constexpr int kSkillOutTrack = 0;
constexpr int kSkillInTrack = 1;

// A missing skeleton or animation gives 0, so a delay built from the result passes at once and the
// step after it still runs.
float animationLength(spine::SkeletonAnimation* skeleton, const char* name)
{
  spine::spAnimation* animation = skeleton ? skeleton->findAnimation(name) : nullptr;
  return animation ? animation->duration : 0.0f;
}

// The explorer's reward, worked out when the hero gets back: a treasure to hand over in town,
// or diamonds for kind 3. Stored in the run's copy of the explorer row, so no full bag loses it.
void reckonExplorerReward()
{
  HeroManager* heroes = HeroManager::getInstance();
  GameController* game = GameController::getInstance();
  const int mode = game->getChooseVornMode();
  // Cleared before the early return below, so a return without an explorer leaves no reward id
  // from before.
  heroes->explorerRewardHaveId = 0;
  if (!heroes->wasExplorer) return;
  const int floor = HeroFloor::get().normalizedFloor(game->getCurrentFloor());
  const int difficulty = game->getChooseDifficulty(mode);
  if (heroes->explorerLevel == ExplorerReward::kDiamondKind) {
    heroes->explorerDiamonds = ExplorerReward::diamonds(floor, difficulty);
  } else {
    // Kinds other than 1 pick one of their band's two pools, a find still pending or not.
    const int roll = heroes->explorerLevel == ExplorerReward::kBandKind ? 1 : AUtils::getRandomInt(1, 2);
    // The band kind uses roll 1; the remaining kinds draw 1 or 2, which selects the pool.
    const int pool = ExplorerReward::poolId(heroes->explorerLevel, floor, difficulty, roll);
    // A goods id that is already set is kept, so a pending find is not replaced by a new roll.
    if (heroes->explorerGoodsId == 0) heroes->explorerGoodsId = DungeonRun::get().rollTreasureGoods(mode, pool);
  }
  // A failed save is logged and nothing more; the return to town goes on.
  if (!heroes->saveHeroExplorer(mode, true)) cocos2d::log("hero: the explorer's reward was not saved");
}

RunRewardInfo runReward() { return HeroManager::getInstance()->runRewardInfo(true); }

}  // namespace

// --- Pause and resume ---

void Hero::pauseForEvent()
{
  // A hero in a fight keeps his present animation; otherwise he goes idle before the status
  // becomes kPaused.
  if (_heroStatus != kFighting) runIdle();
  setStatus(kPaused);
  DungeonHud::get().disableControl();
  DungeonHud::get().refreshItemBar();
}

void Hero::resumeAfterEvent()
{
  DungeonHud::get().enableControl();
  runIdle();
  // Set after runIdle, so the hero ends in kReady whatever his status was before the pause.
  setStatus(kReady);
  DungeonHud::get().refreshItemBar();
}

// --- Item skills that move the hero ---

void Hero::handleSkillEffect(const cocos2d::Vec2& cell, int usageType)
{
  const char* file = usageType == kInstantMoveSkill ? "effect_imove_2023" : usageType == kFreeMoveSkill ? "effect_freemove_2024" : nullptr;
  // Other usage types leave here, before the pause, so there is nothing to resume for them.
  if (!file) return;
  pauseForEvent();
  const std::string name(file);
  auto* effect = spine::SkeletonAnimation::createWithFile(name + ".json", name + ".atlas", 1.0f);
  if (!effect || !effect->setAnimation(kSkillOutTrack, "trigger", false)) {
    // Without its effect the move lands at once.
    landSkillMove(cell, usageType);
    resumeAfterEvent();
    return;
  }
  effect->setName("HeroSkillMoveEffect");
  // The fades follow events named in the animation, so their timing comes from the effect file and
  // not from a delay here.
  effect->setEventListener([this](int, spine::spEvent* event) {
    if (!event || !event->data) return;
    if (event->data->name == "hero_disappear") runAction(cocos2d::FadeOut::create(kSkillFade));
    else if (event->data->name == "hero_appear") runAction(cocos2d::FadeIn::create(kSkillFade));
  });
  // The end of "trigger" lands the hero and starts "trigger2"; the end of "trigger2" removes the
  // effect and resumes play. The cell is captured by value because the caller's reference need not
  // live that long.
  effect->setCompleteListener([this, effect, cell, usageType](int track, int) {
    if (track == kSkillOutTrack) {
      effect->clearTracks();
      effect->setAnimation(kSkillInTrack, "trigger2", false);
      landSkillMove(cell, usageType);
    } else if (track == kSkillInTrack) {
      effect->runAction(cocos2d::RemoveSelf::create());
      resumeAfterEvent();
      DungeonHud::get().refreshItemBar();
    }
  });
  addChild(effect, kSkillEffectZ);
}

// Carries out the move itself, either between the two halves of the effect or directly when the
// effect can't play. The order of placing and triggering depends on the usage type.
void Hero::landSkillMove(const cocos2d::Vec2& cell, int usageType)
{
  SaveAction landing;  // what the cell sets off and the hero's cell: one commit
  const cocos2d::Vec2 point = getCellStandPosition(cell);
  handleTriggerObjects(cell, true);
  TileData* tile = HeroFloor::get().tileAt(cell);
  // Captures cell and point by reference, which holds because it is called just within this
  // function.
  const auto place = [this, &cell, &point] {
    setVec(cell);
    setPosition(point);
  };
  // The free move sets off the cell before the hero stands on it.
  if (usageType != kFreeMoveSkill) place();
  // For the instant move the hero's cell and position are already the new ones at this point; for
  // the free move they are still the old ones.
  handleCollisionTrigger(tile, _direction, 0.0f);
  FightScene::get().heroTookCell(cell);
  if (usageType == kFreeMoveSkill) place();
  // Comes after both possible calls of place, so the view follows the hero's final position.
  FloorView::get().followHero();
}

// --- Revival ---

void Hero::revive(bool bySuit, bool byBuff)
{
  // Starts a timed chain: half a second of waiting, the light for its own length, then
  // finishRevival. The two flags record the parts that run side by side, the "revive" animation
  // and the restored health.
  PetCompanion::get().heroRevived();
  if (_sideSkeleton) showSkeleton(_sideSkeleton);
  if (_dieEffect) {
    _dieEffect->removeFromParent();
    // Cleared along with the removal, so a later revival does not touch a node that is gone.
    _dieEffect = nullptr;
  }
  _reviving = true;
  _reviveHealed = false;
  // Without the animation nothing ends it: only the health is waited for.
  _reviveTrackEnded = !(_currentSkeleton && _currentSkeleton->setAnimation(kReviveTrack, "revive", false));
  releaseFightMonster();
  runAction(cocos2d::Sequence::create(cocos2d::DelayTime::create(0.5f), cocos2d::CallFunc::create([this, bySuit, byBuff] {
                                        auto* light = spine::SkeletonAnimation::createWithFile("fx_hero_revival.json", "fx_hero_revival.atlas",
                                                                                               _heroScale);
                                        // Stays 0 when the light can't be made, and finishRevival
                                        // then follows without a further wait.
                                        float length = 0.0f;
                                        if (light) {
                                          light->setName("HeroRevivalLight");
                                          light->setAnimation(2, "fx-hero-revival-cover", false);
                                          length = animationLength(light, "fx-hero-revival-cover");
                                          // Directions below 3 mirror the light and move it to the
                                          // other side, x 15 instead of -15.
                                          if (_direction < 3) {
                                            light->setScaleX(-light->getScaleX());
                                            light->setPosition(15, 15);
                                          } else {
                                            light->setPosition(-15, 15);
                                          }
                                          addChild(light, 2);
                                          light->runAction(cocos2d::Sequence::create(cocos2d::DelayTime::create(length),
                                                                                     cocos2d::RemoveSelf::create(), nullptr));
                                        }
                                        // Runs on the hero and not on the light, so the revival is
                                        // finished even without a light.
                                        runAction(cocos2d::Sequence::create(cocos2d::DelayTime::create(length), cocos2d::CallFunc::create([this, bySuit, byBuff] {
                                                                              finishRevival(bySuit, byBuff);
                                                                            }),
                                                                            nullptr));
                                        (void)SoundController::PlaySoundWithType(kReviveSound);
                                      }),
                                      nullptr));
}

// Settles what the revival costs, then restores the hero. byBuff is tested first, so with both
// flags set the suit piece is not used up.
void Hero::finishRevival(bool bySuit, bool byBuff)
{
  GameController* game = GameController::getInstance();
  if (byBuff) {
    if (!VornBuffManager::getInstance()->grantLinkedBuffs(true)) cocos2d::log("hero: the linked buffs were not granted again");
  } else if (bySuit) {
    if (EquipmentData* piece = _reviveSuitItem) {
      // The extra reference keeps the piece valid while the hero's pointer to it is cleared and
      // the equipment is removed; the release below balances it.
      piece->retain();
      setReviveSuitItem(nullptr);
      removeEquipment(piece);
      piece->release();
    }
  } else {
    // Revivals by buff or suit do not raise this count.
    game->setRevivalTimes(game->getRevivalTimes() + 1);
    // A free revival is used up first; the video flag is cleared just when there was no free one.
    if (game->getFreeRevival()) {
      game->setFreeRevival(false);
      DataController::setFirstRebirth(false);
    } else {
      game->setReviveByVideo(false);
    }
  }
  // The status and the pose are the way back's (the idle would cut "revive" short).
  (void)changeHp(static_cast<float>(getMaxHp()), false, true);
  (void)changeMp(getMaxMp(), false, true);
  cancelSkillDataSkills(3);
  cancelSuitSkills(3);
  removeTriggerSkills();
  DungeonHud::get().enableControl();
  DungeonHud::get().showItemBarMenu(true);
  DungeonHud::get().refreshItemBar();
  // Called once health and mana are full and the skills are cancelled, but before the pet's buffs
  // return. A failure is logged and the revival still completes.
  if (!DungeonRun::get().reloadAllData(kRevivalSave)) cocos2d::log("hero: the revival was not saved");
  // The battle pet's skills put their buffs on the hero again, in the pet's order.
  VornBuffManager* buffs = VornBuffManager::getInstance();
  for (const PetSkillValues& skill : buffs->features().battlePetSkills()) {
    // Both groups of one skill are applied before the next skill's turn, which keeps the pet's
    // order.
    buffs->applySkillBuffs(skill);
    buffs->applySkillBuffsSecondGroup(skill);
  }
  // Raised last, after the refill, the save and the buffs, so returnAfterRevival is entered with
  // the health part marked as done.
  _reviveHealed = true;
  returnAfterRevival();
}

// --- Return to town ---

bool Hero::canReturnToTown() const { return !(_heroStatus == kFighting || _heroStatus == kEscaping || _heroStatus == kLeaving || _heroStatus == kDead); }

// Returns true once the return has started, not when it is over: the reward and finishReturn
// follow after the effect's length. A refusal changes nothing.
bool Hero::backTown(ItemData* item, bool noExplorerReward)
{
  if (!canReturnToTown()) return false;
  setStatus(kReturning);
  PetCompanion::get().heroBackTown();
  DungeonHud::get().disableControl();
  auto* effect = spine::SkeletonAnimation::createWithFile("effect_imove_2023.json", "effect_imove_2023.atlas", 1.0f);
  float length = 0.0f;
  if (effect) {
    effect->setName("HeroReturnEffect");
    effect->setAnimation(0, "trigger", false);
    length = animationLength(effect, "trigger");
    // Does not look at the event's name, so each event of this animation starts the fade.
    effect->setEventListener([this](int, spine::spEvent*) { runAction(cocos2d::FadeOut::create(0.15f)); });
    addChild(effect, 100);
  }
  // Read now and kept as a number, so the delayed callback does not depend on the item still
  // existing. 0 stands for no item.
  const int itemGoodsId = item ? item->getGoodsId() : 0;
  runAction(cocos2d::Sequence::create(cocos2d::DelayTime::create(length), cocos2d::CallFunc::create([this, effect, itemGoodsId, noExplorerReward] {
                                        // Worked out before finishReturn, which asks HeroManager
                                        // for the run's reward when it builds the total.
                                        if (!noExplorerReward) reckonExplorerReward();
                                        setStatus(kReady);
                                        if (effect) effect->removeFromParent();
                                        finishReturn(itemGoodsId);
                                      }),
                                      nullptr));
  return true;
}

void Hero::finishReturn(int itemGoodsId)
{
  FloorView::get().leaveScreen();
  // A return item was spent once, when its use started the return (every mode alike).
  if (itemGoodsId != 0) logUserAction(AnalyticsCodes::kUserActionBackToCamp);
  const int mode = GameController::getInstance()->getChooseVornMode();
  // These modes show the total first and leave the dungeon through its callback; modes 2, 4 and 5
  // leave straight away.
  if (mode == 1 || mode == 3) {
    if (cocos2d::Scene* running = cocos2d::Director::getInstance()->getRunningScene()) {
      if (TotalLayer* total = TotalLayer::create(0, runReward(), [] { DungeonRun::get().leaveDungeon(); })) {
        total->setName("TotalLayer");
        running->addChild(total, kTotalLayerZ);
      }
    }
  } else if (mode == 2 || mode == 4 || mode == 5) {
    DungeonRun::get().leaveDungeon();
  }
}
