#include "data/GameSettings.h"

#include "cocos2d/app/Application.h"
#include "cocos2d/io/FileUtils.h"

#include <cstdlib>

namespace {

// Codes of the languages whose every text is translated, as the text tool wrote them.
const std::set<std::string>& completeTextCodes()
{
  static const std::set<std::string> codes = [] {
    std::set<std::string> complete;
    for (const auto& [code, value] : cocos2d::FileUtils::getInstance()->getValueMapFromFile("text_languages.plist")) {
      if (value.asBool()) {
        complete.insert(code);
      }
    }
    return complete;
  }();
  return codes;
}

}  // namespace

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

int GameSettings::deviceLanguage()
{
  auto* application = cocos2d::Application::getInstance();
  return application ? languageOfCode(static_cast<int>(application->getCurrentLanguage())) : kEnglish;
}

int GameSettings::language()
{
  const int device = deviceLanguage();
  if (device == kEnglish || device == kSimplifiedChinese) {
    return device;
  }
  // Developers may play an incomplete language to check its layouts.
  const char* incomplete = std::getenv("VORN_INCOMPLETE_LANGUAGES");
  if (incomplete && std::string(incomplete) == "play") {
    return device;
  }
  return playedLanguage(device, completeTextCodes());
}

int GameSettings::playedLanguage(int language, const std::set<std::string>& completeCodes)
{
  if (language == kEnglish || language == kSimplifiedChinese) {
    return language;
  }
  return completeCodes.count(textCode(language)) ? language : kEnglish;
}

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
