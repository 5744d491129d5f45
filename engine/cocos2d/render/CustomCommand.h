#pragma once

#include "cocos2d/render/RenderCommand.h"

#include <functional>

NS_CC_BEGIN

// Runs func at its place in the draw order; batched drawing before it is flushed first.
class CustomCommand : public RenderCommand {
 public:
  CustomCommand() : RenderCommand(Type::CUSTOM_COMMAND) {}

  void init(float globalZOrder, const Mat4& modelViewTransform, uint32_t flags);
  void init(float globalZOrder);
  void execute();

  bool isTranslucent() const { return true; }

  std::function<void()> func;
};

NS_CC_END
