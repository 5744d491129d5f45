/*
 * Looks up display texts by id in the plist of the current language, which is read on the first
 * lookup and then kept in one static table. Each lookup edits a copy of the stored text, so word
 * replacement and line breaks never alter the table. The file name is chosen only when the table
 * loads, so a language change takes full effect only after reset().
 */
#include "data/TextTable.h"

#include "data/GameSettings.h"

#include "cocos2d/base/Log.h"
#include "cocos2d/base/Value.h"
#include "cocos2d/io/FileUtils.h"

#include <optional>
#include <utility>

namespace {

// An empty optional means not loaded yet. A table that came back without rows still counts as
// loaded and is not read again until reset().
std::optional<cocos2d::ValueMap>& table()
{
  static std::optional<cocos2d::ValueMap> loaded;
  return loaded;
}

// Applied from first to last, each pair to the text the earlier ones left, so the order counts
// where words overlap.
const std::pair<const char*, const char*> kMilderWords[] = {
    {"暗杀", "暗伤"}, {"碎颅", "氏族"}, {"刺客", "潜行者"}, {"寡妇制造者", "未亡人之锤"}, {"击杀", "击败"},
    {"杀手", "猎人"}, {"杀戮场", "竞技场"}, {"杀死", "击败"}, {"死亡", "陨落"}, {"死灵", "灵魂"},
    {"幽灵", "灵魂"}, {"猎杀", "捕猎"}, {"MAX", "+15"}, {"Woooow", "哦~"}, {"大杀特杀", "四处肆虐"},
};

// A row whose value is no text (a list, a dictionary, nothing) is left out, named once, so that
// its id reads as a missing text.
cocos2d::ValueMap checkedTexts(cocos2d::ValueMap texts, const std::string& file)
{
  using Type = cocos2d::Value::Type;
  for (auto row = texts.begin(); row != texts.end();) {
    const Type type = row->second.getType();
    if (type == Type::STRING || type == Type::INTEGER || type == Type::FLOAT || type == Type::DOUBLE) {
      ++row;
      continue;
    }
    cocos2d::log("table %s, row %s: the value is no text; the row is left out", file.c_str(), row->first.c_str());
    // erase returns the row behind the removed one, so the loop steps forward by itself only for
    // rows it keeps.
    row = texts.erase(row);
  }
  return texts;
}

}  // namespace

std::string TextTable::suffixPath() { return GameSettings::textCode(GameSettings::language()); }

std::string TextTable::textOf(const std::string& key)
{
  auto& loaded = table();
  if (!loaded) {
    const std::string file = "LocalString_" + suffixPath() + ".plist";
    loaded = checkedTexts(cocos2d::FileUtils::getInstance()->getValueMapFromFile(file), file);
  }
  const auto found = loaded->find(key);
  if (found == loaded->end()) {
    return key;
  }
  std::string text = found->second.asString();
  if (GameSettings::language() == GameSettings::kSimplifiedChinese) {
    for (const auto& [from, to] : kMilderWords) {
      replaceAll(text, from, to);
    }
  }
  replaceAll(text, "\\n", "\n");
  return text;
}

void TextTable::replaceAll(std::string& text, const std::string& from, const std::string& to)
{
  // An empty pattern matches at every position, so the loop below would never end.
  if (from.empty()) {
    return;
  }
  // Resuming behind the insertion lets a replacement contain its own pattern: "a" to "aa" turns
  // "aba" into "aabaa" and stops.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

void TextTable::reset()
{
  table().reset();
}
