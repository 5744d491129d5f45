#include "data/DataController.h"
#include "data/Filter.h"

#include "cocos2d/app/Application.h"
#include "cocos2d/io/FileUtils.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <ostream>
#include <string>
#include "../support/PlainApplication.h"

namespace {

void writeWordFile(const std::string& name, const std::string& content)
{
  std::string path = cocos2d::FileUtils::getInstance()->getWritablePath();
  if (path.back() != '/') {
    path += '/';
  }
  std::ofstream(path + name, std::ios::binary) << content;
}

std::string filtered(Filter& filter, std::string text)
{
  filter.filter(text);
  return text;
}

struct FilterCase {
  const char* words;
  const char* text;
  const char* expected;
};

void PrintTo(const FilterCase& c, std::ostream* out)
{
  *out << "words \"" << c.words << "\" text \"" << c.text << "\"";
}

class WordFilterTest : public ::testing::TestWithParam<FilterCase> {};

TEST_P(WordFilterTest, MasksForbiddenWords)
{
  const FilterCase& c = GetParam();
  writeWordFile("words.txt", c.words);
  Filter filter;
  filter.load("words.txt");
  ASSERT_TRUE(filter.isLoaded());
  EXPECT_EQ(filtered(filter, c.text), c.expected) << "words: " << c.words;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WordFilterTest,
    ::testing::Values(
        FilterCase{"ab", "ab", "**"}, FilterCase{"ab", "abab", "****"}, FilterCase{"ab", "xaby", "x**y"},
        FilterCase{"ab", "a", "a"}, FilterCase{"abc", "ab", "ab"},
        // The longest word at a position wins; a shorter one passed on the way is still caught.
        FilterCase{"ab,abcd", "abcx", "**cx"}, FilterCase{"ab,abcd", "abx", "**x"},
        FilterCase{"ab,abcd", "abcdab", "******"},
        // Each position is matched on the text as masked so far: a word overlapping one masked
        // before it no longer matches.
        FilterCase{"abc,cd", "abcde", "***de"}, FilterCase{"abc,bcd", "abcd", "***d"},
        // CJK: one asterisk per character; a character outside the basic plane counts two units.
        FilterCase{"坏蛋", "你是坏蛋吗", "你是**吗"}, FilterCase{"坏蛋,坏", "坏人坏蛋", "*人**"},
        FilterCase{"😀x", "a😀xb", "a***b"},
        // No case folding.
        FilterCase{"ab", "AB", "AB"},
        // Separators in any mix and in runs give the same words, and no empty word.
        FilterCase{"ab,\t\r\n,,cd\r\n", "xabcdx", "x****x"}, FilterCase{",,\n\n", "abc", "abc"},
        FilterCase{"ab\tcd", "abcd", "****"}, FilterCase{"ab\rcd", "abcd", "****"},
        // A byte 0xFF ends the list.
        FilterCase{"ab\xff"
                   "cd",
                   "abcd", "**cd"}));

TEST(WordFilter, WithoutWordFileEveryTextStaysUnchanged)
{
  Filter filter;
  filter.load("missing.txt");
  EXPECT_FALSE(filter.isLoaded());
  EXPECT_EQ(filtered(filter, "anything"), "anything");
}

TEST(WordFilter, OverlongWordIsDroppedWhole)
{
  writeWordFile("long.txt", std::string(600, 'a') + ",bad");
  Filter filter;
  filter.load("long.txt");
  EXPECT_EQ(filtered(filter, std::string(511, 'a')), std::string(511, 'a'));
  EXPECT_EQ(filtered(filter, "so bad"), "so ***");

  // A word of up to 511 bytes is kept; from 512 bytes on it is dropped, and the next word still counts.
  for (const size_t length : {size_t(510), size_t(511), size_t(512), size_t(513)}) {
    const std::string word = std::string(length - 1, 'b') + "c";
    writeWordFile("edge.txt", word + ",bad");
    Filter edge;
    edge.load("edge.txt");
    const std::string expected = length <= 511 ? std::string(length, '*') : word;
    EXPECT_EQ(filtered(edge, word), expected) << length << " bytes";
    EXPECT_EQ(filtered(edge, "bad"), "***") << length << " bytes";
  }
}

// The shared filter reads its list once per process, so every case that may be first to ask for it
// writes the same list.
const char* const kSharedWords = "evil,坏蛋";

TEST(WordFilter, InstanceReadsKeyWordFileOnce)
{
  writeWordFile("key_words2.txt", kSharedWords);
  std::string text = "evil twin";
  Filter::getInstance()->filter(text);
  EXPECT_EQ(text, "**** twin");
  // The list is not read again.
  writeWordFile("key_words2.txt", "twin");
  text = "evil twin";
  Filter::getInstance()->filter(text);
  EXPECT_EQ(text, "**** twin");
}

}  // namespace

namespace {

TEST(WordFilter, NickNameIsFilteredInSimplifiedChineseOnly)
{
  writeWordFile("key_words2.txt", kSharedWords);
  test_support::PlainApplication app;
  setenv("VORN_LANGUAGE", "en-US", 1);
  DataController::setKTPlayUserNickName("坏蛋王");
  EXPECT_EQ(DataController::getKTPlayUserNickName(), "坏蛋王");
  setenv("VORN_LANGUAGE", "zh-CN", 1);
  DataController::setKTPlayUserNickName("坏蛋王");
  EXPECT_EQ(DataController::getKTPlayUserNickName(), "**王");
}

}  // namespace
