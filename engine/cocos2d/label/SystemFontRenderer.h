#pragma once

#include "cocos2d/base/Macros.h"
#include "cocos2d/base/Types.h"

#include <string>
#include <string_view>
#include <vector>

NS_CC_BEGIN

// How a system font label looks; sizes in points (one point is one pixel here).
struct SystemFontStyle {
  std::string fontFile;  // a font file path (see SystemFontRenderer::fontFileFor)
  float fontSize = 12;
  float width = 0;   // fixed box width, 0 fits the text
  float height = 0;  // fixed box height, 0 fits the text
  float maxLineWidth = 0;
  float lineHeight = 0;  // 0 uses the font's own
  bool breakWithoutSpace = false;
  TextHAlignment hAlignment = TextHAlignment::LEFT;
  TextVAlignment vAlignment = TextVAlignment::TOP;
  Color4B textColor = Color4B::WHITE;
  int outlineSize = 0;
  Color4B outlineColor = Color4B::BLACK;
  bool shadow = false;
  Color4B shadowColor = Color4B::BLACK;
  float shadowOffsetX = 0;  // right
  float shadowOffsetY = 0;  // up
  int shadowBlur = 0;
};

// Text drawn into premultiplied RGBA pixels, rows top first. The bitmap holds the text box
// (contentWidth x contentHeight) at (boxLeft, boxTop), with room around it for the shadow.
struct RenderedText {
  std::vector<unsigned char> pixels;
  int pixelsWide = 0;
  int pixelsHigh = 0;
  int boxLeft = 0;
  int boxTop = 0;
  int contentWidth = 0;
  int contentHeight = 0;
  int lineCount = 0;
  float lineHeight = 0;
  bool missingGlyphs = false;  // some characters had no glyph in the font and were left out
  std::u32string brokenWord;   // the word the wrapping broke inside (TextLayout::brokenWord)
  bool fontFailed = false;     // the font file could not be opened
};

// Renders text with SDL2_ttf. Fonts stay open, one per file (set to each text's size), until
// closeFonts() or the end of the process.
class SystemFontRenderer {
 public:
  // The font file for a font name: a name ending in .ttf/.ttc/.otf is a file and is kept; any
  // other name maps to DejaVu Sans (Bold when the name says so), and text with CJK to
  // WenQuanYi Micro Hei.
  static std::string fontFileFor(const std::string& fontName, bool hasCJK);
  static RenderedText render(std::u32string_view text, const SystemFontStyle& style);
  // Closes every open font (the next render opens what it needs again).
  static void closeFonts();
  static size_t openFontCount();
};

NS_CC_END
