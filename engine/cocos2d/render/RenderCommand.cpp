/*
 * Ties a command's lifetime to the renderer's queues: destruction removes it from them, and
 * copying carries over its drawing properties but not its queue membership.
 */
#include "cocos2d/render/RenderCommand.h"

#include "cocos2d/render/Renderer.h"

NS_CC_BEGIN

RenderCommand::~RenderCommand()
{
  if (_queuedIn) {
    _queuedIn->forget(this);
  }
}

RenderCommand::RenderCommand(const RenderCommand& other)
    : _type(other._type),
      _globalOrder(other._globalOrder),
      _isTransparent(other._isTransparent),
      _skipBatching(other._skipBatching),
      _is3D(other._is3D),
      _depth(other._depth)
{
}

// The queue still holds this address, so it stays queued with the new contents.
RenderCommand& RenderCommand::operator=(const RenderCommand& other)
{
  _type = other._type;
  _globalOrder = other._globalOrder;
  _isTransparent = other._isTransparent;
  _skipBatching = other._skipBatching;
  _is3D = other._is3D;
  _depth = other._depth;
  return *this;
}

void RenderCommand::init(float globalZOrder, const Mat4& /*modelViewTransform*/, uint32_t /*flags*/)
{
  // Resets the 3D flag and depth along with the order; transparency and batch skipping keep their
  // earlier values.
  _globalOrder = globalZOrder;
  _is3D = false;
  _depth = 0.0f;
}

NS_CC_END
