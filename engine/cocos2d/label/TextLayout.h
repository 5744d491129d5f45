#pragma once

#include "cocos2d/base/Macros.h"
#include "cocos2d/base/Types.h"

#include <string>
#include <string_view>
#include <vector>

NS_CC_BEGIN

// Glyph metrics that line breaking needs, in points.
class GlyphMeasure {
 public:
  virtual ~GlyphMeasure() = default;
  virtual float advance(char32_t codePoint) const = 0;
  virtual float kerning(char32_t previous, char32_t next) const = 0;
};

struct LaidOutLetter {
  char32_t codePoint = 0;
  float x = 0;  // pen position within the line
};

struct LaidOutLine {
  std::vector<LaidOutLetter> letters;
  float width = 0;  // up to the end of the last letter that is not a space
};

// Breaks text into lines: at '\n', and greedily at maxLineWidth (when above 0) between words,
// between CJK characters, or between any two characters with breakWithoutSpace. A word wider than
// a whole line is split per character. Spaces at a wrap point are dropped.
struct TextLayout {
  float maxLineWidth = 0;
  float additionalKerning = 0;
  bool breakWithoutSpace = false;

  std::vector<LaidOutLine> layout(std::u32string_view text, const GlyphMeasure& measure) const;

  // The word of text that laid-out lines break inside (a line ending in a letter of a script
  // written with spaces, or a digit, whose next line goes on with the same word, nothing dropped
  // between them), or an empty text. text is what was laid out.
  static std::u32string brokenWord(std::u32string_view text, const std::vector<LaidOutLine>& lines);
  // A letter of a script written with spaces between words (Latin, Greek, Cyrillic) or a digit.
  static bool isWordLetter(char32_t c);

  // Where a line starts within a box of boxWidth.
  static float alignLine(TextHAlignment alignment, float boxWidth, float lineWidth);
  // How far below the top of a box of boxHeight the text block starts.
  static float alignBlock(TextVAlignment alignment, float boxHeight, float textHeight);
};

NS_CC_END
