/*
 * Presents an array of quads to TrianglesCommand as a flat vertex list with six generated indices
 * per quad.
 */
#include "cocos2d/render/QuadCommand.h"

NS_CC_BEGIN

void QuadCommand::init(float globalOrder, GLuint textureID, GLProgramState* glProgramState, const BlendFunc& blendType,
                       V3F_C4B_T2F_Quad* quads, ssize_t quadCount, const Mat4& mv, uint32_t flags)
{
  _quads = quads;
  _quadCount = quadCount;
  const auto indexCount = static_cast<size_t>(quadCount) * 6;
  // The indices depend on the quad count alone, so an unchanged count reuses them even when the
  // quads differ.
  if (_indices.size() != indexCount) {
    _indices.resize(indexCount);
    // Each quad is tl, bl, tr, br: triangles (tl, bl, tr) and (br, tr, bl).
    for (size_t quad = 0; quad < static_cast<size_t>(quadCount); ++quad) {
      // Quad 2 starts at vertex 8 and gets the indices 8, 9, 10, 11, 10, 9.
      const auto base = static_cast<unsigned short>(quad * 4);
      const unsigned short pattern[6] = {0, 1, 2, 3, 2, 1};
      for (size_t i = 0; i < 6; ++i) {
        _indices[quad * 6 + i] = static_cast<unsigned short>(base + pattern[i]);
      }
    }
  }
  Triangles triangles;
  triangles.verts = &quads->tl;
  triangles.vertCount = quadCount * 4;
  // Taken after the resize, which may move the vector's storage.
  triangles.indices = _indices.data();
  triangles.indexCount = static_cast<ssize_t>(indexCount);
  TrianglesCommand::init(globalOrder, textureID, glProgramState, blendType, triangles, mv, flags);
}

void QuadCommand::init(float globalOrder, GLuint textureID, GLProgramState* glProgramState, const BlendFunc& blendType,
                       V3F_C4B_T2F_Quad* quads, ssize_t quadCount, const Mat4& mv)
{
  init(globalOrder, textureID, glProgramState, blendType, quads, quadCount, mv, 0);
}

NS_CC_END
