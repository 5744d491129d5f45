#pragma once

#include "cocos2d/base/Types.h"
#include "cocos2d/math/Rect.h"
#include "cocos2d/render/GL.h"
#include "cocos2d/render/RenderCommand.h"

#include <sys/types.h>

#include <vector>

NS_CC_BEGIN

class GLProgramState;

// Indexed triangles in model space with one material (texture, program state, blend). The
// renderer moves the vertices to world space on the CPU and draws consecutive commands of the
// same material in one call, so the program must not apply the model-view again (the _NO_MVP
// programs). The vertex and index memory must stay valid until the frame is rendered.
class TrianglesCommand : public RenderCommand {
 public:
  struct Triangles {
    V3F_C4B_T2F* verts = nullptr;
    unsigned short* indices = nullptr;
    ssize_t vertCount = 0;
    ssize_t indexCount = 0;

    // A view of both vectors; they must not change until the frame is rendered.
    static Triangles of(std::vector<V3F_C4B_T2F>& verts, std::vector<unsigned short>& indices)
    {
      return {verts.data(), indices.data(), static_cast<ssize_t>(verts.size()), static_cast<ssize_t>(indices.size())};
    }
  };

  TrianglesCommand() : RenderCommand(Type::TRIANGLES_COMMAND) {}

  void init(float globalOrder, GLuint textureID, GLProgramState* glProgramState, BlendFunc blendType,
            const Triangles& triangles, const Mat4& mv, uint32_t flags);
  void init(float globalOrder, GLuint textureID, GLProgramState* glProgramState, BlendFunc blendType,
            const Triangles& triangles, const Mat4& mv);

  // Binds the texture, sets the blend function and applies the program with its uniforms.
  void useMaterial() const;
  // Same texture, program state and blend function (and neither skips batching).
  bool hasSameMaterial(const TrianglesCommand& other) const;

  GLuint getTextureID() const { return _textureID; }
  const Triangles& getTriangles() const { return _triangles; }
  ssize_t getVertexCount() const { return _triangles.vertCount; }
  ssize_t getIndexCount() const { return _triangles.indexCount; }
  const V3F_C4B_T2F* getVertices() const { return _triangles.verts; }
  const unsigned short* getIndices() const { return _triangles.indices; }
  GLProgramState* getGLProgramState() const { return _glProgramState; }
  BlendFunc getBlendType() const { return _blendType; }
  const Mat4& getModelView() const { return _mv; }
  // The box of its vertices in world space, worked out once after init().
  const Rect& getWorldBounds() const;

  // Every pixel the triangles fill gets exactly this colour, written whole (no blending), or a
  // black of some alpha blended premultiplied: a flat fill the renderer may leave out where it
  // would only repaint the clear colour (a black one over opaque black). init() forgets it.
  void setFlatFill(const Color4B& colour)
  {
    _flatFill = colour;
    _isFlatFill = true;
  }
  bool isFlatFill() const { return _isFlatFill; }
  const Color4B& getFlatFill() const { return _flatFill; }

  // Every pixel the triangles fill ends fully opaque, whatever lay beneath (opaque texels,
  // unfaded, a blend that keeps an opaque source whole): what was queued before it wholly inside
  // its box need not be drawn. init() forgets it; the renderer sets the box when it is queued.
  void setOccluding() { _isOccluding = true; }
  bool isOccluding() const { return _isOccluding; }
  void setOccludedBox(const Rect& box) { _occludedBox = box; }
  const Rect& getOccludedBox() const { return _occludedBox; }
  // The clip (world points) it was queued under in the main queue, empty for none; the renderer
  // sets it when it is queued.
  void setQueuedClip(const Rect& clip) { _queuedClip = clip; }
  const Rect& getQueuedClip() const { return _queuedClip; }
  // The world box a single unturned quad is drawn cut to, what lies outside it being hidden under
  // covers drawn later; empty for the whole quad. The renderer sets it while it draws.
  void setDrawnBox(const Rect& box) { _drawnBox = box; }
  const Rect& getDrawnBox() const { return _drawnBox; }
  // One piece of a tiling (the cells of a grid): no other command of the same tiling draws into
  // its box, so the renderer may draw them in any order among themselves. Null for none; init()
  // forgets it.
  void setTiling(const void* tiling) { _tiling = tiling; }
  const void* getTiling() const { return _tiling; }

 protected:
  explicit TrianglesCommand(Type type) : RenderCommand(type) {}

  GLuint _textureID = 0;
  GLProgramState* _glProgramState = nullptr;
  BlendFunc _blendType = BlendFunc::DISABLE;
  Triangles _triangles;
  Mat4 _mv;
  Color4B _flatFill;
  bool _isFlatFill = false;
  bool _isOccluding = false;
  Rect _occludedBox;
  Rect _queuedClip;
  Rect _drawnBox;
  const void* _tiling = nullptr;
  mutable Rect _worldBounds;
  mutable bool _hasWorldBounds = false;
};

NS_CC_END
