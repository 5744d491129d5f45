/*
 * Supplies the screens that town NPCs open for enchanting and for relics. The enchantment layer
 * gets hooks that report a shown result to the tasks and switch the NPC's touchable state; the
 * relic layer gets the key and the close callback passed on.
 */
#include "app/CraftingWiring.h"

#include "bag/EnchantmentLayer.h"
#include "bag/RelicLayer.h"
#include "quests/NewTaskManager.h"
#include "town/NPCNode.h"
#include "town/NpcTriggerScreens.h"

namespace CraftingWiring {
namespace {

constexpr int kEnchantTaskEvent = 4;

EnchantmentLayer::Hooks enchantmentHooks()
{
  EnchantmentLayer::Hooks hooks;
  hooks.resultShown = [] { NewTaskManager::getInstance()->handleTaskEvent(kEnchantTaskEvent, nullptr, nullptr); };
  hooks.npcTouchable = [](cocos2d::Node* node, bool on) {
    // The hook receives a plain node, so the cast makes it do nothing for one that is not an NPC.
    if (auto* npc = dynamic_cast<NPCNode*>(node)) on ? npc->playTouchable() : npc->playTouchableEnd();
  };
  return hooks;
}

}  // namespace

void install()
{
  NpcTriggerScreens::install(NpcTriggerScreens::Screen::Enchantment,
                             [](int, std::function<void(bool)>) -> cocos2d::Node* { return EnchantmentLayer::create(enchantmentHooks()); });
  NpcTriggerScreens::installKeyed(NpcTriggerScreens::Screen::Relic,
                                  [](int, const std::string& key, std::function<void(bool)> onClosed) -> cocos2d::Node* {
                                    return RelicLayer::create(key, std::move(onClosed));
                                  });
}

}  // namespace CraftingWiring
