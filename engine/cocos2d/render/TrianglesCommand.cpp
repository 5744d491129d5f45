/*
 * Holds one batch of triangles with the state needed to draw it, and answers what the renderer
 * asks when ordering and merging commands. init fills the command, getWorldBounds then works out
 * the box on first request and keeps it, hasSameMaterial decides whether two commands can share a
 * draw, and useMaterial sets the GL state. Vertices, indices and program state are borrowed
 * pointers, not copies.
 */
#include "cocos2d/render/TrianglesCommand.h"

#include "cocos2d/render/GLProgramState.h"
#include "cocos2d/render/GLStateCache.h"

#include <algorithm>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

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
  // A command can be set up again, so hints from its previous use are cleared here; setters such
  // as setFlatFill and setOccluding must be called after init.
  _isFlatFill = false;
  _isOccluding = false;
  _occludedBox = Rect::ZERO;
  _tiling = nullptr;
  _hasWorldBounds = false;
}

void TrianglesCommand::init(float globalOrder, GLuint textureID, GLProgramState* glProgramState, BlendFunc blendType,
                            const Triangles& triangles, const Mat4& mv)
{
  init(globalOrder, textureID, glProgramState, blendType, triangles, mv, 0);
}

const Rect& TrianglesCommand::getWorldBounds() const
{
  // Vertices changed in place after the first call go unnoticed until init clears the flag.
  if (_hasWorldBounds) {
    return _worldBounds;
  }
  const float* m = _mv.m;
  float minX = 0, maxX = 0, minY = 0, maxY = 0;
#ifdef __SSE2__
  // The x and y sums a lane each, in the scalar order; min and max keep the scalar std::min and
  // std::max picks (the bound so far unless the new value is beyond it).
  if (_triangles.vertCount > 0) {
    // The matrix is stored by columns, with the translation in m[12] and m[13]. Scaled by 2 and
    // moved by (10, 5), the vertex (3, 4, 0) lands at (16, 13).
    const __m128 c0 = _mm_setr_ps(m[0], m[1], 0, 0);
    const __m128 c1 = _mm_setr_ps(m[4], m[5], 0, 0);
    const __m128 c2 = _mm_setr_ps(m[8], m[9], 0, 0);
    const __m128 c3 = _mm_setr_ps(m[12], m[13], 0, 0);
    const auto world = [&](const V3F_C4B_T2F& vertex) {
      // Loads 16 bytes from x on, running past z into the rest of the vertex; that fourth lane is
      // never used.
      const __m128 p = _mm_loadu_ps(&vertex.vertices.x);
      const __m128 x = _mm_shuffle_ps(p, p, _MM_SHUFFLE(0, 0, 0, 0));
      const __m128 y = _mm_shuffle_ps(p, p, _MM_SHUFFLE(1, 1, 1, 1));
      const __m128 z = _mm_shuffle_ps(p, p, _MM_SHUFFLE(2, 2, 2, 2));
      return _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(c0, x), _mm_mul_ps(c1, y)), _mm_mul_ps(c2, z)), c3);
    };
    // Starting from the first vertex, not from zero, keeps the origin out of the box.
    __m128 low = world(_triangles.verts[0]);
    __m128 high = low;
    for (ssize_t i = 1; i < _triangles.vertCount; ++i) {
      const __m128 w = world(_triangles.verts[i]);
      // The new value goes first because these instructions return the second operand when a
      // comparison involves NaN, leaving the bound unchanged.
      low = _mm_min_ps(w, low);
      high = _mm_max_ps(w, high);
    }
    float lows[4], highs[4];
    _mm_storeu_ps(lows, low);
    _mm_storeu_ps(highs, high);
    minX = lows[0];
    minY = lows[1];
    maxX = highs[0];
    maxY = highs[1];
  }
#else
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
#endif
  // Without vertices this is an empty box at the origin.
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
  // Program states are compared by pointer, so two equal but separate states do not merge. The
  // model-view may differ, as vertices are moved to world space before drawing.
  return !_skipBatching && !other._skipBatching && _textureID == other._textureID &&
         _glProgramState == other._glProgramState && _blendType.src == other._blendType.src &&
         _blendType.dst == other._blendType.dst;
}

NS_CC_END
