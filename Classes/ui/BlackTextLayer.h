#pragma once

#include "ui/BaseLayer.h"

#include <functional>
#include <string>
#include <vector>

// A piece of the story on a black screen: the lines of one text fade in one below the other, then
// a hint near the bottom edge; a touch once the hint is up closes the layer and calls back with
// true. The player's nick name stands in place of "%d". Every touch is taken; the back key does
// nothing.
class BlackTextLayer : public BaseLayer {
 public:
  using Closed = std::function<void(bool)>;

  static constexpr float kFirstLineTop = 250;
  static constexpr float kLinePitch = 60;
  static constexpr float kLabelWidth = 650;
  static constexpr float kHintLift = 100;

  static BlackTextLayer* create(Closed onClosed, const std::string& textId, const std::string& hintTextId, bool fadeIn,
                                bool fadeOut, float fadeInSeconds);
  void initCreate(Closed onClosed, const std::string& textId, const std::string& hintTextId, bool fadeIn, bool fadeOut,
                  float fadeInSeconds);

  // Shows the line at index (line count - linesLeft), starting its fade after delay seconds.
  void Action(int linesLeft, float delay);

  bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void onKeyReleased(cocos2d::EventKeyboard::KeyCode keyCode, cocos2d::Event* event) override;

  bool isClosable() const { return _closable; }
  const std::vector<std::string>& getLines() const { return _lines; }
  int getNameLine() const { return _nameLine; }
  cocos2d::LayerColor* getBackdrop() const { return _backdrop; }
  cocos2d::Layer* getTextLayer() const { return _textLayer; }

  // The number of UTF-8 characters of the text; firstTenBytes (when given) gets the bytes of its
  // first 10 characters. Characters are whole sequences of one to four bytes.
  static int getCharCount(const std::string& text, size_t* firstTenBytes = nullptr);
  // The nick name as the text shows it: its first 10 characters, then "...".
  static std::string shortenName(const std::string& name);
  // The index of the first "\n"-separated line holding the pattern, or -1.
  static int findLineIndex(const std::string& text, const std::string& pattern);
  // Every occurrence replaced, the search going on behind each inserted replacement.
  static std::string replaceAll(std::string text, const std::string& pattern, const std::string& replacement);
  // The pieces between separators; an empty text is one empty piece.
  static std::vector<std::string> split(const std::string& text, const std::string& separator);

 private:
  BlackTextLayer();
  void showHint();
  void close();

  std::vector<std::string> _lines;
  cocos2d::LayerColor* _backdrop = nullptr;
  cocos2d::Layer* _textLayer = nullptr;
  int _lineCount = 0;
  Closed _onClosed;
  std::string _hintTextId;
  bool _closable = false;
  bool _fadeIn = true;
  bool _fadeOut = true;
  float _fadeInSeconds = 1.5f;
  int _extraLines = 0;
  int _nameLine = 0;
  // Set by the first closing touch: a touch during the fade-out must not call back twice.
  bool _closing = false;
};
