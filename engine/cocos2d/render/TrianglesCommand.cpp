#include "cocos2d/render/TrianglesCommand.h"

#include "cocos2d/render/GLProgramState.h"
#include "cocos2d/render/GLStateCache.h"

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
}

void TrianglesCommand::init(float globalOrder, GLuint textureID, GLProgramState* glProgramState, BlendFunc blendType,
                            const Triangles& triangles, const Mat4& mv)
{
  init(globalOrder, textureID, glProgramState, blendType, triangles, mv, 0);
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
