/*
 * Feeds BMFont text and binary data to BMFontConfiguration::parse and checks both the font that
 * comes back and the lines logged on the way. The text cases mostly build on one shared head of
 * seven lines, while the binary cases assemble their bytes with a small block builder. Bad text
 * lines cost just themselves, but a bad binary header or block leaves the whole font unusable.
 * Where logs matter, a LogCapture is set up before the parse call so that it holds what that call
 * wrote.
 */
#include "cocos2d/label/BMFontConfiguration.h"

#include "cocos2d/base/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "../support/LogCapture.h"

USING_NS_CC;

namespace {

const char* const kFontHead =
    "info face=\"Tiny Sans\" size=-16 bold=0 italic=0 charset=\"\" unicode=1 padding=0,0,0,0 spacing=1,1\n"
    "common lineHeight=20 base=16 scaleW=64 scaleH=32 pages=2 packed=0\n"
    "page id=0 file=\"tiny page.png\"\n"
    "page id=1 file=second.png\n"
    "chars count=3\n"
    "char id=65   x=1 y=2 width=8 height=16 xoffset=-1 yoffset=2 xadvance=10 page=0 chnl=15\n"
    "char id=20013 x=10 y=0 width=18 height=18 xoffset=1 yoffset=0 xadvance=20 page=1 chnl=15\n";

using test_support::LogCapture;

TEST(BMFontParser, ReadsHeaderPagesGlyphsAndKernings)
{
  const std::string text = std::string(kFontHead) +
                           "kernings count=2\n"
                           "kerning first=65 second=20013 amount=-3\n"
                           "kerning first=20013 second=65 amount=2\n";
  LogCapture logs;
  const BMFontData font = BMFontConfiguration::parse(text, "tiny.fnt");

  // The streamed text is evaluated only when the expectation fails, so front() is not reached on
  // an empty list.
  EXPECT_TRUE(logs.lines.empty()) << logs.lines.front();
  EXPECT_EQ(font.face, "Tiny Sans");
  // The head says size=-16; the sign is dropped.
  EXPECT_EQ(font.fontSize, 16);
  EXPECT_EQ(font.lineHeight, 20);
  EXPECT_EQ(font.base, 16);
  EXPECT_EQ(font.scaleW, 64);
  EXPECT_EQ(font.scaleH, 32);
  EXPECT_EQ(font.pageFiles, (std::vector<std::string>{"tiny page.png", "second.png"}));
  ASSERT_EQ(font.glyphs.size(), 2u);

  const BMFontGlyph* a = font.findGlyph('A');
  // ASSERT rather than EXPECT, because the lines below dereference the pointer.
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->x, 1);
  EXPECT_EQ(a->y, 2);
  EXPECT_EQ(a->width, 8);
  EXPECT_EQ(a->height, 16);
  EXPECT_EQ(a->xOffset, -1);
  EXPECT_EQ(a->yOffset, 2);
  EXPECT_EQ(a->xAdvance, 10);
  EXPECT_EQ(a->page, 0);

  // 0x4E2D is 20013, the id written in decimal in the head.
  const BMFontGlyph* zhong = font.findGlyph(0x4E2D);
  ASSERT_NE(zhong, nullptr);
  EXPECT_EQ(zhong->page, 1);
  EXPECT_EQ(zhong->xAdvance, 20);

  // Kerning depends on the order of the pair: 65 then 20013 gives -3, the reverse gives 2, and a
  // pair without a record gives 0.
  EXPECT_EQ(font.kerningAmount('A', 0x4E2D), -3);
  EXPECT_EQ(font.kerningAmount(0x4E2D, 'A'), 2);
  EXPECT_EQ(font.kerningAmount('A', 'A'), 0);
  EXPECT_TRUE(font.isUsable());
}

TEST(BMFontParser, AcceptsWindowsLineEndingsAndNoFinalNewline)
{
  // A carriage return left on the line would follow the closing quote of the page name, and the
  // last char line must count although no newline ends it.
  const std::string text =
      "common lineHeight=12 base=9 pages=1\r\npage id=0 file=\"a.png\"\r\n"
      "char id=66 x=0 y=0 width=4 height=4 xoffset=0 yoffset=0 xadvance=5";
  const BMFontData font = BMFontConfiguration::parse(text, "crlf.fnt");
  EXPECT_EQ(font.pageFiles, std::vector<std::string>{"a.png"});
  ASSERT_NE(font.findGlyph('B'), nullptr);
  EXPECT_EQ(font.findGlyph('B')->xAdvance, 5);
}

struct BadLine {
  // Becomes part of the test's name, so it must be unique in the table and hold only letters,
  // digits or underscores.
  const char* name;
  const char* line;
  const char* logged;  // part of the expected log line
};

// Found through the argument's namespace, so it has to stay in the same one as BadLine; it makes
// test output show the row's name.
void PrintTo(const BadLine& c, std::ostream* os) { *os << c.name; }


class BMFontParserBadLine : public testing::TestWithParam<BadLine> {};

// Each bad line is logged with the file name and its line number (8, right after the head) and
// skipped, leaving everything else intact.
TEST_P(BMFontParserBadLine, IsLoggedAndSkipped)
{
  const BadLine& bad = GetParam();
  // The good glyph 66 after the bad line shows that parsing goes on: two glyphs from the head plus
  // this one make the 3 expected below.
  const std::string text = std::string(kFontHead) + bad.line + "\n" +
                           "char id=66 x=0 y=0 width=4 height=4 xoffset=0 yoffset=0 xadvance=5\n";
  LogCapture logs;
  const BMFontData font = BMFontConfiguration::parse(text, "bad.fnt");

  EXPECT_TRUE(logs.contains("bad.fnt:8")) << bad.line;
  EXPECT_TRUE(logs.contains(bad.logged)) << (logs.lines.empty() ? "no log" : logs.lines.front());
  EXPECT_EQ(font.glyphs.size(), 3u);
  // The bad char rows with a usable id use 7, so finding it would mean a half-read glyph was kept.
  EXPECT_EQ(font.findGlyph(7), nullptr);
  EXPECT_EQ(font.kernings.size(), 0u);
  // Guards the rows with a bad common line: the one with lineHeight=10 and too many pages must not
  // replace the 20 already read.
  EXPECT_EQ(font.lineHeight, 20);
  EXPECT_EQ(font.pageFiles, (std::vector<std::string>{"tiny page.png", "second.png"}));
}

// Some rows sit right at a limit. 4294967297 is 2^32 + 1 and would turn into a harmless-looking 1
// if cut to 32 bits before the range check. 1114112 is 0x110000, one past the last Unicode code
// point. Page 2 is refused because the head declares two pages, so the valid ids are 0 and 1.
INSTANTIATE_TEST_SUITE_P(
    Table, BMFontParserBadLine,
    testing::Values(
        BadLine{"MissingField", "char id=7 x=0 y=0 width=4 height=4 xoffset=0 yoffset=0", "missing xadvance"},
        BadLine{"NotANumber", "char id=7 x=abc y=0 width=4 height=4 xoffset=0 yoffset=0 xadvance=5",
                "x is not a number"},
        BadLine{"TrailingJunk", "char id=7 x=1 y=0 width=4px height=4 xoffset=0 yoffset=0 xadvance=5",
                "width is not a number"},
        BadLine{"HugeNumber",
                "char id=7 x=99999999999999999999999 y=0 width=4 height=4 xoffset=0 yoffset=0 xadvance=5",
                "x is out of range"},
        BadLine{"BeyondInt", "char id=7 x=4294967297 y=0 width=4 height=4 xoffset=0 yoffset=0 xadvance=5",
                "out of range"},
        BadLine{"NegativeSize", "char id=7 x=0 y=0 width=-4 height=4 xoffset=0 yoffset=0 xadvance=5",
                "width=-4 is out of range"},
        BadLine{"NegativeId", "char id=-1 x=0 y=0 width=4 height=4 xoffset=0 yoffset=0 xadvance=5",
                "id=-1 is out of range"},
        BadLine{"BeyondUnicode", "char id=1114112 x=0 y=0 width=4 height=4 xoffset=0 yoffset=0 xadvance=5",
                "out of range"},
        BadLine{"GlyphPageOutOfRange",
                "char id=7 x=0 y=0 width=4 height=4 xoffset=0 yoffset=0 xadvance=5 page=2", "page=2"},
        BadLine{"PageIdOutOfRange", "page id=2 file=\"third.png\"", "id=2 is out of range"},
        BadLine{"PageWithoutFile", "page id=1", "missing file"},
        BadLine{"UnterminatedQuote", "page id=1 file=\"oops.png", "unterminated quote"},
        BadLine{"KeyWithoutValue", "char id=7 x y=0", "expected key=value"},
        BadLine{"KerningWithoutAmount", "kerning first=65 second=66", "missing amount"},
        BadLine{"CommonWithoutLineHeight", "common base=3 pages=1", "missing lineHeight"},
        BadLine{"TooManyPages", "common lineHeight=10 pages=100000", "pages=100000 is out of range"}),
    [](const testing::TestParamInfo<BadLine>& info) { return std::string(info.param.name); });

TEST(BMFontParser, GarbageGivesAnUnusableFontWithoutCrashing)
{
  // The second input gives its length because a plain C string would end at the first zero byte;
  // the 13 counts the literal's own terminator too. The last input has a valid common line, but
  // nothing names its page.
  const std::vector<std::string> inputs = {
      "",
      std::string("\0\0\0char\0id=1", 13),
      "char id=65 x=0 y=0 width=1 height=1 xoffset=0 yoffset=0 xadvance=1\n",  // no common, no page
      "common lineHeight=10 pages=1\n\"\"\"\n= = =\nchar ====\n",
  };
  for (const std::string& input : inputs) {
    LogCapture logs;
    const BMFontData font = BMFontConfiguration::parse(input, "junk.fnt");
    EXPECT_FALSE(font.isUsable()) << input;
    EXPECT_FALSE(logs.lines.empty()) << input;
  }
}

TEST(BMFontParser, FontWithoutNamedPageIsUnusable)
{
  const BMFontData font = BMFontConfiguration::parse(
      "common lineHeight=10 pages=1\nchar id=65 x=0 y=0 width=1 height=1 xoffset=0 yoffset=0 xadvance=1\n",
      "nopage.fnt");
  // The glyph is kept, and the declared page count alone gives pageFiles its one entry; what makes
  // the font unusable is the page left without a name.
  EXPECT_EQ(font.glyphs.size(), 1u);
  EXPECT_EQ(font.pageFiles, std::vector<std::string>{""});
  EXPECT_FALSE(font.isUsable());
}

}  // namespace

namespace {

// Opened in binary mode so line endings reach the parser unchanged. A file that can't be opened
// yields an empty string, which shows up as failed expectations in the caller.
std::string readFontFixture(const std::string& name)
{
  // Without the variable the path is relative, so the test then depends on the directory it is run
  // from.
  const char* dir = std::getenv("VORN_TEST_DATA");
  std::ifstream in(std::string(dir ? dir : "tests/data") + "/label/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A generator's output: letter fields (one of them the quote glyph), padding and spacing, two
// pages and kernings.
TEST(BMFontParser, ReadsEveryLineAGeneratorWrites)
{
  LogCapture logs;
  const BMFontData font = BMFontConfiguration::parse(readFontFixture("generator.fnt"), "generator.fnt");
  EXPECT_TRUE(logs.lines.empty()) << logs.lines.front();
  EXPECT_EQ(font.face, "Gen Sans");
  EXPECT_EQ(font.pageFiles, (std::vector<std::string>{"gen_0.png", "gen_1.png"}));
  ASSERT_EQ(font.glyphs.size(), 4u);
  const BMFontGlyph* quote = font.findGlyph('"');
  ASSERT_NE(quote, nullptr);
  EXPECT_EQ(quote->width, 4);
  EXPECT_EQ(quote->xAdvance, 6);
  ASSERT_NE(font.findGlyph('='), nullptr);
  EXPECT_EQ(font.findGlyph('=')->page, 1);
  EXPECT_EQ(font.kerningAmount('"', 'A'), -1);
  EXPECT_EQ(font.kerningAmount('A', '"'), -2);
  EXPECT_TRUE(font.isUsable());
}

// Quotes inside a quoted value close it only before a blank or the line's end.
TEST(BMFontParser, QuotedValuesMayHoldQuotes)
{
  // In the third case the quote before hi is followed by a letter and the one after it by another
  // quote, so both stay in the value; the last one stands before the blank ahead of size=9 and
  // closes it.
  const struct {
    const char* field;
    const char* face;  // nullptr: the line is logged and skipped
  } cases[] = {
      {"face=\"\"\"", "\""},
      {"face=\"\"", ""},
      {"face=\"say \"hi\"\"", "say \"hi\""},
      {"face=\"a=\"b\" c\"", nullptr},  // the quote before " c" closes; c" is no key=value
  };
  for (const auto& c : cases) {
    LogCapture logs;
    const BMFontData font =
        BMFontConfiguration::parse(std::string("info ") + c.field + " size=9\ncommon lineHeight=10\n", "q.fnt");
    if (c.face) {
      EXPECT_TRUE(logs.lines.empty()) << c.field;
      EXPECT_EQ(font.face, c.face) << c.field;
      // The size field comes after the quoted value, so reading 9 shows that the value ended at
      // the right quote.
      EXPECT_EQ(font.fontSize, 9) << c.field;
    } else {
      EXPECT_TRUE(logs.contains("q.fnt:1: expected key=value")) << c.field;
    }
  }
}

// Builds a binary font: magic, version, then (type, little-endian size, bytes) blocks.
class BinaryFont {
 public:
  // Magic and version take four bytes, which the version test relies on when it swaps the header
  // with substr(4).
  explicit BinaryFont(int version = 3) : bytes("BMF") { bytes += char(version); }
  // Blocks land in call order, and the size written covers the body alone, not the type byte or
  // the size itself.
  BinaryFont& block(int type, const std::string& body)
  {
    bytes += char(type);
    u32(uint32_t(body.size()));
    bytes += body;
    return *this;
  }
  // Low byte first: 0x4E2D becomes 2D 4E. Bits above the lowest 16 are dropped.
  static std::string u16(unsigned v) { return {char(v & 0xFF), char((v >> 8) & 0xFF)}; }
  static std::string u32le(uint32_t v) { return u16(v & 0xFFFF) + u16(v >> 16); }
  std::string bytes;

 private:
  void u32(uint32_t v) { bytes += u32le(v); }
};

// Gives one 20-byte record; y, height, yoffset and the channel byte are fixed at 0, 10, 1 and 15.
// A negative xoffset is stored as two's complement, so -1 becomes FF FF.
std::string binaryChar(uint32_t id, unsigned x, unsigned width, int xoffset, int xadvance, unsigned page)
{
  using B = BinaryFont;
  return B::u32le(id) + B::u16(x) + B::u16(0) + B::u16(width) + B::u16(10) + B::u16(unsigned(xoffset) & 0xFFFF) +
         B::u16(1) + B::u16(unsigned(xadvance)) + char(page) + char(15);
}

BinaryFont sampleBinaryFont()
{
  using B = BinaryFont;
  // The face name starts at byte 14, after the two-byte size and twelve zero bytes. The
  // terminators here and in the page names are added as chars, since a "\0" literal would append
  // nothing.
  const std::string info = B::u16(unsigned(-12) & 0xFFFF) + std::string(12, '\0') + "Bin Face" + '\0';
  const std::string common = B::u16(14) + B::u16(11) + B::u16(64) + B::u16(32) + B::u16(2) + std::string(5, '\0');
  const std::string pages = std::string("p_0.png") + '\0' + "p_1.png" + '\0';
  const std::string chars = binaryChar('"', 3, 4, -1, 6, 0) + binaryChar(0x4E2D, 20, 12, 0, 13, 1);
  const std::string kernings = B::u32le('"') + B::u32le(0x4E2D) + B::u16(unsigned(-2) & 0xFFFF);
  BinaryFont font;
  // The common block has to precede the chars block; the reverse is refused, as a case below
  // shows.
  font.block(1, info).block(2, common).block(3, pages).block(4, chars).block(5, kernings);
  return font;
}

TEST(BMFontParser, ReadsTheBinaryForm)
{
  LogCapture logs;
  const BMFontData font = BMFontConfiguration::parse(sampleBinaryFont().bytes, "bin.fnt");
  EXPECT_TRUE(logs.lines.empty()) << logs.lines.front();
  EXPECT_EQ(font.face, "Bin Face");
  EXPECT_EQ(font.fontSize, 12);
  EXPECT_EQ(font.lineHeight, 14);
  EXPECT_EQ(font.base, 11);
  EXPECT_EQ(font.pageFiles, (std::vector<std::string>{"p_0.png", "p_1.png"}));
  const BMFontGlyph* quote = font.findGlyph('"');
  ASSERT_NE(quote, nullptr);
  EXPECT_EQ(quote->x, 3);
  EXPECT_EQ(quote->width, 4);
  EXPECT_EQ(quote->xOffset, -1);
  EXPECT_EQ(quote->xAdvance, 6);
  ASSERT_NE(font.findGlyph(0x4E2D), nullptr);
  EXPECT_EQ(font.findGlyph(0x4E2D)->page, 1);
  EXPECT_EQ(font.kerningAmount('"', 0x4E2D), -2);
  EXPECT_TRUE(font.isUsable());
}

TEST(BMFontParser, RefusesOtherBinaryVersionsAndCutBlocksClearly)
{
  // The first case puts intact blocks behind a version 2 header, so the version alone is at fault.
  // Cutting 3 bytes leaves 7 of the 10 that the kernings block announces. Keeping 7 bytes leaves
  // the header, a type byte and two of the four size bytes.
  const std::string good = sampleBinaryFont().bytes;
  const struct {
    std::string bytes;
    const char* logged;
  } cases[] = {
      {BinaryFont(2).bytes + good.substr(4), "binary format version 2 is not supported"},
      {good.substr(0, good.size() - 3), "runs past the end"},
      {good.substr(0, 7), "cut short"},
      {BinaryFont().block(4, binaryChar('A', 0, 1, 0, 1, 0)).bytes, "before the common block"},
  };
  for (const auto& c : cases) {
    LogCapture logs;
    const BMFontData font = BMFontConfiguration::parse(c.bytes, "bin.fnt");
    // Holds for the cut kernings block too, although the common, pages and chars blocks before it
    // are complete.
    EXPECT_FALSE(font.isUsable()) << c.logged;
    EXPECT_TRUE(logs.contains("bin.fnt")) << c.logged;
    EXPECT_TRUE(logs.contains(c.logged)) << (logs.lines.empty() ? "no log" : logs.lines.front());
  }
}

}  // namespace
