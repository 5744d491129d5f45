// Builds the per-language text tables from one tab-separated source table.
//   textgen <strings.tsv> <output folder> <stamp>
// The first row names the columns: "id", "en", then any of "zh", "zh-Hant", "de", "ru", "ko", "ja".
// Every row needs an id and an English text; an empty cell falls back to the English text.
// Writes <folder>/<language folder>/LocalString_<code>.plist for every language.
#include "Plist.h"
#include "ToolFiles.h"

#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>
#include <vector>

using namespace tools;
namespace fs = std::filesystem;

namespace {

struct Language {
  const char* column;
  const char* code;
  const char* folder;
};

constexpr Language kLanguages[] = {
    {"en", "en", "ResourcesEN"},      {"zh", "zh", "ResourcesCN"}, {"zh-Hant", "zh-hant", "ResourcesFT"},
    {"de", "de", "ResourcesDE"},      {"ru", "ru", "ResourcesRU"}, {"ko", "kr", "ResourcesKR"},
    {"ja", "jp", "ResourcesJP"},
};

std::vector<std::string> splitTabs(const std::string& line)
{
  std::vector<std::string> cells;
  std::string cell;
  std::istringstream in(line);
  while (std::getline(in, cell, '\t')) {
    cells.push_back(cell);
  }
  if (!line.empty() && line.back() == '\t') {
    cells.emplace_back();
  }
  return cells;
}

bool fail(const std::string& path, int line, const std::string& message)
{
  std::fprintf(stderr, "%s:%d: %s\n", path.c_str(), line, message.c_str());
  return false;
}

class TextTable {
 public:
  bool load(const std::string& path);
  bool write(const fs::path& folder) const;

 private:
  bool readHeader(const std::vector<std::string>& cells, int line);
  bool readRow(const std::vector<std::string>& cells, int line);

  std::string _path;
  std::vector<int> _columnOfLanguage;  // per kLanguages entry, -1 when the table has no column
  std::vector<PlistValue> _tables;
  std::set<std::string> _ids;
  size_t _columnCount = 0;
};

bool TextTable::load(const std::string& path)
{
  _path = path;
  std::string contents;
  if (!readTextFile(path, contents)) {
    return false;
  }
  std::istringstream in(contents);
  std::string text;
  int line = 0;
  bool header = true;
  while (std::getline(in, text)) {
    ++line;
    if (!text.empty() && text.back() == '\r') {
      text.pop_back();
    }
    if (text.empty() || text[0] == '#') {
      continue;
    }
    const std::vector<std::string> cells = splitTabs(text);
    if (!(header ? readHeader(cells, line) : readRow(cells, line))) {
      return false;
    }
    header = false;
  }
  return !header || fail(path, line, "no header row");
}

bool TextTable::readHeader(const std::vector<std::string>& cells, int line)
{
  if (cells.size() < 2 || cells[0] != "id" || cells[1] != "en") {
    return fail(_path, line, "the header must start with the columns id and en");
  }
  _columnOfLanguage.assign(std::size(kLanguages), -1);
  for (size_t column = 1; column < cells.size(); ++column) {
    bool known = false;
    for (size_t l = 0; l < std::size(kLanguages); ++l) {
      if (cells[column] == kLanguages[l].column) {
        _columnOfLanguage[l] = int(column);
        known = true;
      }
    }
    if (!known) {
      return fail(_path, line, "unknown language column '" + cells[column] + "'");
    }
  }
  _tables.assign(std::size(kLanguages), PlistValue::dict());
  _columnCount = cells.size();
  return true;
}

bool TextTable::readRow(const std::vector<std::string>& cells, int line)
{
  if (cells.size() > _columnCount) {
    return fail(_path, line, "more cells than columns");
  }
  const std::string& id = cells[0];
  if (id.empty() || cells.size() < 2 || cells[1].empty()) {
    return fail(_path, line, "every row needs an id and an English text");
  }
  if (!_ids.insert(id).second) {
    return fail(_path, line, "text id " + id + " is listed twice");
  }
  for (size_t l = 0; l < std::size(kLanguages); ++l) {
    const int column = _columnOfLanguage[l];
    const bool has = column >= 0 && size_t(column) < cells.size() && !cells[column].empty();
    _tables[l].set(id, PlistValue::string(has ? cells[column] : cells[1]));
  }
  return true;
}

bool TextTable::write(const fs::path& folder) const
{
  for (size_t l = 0; l < std::size(kLanguages); ++l) {
    const fs::path languageFolder = folder / kLanguages[l].folder;
    fs::create_directories(languageFolder);
    const std::string file = std::string("LocalString_") + kLanguages[l].code + ".plist";
    if (!writePlist(_tables[l], (languageFolder / file).string())) {
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv)
{
  if (argc != 4) {
    std::fprintf(stderr, "usage: textgen <strings.tsv> <output folder> <stamp>\n");
    return 2;
  }
  TextTable table;
  const bool ok = table.load(argv[1]) && table.write(argv[2]) && writeTextFile(argv[3], "texts\n");
  return ok ? 0 : 1;
}
