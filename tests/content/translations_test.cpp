// The text table in all seven languages: every cell written, the English's format markers kept in
// kind, number and order, each language in its own script, and no text left in English.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Row {
  std::string id;
  std::map<std::string, std::string> texts;
};

struct Table {
  std::vector<std::string> languages;
  std::vector<Row> rows;
};

Table readTable(const std::string& path)
{
  Table table;
  std::ifstream in(path);
  std::string line;
  bool header = true;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> cells;
    std::stringstream split(line);
    for (std::string cell; std::getline(split, cell, '\t');) cells.push_back(cell);
    if (header) {
      table.languages.assign(cells.begin() + 1, cells.end());
      header = false;
      continue;
    }
    Row row{cells[0], {}};
    for (size_t i = 0; i < table.languages.size(); ++i) {
      row.texts[table.languages[i]] = i + 1 < cells.size() ? cells[i + 1] : "";
    }
    table.rows.push_back(row);
  }
  return table;
}

Table& table()
{
  static Table loaded = readTable(std::string(VORN_SOURCE_DIR) + "/Resources/texts/strings.tsv");
  return loaded;
}

// printf conversions (a space is no flag here: "10% drops"), line breaks, the "|" separators of
// parted texts and the valueN placeholders.
std::vector<std::string> markers(const std::string& text)
{
  static const std::regex marker(R"(%(?:\d+\$)?[-+#0]*\d*(?:\.\d+)?[sdfiuxc%]|\\n|\||value\d+)");
  std::vector<std::string> found;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), marker); it != std::sregex_iterator(); ++it) {
    found.push_back(it->str());
  }
  return found;
}

// The code points of a UTF-8 text.
std::vector<char32_t> codePoints(const std::string& text)
{
  std::vector<char32_t> points;
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const int length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    char32_t point = length == 1 ? c : c & (0xFF >> (length + 1));
    for (int k = 1; k < length && i + k < text.size(); ++k) point = point << 6 | (text[i + k] & 0x3F);
    points.push_back(point);
    i += static_cast<size_t>(length);
  }
  return points;
}

bool any(const std::string& text, char32_t from, char32_t to)
{
  for (char32_t point : codePoints(text)) {
    if (point >= from && point <= to) return true;
  }
  return false;
}

// Common characters that exist only in the simplified script.
const std::set<char32_t>& simplifiedOnly()
{
  static const std::set<char32_t> forms = [] {
    const auto points = codePoints("这们个时会说对进开关门东车长见钱气书买卖点战争宝级经验击装备来发现过还没让给从间头场将动当无为样实务员网页读写");
    return std::set<char32_t>(points.begin(), points.end());
  }();
  return forms;
}

bool hasWords(const std::string& english) { return std::regex_search(english, std::regex("[A-Za-z]{2,}")); }

// A text whose English is a name (one capitalised word), a number or symbols may stay as it is.
bool mayStayEnglish(const std::string& english)
{
  return !std::regex_search(english, std::regex("[a-z]{2,}")) ||
         std::regex_match(english, std::regex(R"([A-Z][A-Za-z'\-]*[.!]?)"));
}

const std::vector<std::string> kLanguages = {"en", "zh", "zh-Hant", "de", "ru", "ko", "ja"};

// Texts that are the same words in the language as in English.
const std::set<std::pair<std::string, std::string>> kSameWords = {
    {"730009", "de"},  // "Gold: %d": the currency's name is German too
    {"750012", "de"},  // "Name:"
};

TEST(Translations, TheTableHasTheSevenLanguagesAndEveryCellIsWritten)
{
  ASSERT_EQ(table().languages, kLanguages);
  ASSERT_GT(table().rows.size(), 2000u);
  for (const Row& row : table().rows) {
    for (const std::string& language : kLanguages) {
      EXPECT_FALSE(row.texts.at(language).empty()) << row.id << " " << language;
    }
  }
}

TEST(Translations, EveryLanguageKeepsTheEnglishMarkersInKindNumberAndOrder)
{
  for (const Row& row : table().rows) {
    const std::vector<std::string> english = markers(row.texts.at("en"));
    for (const std::string& language : kLanguages) {
      const std::string& text = row.texts.at(language);
      if (text.empty()) continue;
      EXPECT_EQ(markers(text), english) << row.id << " " << language << ": " << text;
    }
  }
}

TEST(Translations, EachLanguageIsWrittenInItsOwnScriptAndNotLeftInEnglish)
{
  for (const Row& row : table().rows) {
    const std::string& english = row.texts.at("en");
    if (!hasWords(english)) continue;  // numbers and symbols
    const auto& t = row.texts;
    EXPECT_TRUE(any(t.at("ru"), 0x0400, 0x04FF)) << row.id << " ru has no Cyrillic: " << t.at("ru");
    EXPECT_TRUE(any(t.at("ko"), 0xAC00, 0xD7AF)) << row.id << " ko has no Hangul: " << t.at("ko");
    EXPECT_TRUE(any(t.at("ja"), 0x3040, 0x30FF) || any(t.at("ja"), 0x4E00, 0x9FFF))
        << row.id << " ja has no kana or kanji: " << t.at("ja");
    EXPECT_TRUE(any(t.at("zh-Hant"), 0x4E00, 0x9FFF)) << row.id << " zh-Hant has no Chinese: " << t.at("zh-Hant");
    for (char32_t point : codePoints(t.at("zh-Hant"))) {
      EXPECT_EQ(simplifiedOnly().count(point), 0u) << row.id << " zh-Hant holds a simplified form: " << t.at("zh-Hant");
    }
    if (mayStayEnglish(english)) continue;
    for (const char* language : {"zh", "zh-Hant", "de", "ru", "ko", "ja"}) {
      if (kSameWords.count({row.id, language})) continue;
      EXPECT_NE(t.at(language), english) << row.id << " " << language << " is the English text";
    }
  }
}

// The checks catch what they are for: a fixture of one fault of each kind.
TEST(Translations, TheChecksCatchEachKindOfFault)
{
  EXPECT_NE(markers("Reach floor %d in %s"), markers("在%s难度到达第%d层")) << "reordered";
  EXPECT_NE(markers("%d left"), markers("noch übrig")) << "missing";
  EXPECT_NE(markers("Line\\nbreak"), markers("Zeile Umbruch")) << "a lost line break";
  EXPECT_EQ(markers("Luck: +10% drops"), markers("Glück: +10% Beute")) << "a percent sign is no marker";
  EXPECT_FALSE(any("Hello", 0x0400, 0x04FF));
  EXPECT_TRUE(simplifiedOnly().count(codePoints("这").front()));
  EXPECT_FALSE(simplifiedOnly().count(codePoints("這").front()));
  EXPECT_TRUE(mayStayEnglish("Borin"));
  EXPECT_TRUE(mayStayEnglish("x10"));
  EXPECT_FALSE(mayStayEnglish("Your bag is full."));
}

}  // namespace
