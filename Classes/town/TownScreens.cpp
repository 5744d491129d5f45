/*
 * Keeps one replaceable callback per town screen in a table indexed by the enum value. An owner
 * fills its slot through setOpener, and open either runs that slot or falls back to a log line and
 * a floating text. The table is a single static, so the last opener set for a screen is the one
 * that runs.
 */
#include "town/TownScreens.h"

#include "ui/LocalString.h"
#include "ui/TipsFlutterManager.h"

#include "cocos2d/base/Log.h"

#include <array>
#include <string>

namespace {

std::array<TownScreens::Opener, static_cast<size_t>(TownScreen::Count)>& openers()
{
  static std::array<TownScreens::Opener, static_cast<size_t>(TownScreen::Count)> installed;
  return installed;
}

}  // namespace

// Names are picked by position, so kNames must keep the enum's order: a screen added in the middle
// of the enum needs its name at the same place. Count and values beyond it give "unknown".
const char* TownScreens::nameOf(TownScreen screen)
{
  static const char* const kNames[] = {
      "pets",       "sign-in",      "mail",    "tasks",    "fishing",      "hero home",   "purchase shop",
      "explorer fund", "first-purchase gift", "refill gift pack", "adventure licence", "turntable", "activity",
      "smithy",  "shop street", "warehouse",   "mission", "endless crack", "dream gate", "game over", "comics",
      "bingo spinner", "capsule gacha", "second refill gift pack", "pets notice", "ghost comics",
  };
  const auto index = static_cast<size_t>(screen);
  return index < std::size(kNames) ? kNames[index] : "unknown";
}

// An empty function empties the slot again, since hasOpener tests the slot itself.
void TownScreens::setOpener(TownScreen screen, Opener opener)
{
  const auto index = static_cast<size_t>(screen);
  if (index < openers().size()) openers()[index] = std::move(opener);
}

bool TownScreens::hasOpener(TownScreen screen)
{
  const auto index = static_cast<size_t>(screen);
  return index < openers().size() && openers()[index];
}

bool TownScreens::open(TownScreen screen)
{
  if (hasOpener(screen)) {
    openers()[static_cast<size_t>(screen)]();
    return true;
  }
  notAvailable(nameOf(screen));
  return false;
}

void TownScreens::notAvailable(const char* what)
{
  cocos2d::log("town: %s is not available yet", what);
  TipsFlutterManager::getInstance()->addNormal(TipsFlutterType::TEXT, 0, 0,
                                               LocalString::getLocalString(std::to_string(kNotAvailableText)));
}
