#pragma once

#include "cocos2d/event/EventKeyboard.h"
#include "cocos2d/ui/EditBoxDelegate.h"
#include "cocos2d/ui/Layout.h"

#include <string>

NS_CC_BEGIN

class EventCustom;
class EventListener;
class Label;

namespace ui {

class Scale9Sprite;

// A text field drawn in the scene. A tap on it starts editing: SDL text input is switched on and
// the delegate hears editBoxEditingDidBegin. Typed text (SDL_TEXTINPUT) is appended up to the
// maximum length in characters; an input method's unfinished composition (SDL_TEXTEDITING) is
// shown after the text but not part of it. Backspace removes one character. Return, or a tap
// outside the box, ends editing: editBoxEditingDidEnd, then editBoxReturn (the order of the
// desktop and iOS editors). Leaving the scene ends editing without telling the delegate.
// Only one box edits at a time.
class EditBox : public Widget {
 public:
  enum class KeyboardReturnType { DEFAULT, DONE, SEND, SEARCH, GO };
  // ANY is multi-line: Return starts a new line.
  enum class InputMode { ANY, EMAIL_ADDRESS, NUMERIC, PHONE_NUMBER, URL, DECIMAL, SINGLE_LINE };
  enum class InputFlag { PASSWORD, SENSITIVE, INITIAL_CAPS_WORD, INITIAL_CAPS_SENTENCE, INITIAL_CAPS_ALL_CHARACTERS };

  static EditBox* create(const Size& size, Scale9Sprite* normalSprite, Scale9Sprite* pressedSprite = nullptr,
                         Scale9Sprite* disabledSprite = nullptr);
  static EditBox* create(const Size& size, const std::string& normalSpriteFile);

  bool initWithSizeAndBackgroundSprite(const Size& size, Scale9Sprite* normalSprite,
                                       Scale9Sprite* pressedSprite = nullptr,
                                       Scale9Sprite* disabledSprite = nullptr);

  void setDelegate(EditBoxDelegate* delegate) { _delegate = delegate; }
  EditBoxDelegate* getDelegate() { return _delegate; }

  // Does not tell the delegate.
  void setText(const char* text);
  const char* getText() const { return _text.c_str(); }

  // A name ending in ".fnt" is a bitmap font (whose own size applies); others are system fonts.
  void setFont(const char* fontName, int fontSize);
  void setFontName(const char* fontName);
  void setFontSize(int fontSize);
  void setFontColor(const Color3B& color);
  void setFontColor(const Color4B& color);
  void setPlaceholderFont(const char* fontName, int fontSize);
  void setPlaceholderFontName(const char* fontName);
  void setPlaceholderFontSize(int fontSize);
  void setPlaceholderFontColor(const Color3B& color);
  void setPlaceholderFontColor(const Color4B& color);
  void setPlaceHolder(const char* placeholder);
  // Where the text and the placeholder stand in the box when they fit (left by default); a text
  // longer than the box shows its end when aligned right.
  void setTextHorizontalAlignment(TextHAlignment alignment);
  TextHAlignment getTextHorizontalAlignment() const { return _alignment; }
  const char* getPlaceHolder() const { return _placeholder.c_str(); }

  void setInputMode(InputMode inputMode) { _inputMode = inputMode; }
  InputMode getInputMode() const { return _inputMode; }
  // In characters; 0 or less means no limit.
  void setMaxLength(int maxLength) { _maxLength = maxLength; }
  int getMaxLength() const { return _maxLength; }
  // PASSWORD shows a dot per character.
  void setInputFlag(InputFlag inputFlag);
  void setReturnType(KeyboardReturnType returnType) { _returnType = returnType; }
  KeyboardReturnType getReturnType() const { return _returnType; }

  void setEnabled(bool enabled);
  bool isEnabled() const { return _enabled; }
  bool isEditing() const { return _editing; }
  // The unfinished input-method text.
  const std::string& getComposition() const { return _composition; }

  // ENDED opens the keyboard.
  void touchDownAction(Ref* sender, TouchEventType controlEvent);
  void openKeyboard();
  void closeKeyboard();

  void setContentSize(const Size& size) override;
  void onExit() override;

  bool onTouchBegan(Touch* touch, Event* event) override;
  void onTouchEnded(Touch* touch, Event* event) override;
  void onTouchCancelled(Touch* touch, Event* event) override;

 protected:
  EditBox() = default;
  ~EditBox() override;

  void onTextInput(EventCustom* event);
  void onKeyPressed(EventKeyboard::KeyCode keyCode);
  void insertText(const std::string& utf8);
  void deleteBackward();
  // Ends editing; the delegate hears of it when notify is set.
  void endEditing(bool notify);
  void notifyTextChanged();
  void rebuildLabel(Label*& label, const std::string& fontName, int fontSize);
  void refreshDisplay();
  void layoutChildren();
  void showBackground();

  EditBoxDelegate* _delegate = nullptr;
  Scale9Sprite* _normalBackground = nullptr;
  Scale9Sprite* _pressedBackground = nullptr;
  Scale9Sprite* _disabledBackground = nullptr;
  Layout* _textArea = nullptr;
  Label* _label = nullptr;
  Label* _placeholderLabel = nullptr;
  EventListener* _textInputListener = nullptr;
  EventListener* _keyListener = nullptr;
  EventListener* _outsideTouchListener = nullptr;

  std::string _text;
  TextHAlignment _alignment = TextHAlignment::LEFT;
  std::string _composition;
  std::string _placeholder;
  std::string _fontName = "Arial";
  int _fontSize = 20;
  Color4B _fontColor = Color4B::WHITE;
  std::string _placeholderFontName = "Arial";
  int _placeholderFontSize = 20;
  Color4B _placeholderFontColor = Color4B::GRAY;
  InputMode _inputMode = InputMode::SINGLE_LINE;
  InputFlag _inputFlag = InputFlag::INITIAL_CAPS_ALL_CHARACTERS;
  KeyboardReturnType _returnType = KeyboardReturnType::DEFAULT;
  int _maxLength = 0;
  bool _enabled = true;
  bool _editing = false;
  bool _pressed = false;
};

}  // namespace ui
NS_CC_END
