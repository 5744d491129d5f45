#pragma once

#include <string>

// The player's texts by numeric id, as the widgets ask for them (the table: data/TextTable).
class LocalString {
 public:
  // "en", "zh", "zh-hant", "de", "ru", "kr" or "jp" for the game language.
  static std::string getSuffixPath();
  // The text of an id with "\n" turned into line breaks (and milder wording in simplified
  // Chinese); a missing id comes back as the id itself.
  static std::string getLocalString(const std::string& key);
  // Replaces every occurrence, left to right, continuing behind each inserted text.
  static void string_replace(std::string& text, const std::string& from, const std::string& to);
  // Drops the loaded table so that the next lookup reads the current language's table.
  static void reset();
};
