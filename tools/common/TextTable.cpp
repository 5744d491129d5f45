/*
 * Turns a tab-separated table into one map of id to text per language and writes each map out as a
 * property list. load() hands the first line that is neither empty nor a comment to readHeader(),
 * which sizes the per-language vectors, and the later ones to readRow(), which fills them. Those
 * vectors share the index order of kTextLanguages, and load() must have succeeded before write()
 * is called.
 */
#include "TextTable.h"

#include "Plist.h"
#include "ToolFiles.h"

#include <cstdio>
#include <sstream>

namespace fs = std::filesystem;

namespace tools {

// The position in this list is the language index that find(), texts() and isComplete() take, so a
// new order changes what an index held elsewhere refers to.
const std::vector<TextLanguage> kTextLanguages = {
    {"en", "en", "ResourcesEN", false},   {"zh", "zh", "ResourcesCN", true}, {"zh-Hant", "zh-hant", "ResourcesFT", true},
    {"de", "de", "ResourcesDE", false},   {"ru", "ru", "ResourcesRU", false}, {"ko", "kr", "ResourcesKR", true},
    {"ja", "jp", "ResourcesJP", true},
};

namespace {

std::vector<std::string> splitTabs(const std::string& line)
{
  std::vector<std::string> cells;
  std::string cell;
  std::istringstream in(line);
  while (std::getline(in, cell, '\t')) {
    cells.push_back(cell);
  }
  // getline gives no cell after a final tab, so the empty last one is added here: "a", tab, "b",
  // tab makes three cells.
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

}  // namespace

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
    // The file is read in binary, so a CRLF line still has its carriage return, which would end up
    // in the last cell.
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
  // The flag is still set only when the file had nothing but empty and comment lines.
  return !header || fail(path, line, "no header row");
}

bool TextTable::readHeader(const std::vector<std::string>& cells, int line)
{
  if (cells.size() < 2 || cells[0] != "id" || cells[1] != "en") {
    return fail(_path, line, "the header must start with the columns id and en");
  }
  // With the columns id, en, de this becomes 1 for en (index 0), 2 for de (index 3) and -1 for the
  // rest.
  _columnOfLanguage.assign(kTextLanguages.size(), -1);
  for (size_t column = 1; column < cells.size(); ++column) {
    bool known = false;
    for (size_t l = 0; l < kTextLanguages.size(); ++l) {
      if (cells[column] == kTextLanguages[l].column) {
        _columnOfLanguage[l] = int(column);
        known = true;
      }
    }
    if (!known) {
      return fail(_path, line, "unknown language column '" + cells[column] + "'");
    }
  }
  _texts.assign(kTextLanguages.size(), {});
  _complete.assign(kTextLanguages.size(), true);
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
  // An accepted row is stored for every language, so looking in one map is enough to find a
  // duplicate.
  if (_texts[0].count(id) > 0) {
    return fail(_path, line, "text id " + id + " is listed twice");
  }
  for (size_t l = 0; l < kTextLanguages.size(); ++l) {
    const int column = _columnOfLanguage[l];
    // A row may stop before its last columns; the size test has to come before the cell is read.
    const bool has = column >= 0 && size_t(column) < cells.size() && !cells[column].empty();
    _texts[l][id] = has ? cells[column] : cells[1];
    if (!has) {
      // The flag only ever drops, so one fallback marks the language incomplete for good; without
      // a column, the first row does it.
      _complete[l] = false;
    }
  }
  return true;
}

bool TextTable::write(const fs::path& folder) const
{
  for (size_t l = 0; l < kTextLanguages.size(); ++l) {
    PlistValue table = PlistValue::dict();
    for (const auto& [id, text] : _texts[l]) {
      table.set(id, PlistValue::string(text));
    }
    const fs::path languageFolder = folder / kTextLanguages[l].folder;
    fs::create_directories(languageFolder);
    const std::string file = std::string("LocalString_") + kTextLanguages[l].code + ".plist";
    if (!writePlist(table, (languageFolder / file).string())) {
      return false;
    }
  }
  PlistValue complete = PlistValue::dict();
  for (size_t l = 0; l < kTextLanguages.size(); ++l) {
    complete.set(kTextLanguages[l].code, PlistValue::boolean(isComplete(l)));
  }
  return writePlist(complete, (folder / kCompleteLanguagesFile).string());
}

bool TextTable::isComplete(size_t language) const
{
  return language < _complete.size() && _complete[language];
}

const std::string* TextTable::find(size_t language, const std::string& id) const
{
  // The pointer returned below leads into the table's own map, so it holds only until the next
  // load().
  if (language >= _texts.size()) {
    return nullptr;
  }
  const auto it = _texts[language].find(id);
  return it == _texts[language].end() ? nullptr : &it->second;
}

}  // namespace tools
