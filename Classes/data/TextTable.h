#pragma once

#include <string>

// The player's texts: one table "LocalString_<code>.plist" per language, looked up by numeric id.
class TextTable {
 public:
  // "en", "zh", "zh-hant", "de", "ru", "kr" or "jp" for the game language.
  static std::string suffixPath();
  // The text of an id with "\n" turned into line breaks (and milder wording in simplified
  // Chinese); a missing id comes back as the id itself.
  static std::string textOf(const std::string& key);
  // Replaces every occurrence, left to right, continuing behind each inserted text.
  static void replaceAll(std::string& text, const std::string& from, const std::string& to);
  // Drops the loaded table so that the next lookup reads the current language's table.
  static void reset();
};
