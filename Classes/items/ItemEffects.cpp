/*
 * Keeps a registry that maps item types to what using them does, in two maps: plain effects and
 * aimed ones. Installing into one map removes the type from the other, so a type has at most one
 * kind of effect. The registry, the last refusal text and the hero status reader are shared by the
 * whole program, with no locking here. installBuiltIns fills in the unlock items and the potion,
 * and ownerOf names the game part behind other types.
 */
#include "items/ItemEffects.h"

#include "items/EquipmentManager.h"
#include "items/ItemData.h"
#include "state/GameController.h"
#include "ui/LocalString.h"
#include "ui/SoundController.h"
#include "ui/TipsLayer.h"

#include "cocos2d/base/Log.h"

#include <map>

namespace {

std::map<int, ItemEffects::Effect>& effects()
{
  // A static inside the function is built on first use, so effects can be installed during
  // start-up whatever the order of static initialisation.
  static std::map<int, ItemEffects::Effect> installed;
  return installed;
}

std::map<int, ItemEffects::AimedEffect>& aimedEffects()
{
  static std::map<int, ItemEffects::AimedEffect> installed;
  return installed;
}

std::string& refusal()
{
  static std::string text;
  return text;
}

std::function<std::optional<int>()>& heroStatusReader()
{
  static std::function<std::optional<int>()> reader;
  return reader;
}

}  // namespace

void ItemEffects::install(int itemType, Effect effect)
{
  aimedEffects().erase(itemType);
  effects()[itemType] = std::move(effect);
}

void ItemEffects::installAimed(int itemType, AimedEffect effect)
{
  effects().erase(itemType);
  aimedEffects()[itemType] = std::move(effect);
}

void ItemEffects::uninstall(int itemType)
{
  effects().erase(itemType);
  aimedEffects().erase(itemType);
}

const ItemEffects::AimedEffect* ItemEffects::findAimed(int itemType)
{
  const auto found = aimedEffects().find(itemType);
  // The pointer leads into the map: it stays valid while other types are installed, but not after
  // this type is uninstalled or switched to a plain effect.
  return found == aimedEffects().end() ? nullptr : &found->second;
}

const ItemEffects::Effect* ItemEffects::find(int itemType)
{
  const auto found = effects().find(itemType);
  return found == effects().end() ? nullptr : &found->second;
}

std::string ItemEffects::ownerOf(int type)
{
  if (type == 2) return "the hero's return to town";
  if (type == 3) return "item skills of the dungeon screen";
  if (type == 4) return "the dungeon hero";
  if (type == 6) return "the dungeon hero";
  if (type >= 7 && type <= 9) return "the buff manager";
  if (type == 10 || type == 11) return "the skill manager";
  if (type == 12 || type == 13) return "town functions";
  if (type == 24) return "exploration supplies";
  if (type == 25) return "adventure licences";
  if (type == 28) return "costumes";
  if (type == 29 || type == 30) return "tool packages";
  if ((type >= 101 && type <= 106) || (type >= 108 && type <= 115)) return "pets";
  if (type == 500) return "cherubs";
  if (type == 600) return "attribute stones";
  if (type == 800) return "rune blocks";
  if (type == 900) return "drawings";
  // An empty text means that the type is not listed, as with 5 or 107.
  return {};
}

void ItemEffects::setHeroStatusReader(std::function<std::optional<int>()> reader) { heroStatusReader() = std::move(reader); }

// Without a reader the status is unknown, which is not the same as a status of 0.
std::optional<int> ItemEffects::heroStatus() { return heroStatusReader() ? heroStatusReader()() : std::nullopt; }

const std::string& ItemEffects::lastRefusal() { return refusal(); }

void ItemEffects::setLastRefusal(const std::string& reason)
{
  refusal() = reason;
  // An empty reason clears the last refusal and is not logged.
  if (!reason.empty()) cocos2d::log("item use refused: %s", reason.c_str());
}

ItemEffects::Refusal ItemEffects::notice(const char* textId, bool reported)
{
  const std::string text = LocalString::getLocalString(textId);
  if (TipsLayer* note = TipsLayer::createSingle(text, "", nullptr, "CENTER")) {
    note->setName("ItemUseNotice");
    note->show();
  }
  // When the text is empty, its id becomes the reason, so a refusal given a non-empty id never
  // carries an empty reason.
  return {text.empty() ? std::string(textId) : text, reported};
}

namespace {

constexpr int kUseSound = 111;
constexpr const char* kUnlockNoticeText = "513078";

// The use sound, the unlock, then the notice that it was unlocked.
std::function<void(ItemData*)> unlockWithNotice(std::function<void()> unlock)
{
  return [unlock = std::move(unlock)](ItemData*) {
    SoundController::PlaySoundWithType(kUseSound);
    unlock();
    if (TipsLayer* note = TipsLayer::createSingle(LocalString::getLocalString(kUnlockNoticeText), "", nullptr, "CENTER")) {
      note->setName("UnlockItemNote");
      note->show();
    }
  };
}

}  // namespace

void ItemEffects::installBuiltIns()
{
  auto* game = GameController::getInstance();
  // An empty string from a check means that nothing stands against the use.
  const auto always = [](ItemData*) { return std::string(); };
  install(14, {always, unlockWithNotice([game] {
                 game->setUnlockVornMode(2);
                 game->setUnlockDifficulty(2, 1);
               })});
  install(15, {always, unlockWithNotice([game] { game->setUnlockDifficulty(2, 2); })});
  for (int type = 16; type <= 18; ++type) {
    install(type, {always, unlockWithNotice([game, type] {
                     // Type 16 finishes difficulty 1 and unlocks 2, type 17 finishes 2 and unlocks
                     // 3, and type 18 finishes 3 and unlocks 4.
                     game->updateFinishDifficulty(1, type - 15);
                     game->setUnlockDifficulty(1, type - 14);
                   })});
  }
  // A potion outside the dungeon is simply drunk; inside, the hero restores and consumes it.
  Effect potion;
  potion.check = [](ItemData*) {
    // In the dungeon this plain effect refuses, so the potion is not used up here as well as by
    // the hero.
    return EquipmentManager::inDungeon() ? std::string("no dungeon hero to drink it") : std::string();
  };
  potion.apply = [](ItemData*) {};
  // Since apply does nothing, the sound is set as a field of the effect instead of being played
  // there.
  potion.soundAfterReport = kUseSound;
  install(4, std::move(potion));
}
