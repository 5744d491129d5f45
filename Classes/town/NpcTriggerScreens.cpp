/*
 * Keeps two tables of factory functions, one plain and one that also takes a text key, both
 * indexed by the screen's enum value. The install calls fill a slot and the create calls look it
 * up and run it. A keyed lookup falls back to the plain table, whose lookup answers an empty slot
 * with a log line, a floating tip and null.
 */
#include "town/NpcTriggerScreens.h"

#include "town/TownScreens.h"
#include "ui/LocalString.h"
#include "ui/TipsFlutterManager.h"

#include "cocos2d/base/Log.h"

#include <array>
#include <iterator>
#include <string>

namespace {

std::array<NpcTriggerScreens::Maker, static_cast<size_t>(NpcTriggerScreens::Screen::Count)>& makers()
{
  // A function-local static is built on first use, so an install that runs during another source
  // file's static initialisation still finds the table ready.
  static std::array<NpcTriggerScreens::Maker, static_cast<size_t>(NpcTriggerScreens::Screen::Count)> installed;
  return installed;
}

std::array<NpcTriggerScreens::KeyedMaker, static_cast<size_t>(NpcTriggerScreens::Screen::Count)>& keyedMakers()
{
  static std::array<NpcTriggerScreens::KeyedMaker, static_cast<size_t>(NpcTriggerScreens::Screen::Count)> installed;
  return installed;
}

}  // namespace

const char* NpcTriggerScreens::nameOf(Screen screen)
{
  // Same order as the Screen enumerators, 13 of each, so a new enumerator needs its name at the
  // same position.
  static const char* const kNames[] = {"dungeon shop", "golden touch", "enchantment", "fish pond", "relic",
                                       "ghost manor", "song venue", "song stage", "ghost relic", "smithy smelting",
                                       "smithy decomposing", "attribute stones", "race training"};
  const auto index = static_cast<size_t>(screen);
  return index < std::size(kNames) ? kNames[index] : "unknown";
}

void NpcTriggerScreens::install(Screen screen, Maker maker)
{
  const auto index = static_cast<size_t>(screen);
  if (index < makers().size()) makers()[index] = std::move(maker);
}

void NpcTriggerScreens::installKeyed(Screen screen, KeyedMaker maker)
{
  const auto index = static_cast<size_t>(screen);
  if (index < keyedMakers().size()) keyedMakers()[index] = std::move(maker);
}

cocos2d::Node* NpcTriggerScreens::createKeyed(Screen screen, int npcId, const std::string& key,
                                              std::function<void(bool)> onClosed)
{
  const auto index = static_cast<size_t>(screen);
  // A slot that was never filled holds an empty function, which tests false. The fallback drops
  // the key.
  if (index < keyedMakers().size() && keyedMakers()[index]) return keyedMakers()[index](npcId, key, std::move(onClosed));
  return create(screen, npcId, std::move(onClosed));
}

cocos2d::Node* NpcTriggerScreens::create(Screen screen, int npcId, std::function<void(bool)> onClosed)
{
  const auto index = static_cast<size_t>(screen);
  if (index < makers().size() && makers()[index]) return makers()[index](npcId, std::move(onClosed));
  cocos2d::log("npc: the %s of NPC %d is not available yet", nameOf(screen), npcId);
  TipsFlutterManager::getInstance()->addNormal(TipsFlutterType::TEXT, 0, 0,
                                               LocalString::getLocalString(std::to_string(TownScreens::kNotAvailableText)));
  // onClosed is not called on this path, so a caller waiting for it has to check for null.
  return nullptr;
}
