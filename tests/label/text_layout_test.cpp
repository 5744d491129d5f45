/*
 * Checks line breaking and letter positions with made-up glyph widths, so no font file is needed
 * and every expected number can be worked out by hand. Code points go in with a measure, and lines
 * of placed letters come out, which the table test turns back into text and compares with the
 * expected lines and widths. The UTF-8 helpers that carry text in both directions have tests of
 * their own at the end.
 */
#include "cocos2d/label/TextLayout.h"
#include "cocos2d/label/UnicodeText.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

USING_NS_CC;

namespace {

// Latin letters 10 wide, spaces 5, CJK 20; "AV" kerns by -3.
class FixedMeasure : public GlyphMeasure {
 public:
  // Marks such as 。 and （ count as CJK here too, so they are 20 wide in the table below.
  float advance(char32_t cp) const override { return cp == U' ' ? 5 : isCJKCodePoint(cp) ? 20 : 10; }
  // Order matters: "AV" kerns and "VA" does not.
  float kerning(char32_t previous, char32_t next) const override
  {
    return previous == U'A' && next == U'V' ? -3 : 0;
  }
};

struct WrapCase {
  const char* name;
  const char* text;
  // 0 means no limit, so newlines alone break the text.
  float maxLineWidth;
  bool breakWithoutSpace;
  std::vector<std::string> lines;
  std::vector<float> widths;
};

void PrintTo(const WrapCase& c, std::ostream* os) { *os << c.name; }


class TextLayoutWrap : public testing::TestWithParam<WrapCase> {};

TEST_P(TextLayoutWrap, BreaksLines)
{
  const WrapCase& c = GetParam();
  TextLayout layout;
  layout.maxLineWidth = c.maxLineWidth;
  layout.breakWithoutSpace = c.breakWithoutSpace;
  const auto lines = layout.layout(utf8ToCodePoints(c.text), FixedMeasure());

  std::vector<std::string> texts;
  std::vector<float> widths;
  for (const LaidOutLine& line : lines) {
    // The text is rebuilt from the placed letters and not taken from the input, so spaces dropped
    // at a wrap are missing from it.
    std::u32string letters;
    for (const LaidOutLetter& letter : line.letters) {
      letters.push_back(letter.codePoint);
    }
    texts.push_back(codePointsToUtf8(letters));
    widths.push_back(line.width);
  }
  EXPECT_EQ(texts, c.lines);
  // Comparing floats exactly works because the widths are small whole numbers.
  EXPECT_EQ(widths, c.widths);
}

// "AVAV" is 40 - 3 - 3 = 34 and fits 37, which it would not without kerning. "d e" is 25 and a
// further letter makes 35, over 30, so "fgh" starts a line. In "中文：」中" the first three fit 60, but
// 」 may not start a line, so 文 moves down with both marks. A trailing newline leaves an empty last
// line, and empty text still gives one line here, though Label counts none for it.
INSTANTIATE_TEST_SUITE_P(
    Table, TextLayoutWrap,
    testing::Values(
        WrapCase{"NoLimit", "ab cd", 0, false, {"ab cd"}, {45}},
        WrapCase{"NewlinesAlwaysBreak", "ab\n\ncd\n", 0, false, {"ab", "", "cd", ""}, {20, 0, 20, 0}},
        WrapCase{"PerWord", "ab cd ef", 50, false, {"ab cd", "ef"}, {45, 20}},
        WrapCase{"ExactFitStays", "ab cd", 45, false, {"ab cd"}, {45}},
        WrapCase{"SpacesAtWrapDropped", "ab    cd", 30, false, {"ab", "cd"}, {20, 20}},
        WrapCase{"LongWordSplitPerCharacter", "abcdefg h", 30, false, {"abc", "def", "g h"}, {30, 30, 25}},
        // A too long word breaks after a bracket or a hyphen in it before it breaks per letter.
        WrapCase{"LongWordBreaksAfterItsBracket", "(ab)cdef gh", 50, false, {"(ab)", "cdef", "gh"}, {40, 40, 20}},
        WrapCase{"LongWordBreaksBeforeABracket", "abcd(ef)", 50, false, {"abcd", "(ef)"}, {40, 40}},
        WrapCase{"LongWordBreaksAtTheLastHyphenThatFits", "ab-cd-efgh", 70, false, {"ab-cd-", "efgh"}, {60, 40}},
        WrapCase{"PartStillTooLongGoesPerLetter", "(a)bcdefg", 40, false, {"(a)", "bcde", "fg"}, {30, 40, 20}},
        WrapCase{"CJKPerCharacter", "中文中文中", 50, false, {"中文", "中文", "中"}, {40, 40, 20}},
        WrapCase{"CJKThenLatinWord", "中文abc", 50, false, {"中文", "abc"}, {40, 30}},
        WrapCase{"BreakWithoutSpace", "abcd efgh", 30, true, {"abc", "d e", "fgh"}, {30, 25, 30}},
        // Closing marks stay with the letter before, opening ones with the letter after.
        WrapCase{"NoLineStartsWithAClosingMark", "中文中。中", 60, false, {"中文", "中。中"}, {40, 60}},
        WrapCase{"ClosingMarksInARowStayTogether", "中文：」中", 60, false, {"中", "文：」", "中"}, {20, 60, 20}},
        WrapCase{"NoLineEndsWithAnOpeningMark", "中文（中", 60, false, {"中文", "（中"}, {40, 40}},
        WrapCase{"AClosingMarkAfterALatinWord", "ab cd。", 50, false, {"ab", "cd。"}, {20, 40}},
        WrapCase{"KerningCountsInWidth", "AVAV", 37, false, {"AVAV"}, {34}},
        WrapCase{"Empty", "", 40, false, {""}, {0}}),
    [](const testing::TestParamInfo<WrapCase>& info) { return std::string(info.param.name); });

TEST(TextLayout, AdditionalKerningSitsBetweenLettersOnly)
{
  TextLayout layout;
  layout.additionalKerning = 4;
  const auto lines = layout.layout(U"AVb", FixedMeasure());
  ASSERT_EQ(lines.size(), 1u);
  ASSERT_EQ(lines[0].letters.size(), 3u);
  // V sits at 10 - 3 + 4 = 11 and b at 11 + 10 + 4 = 25. The line ends at 25 + 10 = 35, with no
  // extra kerning after the last letter.
  EXPECT_EQ(lines[0].letters[1].x, 10 - 3 + 4);
  EXPECT_EQ(lines[0].letters[2].x, 11 + 10 + 4);
  EXPECT_EQ(lines[0].width, 35);
}

TEST(UnicodeText, DecodesAndEncodesUtf8)
{
  // Holds sequences of one, two, three and four bytes, so ten bytes become four code points.
  const std::string text = "a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80";  // a é 中 😀
  EXPECT_EQ(utf8ToCodePoints(text), (std::u32string{U'a', 0xE9, 0x4E2D, 0x1F600}));
  EXPECT_EQ(codePointsToUtf8(utf8ToCodePoints(text)), text);
}

TEST(UnicodeText, MalformedBytesBecomeReplacementCharacters)
{
  // stray continuation, truncated sequence, overlong '/', encoded surrogate, then a valid 'z'
  const std::string text = "\x80" "\xE4\xB8" "\xC0\xAF" "\xED\xA0\x80" "z";
  const std::u32string decoded = utf8ToCodePoints(text);
  ASSERT_FALSE(decoded.empty());
  EXPECT_EQ(decoded.back(), U'z');
  // How many replacement characters a bad sequence yields is left open; what counts is that
  // nothing else comes out and the valid letter survives. Writing i + 1 < size() leaves that last
  // letter out without subtracting from an unsigned size.
  for (size_t i = 0; i + 1 < decoded.size(); ++i) {
    EXPECT_EQ(decoded[i], 0xFFFDu) << i;
  }
}

}  // namespace
