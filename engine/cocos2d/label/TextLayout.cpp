/*
 * Turns code points into positioned letters on lines, with glyph widths supplied by a
 * GlyphMeasure. TextLayout::layout cuts the text at newlines, then cuts each paragraph into spaces
 * and unbreakable units, which a LineFiller places on the last line of the shared result vector.
 * Units must arrive in text order, because a letter's x is derived from the letter before it.
 * brokenWord goes the other way, matching finished lines back to the text, and the align functions
 * are plain arithmetic on box sizes.
 */
#include "cocos2d/label/TextLayout.h"

#include "cocos2d/label/UnicodeText.h"

NS_CC_BEGIN

namespace {

bool isSpace(char32_t cp) { return cp == U' ' || cp == U'\t' || cp == 0x3000; }

// Places letters on the lines of one paragraph.
class LineFiller {
 public:
  LineFiller(const TextLayout& options, const GlyphMeasure& measure, std::vector<LaidOutLine>& lines)
      : _options(options), _measure(measure), _lines(lines)
  {
    // Each paragraph opens its own line, so an empty text gives one empty line and "a\n" gives
    // two.
    _lines.emplace_back();
  }

  // Drops spaces only at the start of a wrapped line; an indent at the start of a paragraph stays.
  // The width is not checked, so spaces may run past maxLineWidth until newLine trims them.
  void addSpace(char32_t cp)
  {
    if (!(_wrapped && line().letters.empty())) {
      append(cp);
    }
  }

  void addUnit(std::u32string_view unit)
  {
    if (wraps() && !line().letters.empty() && rightEdgeWith(unit) > _options.maxLineWidth) {
      newLine();
    }
    // Tested again because newLine may just have emptied the line. A unit still too wide here
    // cannot fit whole on a line.
    if (wraps() && line().letters.empty() && rightEdgeWith(unit) > _options.maxLineWidth) {
      // A word longer than the line breaks after a bracket or a hyphen in it, else per letter.
      if (const size_t cut = innerBreak(unit); cut != 0) {
        // With a limit of 10 and letters 1 wide without kerning, "abcdef-ghijkl" is cut at 7:
        // "abcdef-" goes on this line, and "ghijkl", which would end at 13, wraps. The recursion
        // ends because both parts are shorter than the unit.
        addUnit(unit.substr(0, cut));
        addUnit(unit.substr(cut));
        return;
      }
      addPerCharacter(unit);
      return;
    }
    for (char32_t cp : unit) {
      append(cp);
    }
  }

 private:
  bool wraps() const { return _options.maxLineWidth > 0; }
  LaidOutLine& line() { return _lines.back(); }

  // Where a too long word may break: after its last closing bracket, hyphen or slash whose part
  // fits the line (else after its first), or before an opening bracket; 0 for none.
  size_t innerBreak(std::u32string_view unit) const
  {
    // addUnit calls this with the current line empty, so the edges below are measured from x = 0.
    size_t first = 0;
    size_t fitting = 0;
    for (size_t i = 1; i < unit.size(); ++i) {
      const bool after = std::u32string_view(U")]}）】」』》〉〕-/").find(unit[i - 1]) != std::u32string_view::npos;
      const bool before = std::u32string_view(U"([{（【「『《〈〔").find(unit[i]) != std::u32string_view::npos;
      // A break must not put one of these marks at the start of the next part: "a//b" can break at
      // 3, after the second slash, but not at 2.
      if (!(after || before) || std::u32string_view(U")]}）】」』》〉〕-/,.:;!?").find(unit[i]) != std::u32string_view::npos) {
        continue;
      }
      if (first == 0) first = i;
      if (rightEdgeWith(unit.substr(0, i)) <= _options.maxLineWidth) fitting = i;
    }
    return fitting != 0 ? fitting : first;
  }

  void addPerCharacter(std::u32string_view unit)
  {
    for (char32_t cp : unit) {
      // The empty-line test puts at least one letter on each line even if a single glyph is wider
      // than the limit.
      if (!line().letters.empty() && rightEdgeWith({&cp, 1}) > _options.maxLineWidth) {
        newLine();
      }
      append(cp);
    }
  }

  float nextX(char32_t cp, const LaidOutLetter* previous) const
  {
    if (!previous) {
      return 0;
    }
    // Kerning and additionalKerning apply between two letters, so a line's first letter sits at 0
    // and nothing is added after its last.
    return previous->x + _measure.advance(previous->codePoint) + _measure.kerning(previous->codePoint, cp) +
           _options.additionalKerning;
  }

  // Where the line would end with the unit appended.
  float rightEdgeWith(std::u32string_view unit) const
  {
    const LaidOutLetter* previous = _lines.back().letters.empty() ? nullptr : &_lines.back().letters.back();
    LaidOutLetter letter;
    for (char32_t cp : unit) {
      // The braced value is built from the old letter before the assignment overwrites it, so
      // previous may point at letter itself.
      letter = {cp, nextX(cp, previous)};
      previous = &letter;
    }
    return letter.x + _measure.advance(letter.codePoint);
  }

  void append(char32_t cp)
  {
    LaidOutLine& current = line();
    const LaidOutLetter letter{cp, nextX(cp, current.letters.empty() ? nullptr : &current.letters.back())};
    current.letters.push_back(letter);
    // Spaces move the pen but not the width, which keeps trailing spaces out of alignment.
    if (!isSpace(cp)) {
      current.width = letter.x + _measure.advance(cp);
    }
  }

  void newLine()
  {
    // Trimming comes before emplace_back, which may reallocate the vector and invalidate this
    // reference. The width needs no update, as append never counted the spaces.
    LaidOutLine& finished = line();
    while (!finished.letters.empty() && isSpace(finished.letters.back().codePoint)) {
      finished.letters.pop_back();
    }
    _lines.emplace_back();
    _wrapped = true;
  }

  const TextLayout& _options;
  const GlyphMeasure& _measure;
  std::vector<LaidOutLine>& _lines;
  // Stays set for the rest of the paragraph; layout makes a new LineFiller for the next one.
  bool _wrapped = false;
};

// Marks a line never starts with (they stay with the letter before) and marks a line never ends
// with (they stay with what follows).
bool isClosingMark(char32_t cp)
{
  return std::u32string_view(U"，。、：；！？）】」』》〉〕”’…,.:;!?)]}%").find(cp) != std::u32string_view::npos;
}

bool isOpeningMark(char32_t cp) { return std::u32string_view(U"（【「『《〈〔“‘([{").find(cp) != std::u32string_view::npos; }

// text must not be empty, since front() is read. One CJK character is a run of its own; other text
// runs up to the next space or CJK character.
size_t runLength(std::u32string_view text, bool breakWithoutSpace)
{
  if (breakWithoutSpace || isCJKCodePoint(text.front())) {
    return 1;
  }
  size_t length = 1;
  while (length < text.size() && !isSpace(text[length]) && !isCJKCodePoint(text[length])) {
    ++length;
  }
  return length;
}

// Length of the unbreakable run starting at the front of text.
size_t unitLength(std::u32string_view text, bool breakWithoutSpace)
{
  size_t length = runLength(text, breakWithoutSpace);
  // Joins an opening mark with the run after it, and the loop below takes in closing marks: "「你好」"
  // becomes the units "「你" and "好」".
  while (length < text.size() && isOpeningMark(text[length - 1]) && !isSpace(text[length])) {
    length += runLength(text.substr(length), breakWithoutSpace);
  }
  while (length < text.size() && isClosingMark(text[length])) {
    ++length;
  }
  return length;
}

}  // namespace

std::vector<LaidOutLine> TextLayout::layout(std::u32string_view text, const GlyphMeasure& measure) const
{
  std::vector<LaidOutLine> lines;
  while (true) {
    const size_t newline = text.find(U'\n');
    std::u32string_view paragraph = text.substr(0, newline);
    LineFiller filler(*this, measure, lines);
    while (!paragraph.empty()) {
      // Tested before unitLength because isCJKCodePoint also accepts the ideographic space U+3000,
      // which would otherwise become a unit.
      if (isSpace(paragraph.front())) {
        filler.addSpace(paragraph.front());
        paragraph.remove_prefix(1);
        continue;
      }
      const size_t length = unitLength(paragraph, breakWithoutSpace);
      filler.addUnit(paragraph.substr(0, length));
      paragraph.remove_prefix(length);
    }
    if (newline == std::u32string_view::npos) {
      return lines;
    }
    text.remove_prefix(newline + 1);
  }
}

// Negative when the line is wider than the box: centring 120 in 100 gives -10, so the line sticks
// out equally on both sides.
float TextLayout::alignLine(TextHAlignment alignment, float boxWidth, float lineWidth)
{
  switch (alignment) {
    case TextHAlignment::CENTER:
      return (boxWidth - lineWidth) / 2;
    case TextHAlignment::RIGHT:
      return boxWidth - lineWidth;
    default:
      return 0;
  }
}

float TextLayout::alignBlock(TextVAlignment alignment, float boxHeight, float textHeight)
{
  switch (alignment) {
    case TextVAlignment::CENTER:
      return (boxHeight - textHeight) / 2;
    case TextVAlignment::BOTTOM:
      return boxHeight - textHeight;
    default:
      return 0;
  }
}

// 0xD7 and 0xF7 are the multiplication and division signs, which lie among the Latin letters.
bool TextLayout::isWordLetter(char32_t c)
{
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
         (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) || (c >= 0x370 && c <= 0x52F);
}

// Replays the laid-out letters against text, skipping characters that layout dropped, and returns
// the first word found cut by a line end.
std::u32string TextLayout::brokenWord(std::u32string_view text, const std::vector<LaidOutLine>& lines)
{
  size_t at = 0;  // in text, after the letters laid out so far
  for (size_t i = 0; i < lines.size(); ++i) {
    for (const LaidOutLetter& letter : lines[i].letters) {
      while (at < text.size() && text[at] != letter.codePoint) ++at;
      ++at;
    }
    if (i + 1 == lines.size() || lines[i].letters.empty() || lines[i + 1].letters.empty() || at >= text.size()) {
      continue;
    }
    // For "abcdef" laid out as "abcd" and "ef", at is 4 and text[4] is the 'e' that opens the next
    // line, so the whole word is returned. For "ab cd" wrapped at the space, text[2] is the space
    // and does not match 'c'.
    if (text[at] == lines[i + 1].letters.front().codePoint && isWordLetter(text[at]) && isWordLetter(text[at - 1])) {
      size_t start = at, end = at;
      while (start > 0 && isWordLetter(text[start - 1])) --start;
      while (end < text.size() && isWordLetter(text[end])) ++end;
      return std::u32string(text.substr(start, end - start));
    }
  }
  return {};
}

NS_CC_END
