#include "data/GameSettings.h"

#include "cocos2d/app/Application.h"

GameSettings& GameSettings::shared()
{
  static GameSettings settings;
  return settings;
}

int GameSettings::languageOfCode(int engineCode)
{
  switch (engineCode) {
    case 1: case 2: case 5: case 8: case 9: case 10:
      return engineCode;
    default:
      return kEnglish;
  }
}

int GameSettings::language()
{
  auto* application = cocos2d::Application::getInstance();
  return application ? languageOfCode(static_cast<int>(application->getCurrentLanguage())) : kEnglish;
}

bool GameSettings::isOn(Switch which)
{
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
