#pragma once

#include "cocos2d/base/Macros.h"
#include "cocos2d/render/GL.h"

#include <cstdint>

NS_CC_BEGIN

// Remembers the bound program, textures, blend function and enabled vertex attributes so
// redundant GL calls are skipped. Code that changes that state behind the cache's back calls
// invalidateStateCache().
namespace GL {

enum {
  VERTEX_ATTRIB_FLAG_NONE = 0,
  VERTEX_ATTRIB_FLAG_POSITION = 1 << 0,
  VERTEX_ATTRIB_FLAG_COLOR = 1 << 1,
  VERTEX_ATTRIB_FLAG_TEX_COORD = 1 << 2,
  VERTEX_ATTRIB_FLAG_NORMAL = 1 << 3,
  VERTEX_ATTRIB_FLAG_BLEND_WEIGHT = 1 << 4,
  VERTEX_ATTRIB_FLAG_BLEND_INDEX = 1 << 5,
  VERTEX_ATTRIB_FLAG_POS_COLOR_TEX =
      VERTEX_ATTRIB_FLAG_POSITION | VERTEX_ATTRIB_FLAG_COLOR | VERTEX_ATTRIB_FLAG_TEX_COORD,
};

// True when this thread has a current GL context; without one, GL objects are not created.
bool isContextCurrent();

void invalidateStateCache();
void useProgram(GLuint program);
void deleteProgram(GLuint program);
// GL_ONE/GL_ZERO disables blending.
void blendFunc(GLenum sfactor, GLenum dfactor);
// Re-applies the cached blend function (after code that set it directly).
void blendResetToCache();
void setProjectionMatrixDirty();
// Enables the attributes whose bits are set (bit n = attribute index n) and disables the rest.
void enableVertexAttribs(uint32_t flags);
void bindTexture2D(GLuint textureId);
void bindTexture2DN(GLuint textureUnit, GLuint textureId);
void bindTextureN(GLuint textureUnit, GLuint textureId, GLuint textureType = GL_TEXTURE_2D);
void deleteTexture(GLuint textureId);
void deleteTextureN(GLuint textureUnit, GLuint textureId);
void activeTexture(GLenum texture);

}  // namespace GL

NS_CC_END
