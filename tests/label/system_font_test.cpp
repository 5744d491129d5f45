/*
 * Checks SystemFontRenderer by looking at the bitmaps it returns, since exact glyph shapes depend
 * on the installed fonts. A font name is mapped to a file, the file and the drawing options go
 * into a style, and render() turns code points into RGBA pixels with their measurements. Most
 * tests then reduce the alpha channel to a pixel count and a bounding box and compare those
 * between renders. Open fonts are kept in a cache shared by the whole process, so the last test
 * empties it before it counts.
 */
#include "cocos2d/label/SystemFontRenderer.h"
#include "cocos2d/label/UnicodeText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

USING_NS_CC;

namespace {

// These paths are absolute, so the drawing tests need the fonts installed exactly here.
const std::string kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const std::string kBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
const std::string kCJK = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

struct FontCase {
  const char* name;
  bool cjk;
  std::string file;
};

TEST(SystemFontRenderer, MapsFontNamesToInstalledFiles)
{
  // CJK text wins over a bold name, and an unknown name falls back to the plain sans font. A name
  // ending in .ttf, in either case, is taken as a file and passes through even for CJK text.
  const FontCase cases[] = {
      {"Helvetica", false, kSans},    {"Arial", false, kSans},         {"Paint Boy", false, kSans},
      {"Helvetica-Bold", false, kBold}, {"Anything", true, kCJK},      {"Helvetica-Bold", true, kCJK},
      {"fonts/own.ttf", false, "fonts/own.ttf"}, {"fonts/own.TTF", true, "fonts/own.TTF"},
  };
  for (const FontCase& c : cases) {
    EXPECT_EQ(SystemFontRenderer::fontFileFor(c.name, c.cjk), c.file) << c.name << " cjk=" << c.cjk;
  }
}

// Pixels of a premultiplied RGBA bitmap.
struct Coverage {
  int opaque = 0;
  // The minimum starts high and the maximum at -1, so the first counted pixel sets both. If no
  // pixel reaches the threshold they keep these values, so the bounds mean something only when
  // opaque is above 0.
  int minX = 1 << 30;
  int maxX = -1;
  int minY = 1 << 30;
  int maxY = -1;
};

Coverage coverageOf(const RenderedText& text, int threshold = 128)
{
  Coverage c;
  for (int y = 0; y < text.pixelsHigh; ++y) {
    for (int x = 0; x < text.pixelsWide; ++x) {
      // Rows follow each other without padding, four bytes a pixel with alpha last. The cast makes
      // the whole index size_t, so a large bitmap does not overflow int.
      if (text.pixels[(size_t(y) * text.pixelsWide + x) * 4 + 3] >= threshold) {
        ++c.opaque;
        c.minX = std::min(c.minX, x);
        c.maxX = std::max(c.maxX, x);
        c.minY = std::min(c.minY, y);
        c.maxY = std::max(c.maxY, y);
      }
    }
  }
  return c;
}

SystemFontStyle styleWith(const std::string& file, float size = 24)
{
  SystemFontStyle style;
  style.fontFile = file;
  style.fontSize = size;
  return style;
}

TEST(SystemFontRenderer, DrawsLatinAndCJKText)
{
  for (const char* text : {"Hello", "中文字"}) {
    const std::u32string codePoints = utf8ToCodePoints(text);
    // The file depends on the text as well as the name: "Helvetica" gives the sans font for
    // "Hello" and the CJK font for the other text.
    const std::string file = SystemFontRenderer::fontFileFor("Helvetica", containsCJK(codePoints));
    const RenderedText out = SystemFontRenderer::render(codePoints, styleWith(file));
    EXPECT_FALSE(out.missingGlyphs) << text;
    EXPECT_EQ(out.lineCount, 1) << text;
    ASSERT_GT(out.pixelsWide, 0) << text;
    EXPECT_EQ(out.pixels.size(), size_t(out.pixelsWide) * out.pixelsHigh * 4);
    EXPECT_GT(coverageOf(out).opaque, 50) << text;
  }
}

TEST(SystemFontRenderer, TextColourIsPremultiplied)
{
  SystemFontStyle style = styleWith(kSans);
  style.textColor = Color4B(255, 0, 0, 128);
  const RenderedText out = SystemFontRenderer::render(U"H", style);
  bool sawPixel = false;
  for (size_t i = 0; i < out.pixels.size(); i += 4) {
    EXPECT_EQ(out.pixels[i + 1], 0);
    // A fully covered pixel of this half transparent red holds about 128 in both red and alpha,
    // where a colour not premultiplied would hold 255 in red.
    EXPECT_LE(out.pixels[i], out.pixels[i + 3]);
    // The checks above also hold for an empty or fully transparent bitmap, so at least one well
    // covered pixel must turn up. The alpha cannot go much over 128 here, hence the limit of 100.
    sawPixel = sawPixel || out.pixels[i + 3] > 100;
  }
  EXPECT_TRUE(sawPixel);
}

TEST(SystemFontRenderer, AlignsLinesInsideAFixedBox)
{
  SystemFontStyle style = styleWith(kSans);
  style.width = 200;
  style.height = 100;
  style.hAlignment = TextHAlignment::RIGHT;
  style.vAlignment = TextVAlignment::BOTTOM;
  const Coverage right = coverageOf(SystemFontRenderer::render(U"l", style));
  style.hAlignment = TextHAlignment::LEFT;
  style.vAlignment = TextVAlignment::TOP;
  const Coverage left = coverageOf(SystemFontRenderer::render(U"l", style));
  // Row 0 is the top of the bitmap, so text at the bottom right of the 200 by 100 box has large
  // minimums, and text at the top left has small maximums.
  EXPECT_GT(right.minX, 180);
  EXPECT_LT(left.maxX, 20);
  EXPECT_GT(right.minY, 60);
  EXPECT_LT(left.maxY, 40);
}

TEST(SystemFontRenderer, OutlineGrowsTheBoxAndShadowSitsOutsideIt)
{
  const RenderedText plain = SystemFontRenderer::render(U"Hi", styleWith(kSans));

  SystemFontStyle outlined = styleWith(kSans);
  outlined.outlineSize = 3;
  const RenderedText withOutline = SystemFontRenderer::render(U"Hi", outlined);
  // An outline of 3 is added on both sides: 3 + 3 = 6.
  EXPECT_EQ(withOutline.contentWidth, plain.contentWidth + 6);
  EXPECT_GT(coverageOf(withOutline).opaque, coverageOf(plain).opaque);

  SystemFontStyle shadowed = styleWith(kSans);
  shadowed.shadow = true;
  shadowed.shadowOffsetX = 4;
  shadowed.shadowOffsetY = -5;  // right and down
  shadowed.textColor = Color4B(0, 0, 0, 0);
  shadowed.shadowColor = Color4B(0, 0, 255, 255);
  const RenderedText withShadow = SystemFontRenderer::render(U"Hi", shadowed);
  EXPECT_EQ(withShadow.contentWidth, plain.contentWidth);
  // The shadow enlarges the bitmap but not the content width. It reaches 4 columns further right
  // and 5 rows further down, so the text box still starts at (0, 0).
  EXPECT_EQ(withShadow.pixelsWide, plain.pixelsWide + 4);
  EXPECT_EQ(withShadow.pixelsHigh, plain.pixelsHigh + 5);
  EXPECT_EQ(withShadow.boxLeft, 0);
  EXPECT_EQ(withShadow.boxTop, 0);
  // The only ink left is the shadow: the text's own ink moved by the offset.
  const Coverage text = coverageOf(plain);
  const Coverage shadow = coverageOf(withShadow);
  EXPECT_EQ(shadow.minX, text.minX + 4);
  EXPECT_EQ(shadow.minY, text.minY + 5);
}

TEST(SystemFontRenderer, UnopenableFontIsReported)
{
  const RenderedText out = SystemFontRenderer::render(U"Hi", styleWith("/nonexistent/font.ttf"));
  // Failure comes back as a flag with no pixels, so a caller has to look at fontFailed before
  // using the bitmap.
  EXPECT_TRUE(out.fontFailed);
  EXPECT_TRUE(out.pixels.empty());
}

}  // namespace

// Each file is opened once, whatever the sizes drawn with it, and stays open until the cache is
// closed; closing empties it and the next text opens its font again.
TEST(SystemFontRenderer, ClosingTheCacheClosesEveryOpenFont)
{
  // Earlier tests in the same process may have left fonts open, and the counts below need a start
  // from zero.
  SystemFontRenderer::closeFonts();
  EXPECT_EQ(SystemFontRenderer::openFontCount(), 0u);
  (void)SystemFontRenderer::render(U"Hi", styleWith(kSans));
  (void)SystemFontRenderer::render(U"Hi", styleWith(kSans));
  const RenderedText small = SystemFontRenderer::render(U"中文", styleWith(kCJK, 20));
  const RenderedText large = SystemFontRenderer::render(U"中文", styleWith(kCJK, 40));
  const RenderedText smallAgain = SystemFontRenderer::render(U"中文", styleWith(kCJK, 20));
  // Five renders used two files, the sans and the CJK one.
  EXPECT_EQ(SystemFontRenderer::openFontCount(), 2u);
  // The shared face draws each text at its own size.
  EXPECT_GT(large.contentHeight, small.contentHeight * 3 / 2);
  // Drawing small again after large shows that the size is set for each render and not left at 40
  // by the one before.
  EXPECT_EQ(smallAgain.contentHeight, small.contentHeight);
  EXPECT_EQ(smallAgain.contentWidth, small.contentWidth);
  SystemFontRenderer::closeFonts();
  EXPECT_EQ(SystemFontRenderer::openFontCount(), 0u);
  const RenderedText again = SystemFontRenderer::render(U"Hi", styleWith(kSans));
  EXPECT_GT(coverageOf(again).opaque, 10);
  EXPECT_EQ(SystemFontRenderer::openFontCount(), 1u);
}
