#pragma once

#include "cocos2d/base/Types.h"
#include "cocos2d/label/BMFontConfiguration.h"
#include "cocos2d/label/TextLayout.h"
#include "cocos2d/math/Rect.h"
#include "cocos2d/math/Size.h"

#include <string>
#include <string_view>
#include <vector>

NS_CC_BEGIN

// A bitmap font's metrics for line breaking, and where laid-out letters go: shared by the label
// that draws them and the tools that look at what it drew.
class BMFontMeasure : public GlyphMeasure {
 public:
  explicit BMFontMeasure(const BMFontData& font) : _font(font) {}
  float advance(char32_t cp) const override
  {
    const BMFontGlyph* glyph = _font.findGlyph(cp);
    return glyph ? float(glyph->xAdvance) : 0;
  }
  float kerning(char32_t previous, char32_t next) const override { return float(_font.kerningAmount(previous, next)); }

  // The text without the letters the font lacks (line breaks kept); missing is set when one was dropped.
  std::u32string lettersInFont(std::u32string_view text, bool& missing) const
  {
    std::u32string kept;
    missing = false;
    for (char32_t cp : text) {
      if (cp == U'\n' || _font.findGlyph(cp)) {
        kept.push_back(cp);
      } else if (cp != U'\r') {
        missing = true;
      }
    }
    return kept;
  }

  // Each laid-out letter that has a picture, with its place in a box of the given size holding
  // lines lineHeight apart, aligned as asked.
  template <class Visit>
  void forEachGlyph(const std::vector<LaidOutLine>& lines, float lineHeight, const Size& box, TextHAlignment hAlignment,
                    TextVAlignment vAlignment, Visit&& visit) const
  {
    const float blockTop = box.height - TextLayout::alignBlock(vAlignment, box.height, lineHeight * float(lines.size()));
    for (size_t i = 0; i < lines.size(); ++i) {
      const LaidOutLine& line = lines[i];
      const float lineLeft = TextLayout::alignLine(hAlignment, box.width, line.width);
      const float lineTop = blockTop - lineHeight * float(i);
      for (const LaidOutLetter& letter : line.letters) {
        const BMFontGlyph* glyph = _font.findGlyph(letter.codePoint);
        if (!glyph || glyph->width == 0 || glyph->height == 0) {
          continue;
        }
        visit(*glyph, Rect(lineLeft + letter.x + glyph->xOffset, lineTop - glyph->yOffset - glyph->height,
                           float(glyph->width), float(glyph->height)));
      }
    }
  }

 private:
  const BMFontData& _font;
};

NS_CC_END
