/*
 * Checks Label from the outside: each test builds a label from a small bitmap font or a system
 * font, then reads back its content size, line count and log lines. The fixture collects the log
 * in a vector while a test runs, and its teardown drops the autoreleased labels and the cached
 * font configurations, so that a test starts without what the one before it left. Bitmap font
 * tests can expect exact numbers because the advances are known. System font tests mostly compare
 * against bounds, since real font metrics decide the size.
 */
#include "../support/LabelDataFiles.h"
#include "cocos2d/label/BMFontConfiguration.h"
#include "cocos2d/label/Label.h"

#include "cocos2d/base/AutoreleasePool.h"
#include "cocos2d/base/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

USING_NS_CC;

namespace {

std::string dataFile(const std::string& name)
{
  return labelDataFile(name);
}

// tiny.fnt: Latin glyphs advance 10 (box 8x16 at xoffset 1, yoffset 2), space 5, CJK 20,
// line height 20, "AV" kerns by -3.
class LabelTest : public testing::Test {
 protected:
  void SetUp() override
  {
    // The sink captures this, so it must be taken out before the fixture dies. TearDown does that
    // first, which also keeps lines logged during the clean-up out of logs.
    setLogSink([this](const std::string& line) { logs.push_back(line); });
  }
  void TearDown() override
  {
    setLogSink(nullptr);
    // No main loop runs here to drain the pool, so it is cleared by hand. Labels go before the
    // font cache is purged.
    PoolManager::getInstance()->getCurrentPool()->clear();
    BMFontConfiguration::purgeCachedData();
  }
  Label* bmfont(const std::string& text, int maxLineWidth = 0)
  {
    Label* label = Label::createWithBMFont(dataFile("tiny.fnt"), text, TextHAlignment::LEFT, maxLineWidth);
    // A fatal ASSERT needs a function returning void, so this helper can merely record the failure
    // and still hands the pointer back.
    EXPECT_NE(label, nullptr);
    return label;
  }
  int logsContaining(const std::string& text) const
  {
    int count = 0;
    for (const std::string& line : logs) {
      // The comparison adds 0 or 1, so a line holding the text twice counts once.
      count += line.find(text) != std::string::npos;
    }
    return count;
  }
  std::vector<std::string> logs;
};

struct MeasureCase {
  const char* name;
  const char* text;
  float width;
  float height;
  int lines;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// MeasureCase. Without it a failure prints the raw bytes of the struct.
void PrintTo(const MeasureCase& c, std::ostream* os) { *os << c.name; }


class LabelMeasure : public LabelTest, public testing::WithParamInterface<MeasureCase> {};

TEST_P(LabelMeasure, ContentSizeFollowsTheText)
{
  const MeasureCase& c = GetParam();
  Label* label = bmfont(c.text);
  EXPECT_EQ(label->getContentSize().width, c.width);
  EXPECT_EQ(label->getContentSize().height, c.height);
  EXPECT_EQ(label->getStringNumLines(), c.lines);
}

// "AVA" is 10 - 3 + 10 + 10 = 27, as the pair "VA" does not kern. "a b" is 10 + 5 + 10 = 25. Three
// lines of 20 give a height of 60, and the longest one, four letters, sets the width of 40. Empty
// text has no line at all, hence height 0 and not 20.
INSTANTIATE_TEST_SUITE_P(
    Table, LabelMeasure,
    testing::Values(MeasureCase{"OneLetter", "A", 10, 20, 1}, MeasureCase{"Word", "Hello", 50, 20, 1},
                    MeasureCase{"Kerning", "AVA", 27, 20, 1}, MeasureCase{"Space", "a b", 25, 20, 1},
                    MeasureCase{"WidestLineWins", "ab\nabcd\na", 40, 60, 3},
                    MeasureCase{"CJK", "中文字", 60, 20, 1}, MeasureCase{"Empty", "", 0, 0, 0}),
    [](const testing::TestParamInfo<MeasureCase>& info) { return std::string(info.param.name); });

TEST_F(LabelTest, LayoutIsRedoneWhenTheStringChanges)
{
  Label* label = bmfont("ab");
  // Reading the size here means a layout already exists when the string changes, so the 40 below
  // fails if setString() keeps the old one.
  EXPECT_EQ(label->getContentSize().width, 20);
  label->setString("abcd\nab");
  EXPECT_EQ(label->getContentSize().width, 40);
  EXPECT_EQ(label->getStringNumLines(), 2);
  EXPECT_EQ(label->getString(), "abcd\nab");
  // The newline counts: 4 + 1 + 2 = 7.
  EXPECT_EQ(label->getStringLength(), 7);
}

TEST_F(LabelTest, WrapsLatinPerWordAndCJKPerCharacter)
{
  Label* latin = bmfont("ab cd ef", 50);
  EXPECT_EQ(latin->getStringNumLines(), 2);  // "ab cd" | "ef"
  // "ab cd" is 20 + 5 + 20 = 45, and adding " ef" would make 70, over the limit of 50. The space
  // at the break is not part of the width.
  EXPECT_EQ(latin->getContentSize().width, 45);
  EXPECT_EQ(latin->getContentSize().height, 40);

  Label* cjk = bmfont("中文中文中", 50);
  EXPECT_EQ(cjk->getStringNumLines(), 3);  // two characters a line
  EXPECT_EQ(cjk->getContentSize().width, 40);

  Label* anywhere = bmfont("abcdef", 30);
  anywhere->setLineBreakWithoutSpace(true);
  EXPECT_EQ(anywhere->getStringNumLines(), 2);
}

TEST_F(LabelTest, FixedWidthWinsOverMaxLineWidth)
{
  // Two words need 45, more than 30, so each word gets a line. With the fixed width of 100 the
  // whole text, 70 wide, fits on one line, and the content size reports the 100. Setting the
  // maximum afterwards changes nothing, so the fixed width wins even when it was set first.
  Label* label = bmfont("ab cd ef", 30);
  EXPECT_EQ(label->getStringNumLines(), 3);

  label->setWidth(100);
  EXPECT_EQ(label->getStringNumLines(), 1);
  EXPECT_EQ(label->getContentSize().width, 100);

  label->setMaxLineWidth(30);
  EXPECT_EQ(label->getStringNumLines(), 1);
  EXPECT_EQ(label->getContentSize().width, 100);
}

TEST_F(LabelTest, FixedDimensionsSetTheContentSize)
{
  Label* label = bmfont("ab");
  label->setDimensions(70, 90);
  EXPECT_EQ(label->getContentSize().width, 70);
  EXPECT_EQ(label->getContentSize().height, 90);
  EXPECT_EQ(label->getBoundingBox().size.width, 70);
}

TEST_F(LabelTest, AdditionalKerningAndLineHeight)
{
  Label* label = bmfont("ab\nc");
  EXPECT_EQ(label->getLineHeight(), 20);
  label->setAdditionalKerning(4);
  label->setLineHeight(30);
  // 10 + 4 + 10 = 24: the extra kerning sits between the letters, not after the last one. The
  // height is two lines of 30.
  EXPECT_EQ(label->getContentSize().width, 24);
  EXPECT_EQ(label->getContentSize().height, 60);
  EXPECT_EQ(label->getLineHeight(), 30);
}

TEST_F(LabelTest, AnchorsAtTheCentre)
{
  Label* label = bmfont("abcd");
  label->setPosition(100, 100);
  const Rect box = label->getBoundingBox();
  // The text is 40 by 20, so a centre at (100, 100) puts the corner at 100 - 20 = 80 and 100 - 10
  // = 90.
  EXPECT_EQ(box.origin.x, 80);
  EXPECT_EQ(box.origin.y, 90);
}

TEST_F(LabelTest, MissingGlyphsAreSkippedAndLoggedOncePerLabel)
{
  // The literal is split because a hex escape takes every hex digit that follows, and the letter b
  // is one.
  Label* label = bmfont("a\xE2\x82\xAC" "b");  // "a€b": the font has no euro sign
  EXPECT_EQ(label->getContentSize().width, 20);
  label->setString("\xE2\x82\xAC\xE2\x82\xAC c");
  // Both euro signs take no room: space 5 + c 10 = 15. Three misses over two strings still leave
  // one log line.
  EXPECT_EQ(label->getContentSize().width, 15);
  EXPECT_EQ(logsContaining("no glyph"), 1);
}

TEST_F(LabelTest, UnusableFontFallsBackToTheSystemFont)
{
  for (const std::string& file : {dataFile("missing.fnt"), dataFile("broken.fnt")}) {
    // Cleared per file, so the message found below belongs to this file.
    logs.clear();
    Label* label = Label::createWithBMFont(file, "Hello");
    ASSERT_NE(label, nullptr) << file;
    EXPECT_EQ(label->getLabelType(), Label::LabelType::STRING_TEXTURE);
    EXPECT_GT(label->getContentSize().width, 0) << file;
    EXPECT_GT(logsContaining(file.substr(file.rfind('/') + 1)), 0) << file;
  }
}

// tiny_binary.fnt, the binary form: '"' advances 6, 'A' 10, '"' before 'A' kerns by -2.
TEST_F(LabelTest, BinaryFontFilesLayOutLikeTextOnes)
{
  Label* label = Label::createWithBMFont(dataFile("tiny_binary.fnt"), "\"A\"", TextHAlignment::LEFT, 0);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->getContentSize().width, 6 - 2 + 10 + 6);
  EXPECT_EQ(label->getContentSize().height, 20);
  EXPECT_EQ(logsContaining("tiny_binary.fnt"), 0);
}

TEST_F(LabelTest, FontConfigurationsAreCachedByPath)
{
  BMFontConfiguration* first = BMFontConfiguration::create(dataFile("tiny.fnt"));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(BMFontConfiguration::create(dataFile("tiny.fnt")), first);
  EXPECT_EQ(first->getCommonHeight(), 20);
  EXPECT_EQ(first->getPagePath(0), dataFile("tiny.png"));

  // Without this reference the object could be freed when the cache drops it, and the second one
  // might then land at the same address and compare equal.
  first->retain();
  BMFontConfiguration::removeFNTCache(dataFile("tiny.fnt"));
  BMFontConfiguration* second = BMFontConfiguration::create(dataFile("tiny.fnt"));
  EXPECT_NE(second, nullptr);
  EXPECT_NE(second, first);
  // The 1 is the retain() above, so create() leaves no further reference waiting in the pool.
  EXPECT_EQ(first->getReferenceCount(), 1u);  // the cache let go of it
  first->release();
}

TEST_F(LabelTest, SystemFontLabelMeasuresItsText)
{
  Label* label = Label::createWithSystemFont("Hello", "Helvetica", 24);
  // A copy, so it keeps the one-line size while the label is laid out again below.
  const Size one = label->getContentSize();
  EXPECT_GT(one.width, 24);
  EXPECT_GT(one.height, 20);
  EXPECT_EQ(label->getStringNumLines(), 1);

  label->setString("Hello\nHello");
  EXPECT_EQ(label->getStringNumLines(), 2);
  EXPECT_EQ(label->getContentSize().width, one.width);
  EXPECT_GT(label->getContentSize().height, one.height * 1.5f);

  label->setSystemFontSize(48);
  EXPECT_GT(label->getContentSize().width, one.width * 1.5f);
}

TEST_F(LabelTest, SystemFontWrapsInsideFixedDimensions)
{
  Label* label = Label::createWithSystemFont("one two three four", "Arial", 20, Size(80, 200),
                                             TextHAlignment::CENTER, TextVAlignment::CENTER);
  EXPECT_GT(label->getStringNumLines(), 1);
  EXPECT_EQ(label->getContentSize().width, 80);
  EXPECT_EQ(label->getContentSize().height, 200);
}

TEST_F(LabelTest, SystemFontShowsCJKWithoutMissingGlyphs)
{
  Label* label = Label::createWithSystemFont("中文字", "Helvetica", 24);
  EXPECT_GT(label->getContentSize().width, 48);
  EXPECT_EQ(logsContaining("no glyph"), 0);
}

}  // namespace
