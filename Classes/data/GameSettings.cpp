/*
 * Maps the engine's language number to one the game has texts for, and caches the two switches in
 * memory, so that each is read from the store on first use and again only after it was forgotten.
 */
#include "data/GameSettings.h"

#include "cocos2d/app/Application.h"
#include "cocos2d/io/FileUtils.h"

#include <cstdlib>


GameSettings& GameSettings::shared()
{
  static GameSettings settings;
  return settings;
}

int GameSettings::languageOfCode(int engineCode)
{
  switch (engineCode) {
    // These numbers pass through unchanged; a number such as 3 takes the default branch and plays
    // English.
    case 1: case 2: case 5: case 8: case 9: case 10:
      return engineCode;
    default:
      return kEnglish;
  }
}

int GameSettings::deviceLanguage()
{
  auto* application = cocos2d::Application::getInstance();
  return application ? languageOfCode(static_cast<int>(application->getCurrentLanguage())) : kEnglish;
}

int GameSettings::language() { return deviceLanguage(); }

std::string GameSettings::textCode(int language)
{
  switch (language) {
    case 1: return "zh";
    case 2: return "zh-hant";
    case 5: return "de";
    case 8: return "ru";
    case 9: return "kr";
    case 10: return "jp";
    default: return "en";
  }
}

bool GameSettings::isOn(Switch which)
{
  // A reference to the member itself, so that the assignment below fills the cache.
  int& value = cached(which);
  if (value == -1) {
    // Without a store nothing is kept: off, and asked again next time.
    if (!_store) {
      return false;
    }
    value = _store->readSwitch(which);
  }
  return value != 0;
}
