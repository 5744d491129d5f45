/*
 * Writes small string tables into a scratch folder, puts that folder first in the search paths and
 * checks what the lookup returns for each language. Simplified Chinese gets milder words in place
 * of some of the stored ones, while the other languages tested get the stored words unchanged. The
 * language comes from an environment variable and the loaded table is kept, so a change of
 * language has to be followed by a reset.
 */
#include "ui/LocalString.h"

#include "../support/PlainApplication.h"

#include "cocos2d.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

USING_NS_CC;
namespace fs = std::filesystem;

namespace {

struct Rewrite {
  std::string text;
  std::string chinese;  // what simplified Chinese shows
};

// Each milder word alone, two that chain, and the line break every language gets.
const std::vector<Rewrite> kRewrites = {
    {"暗杀", "暗伤"},
    {"碎颅", "氏族"},
    {"刺客", "潜行者"},
    {"寡妇制造者", "未亡人之锤"},
    {"击杀", "击败"},
    {"杀手", "猎人"},
    {"杀戮场", "竞技场"},
    {"杀死", "击败"},
    {"死亡", "陨落"},
    {"死灵", "灵魂"},
    {"幽灵", "灵魂"},
    {"猎杀", "捕猎"},
    {"等级MAX了", "等级+15了"},
    {"Woooow!", "哦~!"},
    {"大杀特杀", "四处肆虐"},
    {"击杀杀手", "击败猎人"},
    {"刺客的死亡", "潜行者的陨落"},
};

class LocalStringTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    const char* data = std::getenv("VORN_DATA_DIR");
    // The folder is emptied first, so tables of an earlier run cannot answer for this one.
    folder = fs::path(data ? data : fs::temp_directory_path().string()) / "local_string";
    fs::remove_all(folder);
    fs::create_directories(folder);
    ValueMap table;
    // Row i gets the id 900001 + i, and the cases work out ids the same way; the seventeen rows
    // end at 900017, well below the line break entry.
    for (size_t i = 0; i < kRewrites.size(); ++i) table[std::to_string(900001 + i)] = Value(kRewrites[i].text);
    // The stored text holds a backslash and the letter n as two characters; the lookup has to turn
    // them into one real line break.
    table["900100"] = Value(std::string("first\\nsecond"));
    // No tables are written for fr and es, so those codes can only find these ids by using the
    // English one.
    for (const char* code : {"en", "zh"}) {
      ASSERT_TRUE(FileUtils::getInstance()->writeValueMapToFile(table, (folder / ("LocalString_" + std::string(code) + ".plist")).string()));
    }
    saved = FileUtils::getInstance()->getSearchPaths();
    std::vector<std::string> paths = saved;
    // Search paths are tried in order, so the scratch tables win over others of the same name.
    paths.insert(paths.begin(), folder.string() + "/");
    FileUtils::getInstance()->setSearchPaths(paths);
  }

  void TearDown() override
  {
    FileUtils::getInstance()->setSearchPaths(saved);
    unsetenv("VORN_LANGUAGE");
    // Drops the scratch table, so the next lookup loads again with the restored paths and
    // language.
    LocalString::reset();
  }

  void useLanguage(const char* code)
  {
    setenv("VORN_LANGUAGE", code, 1);
    LocalString::reset();
  }

  test_support::PlainApplication app;
  fs::path folder;
  std::vector<std::string> saved;
};

TEST_F(LocalStringTest, SimplifiedChineseGetsTheMilderWordsOneAfterAnother)
{
  useLanguage("zh");
  ASSERT_EQ(LocalString::getSuffixPath(), "zh");
  for (size_t i = 0; i < kRewrites.size(); ++i) {
    EXPECT_EQ(LocalString::getLocalString(std::to_string(900001 + i)), kRewrites[i].chinese) << kRewrites[i].text;
  }
  EXPECT_EQ(LocalString::getLocalString("900100"), "first\nsecond");
  // The word asked for is itself one that gets replaced, which shows that rewriting applies to
  // table texts and not to an id handed back.
  EXPECT_EQ(LocalString::getLocalString("刺客"), "刺客") << "a missing id comes back as it is";
}

TEST_F(LocalStringTest, OtherLanguagesKeepTheWordsAndGetOnlyTheLineBreak)
{
  for (const char* code : {"en", "fr", "es"}) {
    useLanguage(code);
    EXPECT_EQ(LocalString::getSuffixPath(), "en") << code;
    for (size_t i = 0; i < kRewrites.size(); ++i) {
      EXPECT_EQ(LocalString::getLocalString(std::to_string(900001 + i)), kRewrites[i].text) << code;
    }
    EXPECT_EQ(LocalString::getLocalString("900100"), "first\nsecond") << code;
  }
}

}  // namespace
