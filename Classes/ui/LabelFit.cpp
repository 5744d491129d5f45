/*
 * Sizes labels by measuring their unscaled content and then setting a scale, with or without a
 * wrap width. wrapInto is a search: it measures the widest unbreakable word, then lowers the scale
 * step by step, widening the wrap width to match, until the wrapped text fits.
 */
#include "ui/LabelFit.h"

#include <algorithm>

USING_NS_CC;

void LabelFit::shrinkInto(Label* label, const Size& box, float maxScale)
{
  if (!label) return;
  const Size size = label->getContentSize();
  float scale = maxScale;
  // A side of zero, as with an empty text, sets no limit and is kept out of the division. A 300 by
  // 40 label in a 150 by 30 box gets min(1, 0.5, 0.75) = 0.5.
  if (size.width > 0) scale = std::min(scale, box.width / size.width);
  if (size.height > 0) scale = std::min(scale, box.height / size.height);
  label->setScale(scale);
}

void LabelFit::fitInSize(Label* label, const Size& box, float maxScale)
{
  if (!label) return;
  label->setMaxLineWidth(box.width);
  const Size size = label->getContentSize();
  float scale = 1;
  if (size.width > 0) scale = std::min(scale, box.width / size.width);
  if (size.height > 0) scale = std::min(scale, box.height / size.height);
  // The floor is applied before the cap, so the text may still overflow the box: a fit of 0.6 is
  // raised to 0.9, and a maxScale of 0.8 then lowers it to 0.8.
  label->setScale(std::min(std::max(scale, kFloor), maxScale));
}

namespace {

// The widest run of letters between spaces that the wrap may not break: Han, kana and hangul
// break anywhere, so a run holding one of them does not count.
float widestUnbrokenWord(Label* label)
{
  // Each word is measured in the label itself, with its own font, so the text is saved here and
  // put back at the end. Wrapping must be off, or a long word would measure too narrow.
  const std::string text = label->getString();
  std::u32string letters;
  if (!StringUtils::UTF8ToUTF32(text, letters)) return 0;
  float widest = 0;
  std::u32string word;
  bool breakable = false;
  const auto measure = [&] {
    if (!word.empty() && !breakable) {
      std::string utf8;
      if (StringUtils::UTF32ToUTF8(word, utf8)) {
        label->setString(utf8);
        widest = std::max(widest, label->getContentSize().width);
      }
    }
    word.clear();
    breakable = false;
  };
  for (char32_t letter : letters) {
    if (StringUtils::isUnicodeSpace(letter) || letter == U'\n') {
      measure();
      continue;
    }
    word.push_back(letter);
    breakable = breakable || StringUtils::isCJKUnicode(letter);
  }
  // The last word has no space behind it to trigger the measuring.
  measure();
  label->setString(text);
  return widest;
}

}  // namespace

void LabelFit::wrapInto(Label* label, const Size& box, float maxScale)
{
  if (!label) return;
  label->setMaxLineWidth(0);
  const float word = widestUnbrokenWord(label);
  float fit = maxScale;
  for (; fit > kWrapStep; fit -= kWrapStep) {
    if (word * fit > box.width) continue;
    // The wrap width is in unscaled units: for a box 200 wide, a scale of 0.5 wraps at 400, which
    // shows as 200.
    label->setMaxLineWidth(box.width / fit);
    const Size size = label->getContentSize();
    if (size.width * fit <= box.width && size.height * fit <= box.height) break;
  }
  // Set again because the loop may run out without a fit, and fit has then dropped below the last
  // width tried.
  label->setMaxLineWidth(box.width / fit);
  label->setScale(fit);
}
