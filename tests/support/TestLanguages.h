#pragma once

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <string>

namespace test_support {

// A language the screens are tried in: the locale the player's system gives and the code of its
// text table (the game's own: "zh-hant", "kr", "jp").
struct TestLanguage {
  const char* locale;
  const char* code;
};

// Parameterised tests are named by the code, the same in every build.
inline void PrintTo(const TestLanguage& language, std::ostream* out) { *out << language.code; }

// A test name holds letters, digits and '_' only: "zh-hant" is named "zh_hant".
struct LanguageName {
  template <class ParamInfo>
  std::string operator()(const ParamInfo& info) const
  {
    std::string name = info.param.code;
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
  }
};

inline constexpr TestLanguage kEnglish{"en_US.UTF-8", "en"};
inline constexpr TestLanguage kChinese{"zh_CN.UTF-8", "zh"};
inline constexpr TestLanguage kTraditionalChinese{"zh_TW.UTF-8", "zh-hant"};
inline constexpr TestLanguage kGerman{"de_DE.UTF-8", "de"};
inline constexpr TestLanguage kRussian{"ru_RU.UTF-8", "ru"};
inline constexpr TestLanguage kKorean{"ko_KR.UTF-8", "kr"};
inline constexpr TestLanguage kJapanese{"ja_JP.UTF-8", "jp"};
// The seven languages the game plays in, for the checks that run in every one.
inline constexpr TestLanguage kAllLanguages[] = {kEnglish, kChinese, kTraditionalChinese, kGerman,
                                                 kRussian, kKorean, kJapanese};

// The game reads the language from the locale unless VORN_LANGUAGE or LANGUAGE override it.
inline void useLocale(const char* locale)
{
  for (const char* name : {"VORN_LANGUAGE", "LANGUAGE", "LC_ALL", "LC_MESSAGES"}) {
    unsetenv(name);
  }
  setenv("LANG", locale, 1);
}

}  // namespace test_support
