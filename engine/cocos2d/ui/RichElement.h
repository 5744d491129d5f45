#pragma once

#include "cocos2d/base/Ref.h"
#include "cocos2d/base/Types.h"

#include <cstdint>

NS_CC_BEGIN
namespace ui {

// One piece of a rich text: a tag, a colour and an opacity.
class RichElement : public Ref {
 public:
  enum class Type { TEXT, IMAGE, CUSTOM };

  bool init(int tag, const Color3B& color, uint8_t opacity);

  Type getType() const { return _type; }
  int getTag() const { return _tag; }
  const Color3B& getColor() const { return _color; }
  uint8_t getOpacity() const { return _opacity; }

 protected:
  explicit RichElement(Type type) : _type(type) {}

  Type _type;
  int _tag = 0;
  Color3B _color;
  uint8_t _opacity = 255;
};

}  // namespace ui
NS_CC_END
