/*
 * Fills a text run: create() allocates it and runs init() on it, which sets the base fields before
 * the text and font.
 */
#include "cocos2d/ui/RichElementText.h"

NS_CC_BEGIN
namespace ui {

RichElementText* RichElementText::create(int tag, const Color3B& color, uint8_t opacity, const std::string& text,
                                         const std::string& fontName, float fontSize)
{
  return cocos2d::autoreleaseIfInit(new (std::nothrow) RichElementText(), [&](RichElementText* object) { return object->init(tag, color, opacity, text, fontName, fontSize); });
}

bool RichElementText::init(int tag, const Color3B& color, uint8_t opacity, const std::string& text,
                           const std::string& fontName, float fontSize)
{
  // If the base part fails, text, font name and size keep their defaults.
  if (!RichElement::init(tag, color, opacity)) {
    return false;
  }
  _text = text;
  _fontName = fontName;
  _fontSize = fontSize;
  return true;
}

}  // namespace ui
NS_CC_END
