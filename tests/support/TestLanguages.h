#pragma once

#include <cstdlib>
#include <ostream>

namespace test_support {

// A language the screens are tried in: the locale the player's system gives and its short code.
struct TestLanguage {
  const char* locale;
  const char* code;
};

// Parameterised tests are named by the code, the same in every build.
inline void PrintTo(const TestLanguage& language, std::ostream* out) { *out << language.code; }

inline constexpr TestLanguage kEnglish{"en_US.UTF-8", "en"};
inline constexpr TestLanguage kChinese{"zh_CN.UTF-8", "zh"};

// The game reads the language from the locale unless VORN_LANGUAGE or LANGUAGE override it.
inline void useLocale(const char* locale)
{
  for (const char* name : {"VORN_LANGUAGE", "LANGUAGE", "LC_ALL", "LC_MESSAGES"}) {
    unsetenv(name);
  }
  setenv("LANG", locale, 1);
}

}  // namespace test_support
