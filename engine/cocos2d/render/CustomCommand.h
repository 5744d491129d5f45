#pragma once

#include "cocos2d/math/Rect.h"
#include "cocos2d/render/RenderCommand.h"

#include <functional>

NS_CC_BEGIN

// Runs func at its place in the draw order; batched drawing before it is flushed first.
class CustomCommand : public RenderCommand {
 public:
  // Where func draws on the frame: anywhere (as far as the renderer knows), nowhere (it only
  // sets state), or inside a world box.
  enum class Paints { Anywhere, Nothing, InsideBox };

  CustomCommand() : RenderCommand(Type::CUSTOM_COMMAND) {}

  // Both reset what the command paints to anywhere.
  void init(float globalZOrder, const Mat4& modelViewTransform, uint32_t flags);
  void init(float globalZOrder);
  void execute();

  void setPaintsNothing() { _paints = Paints::Nothing; }
  void setPaintsInside(const Rect& worldBox)
  {
    _paints = Paints::InsideBox;
    _paintedBox = worldBox;
  }
  Paints getPaints() const { return _paints; }
  const Rect& getPaintedBox() const { return _paintedBox; }

  bool isTranslucent() const { return true; }

  std::function<void()> func;

 private:
  Paints _paints = Paints::Anywhere;
  Rect _paintedBox;
};

NS_CC_END
