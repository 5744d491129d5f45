/*
 * Stores what each element shares: tag, colour and opacity; init() cannot fail.
 */
#include "cocos2d/ui/RichElement.h"

NS_CC_BEGIN
namespace ui {

bool RichElement::init(int tag, const Color3B& color, uint8_t opacity)
{
  _tag = tag;
  _color = color;
  _opacity = opacity;
  return true;
}

}  // namespace ui
NS_CC_END
