#pragma once

#include "cocos2d/base/Macros.h"
#include "cocos2d/math/Mat4.h"

#include <cstdint>

NS_CC_BEGIN

// One deferred draw step. Nodes own their commands and add them to the renderer each
// frame; the renderer draws them in global order.
class Renderer;

class RenderCommand {
 public:
  enum class Type {
    UNKNOWN_COMMAND,
    QUAD_COMMAND,
    CUSTOM_COMMAND,
    BATCH_COMMAND,
    GROUP_COMMAND,
    MESH_COMMAND,
    PRIMITIVE_COMMAND,
    TRIANGLES_COMMAND,
  };

  // A command freed while queued takes itself out of the renderer's queues.
  virtual ~RenderCommand();
  // A copy is a command of its own: not queued where the original is.
  RenderCommand(const RenderCommand& other);
  RenderCommand& operator=(const RenderCommand& other);

  void init(float globalZOrder, const Mat4& modelViewTransform, uint32_t flags);

  float getGlobalOrder() const { return _globalOrder; }
  Type getType() const { return _type; }
  bool isTransparent() const { return _isTransparent; }
  void setTransparent(bool isTransparent) { _isTransparent = isTransparent; }
  bool isSkipBatching() const { return _skipBatching; }
  void setSkipBatching(bool value) { _skipBatching = value; }
  bool is3D() const { return _is3D; }
  void set3D(bool value) { _is3D = value; }
  float getDepth() const { return _depth; }

 protected:
  explicit RenderCommand(Type type) : _type(type) {}

  friend class Renderer;
  // The renderer whose queue holds this command until it draws or drops it; null otherwise.
  Renderer* _queuedIn = nullptr;

  Type _type = Type::UNKNOWN_COMMAND;
  float _globalOrder = 0.0f;
  bool _isTransparent = true;
  bool _skipBatching = false;
  bool _is3D = false;
  float _depth = 0.0f;
};

NS_CC_END
