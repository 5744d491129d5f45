#pragma once

#include <string>

namespace web_test {

// A text as the services server writes it for each language the game plays in (the server writes
// in the player's language).
struct ServerWords {
  const char* en;
  const char* zh;
  const char* zhHant;
  const char* de;
  const char* ru;
  const char* kr;
  const char* jp;

  // The words for the code of the game's text table ("en", "zh", "zh-hant", "de", "ru", "kr", "jp").
  std::string in(const std::string& code) const
  {
    if (code == "zh") return zh;
    if (code == "zh-hant") return zhHant;
    if (code == "de") return de;
    if (code == "ru") return ru;
    if (code == "kr") return kr;
    if (code == "jp") return jp;
    return en;
  }
};

}  // namespace web_test
