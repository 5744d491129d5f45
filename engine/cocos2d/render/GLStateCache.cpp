/*
 * Mirrors part of the GL state in s_state and forwards a call only when it would change something.
 * Each setter compares with the mirror, updates it and then calls GL, so the mirror is right only
 * while changes go through these functions. The delete functions also clear mirrored names,
 * because GL may hand a freed name out again.
 */
#include "cocos2d/render/GLStateCache.h"

#include "cocos2d/render/GLProgram.h"

#include <SDL2/SDL_video.h>

NS_CC_BEGIN

namespace GL {

namespace {

const int kMaxTextureUnits = 16;

struct StateCache {
  GLuint program = 0;
  GLuint boundTextures[kMaxTextureUnits] = {};
  // Zero is not a GL_TEXTURE0 + n value, so the first activeTexture call reaches GL.
  GLenum activeTextureUnit = 0;
  GLenum blendSrc = GL_ONE;
  GLenum blendDst = GL_ZERO;
  uint32_t enabledAttribs = 0;
  // False after invalidation: every attribute is set on the next enableVertexAttribs.
  bool attribsKnown = true;
};

StateCache s_state;

void setBlending(GLenum sfactor, GLenum dfactor)
{
  // Source times one plus destination times zero is just the source, so blending can be switched
  // off with the same result.
  if (sfactor == GL_ONE && dfactor == GL_ZERO) {
    glDisable(GL_BLEND);
  } else {
    glEnable(GL_BLEND);
    glBlendFunc(sfactor, dfactor);
  }
}

}  // namespace

bool isContextCurrent()
{
  return SDL_GL_GetCurrentContext() != nullptr;
}

void invalidateStateCache()
{
  s_state = StateCache();
  // Unknown blend state: the next blendFunc must reach GL.
  s_state.blendSrc = s_state.blendDst = GL_INVALID_ENUM;
  s_state.attribsKnown = false;
}

void useProgram(GLuint program)
{
  if (program != s_state.program) {
    s_state.program = program;
    glUseProgram(program);
  }
}

void deleteProgram(GLuint program)
{
  // Without this, a new program given the same number would look already in use and glUseProgram
  // would be skipped.
  if (program == s_state.program) {
    s_state.program = 0;
  }
  glDeleteProgram(program);
}

void blendFunc(GLenum sfactor, GLenum dfactor)
{
  if (sfactor != s_state.blendSrc || dfactor != s_state.blendDst) {
    s_state.blendSrc = sfactor;
    s_state.blendDst = dfactor;
    setBlending(sfactor, dfactor);
  }
}

void blendResetToCache()
{
  // The equation is not mirrored, so it is set unconditionally.
  glBlendEquation(GL_FUNC_ADD);
  setBlending(s_state.blendSrc, s_state.blendDst);
}

void setProjectionMatrixDirty()
{
  // Programs read the projection from the director on every apply; nothing is cached here.
}

void enableVertexAttribs(uint32_t flags)
{
  for (GLuint i = 0; i < GLProgram::VERTEX_ATTRIB_MAX; ++i) {
    const uint32_t bit = 1u << i;
    const bool wanted = (flags & bit) != 0;
    // Only differing bits cause a call: going from 7 to 5 disables index 1 and leaves 0 and 2
    // alone. While the real state is unknown, each index is set.
    if (!s_state.attribsKnown || wanted != ((s_state.enabledAttribs & bit) != 0)) {
      if (wanted) {
        glEnableVertexAttribArray(i);
      } else {
        glDisableVertexAttribArray(i);
      }
    }
  }
  s_state.enabledAttribs = flags;
  s_state.attribsKnown = true;
}

void bindTexture2D(GLuint textureId)
{
  bindTexture2DN(0, textureId);
}

void bindTexture2DN(GLuint textureUnit, GLuint textureId)
{
  bindTextureN(textureUnit, textureId, GL_TEXTURE_2D);
}

void bindTextureN(GLuint textureUnit, GLuint textureId, GLuint textureType)
{
  // Units from 16 up have no slot in boundTextures, so they are bound every time.
  if (textureUnit >= kMaxTextureUnits) {
    activeTexture(GL_TEXTURE0 + textureUnit);
    glBindTexture(textureType, textureId);
    return;
  }
  if (s_state.boundTextures[textureUnit] != textureId) {
    s_state.boundTextures[textureUnit] = textureId;
    activeTexture(GL_TEXTURE0 + textureUnit);
    glBindTexture(textureType, textureId);
  }
}

void deleteTexture(GLuint textureId)
{
  // One texture may be bound on several units, so the whole array is searched. GL drops a deleted
  // texture from its bindings, and the mirror has to follow.
  for (GLuint& bound : s_state.boundTextures) {
    if (bound == textureId) {
      bound = 0;
    }
  }
  glDeleteTextures(1, &textureId);
}

void deleteTextureN(GLuint /*textureUnit*/, GLuint textureId)
{
  deleteTexture(textureId);
}

void activeTexture(GLenum texture)
{
  if (texture != s_state.activeTextureUnit) {
    s_state.activeTextureUnit = texture;
    glActiveTexture(texture);
  }
}

}  // namespace GL

NS_CC_END
