#include "cocos2d/render/TrianglesCommand.h"

#include "cocos2d/render/GLProgramState.h"
#include "cocos2d/render/GLStateCache.h"

#include <algorithm>

NS_CC_BEGIN

void TrianglesCommand::init(float globalOrder, GLuint textureID, GLProgramState* glProgramState, BlendFunc blendType,
                            const Triangles& triangles, const Mat4& mv, uint32_t flags)
{
  RenderCommand::init(globalOrder, mv, flags);
  _textureID = textureID;
  _glProgramState = glProgramState;
  _blendType = blendType;
  _triangles = triangles;
  _mv = mv;
  _isFlatFill = false;
  _isOccluding = false;
  _occludedBox = Rect::ZERO;
  _hasWorldBounds = false;
}

void TrianglesCommand::init(float globalOrder, GLuint textureID, GLProgramState* glProgramState, BlendFunc blendType,
                            const Triangles& triangles, const Mat4& mv)
{
  init(globalOrder, textureID, glProgramState, blendType, triangles, mv, 0);
}

const Rect& TrianglesCommand::getWorldBounds() const
{
  if (_hasWorldBounds) {
    return _worldBounds;
  }
  const float* m = _mv.m;
  float minX = 0, maxX = 0, minY = 0, maxY = 0;
  for (ssize_t i = 0; i < _triangles.vertCount; ++i) {
    const Vec3& p = _triangles.verts[i].vertices;
    const float x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
    const float y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
    if (i == 0) {
      minX = maxX = x;
      minY = maxY = y;
    } else {
      minX = std::min(minX, x);
      maxX = std::max(maxX, x);
      minY = std::min(minY, y);
      maxY = std::max(maxY, y);
    }
  }
  _worldBounds = Rect(minX, minY, maxX - minX, maxY - minY);
  _hasWorldBounds = true;
  return _worldBounds;
}

void TrianglesCommand::useMaterial() const
{
  GL::bindTexture2D(_textureID);
  GL::blendFunc(_blendType.src, _blendType.dst);
  _glProgramState->applyGLProgram(_mv);
  _glProgramState->applyUniforms();
}

bool TrianglesCommand::hasSameMaterial(const TrianglesCommand& other) const
{
  return !_skipBatching && !other._skipBatching && _textureID == other._textureID &&
         _glProgramState == other._glProgramState && _blendType.src == other._blendType.src &&
         _blendType.dst == other._blendType.dst;
}

NS_CC_END
