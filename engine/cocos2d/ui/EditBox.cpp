/*
 * Implements a text field that edits through SDL text events rather than a native control. A touch
 * released on the box opens the keyboard and marks it as the one editing box; text and key events
 * then change the text or the composition. Changes to either end in refreshDisplay(), which
 * derives both labels from the stored state. Editing stops through endEditing(), which restores
 * the shared state before the delegate is told.
 */
#include "cocos2d/ui/EditBox.h"

#include "cocos2d/app/GLView.h"
#include "cocos2d/base/Director.h"
#include "cocos2d/event/EventCustom.h"
#include "cocos2d/event/EventDispatcher.h"
#include "cocos2d/event/EventListenerCustom.h"
#include "cocos2d/event/EventListenerKeyboard.h"
#include "cocos2d/event/EventListenerTouchOneByOne.h"
#include "cocos2d/event/Touch.h"
#include "cocos2d/label/Label.h"
#include "cocos2d/label/UnicodeText.h"
#include "cocos2d/ui/Scale9Sprite.h"

#include <SDL.h>

#include <algorithm>

NS_CC_BEGIN
namespace ui {

namespace {

constexpr float kPadding = 5.0f;
const char* const kPasswordDot = "\xE2\x80\xA2";  // U+2022

// The box now editing, or null. It is not an owning pointer, so endEditing() and the destructor
// clear it when it names them.
EditBox* s_editingBox = nullptr;

bool isBitmapFont(const std::string& fontName)
{
  // The match is case-sensitive, and a name that is just ".fnt" does not count.
  return fontName.size() > 4 && fontName.compare(fontName.size() - 4, 4, ".fnt") == 0;
}

// The start of the last UTF-8 character of a non-empty text.
size_t lastCharacterStart(const std::string& text)
{
  size_t start = text.size() - 1;
  // UTF-8 continuation bytes have the form 10xxxxxx, so the loop steps back until it meets another
  // kind. For "aé" (61 C3 A9) it starts at index 2, passes A9 and stops at C3, giving 1. On an
  // empty text size() - 1 would wrap around, hence the precondition.
  while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) {
    --start;
  }
  return start;
}

void setKeyboardOpen(bool open)
{
  if (GLView* view = Director::getInstance()->getOpenGLView()) {
    view->setIMEKeyboardState(open);
  }
}

}  // namespace

EditBox* EditBox::create(const Size& size, Scale9Sprite* normalSprite, Scale9Sprite* pressedSprite,
                         Scale9Sprite* disabledSprite)
{
  return cocos2d::autoreleaseIfInit(new (std::nothrow) EditBox(), [&](EditBox* object) { return object->initWithSizeAndBackgroundSprite(size, normalSprite, pressedSprite, disabledSprite); });
}

EditBox* EditBox::create(const Size& size, const std::string& normalSpriteFile)
{
  return create(size, Scale9Sprite::create(normalSpriteFile));
}

EditBox::~EditBox()
{
  // A box destroyed while editing closes the keyboard but does not call the delegate.
  if (s_editingBox == this) {
    s_editingBox = nullptr;
    setKeyboardOpen(false);
  }
  // The listeners' callbacks capture this, so they must not outlive the box. The outside-touch
  // listener has a fixed priority and is not tied to a node, so it needs explicit removal.
  for (EventListener* listener : {_textInputListener, _keyListener, _outsideTouchListener}) {
    if (listener) {
      _eventDispatcher->removeEventListener(listener);
    }
  }
}

bool EditBox::initWithSizeAndBackgroundSprite(const Size& size, Scale9Sprite* normalSprite,
                                              Scale9Sprite* pressedSprite, Scale9Sprite* disabledSprite)
{
  // The normal background is required; the pressed and disabled ones may be null, and
  // showBackground() then falls back to the normal one.
  if (!normalSprite || !Widget::init()) {
    return false;
  }
  _normalBackground = normalSprite;
  _pressedBackground = pressedSprite;
  _disabledBackground = disabledSprite;
  for (Scale9Sprite* background : {_normalBackground, _pressedBackground, _disabledBackground}) {
    if (background) {
      background->setAnchorPoint(Vec2(0.5f, 0.5f));
      addChild(background, -1);
    }
  }
  // Has to exist before the labels, which rebuildLabel() adds to it. Its clipping cuts off text
  // longer than the box.
  _textArea = Layout::create();
  _textArea->setClippingEnabled(true);
  addChild(_textArea);
  rebuildLabel(_label, _fontName, _fontSize);
  rebuildLabel(_placeholderLabel, _placeholderFontName, _placeholderFontSize);

  // Both listeners stay registered for the box's whole life, so a box that isn't editing may get
  // these events too; the handlers ignore them by testing _editing.
  auto* textListener = EventListenerCustom::create(GLView::EVENT_TEXT_INPUT,
                                                   [this](EventCustom* event) { onTextInput(event); });
  _eventDispatcher->addEventListenerWithSceneGraphPriority(textListener, this);
  _textInputListener = textListener;
  auto* keyListener = EventListenerKeyboard::create();
  keyListener->onKeyPressed = [this](EventKeyboard::KeyCode code, Event*) { onKeyPressed(code); };
  _eventDispatcher->addEventListenerWithSceneGraphPriority(keyListener, this);
  _keyListener = keyListener;

  setTouchEnabled(true);
  // Set once the children exist, so that the layout it triggers reaches the backgrounds, text area
  // and labels.
  setContentSize(size);
  showBackground();
  return true;
}

void EditBox::setContentSize(const Size& size)
{
  Widget::setContentSize(size);
  layoutChildren();
}

void EditBox::layoutChildren()
{
  // Covers a size set before init has built the children.
  if (!_textArea) {
    return;
  }
  const Vec2 middle(_contentSize.width / 2, _contentSize.height / 2);
  for (Scale9Sprite* background : {_normalBackground, _pressedBackground, _disabledBackground}) {
    if (background) {
      background->setPreferredSize(_contentSize);
      background->setPosition(middle);
    }
  }
  _textArea->setPosition(Vec2(kPadding, 0));
  // Padding is taken from both sides: a width of 200 leaves 190, starting at x 5. A box narrower
  // than 10 gets a width of 0 instead of a negative one.
  _textArea->setContentSize(Size(std::max(0.0f, _contentSize.width - 2 * kPadding), _contentSize.height));
  refreshDisplay();
}

// Replaces a label, because the font is chosen at creation. The label parameter is a reference to
// the member itself, so the new object lands in _label or _placeholderLabel. The string starts
// empty and is filled in by refreshDisplay().
void EditBox::rebuildLabel(Label*& label, const std::string& fontName, int fontSize)
{
  if (label) {
    label->removeFromParent();
  }
  label = isBitmapFont(fontName) ? Label::createWithBMFont(fontName, "")
                                 : Label::createWithSystemFont("", fontName, float(fontSize));
  label->setAnchorPoint(Vec2(0, 0.5f));
  _textArea->addChild(label);
  // Since label aliases one of the two members, this comparison tells which one is being rebuilt
  // and so which colour it gets.
  const Color4B& color = label == _placeholderLabel ? _placeholderFontColor : _fontColor;
  label->setColor(Color3B(color.r, color.g, color.b));
  label->setOpacity(color.a);
  refreshDisplay();
}

void EditBox::refreshDisplay()
{
  // During init the first label is built before the second exists; the refresh then waits for the
  // second.
  if (!_label || !_placeholderLabel) {
    return;
  }
  std::string shown = _text;
  if (_inputFlag == InputFlag::PASSWORD) {
    shown.clear();
    // Counts code points, not bytes, so "é" gives one dot although it takes two bytes.
    for (size_t count = utf8ToCodePoints(_text).size(); count > 0; --count) {
      shown += kPasswordDot;
    }
  }
  if (_editing) {
    shown += _composition;
  }
  _label->setString(shown);
  _placeholderLabel->setString(_placeholder);
  _label->setVisible(!shown.empty());
  // Depends on the shown string, not on _text, so the placeholder also disappears while an
  // otherwise empty box holds a composition.
  _placeholderLabel->setVisible(shown.empty());

  // While editing, the end of a long text stays in sight.
  const float areaWidth = _textArea->getContentSize().width;
  const float middle = _contentSize.height / 2;
  // Gives the x of a label's left edge, and needs the strings set first because it measures their
  // width. With an area of 190, a label of 100 leaves 90: right alignment gives 90, centre 45,
  // left 0. A label of 250 leaves -60: while editing, x is -60, which puts the text's end exactly
  // at the area's right edge.
  const auto placed = [this, areaWidth](Label* label, bool editing) {
    const float room = areaWidth - label->getContentSize().width;
    if (room < 0) {
      return editing || _alignment == TextHAlignment::RIGHT ? room : 0.0f;
    }
    switch (_alignment) {
      case TextHAlignment::RIGHT: return room;
      case TextHAlignment::CENTER: return room / 2;
      default: return 0.0f;
    }
  };
  _label->setPosition(Vec2(placed(_label, _editing), middle));
  _placeholderLabel->setPosition(Vec2(placed(_placeholderLabel, false), middle));
}

void EditBox::setTextHorizontalAlignment(TextHAlignment alignment)
{
  _alignment = alignment;
  refreshDisplay();
}

void EditBox::showBackground()
{
  Scale9Sprite* shown = _normalBackground;
  if (!_enabled && _disabledBackground) {
    shown = _disabledBackground;
  } else if (_enabled && _pressed && _pressedBackground) {
    shown = _pressedBackground;
  }
  for (Scale9Sprite* background : {_normalBackground, _pressedBackground, _disabledBackground}) {
    if (background) {
      background->setVisible(background == shown);
    }
  }
}

void EditBox::setText(const char* text)
{
  // Null counts as empty. The text is stored as given: the length limit and the removal of line
  // breaks apply to typed text, in insertText().
  _text = text ? text : "";
  refreshDisplay();
}

void EditBox::setFont(const char* fontName, int fontSize)
{
  _fontName = fontName ? fontName : "";
  _fontSize = fontSize;
  rebuildLabel(_label, _fontName, _fontSize);
}

void EditBox::setFontName(const char* fontName)
{
  setFont(fontName, _fontSize);
}

void EditBox::setFontSize(int fontSize)
{
  setFont(_fontName.c_str(), fontSize);
}

void EditBox::setFontColor(const Color3B& color)
{
  // Changes the RGB part only; the alpha set earlier stays.
  setFontColor(Color4B(color.r, color.g, color.b, _fontColor.a));
}

void EditBox::setFontColor(const Color4B& color)
{
  _fontColor = color;
  _label->setColor(Color3B(color.r, color.g, color.b));
  _label->setOpacity(color.a);
}

void EditBox::setPlaceholderFont(const char* fontName, int fontSize)
{
  _placeholderFontName = fontName ? fontName : "";
  _placeholderFontSize = fontSize;
  rebuildLabel(_placeholderLabel, _placeholderFontName, _placeholderFontSize);
}

void EditBox::setPlaceholderFontName(const char* fontName)
{
  setPlaceholderFont(fontName, _placeholderFontSize);
}

void EditBox::setPlaceholderFontSize(int fontSize)
{
  setPlaceholderFont(_placeholderFontName.c_str(), fontSize);
}

void EditBox::setPlaceholderFontColor(const Color3B& color)
{
  // As with the text colour, the current alpha is kept.
  setPlaceholderFontColor(Color4B(color.r, color.g, color.b, _placeholderFontColor.a));
}

void EditBox::setPlaceholderFontColor(const Color4B& color)
{
  _placeholderFontColor = color;
  _placeholderLabel->setColor(Color3B(color.r, color.g, color.b));
  _placeholderLabel->setOpacity(color.a);
}

void EditBox::setPlaceHolder(const char* placeholder)
{
  _placeholder = placeholder ? placeholder : "";
  refreshDisplay();
}

void EditBox::setInputFlag(InputFlag inputFlag)
{
  _inputFlag = inputFlag;
  refreshDisplay();
}

void EditBox::setEnabled(bool enabled)
{
  // Set before editing ends, so a delegate that calls openKeyboard() from its callback is refused.
  _enabled = enabled;
  if (!enabled) {
    endEditing(true);
  }
  showBackground();
}

void EditBox::touchDownAction(Ref* sender, TouchEventType controlEvent)
{
  CC_UNUSED_PARAM(sender);
  if (controlEvent == TouchEventType::ENDED) {
    openKeyboard();
  }
}

void EditBox::openKeyboard()
{
  if (_editing || !_enabled) {
    return;
  }
  // The previous box must finish first: its endEditing() closes the keyboard and clears
  // s_editingBox, both of which are set for this box just below.
  if (s_editingBox) {
    s_editingBox->endEditing(true);
  }
  _editing = true;
  s_editingBox = this;
  _composition.clear();
  setKeyboardOpen(true);

  // Any touch that begins outside the box ends editing; the touch goes on to whoever wants it.
  auto* outside = EventListenerTouchOneByOne::create();
  // Returning false means the touch is never claimed. Negative priorities run before scene-graph
  // listeners, so when another box is tapped, this one ends editing on touch down and the other
  // opens on release.
  outside->onTouchBegan = [this](Touch* touch, Event*) {
    if (!hitTest(touch->getLocation())) {
      endEditing(true);
    }
    return false;
  };
  _eventDispatcher->addEventListenerWithFixedPriority(outside, -1);
  _outsideTouchListener = outside;

  refreshDisplay();
  if (_delegate) {
    _delegate->editBoxEditingDidBegin(this);
  }
}

void EditBox::closeKeyboard()
{
  endEditing(true);
}

// The single way out of editing, apart from destruction. The flag drops first, so a nested call,
// such as closeKeyboard() from a delegate callback, returns at once.
void EditBox::endEditing(bool notify)
{
  if (!_editing) {
    return;
  }
  _editing = false;
  _composition.clear();
  if (s_editingBox == this) {
    s_editingBox = nullptr;
    setKeyboardOpen(false);
  }
  if (_outsideTouchListener) {
    _eventDispatcher->removeEventListener(_outsideTouchListener);
    _outsideTouchListener = nullptr;
  }
  refreshDisplay();
  if (notify && _delegate) {
    // The delegate may remove the box from the scene in the first callback; the extra reference
    // keeps it alive for the second.
    retain();
    _delegate->editBoxEditingDidEnd(this);
    _delegate->editBoxReturn(this);
    release();
  }
}

void EditBox::onExit()
{
  // Leaving the scene can cut a press short, so the pressed look is reset as well.
  endEditing(false);
  _pressed = false;
  showBackground();
  Widget::onExit();
}

void EditBox::onTextInput(EventCustom* event)
{
  const auto* sdlEvent = static_cast<const SDL_Event*>(event->getUserData());
  if (!_editing || !sdlEvent) {
    return;
  }
  // Committed text replaces the composition, so that is cleared first; insertText() refreshes the
  // labels even when it adds nothing. An editing event carries the whole composition, which
  // therefore overwrites the old one, and an empty string removes it.
  if (sdlEvent->type == SDL_TEXTINPUT) {
    _composition.clear();
    insertText(sdlEvent->text.text);
  } else if (sdlEvent->type == SDL_TEXTEDITING) {
    _composition = sdlEvent->edit.text;
    refreshDisplay();
  }
}

void EditBox::onKeyPressed(EventKeyboard::KeyCode keyCode)
{
  // While an input method composes, it handles these keys itself.
  if (!_editing || !_composition.empty()) {
    return;
  }
  switch (keyCode) {
    case EventKeyboard::KeyCode::KEY_BACKSPACE:
      deleteBackward();
      break;
    case EventKeyboard::KeyCode::KEY_ENTER:
    case EventKeyboard::KeyCode::KEY_KP_ENTER:
      if (_inputMode == InputMode::ANY) {
        // The line break goes through insertText(), so it counts toward the maximum length.
        insertText("\n");
      } else {
        endEditing(true);
      }
      break;
    default:
      break;
  }
}

// Filters first, then truncates, so removed line breaks use up no room. With a maximum of 5 and 3
// characters present, adding 4 keeps the first 2. A text already over the limit, possible through
// setText(), gives a room of 0.
void EditBox::insertText(const std::string& utf8)
{
  std::u32string added = utf8ToCodePoints(utf8);
  if (_inputMode != InputMode::ANY) {
    std::erase_if(added, [](char32_t c) { return c == U'\n' || c == U'\r'; });
  }
  if (_maxLength > 0) {
    const size_t length = utf8ToCodePoints(_text).size();
    const size_t room = length < size_t(_maxLength) ? size_t(_maxLength) - length : 0;
    added.resize(std::min(added.size(), room));
  }
  if (added.empty()) {
    // Still needed when nothing is added: the caller may have just cleared a composition that the
    // label shows.
    refreshDisplay();
    return;
  }
  _text += codePointsToUtf8(added);
  notifyTextChanged();
}

void EditBox::deleteBackward()
{
  if (_text.empty()) {
    return;
  }
  // Removes one code point, so a letter followed by a combining accent loses only the accent.
  _text.erase(lastCharacterStart(_text));
  notifyTextChanged();
}

void EditBox::notifyTextChanged()
{
  refreshDisplay();
  if (_delegate) {
    // Called after the labels are up to date. The delegate may call setText() here without
    // recursion, since that does not notify.
    _delegate->editBoxTextChanged(this, _text);
  }
}

bool EditBox::onTouchBegan(Touch* touch, Event* event)
{
  if (!_enabled || !Widget::onTouchBegan(touch, event)) {
    return false;
  }
  _pressed = true;
  showBackground();
  return true;
}

void EditBox::onTouchEnded(Touch* touch, Event* event)
{
  CC_UNUSED_PARAM(event);
  _pressed = false;
  showBackground();
  // A finger that slides off the box before lifting opens nothing; the pressed look is cleared
  // either way.
  if (hitTest(touch->getLocation())) {
    touchDownAction(this, TouchEventType::ENDED);
  }
}

void EditBox::onTouchCancelled(Touch* touch, Event* event)
{
  CC_UNUSED_PARAM(touch);
  CC_UNUSED_PARAM(event);
  _pressed = false;
  showBackground();
}

}  // namespace ui
NS_CC_END
