#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace tools {

// A language of the text tables: its column in the source table, its code and its resource folder.
struct TextLanguage {
  const char* column;
  const char* code;
  const char* folder;
  bool cjk;  // drawn with the CJK face
};

extern const std::vector<TextLanguage> kTextLanguages;
// Beside the language folders: language code -> whether every text has its own translation.
constexpr const char* kCompleteLanguagesFile = "text_languages.plist";

// The tab-separated source table of every text: "id", "en", then any of the other language columns.
// Every row needs an id and an English text; an empty cell falls back to the English text.
class TextTable {
 public:
  // False (on stderr, with the line) when the table is malformed.
  bool load(const std::string& path);
  // <folder>/<language folder>/LocalString_<code>.plist for every language, and
  // <folder>/text_languages.plist saying which languages are complete.
  bool write(const std::filesystem::path& folder) const;
  // Whether every row has a text of its own in the language (index into kTextLanguages).
  bool isComplete(size_t language) const;
  // The text of an id in a language (index into kTextLanguages); nullptr when the id is unknown.
  const std::string* find(size_t language, const std::string& id) const;
  // Every text of a language (index into kTextLanguages), by id, with the English ones it lacks.
  const std::map<std::string, std::string>& texts(size_t language) const { return _texts.at(language); }

 private:
  bool readHeader(const std::vector<std::string>& cells, int line);
  bool readRow(const std::vector<std::string>& cells, int line);

  std::string _path;
  std::vector<int> _columnOfLanguage;  // per language, -1 when the table has no column
  std::vector<std::map<std::string, std::string>> _texts;
  std::vector<bool> _complete;
  size_t _columnCount = 0;
};

}  // namespace tools
