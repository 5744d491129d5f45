/*
 * Checks the free string helpers: formatting, conversion between UTF-8, UTF-16 and UTF-32,
 * character classes, trimming and splitting. Valid text is sent through each conversion and back,
 * while malformed text must make the conversion return false and empty its output. The tests share
 * no state, and most of them run a table of cases through one loop.
 */
#include "cocos2d/base/StringUtils.h"

#include <gtest/gtest.h>

#include <string>

USING_NS_CC;

TEST(StringUtilsTest, FormatHandlesLongOutput)
{
  EXPECT_EQ(StringUtils::format("%d/%s/%.2f", 3, "x", 1.5), "3/x/1.50");
  EXPECT_EQ(StringUtils::format("%s", ""), "");
  // With the brackets the result has 10002 characters, so the output must grow to the length that
  // is needed.
  const std::string big(10000, 'a');
  EXPECT_EQ(StringUtils::format("[%s]", big.c_str()), "[" + big + "]");
  EXPECT_EQ(StringUtils::toString(42), "42");
  // Prints the shortest form, not the fixed six decimals that %f would give.
  EXPECT_EQ(StringUtils::toString(0.5f), "0.5");
}

TEST(StringUtilsTest, UTF8AndUTF16RoundTrips)
{
  // codePoints counts characters, not storage units. The last case takes 9 bytes in UTF-8 and 5
  // units in UTF-16, but has 4 code points, because the emoji needs a surrogate pair.
  struct Case {
    std::string utf8;
    std::u16string utf16;
    long codePoints;
  };
  const Case cases[] = {
      {"", u"", 0},
      {"Hello", u"Hello", 5},
      {"\xC3\xA9t\xC3\xA9", u"\u00E9t\u00E9", 3},                          // été
      {"\xE5\x8B\x87\xE8\x80\x85", u"\u52C7\u8005", 2},                     // CJK
      {"\xF0\x9F\x90\x89!", u"\U0001F409!", 2},                             // emoji: surrogate pair
      {"a\xE4\xB8\x96\xF0\x9F\x98\x80z", u"a\u4E16\U0001F600z", 4},
  };
  for (const Case& c : cases) {
    std::u16string utf16;
    ASSERT_TRUE(StringUtils::UTF8ToUTF16(c.utf8, utf16)) << c.utf8;
    EXPECT_EQ(utf16, c.utf16) << c.utf8;
    std::string back;
    ASSERT_TRUE(StringUtils::UTF16ToUTF8(utf16, back));
    EXPECT_EQ(back, c.utf8);
    EXPECT_EQ(StringUtils::getCharacterCountInUTF8String(c.utf8), c.codePoints);
    std::u32string utf32;
    ASSERT_TRUE(StringUtils::UTF8ToUTF32(c.utf8, utf32));
    EXPECT_EQ(static_cast<long>(utf32.size()), c.codePoints);
    // Reuses back, which still holds the earlier result, so the comparison also shows that the
    // output is replaced and not appended to.
    ASSERT_TRUE(StringUtils::UTF32ToUTF8(utf32, back));
    EXPECT_EQ(back, c.utf8);
  }
  std::u32string emoji;
  StringUtils::UTF8ToUTF32("\xF0\x9F\x90\x89", emoji);
  EXPECT_EQ(emoji, U"\U0001F409");
}

TEST(StringUtilsTest, MalformedInputIsRejected)
{
  const std::string badUtf8[] = {
      "\xC3",              // truncated
      "\xE5\x8B",          // truncated
      "\x80",              // stray continuation byte
      "\xC0\xAF",          // overlong
      "\xED\xA0\x80",      // encoded surrogate
      "\xF4\x90\x80\x80",  // past U+10FFFF
      "ok\xFF",
  };
  for (const std::string& bad : badUtf8) {
    // Starts with content so the check below can tell a cleared output from an untouched one. For
    // "ok\xFF" the valid prefix has to go as well.
    std::u16string out = u"stale";
    EXPECT_FALSE(StringUtils::UTF8ToUTF16(bad, out)) << testing::PrintToString(bad);
    EXPECT_TRUE(out.empty());
  }
  // A high surrogate alone, a low surrogate alone, and a high surrogate followed by an ordinary
  // letter.
  const std::u16string badUtf16[] = {std::u16string(1, u'\xD83D'), std::u16string(1, u'\xDC09'),
                                     std::u16string{u'\xD83D', u'a'}};
  for (const std::u16string& bad : badUtf16) {
    std::string out = "stale";
    EXPECT_FALSE(StringUtils::UTF16ToUTF8(bad, out));
    EXPECT_TRUE(out.empty());
  }
  std::string out;
  // U+10FFFF is the last code point, so this is the first value out of range.
  EXPECT_FALSE(StringUtils::UTF32ToUTF8(std::u32string(1, U'\x110000'), out));
}

TEST(StringUtilsTest, CharacterClassesAndTrimming)
{
  EXPECT_TRUE(StringUtils::isCJKUnicode(U'\u52C7'));
  EXPECT_TRUE(StringUtils::isCJKUnicode(U'\uAC00'));  // Hangul
  EXPECT_FALSE(StringUtils::isCJKUnicode(U'A'));
  EXPECT_TRUE(StringUtils::isUnicodeSpace(U'\u3000'));
  EXPECT_FALSE(StringUtils::isUnicodeSpace(U'x'));

  // The tail mixes a plain space, the ideographic space U+3000 and a newline; all three must go.
  std::vector<char16_t> text = StringUtils::getChar16VectorFromUTF16String(u"ab \u3000\n");
  StringUtils::trimUTF16Vector(text);
  EXPECT_EQ(text, (std::vector<char16_t>{u'a', u'b'}));
  EXPECT_EQ(StringUtils::getIndexOfLastNotChar16({u'a', u'-', u'-'}, u'-'), 0);
  // -1 means that every character equals the one being skipped.
  EXPECT_EQ(StringUtils::getIndexOfLastNotChar16({u'-'}, u'-'), -1);

  EXPECT_EQ(StringUtils::trim("  a b\t\n"), "a b");
  EXPECT_EQ(StringUtils::trim(" \t "), "");
  EXPECT_EQ(StringUtils::split("a,,b", ','), (std::vector<std::string>{"a", "", "b"}));
  // Splitting empty text keeps one empty field, so the result is not an empty list.
  EXPECT_EQ(StringUtils::split("", ','), (std::vector<std::string>{""}));
}

// The three rules for empty fields, side by side on the inputs where they differ.
TEST(StringUtilsSplit, EmptyFieldRules)
{
  using Fields = std::vector<std::string>;
  using StringUtils::EmptyFields;
  struct Case {
    const char* text;
    Fields keep, dropTrailing, drop;
  };
  // DropTrailing removes at most one empty field from the end: "a,b,," keeps its first empty field
  // and loses the second. Drop removes empty fields wherever they stand. For "" the single empty
  // field counts as trailing, so both give an empty list.
  const Case cases[] = {
      {"", {""}, {}, {}},
      {",", {"", ""}, {""}, {}},
      {"a", {"a"}, {"a"}, {"a"}},
      {"a,,b,", {"a", "", "b", ""}, {"a", "", "b"}, {"a", "b"}},
      {",a", {"", "a"}, {"", "a"}, {"a"}},
      {"a,b,,", {"a", "b", "", ""}, {"a", "b", ""}, {"a", "b"}},
  };
  for (const Case& c : cases) {
    // Without a third argument, empty fields are kept.
    EXPECT_EQ(StringUtils::split(c.text, ','), c.keep) << c.text;
    EXPECT_EQ(StringUtils::split(c.text, ',', EmptyFields::DropTrailing), c.dropTrailing) << c.text;
    EXPECT_EQ(StringUtils::split(c.text, ',', EmptyFields::Drop), c.drop) << c.text;
  }
}
