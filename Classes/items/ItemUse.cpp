/*
 * Decides whether an item can be used where the player is, and carries a use through check,
 * consumption, effect and report. A use looks its effect up by item type in ItemEffects; an aimed
 * effect takes the call over, and a plain one runs to its end inside the call. The reason for a
 * refusal stays in ItemEffects' shared last-refusal text, while the callback learns only success
 * or failure. The item is kept retained from before its stack is reduced until the report is done.
 */
#include "items/EquipmentManager.h"
#include "items/GoodsIds.h"
#include "items/ItemData.h"
#include "items/ItemEffects.h"

#include "data/SaveAction.h"
#include "state/GameController.h"
#include "ui/SoundController.h"

#include "cocos2d/base/Log.h"

namespace {

bool usableAnywhere(int type)
{
  return (type >= 7 && type <= 18) || type == 24 || type == 25 || (type >= 28 && type <= 30) ||
         (type >= 101 && type <= 106) || (type >= 108 && type <= 115) || type == 500 || type == 600 || type == 800 ||
         type == 900;
}

}  // namespace

// Outside the dungeon only the type list decides. Inside, the hero's status, the type and the
// floor must each allow it, and having no hero refuses everything.
bool ItemData::isUsable() const
{
  const int type = getItemType();
  if (!EquipmentManager::inDungeon()) {
    return usableAnywhere(type);
  }
  const std::optional<int> heroStatus = ItemEffects::heroStatus();
  if (!heroStatus) return false;
  const int status = *heroStatus;
  if (status == 1 || (status >= 4 && status <= 7)) return false;
  // Status 3 leaves type 4 as the only candidate, and that type must still pass the floor test
  // below.
  if (status == 3 && type != 4) return false;
  if ((type >= 12 && type <= 20) || type == 24 || type == 25 || (type >= 28 && type <= 30) || (type >= 101 && type <= 106) ||
      (type >= 108 && type <= 115) || type == 500 || type == 600 || type == 800 || type == 900) {
    return false;
  }
  const int floor = GameController::getInstance()->getCurrentFloor();
  // Integer division picks floors 1000 to 1999: floor 1005 gives 1 and takes the short list, floor
  // 2000 gives 2 and does not. Types 10 and 11 therefore pass on other floors but not on these.
  if (floor / 1000 == 1) return type == 2 || type == 4 || (type >= 7 && type <= 9);
  return true;
}

void ItemData::use(UseCallback callback, bool showEffect)
{
  // Cleared first, so that a reason left by an earlier use cannot be read as this one's.
  ItemEffects::setLastRefusal({});
  const int type = getItemType();
  const std::string owner = ItemEffects::ownerOf(type);
  if (const ItemEffects::AimedEffect* aimed = ItemEffects::findAimed(type)) {
    useAimed(*aimed, std::move(callback));
    return;
  }
  const ItemEffects::Effect* effect = ItemEffects::find(type);
  if (!effect) {
    // A type with neither effect nor owner returns silently: no reason is set and the callback is
    // not called.
    if (!owner.empty()) {
      ItemEffects::setLastRefusal("not available yet: " + owner);
      report(callback, false);
    }
    return;
  }
  if (getHaveNum() <= 0) {
    ItemEffects::setLastRefusal("none left");
    report(callback, false);
    return;
  }
  // Every check that can refuse runs before the item is consumed.
  if (const ItemEffects::Refusal refusal = effect->check ? effect->check(this) : ItemEffects::Refusal();
      !refusal.reason.empty()) {
    ItemEffects::setLastRefusal(refusal.reason);
    if (refusal.reported) report(callback, false);
    return;
  }
  // Reducing the stack to zero may drop the bag's reference, and this object is still read by the
  // effect, the log and the report.
  retain();
  // The item spent and what its effect saves are one commit: a kill between them loses neither.
  SaveAction action;
  if (!EquipmentManager::getInstance()->reduceItem(this, 1)) {
    ItemEffects::setLastRefusal("none left");
    report(callback, false);
    release();
    return;
  }
  if (effect->applyShowing) {
    effect->applyShowing(this, showEffect);
  } else if (effect->apply) {
    effect->apply(this);
  }
  if (!action.commit()) cocos2d::log("items: the use of item %d was not saved", getGoodsId());
  EquipmentManager::getInstance()->reportItemUsed(type);
  // Copied before the report, because the callback can run code that replaces the installed
  // effect.
  const int sound = effect->soundAfterReport;
  report(callback, true);
  if (sound != 0) (void)SoundController::PlaySoundWithType(sound);
  release();
}

void ItemData::useAimed(const ItemEffects::AimedEffect& effect, UseCallback callback)
{
  if (getHaveNum() <= 0) {
    ItemEffects::setLastRefusal("none left");
    report(callback, false);
    return;
  }
  if (const ItemEffects::Refusal refusal = effect.check ? effect.check(this) : ItemEffects::Refusal();
      !refusal.reason.empty()) {
    ItemEffects::setLastRefusal(refusal.reason);
    if (refusal.reported) report(callback, false);
    return;
  }
  // Consumed only once the aimed effect happened; a cancel costs nothing.
  retain();
  // Copied because the outcome may arrive after this call has returned, when the effect reference
  // can no longer be relied on.
  const bool consumed = effect.consumesItself;
  const int type = getItemType();
  // The effect has to call this exactly once, since the call gives back the reference retained
  // above.
  effect.aim(this, [this, callback, consumed, type](std::optional<bool> outcome) {
    bool done = outcome.value_or(false);
    // The stack may have changed while the player was aiming, so a failed reduction turns a
    // successful aim into a reported failure.
    if (done && !consumed && !EquipmentManager::getInstance()->reduceItem(this, 1)) {
      ItemEffects::setLastRefusal("none left");
      done = false;
    }
    if (done) EquipmentManager::getInstance()->reportItemUsed(type);
    // No outcome: the effect's own dialog closed the use without a report.
    if (outcome) report(callback, done);
    release();
  });
}
