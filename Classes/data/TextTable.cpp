#include "data/TextTable.h"

#include "data/GameSettings.h"

#include "cocos2d/base/Value.h"
#include "cocos2d/io/FileUtils.h"

#include <optional>
#include <utility>

namespace {

std::optional<cocos2d::ValueMap>& table()
{
  static std::optional<cocos2d::ValueMap> loaded;
  return loaded;
}

const std::pair<const char*, const char*> kMilderWords[] = {
    {"暗杀", "暗伤"}, {"碎颅", "氏族"}, {"刺客", "潜行者"}, {"寡妇制造者", "未亡人之锤"}, {"击杀", "击败"},
    {"杀手", "猎人"}, {"杀戮场", "竞技场"}, {"杀死", "击败"}, {"死亡", "陨落"}, {"死灵", "灵魂"},
    {"幽灵", "灵魂"}, {"猎杀", "捕猎"}, {"MAX", "+15"}, {"Woooow", "哦~"}, {"大杀特杀", "四处肆虐"},
};

}  // namespace

std::string TextTable::suffixPath()
{
  switch (GameSettings::language()) {
    case 1: return "zh";
    case 2: return "zh-hant";
    case 5: return "de";
    case 8: return "ru";
    case 9: return "kr";
    case 10: return "jp";
    default: return "en";
  }
}

std::string TextTable::textOf(const std::string& key)
{
  auto& loaded = table();
  if (!loaded) {
    loaded = cocos2d::FileUtils::getInstance()->getValueMapFromFile("LocalString_" + suffixPath() + ".plist");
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
  if (from.empty()) {
    return;
  }
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

void TextTable::reset()
{
  table().reset();
}
