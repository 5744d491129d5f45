/*
 * Prepares and runs a draw callback: init() undoes an earlier setPaintsNothing() or
 * setPaintsInside(), so call those after it; execute() skips an empty func.
 */
#include "cocos2d/render/CustomCommand.h"

NS_CC_BEGIN

void CustomCommand::init(float globalZOrder, const Mat4& modelViewTransform, uint32_t flags)
{
  RenderCommand::init(globalZOrder, modelViewTransform, flags);
  _paints = Paints::Anywhere;
}

void CustomCommand::init(float globalZOrder)
{
  _globalOrder = globalZOrder;
  _paints = Paints::Anywhere;
}

void CustomCommand::execute()
{
  if (func) {
    func();
  }
}

NS_CC_END
