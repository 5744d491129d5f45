// The text-table tool: fallbacks to English and the mistakes it refuses.
#include "cocos2d/io/FileUtils.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// Each test writes a tab-separated table, runs the external generator on it through the shell, and
// checks either the plists it wrote or its exit status. The fixture empties its folder before each
// test, so table() finds only what that test's own run() left under "out". Call run() first.
USING_NS_CC;
namespace fs = std::filesystem;

namespace {

class TextTableTool : public ::testing::Test {
 protected:
  fs::path folder = fs::path(std::getenv("VORN_DATA_DIR")) / "texts";

  void SetUp() override
  {
    fs::remove_all(folder);
    fs::create_directories(folder);
  }

  // Runs the tool on a table; true when it succeeded.
  bool run(const std::string& table)
  {
    const fs::path source = folder / "strings.tsv";
    // The temporary stream closes at the end of this statement, so the whole table is on disk
    // before the command reads it.
    std::ofstream(source, std::ios::binary) << table;
    const std::string command = std::string(VORN_TEXTGEN) + " '" + source.string() + "' '" + (folder / "out").string() +
                                "' '" + (folder / "stamp").string() + "' 2>/dev/null";
    return std::system(command.c_str()) == 0;
  }

  ValueMap table(const std::string& relative) const
  {
    return FileUtils::getInstance()->getValueMapFromFile((folder / "out" / relative).string());
  }
};

TEST_F(TextTableTool, EmptyAndMissingCellsFallBackToEnglish)
{
  // Row 2 has an empty zh cell between two tabs, while row 3 stops after its English cell.
  ASSERT_TRUE(run("# comment\n"
                  "id\ten\tzh\tde\n"
                  "1\tOne\t一\tEins\n"
                  "2\tTwo\t\tZwei\n"
                  "3\tThree\\nlines\n"));
  const ValueMap zh = table("ResourcesCN/LocalString_zh.plist");
  EXPECT_EQ(zh.at("1").asString(), "一");
  EXPECT_EQ(zh.at("2").asString(), "Two");
  EXPECT_EQ(zh.at("3").asString(), "Three\\nlines");  // the game turns \n into a line break itself
  EXPECT_EQ(table("ResourcesDE/LocalString_de.plist").at("2").asString(), "Zwei");
  // Languages without a column are all English.
  for (const char* file : {"ResourcesFT/LocalString_zh-hant.plist", "ResourcesRU/LocalString_ru.plist",
                           "ResourcesKR/LocalString_kr.plist", "ResourcesJP/LocalString_jp.plist"}) {
    const ValueMap texts = table(file);
    // Three rows give three entries: the comment and the header add none.
    EXPECT_EQ(texts.size(), 3u) << file;
    EXPECT_EQ(texts.at("1").asString(), "One") << file;
  }
}

TEST_F(TextTableTool, RefusesMalformedTables)
{
  // An empty en cell is refused, unlike an empty zh one, as it leaves nothing to fall back to.
  const struct {
    const char* what;
    const char* table;
  } cases[] = {
      {"no English text", "id\ten\tzh\n1\t\t一\n"},
      {"duplicate id", "id\ten\n1\tOne\n1\tUno\n"},
      {"unknown column", "id\ten\tfr\n1\tOne\tUn\n"},
      {"header without English", "id\tzh\n1\t一\n"},
      {"more cells than columns", "id\ten\n1\tOne\textra\n"},
      {"empty id", "id\ten\n\tOne\n"},
      {"no header", "# only a comment\n"},
  };
  // SetUp does not run between cases, so only the exit status is checked here.
  for (const auto& c : cases) {
    EXPECT_FALSE(run(c.table)) << c.what;
  }
}

}  // namespace
