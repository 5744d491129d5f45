#include "cocos2d/render/RenderCommand.h"

NS_CC_BEGIN

void RenderCommand::init(float globalZOrder, const Mat4& /*modelViewTransform*/, uint32_t /*flags*/)
{
  _globalOrder = globalZOrder;
  _is3D = false;
  _depth = 0.0f;
}

NS_CC_END
