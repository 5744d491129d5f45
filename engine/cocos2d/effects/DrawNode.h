#pragma once

#include <vector>

#include "cocos2d/base/Types.h"
#include "cocos2d/render/TrianglesCommand.h"
#include "cocos2d/scene/BlendProtocol.h"
#include "cocos2d/scene/Node.h"

NS_CC_BEGIN

// Shapes kept as coloured triangles in node space and drawn in one batched command with the
// position-colour program. Colours are straight alpha; they are stored premultiplied for the
// default premultiplied blend.
class DrawNode : public Node, public BlendProtocol {
 public:
  static DrawNode* create();
  bool init() override;

  void drawDot(const Vec2& pos, float radius, const Color4F& color);
  // A line of thickness 2 * radius with round ends.
  void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
  // One point thick.
  void drawLine(const Vec2& origin, const Vec2& destination, const Color4F& color);
  // The outline of the axis-aligned rectangle between two corners.
  void drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
  void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
  void drawTriangle(const Vec2& p1, const Vec2& p2, const Vec2& p3, const Color4F& color);
  // A convex polygon filled with fillColor (transparent: no fill) and, when borderWidth > 0, an
  // outline reaching borderWidth to each side of its edges.
  void drawPolygon(const Vec2* verts, int count, const Color4F& fillColor, float borderWidth,
                   const Color4F& borderColor);
  void drawSolidPoly(const Vec2* verts, unsigned int count, const Color4F& color);

  void clear();

  void setBlendFunc(const BlendFunc& blendFunc) override { _blendFunc = blendFunc; }
  const BlendFunc& getBlendFunc() const override { return _blendFunc; }

  void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

  ssize_t getVertexCount() const { return static_cast<ssize_t>(_vertices.size()); }

 protected:
  DrawNode() = default;

 private:
  void addFan(const Vec2* points, int count, const Color4F& color);
  void addQuad(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d, const Color4F& color);
  unsigned short addVertex(const Vec2& p, const Color4B& color);

  BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
  std::vector<V3F_C4B_T2F> _vertices;
  std::vector<unsigned short> _indices;
  TrianglesCommand _command;
};

NS_CC_END
