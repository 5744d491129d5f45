/*
 * Declares a triangle command that builds its own index list from a caller's quads.
 */
#pragma once

#include "cocos2d/render/TrianglesCommand.h"

#include <vector>

NS_CC_BEGIN

// Quads (tl, bl, tr, br) drawn as two triangles each; batched like TrianglesCommand.
class QuadCommand : public TrianglesCommand {
 public:
  QuadCommand() : TrianglesCommand(Type::QUAD_COMMAND) {}

  void init(float globalOrder, GLuint textureID, GLProgramState* glProgramState, const BlendFunc& blendType,
            V3F_C4B_T2F_Quad* quads, ssize_t quadCount, const Mat4& mv, uint32_t flags);
  void init(float globalOrder, GLuint textureID, GLProgramState* glProgramState, const BlendFunc& blendType,
            V3F_C4B_T2F_Quad* quads, ssize_t quadCount, const Mat4& mv);

  V3F_C4B_T2F_Quad* getQuads() const { return _quads; }
  ssize_t getQuadCount() const { return _quadCount; }

 private:
  // Borrowed from the caller of init: the command keeps the pointer and neither copies nor frees
  // the quads.
  V3F_C4B_T2F_Quad* _quads = nullptr;
  ssize_t _quadCount = 0;
  // Owned here, six per quad, and kept between calls to init.
  std::vector<unsigned short> _indices;
};

NS_CC_END
