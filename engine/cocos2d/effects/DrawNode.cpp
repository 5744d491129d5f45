/*
 * Turns shapes into triangle fans: the draw methods compute corner points, addFan() appends them
 * to _vertices and their triangles to _indices, and draw() submits both lists as one command.
 * Shapes pile up in call order and stay across frames until clear(), so a shape that changes needs
 * a clear() before it is drawn anew. Lines are quads reaching half their thickness to each side,
 * and round parts are 32-sided fans.
 */
#include "cocos2d/effects/DrawNode.h"

#include <cmath>

#include "cocos2d/base/Log.h"
#include "cocos2d/render/GLProgram.h"
#include "cocos2d/render/GLProgramState.h"
#include "cocos2d/render/Renderer.h"

NS_CC_BEGIN

namespace {

const int kCircleSegments = 32;

Color4B premultiplied(const Color4F& c)
{
  // Clamped after the multiplication by alpha, then rounded: (1, 0.5, 0, 0.5) is stored as (128,
  // 64, 0, 128).
  auto channel = [](float v) { return static_cast<GLubyte>(std::lround(std::fmin(std::fmax(v, 0.0f), 1.0f) * 255)); };
  return Color4B(channel(c.r * c.a), channel(c.g * c.a), channel(c.b * c.a), channel(c.a));
}

std::vector<Vec2> circle(const Vec2& centre, float radius)
{
  std::vector<Vec2> points;
  points.reserve(kCircleSegments);
  for (int i = 0; i < kCircleSegments; ++i) {
    // Steps of 11.25 degrees; i stops short of the full turn, which would repeat the first point.
    const float angle = 2.0f * static_cast<float>(M_PI) * static_cast<float>(i) / kCircleSegments;
    points.emplace_back(centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle));
  }
  return points;
}

}  // namespace

DrawNode* DrawNode::create()
{
  return cocos2d::autoreleaseIfInit(new (std::nothrow) DrawNode(), [](DrawNode* object) { return object->init(); });
}

bool DrawNode::init()
{
  if (!Node::init()) {
    return false;
  }
  setGLProgramState(GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_COLOR_NO_MVP));
  return true;
}

unsigned short DrawNode::addVertex(const Vec2& p, const Color4B& color)
{
  V3F_C4B_T2F vertex;
  vertex.vertices = Vec3(p.x, p.y, 0.0f);
  vertex.colors = color;
  vertex.texCoords = Tex2F(0.0f, 0.0f);
  _vertices.push_back(vertex);
  // The cast keeps the index intact only while VBO_SIZE is at most 65536; addFan() checks that
  // limit before adding.
  return static_cast<unsigned short>(_vertices.size() - 1);
}

void DrawNode::addFan(const Vec2* points, int count, const Color4F& color)
{
  if (count < 3) {
    return;
  }
  // Checked before anything is stored, so a fan goes in whole or not at all.
  if (_vertices.size() + static_cast<size_t>(count) > static_cast<size_t>(Renderer::VBO_SIZE)) {
    log("DrawNode: more than %d vertices; shape dropped", Renderer::VBO_SIZE);
    return;
  }
  const Color4B c = premultiplied(color);
  const unsigned short first = addVertex(points[0], c);
  for (int i = 1; i < count; ++i) {
    addVertex(points[i], c);
  }
  // Gives count - 2 triangles sharing the first point: a quad starting at index 10 yields 10, 11,
  // 12 and 10, 12, 13. The points must go round a convex outline in order for the fan to match it.
  for (int i = 1; i + 1 < count; ++i) {
    _indices.insert(_indices.end(),
                    {first, static_cast<unsigned short>(first + i), static_cast<unsigned short>(first + i + 1)});
  }
}

void DrawNode::addQuad(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d, const Color4F& color)
{
  const Vec2 corners[4] = {a, b, c, d};
  addFan(corners, 4, color);
}

void DrawNode::drawDot(const Vec2& pos, float radius, const Color4F& color)
{
  const std::vector<Vec2> points = circle(pos, radius);
  addFan(points.data(), static_cast<int>(points.size()), color);
}

void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color)
{
  const Vec2 along = to - from;
  // Equal end points give no direction to normalize, so such a segment consists of its dots alone.
  // From (0, 0) to (10, 0) with radius 2, the quad spans y from -2 to 2.
  if (along.getLength() > 0.0f) {
    const Vec2 side = along.getPerp().getNormalized() * radius;
    addQuad(from + side, from - side, to - side, to + side, color);
  }
  drawDot(from, radius, color);
  drawDot(to, radius, color);
}

void DrawNode::drawLine(const Vec2& origin, const Vec2& destination, const Color4F& color)
{
  const Vec2 along = destination - origin;
  if (along.getLength() <= 0.0f) {
    return;
  }
  const Vec2 side = along.getPerp().getNormalized() * 0.5f;
  addQuad(origin + side, origin - side, destination - side, destination + side, color);
}

void DrawNode::drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color)
{
  const Vec2 corners[4] = {origin, Vec2(destination.x, origin.y), destination, Vec2(origin.x, destination.y)};
  for (int i = 0; i < 4; ++i) {
    drawLine(corners[i], corners[(i + 1) % 4], color);
  }
}

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color)
{
  addQuad(origin, Vec2(destination.x, origin.y), destination, Vec2(origin.x, destination.y), color);
}

void DrawNode::drawTriangle(const Vec2& p1, const Vec2& p2, const Vec2& p3, const Color4F& color)
{
  const Vec2 corners[3] = {p1, p2, p3};
  addFan(corners, 3, color);
}

void DrawNode::drawPolygon(const Vec2* verts, int count, const Color4F& fillColor, float borderWidth,
                           const Color4F& borderColor)
{
  if (!verts || count < 3) {
    log("DrawNode: drawPolygon needs at least 3 vertices");
    return;
  }
  if (fillColor.a > 0.0f) {
    addFan(verts, count, fillColor);
  }
  if (borderWidth <= 0.0f || borderColor.a <= 0.0f) {
    return;
  }
  for (int i = 0; i < count; ++i) {
    const Vec2& a = verts[i];
    // The modulo closes the outline by joining the last point to the first.
    const Vec2& b = verts[(i + 1) % count];
    // A repeated point makes an edge without direction. Its dot can be skipped too, because the
    // edge that really leaves this position draws one there.
    if ((b - a).getLength() <= 0.0f) {
      continue;
    }
    const Vec2 side = (b - a).getPerp().getNormalized() * borderWidth;
    // Quad and dot add 4 + 32 vertices per edge, so a filled square with a border takes 4 + 4 * 36
    // = 148.
    addQuad(a + side, a - side, b - side, b + side, borderColor);
    drawDot(a, borderWidth, borderColor);  // fills the joint with the next edge
  }
}

void DrawNode::drawSolidPoly(const Vec2* verts, unsigned int count, const Color4F& color)
{
  drawPolygon(verts, static_cast<int>(count), color, 0.0f, Color4F(0, 0, 0, 0));
}

void DrawNode::clear()
{
  // Both lists go together, since the indices refer to positions in _vertices.
  _vertices.clear();
  _indices.clear();
}

void DrawNode::draw(Renderer* renderer, const Mat4& transform, uint32_t flags)
{
  if (_indices.empty() || !getGLProgramState()) {
    return;
  }
  _command.init(_globalZOrder, 0, getGLProgramState(), _blendFunc, TrianglesCommand::Triangles::of(_vertices, _indices),
                transform, flags);
  renderer->addCommand(&_command);
}

NS_CC_END
