/*
 * Adds the text, font name and size to the tag, colour and opacity that RichElement keeps;
 * RichText reads them all when it builds its labels.
 */
#pragma once

#include "cocos2d/ui/RichElement.h"

#include <string>

NS_CC_BEGIN
namespace ui {

// A run of text in one system font, size and colour.
class RichElementText : public RichElement {
 public:
  static RichElementText* create(int tag, const Color3B& color, uint8_t opacity, const std::string& text,
                                 const std::string& fontName, float fontSize);
  bool init(int tag, const Color3B& color, uint8_t opacity, const std::string& text, const std::string& fontName,
            float fontSize);

  const std::string& getText() const { return _text; }
  const std::string& getFontName() const { return _fontName; }
  float getFontSize() const { return _fontSize; }

 protected:
  // RichText::formatText() tests this type before it casts an element to RichElementText.
  RichElementText() : RichElement(Type::TEXT) {}

  std::string _text;
  std::string _fontName;
  float _fontSize = 0.0f;
};

}  // namespace ui
NS_CC_END
