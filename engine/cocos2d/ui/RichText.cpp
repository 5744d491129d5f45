/*
 * Turns a list of rich elements into rows of labels. The editing methods change the list or a
 * setting and mark the layout dirty; asking for the size or visiting the node then runs
 * formatText(), which drops the old labels, makes new ones through addTextRuns() and lets
 * placeLines() position them and set the measured size. startLine() and addRun() share _lines and
 * _leftSpaceWidth, so a line has to be open before a run is added.
 */
#include "cocos2d/ui/RichText.h"

#include "cocos2d/label/Label.h"
#include "cocos2d/label/UnicodeText.h"
#include "cocos2d/ui/RichElementText.h"

#include <algorithm>
#include <string_view>

NS_CC_BEGIN
namespace ui {

namespace {

Label* makeLabel(const std::u32string& text, const std::string& fontName, float fontSize, const RichElement* element)
{
  Label* label = Label::createWithSystemFont(codePointsToUtf8(text), fontName, fontSize);
  label->setColor(element->getColor());
  label->setOpacity(element->getOpacity());
  // With the bottom left corner as anchor, placeLines() can use a run's x and y as its position.
  label->setAnchorPoint(Vec2::ZERO);
  return label;
}

float widthOf(const std::u32string& text, const std::string& fontName, float fontSize)
{
  return Label::createWithSystemFont(codePointsToUtf8(text), fontName, fontSize)->getContentSize().width;
}

// Labels end at their last visible letter; spaces after it still push the next run along.
float trailingSpaceWidth(const std::u32string& text, const std::string& fontName, float fontSize)
{
  const size_t last = text.find_last_not_of(U' ');
  const size_t spaces = last == std::u32string::npos ? text.size() : text.size() - last - 1;
  if (spaces == 0) {
    return 0.0f;
  }
  // The width of a space is what it adds between two letters: if "x x" measures 25 and "xx" 20, a
  // space is 5 and two trailing ones give 10.
  const float space = widthOf(U"x x", fontName, fontSize) - widthOf(U"xx", fontName, fontSize);
  return float(spaces) * space;
}

// A letter of a word in a script that puts spaces between words (ideographs are no such letters).
bool isWordLetter(char32_t c) { return c != U' ' && c != U'\n' && c < 0x2E80; }

// Full-width punctuation that closes what comes before it and never starts a line.
bool isClosingPunctuation(char32_t c) { return std::u32string_view(U"。，、！？；：）」』》】").find(c) != std::u32string_view::npos; }

}  // namespace

RichText* RichText::create()
{
  return cocos2d::autoreleaseIfInit(new (std::nothrow) RichText(), [](RichText* object) { return object->init(); });
}

bool RichText::init()
{
  if (!Widget::init()) {
    return false;
  }
  _ignoreSize = true;
  return true;
}

void RichText::pushBackElement(RichElement* element)
{
  if (element) {
    _richElements.pushBack(element);
    markDirty();
  }
}

// A negative index is ignored and one past the end appends: with 3 elements, index 9 inserts at 3.
void RichText::insertElement(RichElement* element, int index)
{
  if (!element || index < 0) {
    return;
  }
  _richElements.insert(std::min<ssize_t>(index, _richElements.size()), element);
  markDirty();
}

void RichText::removeElement(int index)
{
  if (index >= 0 && index < _richElements.size()) {
    _richElements.erase(index);
    markDirty();
  }
}

void RichText::removeElement(RichElement* element)
{
  _richElements.eraseObject(element);
  markDirty();
}

void RichText::setVerticalSpace(float space)
{
  _verticalSpace = space;
  markDirty();
}

void RichText::ignoreContentAdaptWithSize(bool ignore)
{
  if (_ignoreSize != ignore) {
    Widget::ignoreContentAdaptWithSize(ignore);
    markDirty();
  }
}

void RichText::setContentSize(const Size& size)
{
  // Kept apart from the node's size, which placeLines() overwrites with the measured one; wrapping
  // needs the width that was asked for.
  _customSize = size;
  Widget::setContentSize(size);
  markDirty();
}

const Size& RichText::getContentSize() const
{
  if (_formatTextDirty) {
    const_cast<RichText*>(this)->formatText();
  }
  return Widget::getContentSize();
}

Rect RichText::getBoundingBox() const
{
  // Called for its side effect: a dirty layout is redone before the box is computed from the size.
  getContentSize();
  return Widget::getBoundingBox();
}

void RichText::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags)
{
  if (_formatTextDirty) {
    formatText();
  }
  Widget::visit(renderer, parentTransform, parentFlags);
}

void RichText::formatText()
{
  // Cleared first, so that a getContentSize() on this node during the layout does not start it
  // again.
  _formatTextDirty = false;
  // _lines is the way to find the old labels, so they leave the node before it is cleared;
  // otherwise they would stay on screen under the new ones.
  for (const auto& line : _lines) {
    for (const Run& run : line) {
      run.label->removeFromParent();
    }
  }
  _lines.clear();
  startLine();
  for (RichElement* element : _richElements) {
    // Elements of the other types get no label and take up no room.
    if (element->getType() != RichElement::Type::TEXT) {
      continue;
    }
    const auto* text = static_cast<RichElementText*>(element);
    addTextRuns(text->getText(), text->getFontName(), text->getFontSize(), element);
  }
  placeLines();
}

void RichText::startLine()
{
  _lines.emplace_back();
  _leftSpaceWidth = _customSize.width;
}

void RichText::addRun(Label* label, float advance)
{
  addChild(label);
  _lines.back().push_back({label, advance});
  _leftSpaceWidth -= advance;
}

void RichText::addTextRuns(const std::string& text, const std::string& fontName, float fontSize,
                           const RichElement* element)
{
  std::u32string rest = utf8ToCodePoints(text);
  const auto advanceOf = [&](Label* label, const std::u32string& shown) {
    return label->getContentSize().width + trailingSpaceWidth(shown, fontName, fontSize);
  };
  // Without wrapping the whole text becomes one run, and _leftSpaceWidth is never consulted.
  if (_ignoreSize) {
    Label* label = makeLabel(rest, fontName, fontSize, element);
    addRun(label, advanceOf(label, rest));
    return;
  }
  while (!rest.empty()) {
    Label* whole = makeLabel(rest, fontName, fontSize, element);
    // The visible width alone has to fit. Trailing spaces may run past the edge and turn
    // _leftSpaceWidth negative, which sends the next text to a new line.
    if (whole->getContentSize().width <= _leftSpaceWidth) {
      addRun(whole, advanceOf(whole, rest));
      return;
    }
    // The longest start of the rest that still fits on this line.
    size_t low = 0;
    // The whole text was just found too wide, so at least one character stays behind.
    size_t high = rest.size() - 1;
    // Binary search; middle is rounded up so that low = middle always advances. With 6 characters
    // of which 3 fit: low 0, high 5, try 3 (fits), try 4 (too wide), end at 3.
    while (low < high) {
      const size_t middle = (low + high + 1) / 2;
      if (makeLabel(rest.substr(0, middle), fontName, fontSize, element)->getContentSize().width <= _leftSpaceWidth) {
        low = middle;
      } else {
        high = middle - 1;
      }
    }
    // A word of a spaced script breaks at the space before it, or moves whole to the next line;
    // ideographic text breaks between any two characters.
    if (low > 0 && low < rest.size() && isWordLetter(rest[low]) && isWordLetter(rest[low - 1])) {
      // Walks back to the start of the word: in "ab cde" with low 5, cut stops at 3 and "ab "
      // stays on this line.
      size_t cut = low;
      while (cut > 0 && isWordLetter(rest[cut - 1])) --cut;
      if (cut > 0) {
        low = cut;
      } else if (!_lines.back().empty()) {
        // The line already holds a run, so the word moves on whole. On an empty line it is split
        // at low instead, since a new line would offer no more room.
        low = 0;
      }
    }
    // Closing punctuation takes the character before it along to the next line.
    if (low > 1 && low < rest.size() && isClosingPunctuation(rest[low])) --low;
    // A character wider than a whole line gets a line of its own.
    if (low == 0 && _lines.back().empty()) {
      // A pass that takes nothing is followed by one on an empty line, which takes at least one
      // character here, so the loop ends.
      low = 1;
    }
    if (low > 0) {
      const std::u32string piece = rest.substr(0, low);
      Label* label = makeLabel(piece, fontName, fontSize, element);
      addRun(label, advanceOf(label, piece));
      rest.erase(0, low);
    }
    if (!rest.empty()) {
      startLine();
      // A wrapped line does not start with the space it broke at.
      const size_t first = rest.find_first_not_of(U' ');
      // If nothing but spaces is left, the text ends here and the new line stays open for the next
      // element.
      rest.erase(0, first == std::u32string::npos ? rest.size() : first);
    }
  }
}

void RichText::placeLines()
{
  std::vector<float> heights;
  float total = 0.0f;
  float widest = 0.0f;
  for (const auto& line : _lines) {
    float height = 0.0f;
    float width = 0.0f;
    for (const Run& run : line) {
      height = std::max(height, run.label->getContentSize().height);
      width += run.advance;
    }
    heights.push_back(height);
    total += height;
    widest = std::max(widest, width);
  }
  // One gap fewer than there are lines; the max keeps the unsigned subtraction from wrapping when
  // there are none.
  total += _verticalSpace * float(std::max<size_t>(_lines.size(), 1) - 1);

  // y is the bottom of each line, counted down from the top. Heights 20 and 30 with a space of 5
  // give a total of 55 and lines at 35 and 0.
  float y = total;
  for (size_t i = 0; i < _lines.size(); ++i) {
    y -= heights[i];
    float x = 0.0f;
    for (const Run& run : _lines[i]) {
      run.label->setPosition(Vec2(x, y));
      x += run.advance;
    }
    y -= _verticalSpace;
  }
  // The base method is called directly, as this class's own setContentSize() would replace
  // _customSize and mark the layout dirty again.
  Widget::setContentSize(_ignoreSize ? Size(widest, total) : Size(_customSize.width, total));
}

}  // namespace ui
NS_CC_END
