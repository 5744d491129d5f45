/*
 * Turns a percentage into textured triangles that cover part of a sprite. Each draw() calls
 * updateProgress(), which empties _vertices and _indices and lets updateBar() or updateRadial()
 * work out polygons in unit coordinates of the sprite. addFan() splits a polygon into triangles,
 * with vertexAt() mapping each point onto the sprite's quad and vertexColor() mixing the colours.
 * The setters leave the geometry alone, so a change shows at the next draw. The sprite is retained
 * but not visited here; its quad, colours, texture and GL state are read.
 */
#include "cocos2d/effects/ProgressTimer.h"

#include <algorithm>
#include <cmath>

#include "cocos2d/base/Log.h"
#include "cocos2d/render/Renderer.h"
#include "cocos2d/render/Texture2D.h"
#include "cocos2d/sprite/Sprite.h"

NS_CC_BEGIN

namespace {

const float kTwoPi = 2.0f * static_cast<float>(M_PI);

// Clockwise angle from 12 o'clock of the direction from centre to point, in [0, 2 pi);
// counter-clockwise when mirrored.
float sweepAngle(const Vec2& centre, const Vec2& point, bool mirrored)
{
  // Passing x before y to atan2 measures from the upward axis, not the rightward one. From (0.5,
  // 0.5), corner (1, 0) gives 3/4 pi; corner (0, 0) gives -3/4 pi, which becomes 5/4 pi below.
  const float dx = (point.x - centre.x) * (mirrored ? -1.0f : 1.0f);
  float angle = std::atan2(dx, point.y - centre.y);
  if (angle < 0.0f) {
    angle += kTwoPi;
  }
  return angle;
}

// Where a ray from a point inside the unit square leaves it.
Vec2 exitPoint(const Vec2& from, const Vec2& direction)
{
  // Multiples of step needed to reach the side it heads for. An axis that does not move never gets
  // there, so INFINITY lets the other axis win the min.
  auto distance = [](float start, float step) {
    if (step > 0.0f) {
      return (1.0f - start) / step;
    }
    if (step < 0.0f) {
      return -start / step;
    }
    return INFINITY;
  };
  // The nearer side stops the ray: from (0.5, 0.5) along (0.6, 0.8) the distances are 0.833 and
  // 0.625, so it leaves at (0.875, 1). The clamp takes off rounding that would land slightly
  // outside.
  const float t = std::min(distance(from.x, direction.x), distance(from.y, direction.y));
  return Vec2(std::clamp(from.x + direction.x * t, 0.0f, 1.0f), std::clamp(from.y + direction.y * t, 0.0f, 1.0f));
}

}  // namespace

ProgressTimer* ProgressTimer::create(Sprite* sp)
{
  return cocos2d::autoreleaseIfInit(new (std::nothrow) ProgressTimer(), [&](ProgressTimer* object) { return object->initWithSprite(sp); });
}

ProgressTimer::~ProgressTimer()
{
  CC_SAFE_RELEASE(_sprite);
}

bool ProgressTimer::initWithSprite(Sprite* sp)
{
  if (!Node::init()) {
    return false;
  }
  setAnchorPoint(Vec2(0.5f, 0.5f));
  // A null sprite is accepted; the node then draws nothing until setSprite() gives it one.
  setSprite(sp);
  return true;
}

void ProgressTimer::setSprite(Sprite* sprite)
{
  if (sprite == _sprite) {
    return;
  }
  // Retained before the old one is released, since that release could otherwise drop the last
  // reference to the new sprite.
  CC_SAFE_RETAIN(sprite);
  CC_SAFE_RELEASE(_sprite);
  _sprite = sprite;
  setContentSize(_sprite ? _sprite->getContentSize() : Size::ZERO);
}

void ProgressTimer::setType(Type type)
{
  _type = type;
}

void ProgressTimer::setPercentage(float percentage)
{
  _percentage = std::clamp(percentage, 0.0f, 100.0f);
}

void ProgressTimer::setReverseDirection(bool reverse)
{
  _reverseDirection = reverse;
}

void ProgressTimer::setMidpoint(const Vec2& point)
{
  _midpoint = Vec2(std::clamp(point.x, 0.0f, 1.0f), std::clamp(point.y, 0.0f, 1.0f));
}

void ProgressTimer::setBarChangeRate(const Vec2& barChangeRate)
{
  _barChangeRate = Vec2(std::clamp(barChangeRate.x, 0.0f, 1.0f), std::clamp(barChangeRate.y, 0.0f, 1.0f));
}

Color4B ProgressTimer::vertexColor() const
{
  if (!_sprite) {
    return Color4B::WHITE;
  }
  const Color3B& tint = _sprite->getColor();
  // Both opacities are fractions of 255: 128 and 128 give 128 * 128 / 255 = 64.
  const auto opacity = static_cast<GLubyte>(_sprite->getOpacity() * _displayedOpacity / 255);
  // Tint times own colour, e.g. 200 and 128 give 100. If the sprite's opacity modifies RGB, the
  // result is scaled by the opacity too (100 at 64 becomes 25), as premultiplied blending expects.
  auto channel = [&](GLubyte sprite, GLubyte own) {
    const int value = sprite * own / 255;
    return static_cast<GLubyte>(_sprite->isOpacityModifyRGB() ? value * opacity / 255 : value);
  };
  return Color4B(channel(tint.r, _displayedColor.r), channel(tint.g, _displayedColor.g),
                 channel(tint.b, _displayedColor.b), opacity);
}

V3F_C4B_T2F ProgressTimer::vertexAt(const Vec2& alpha) const
{
  // The quad is a parallelogram in both position and texture space (rotated frames included).
  const V3F_C4B_T2F_Quad quad = _sprite->getQuad();
  // Three corners define the mapping: alpha (1, 1) gives br + tl - bl, the top right one.
  auto mix = [&](float bl, float br, float tl) { return bl + (br - bl) * alpha.x + (tl - bl) * alpha.y; };
  V3F_C4B_T2F vertex;
  vertex.vertices = Vec3(mix(quad.bl.vertices.x, quad.br.vertices.x, quad.tl.vertices.x),
                         mix(quad.bl.vertices.y, quad.br.vertices.y, quad.tl.vertices.y), 0.0f);
  vertex.texCoords = Tex2F(mix(quad.bl.texCoords.u, quad.br.texCoords.u, quad.tl.texCoords.u),
                           mix(quad.bl.texCoords.v, quad.br.texCoords.v, quad.tl.texCoords.v));
  vertex.colors = vertexColor();
  return vertex;
}

void ProgressTimer::addFan(const std::vector<Vec2>& alphaPoints)
{
  // Indices count from the vertices already present, so a second fan does not refer to the first
  // one's points. Four points added at 4 give (4, 5, 6) and (4, 6, 7); fewer than three give no
  // triangle.
  const auto first = static_cast<unsigned short>(_vertices.size());
  for (const Vec2& point : alphaPoints) {
    _vertices.push_back(vertexAt(point));
  }
  for (size_t i = 1; i + 1 < alphaPoints.size(); ++i) {
    _indices.insert(_indices.end(),
                    {first, static_cast<unsigned short>(first + i), static_cast<unsigned short>(first + i + 1)});
  }
}

void ProgressTimer::updateProgress()
{
  // Cleared before the early return, so a removed sprite or 0% leaves no old triangles for draw().
  _vertices.clear();
  _indices.clear();
  if (!_sprite || _percentage <= 0.0f) {
    return;
  }
  if (_type == Type::BAR) {
    updateBar();
  } else {
    updateRadial();
  }
}

// The shown rectangle spans percentage along the changing axes and all of the others, placed
// around the midpoint and pushed back inside the sprite.
void ProgressTimer::updateBar()
{
  const float alpha = _percentage / 100.0f;
  // A rate of 1 makes the axis follow the percentage, 0 keeps it whole, and values between blend
  // the two. At 40% a rate of 1 gives 0.2, 0.5 gives 0.35 and 0 gives 0.5.
  const Vec2 half((1.0f - _barChangeRate.x + alpha * _barChangeRate.x) * 0.5f,
                  (1.0f - _barChangeRate.y + alpha * _barChangeRate.y) * 0.5f);
  Vec2 min = _midpoint - half;
  Vec2 max = _midpoint + half;
  // Shifts an overhanging span without changing its length. Midpoint 0 at 40% gives -0.2..0.2,
  // moved to 0..0.4, so the bar grows from that edge.
  auto fitAxis = [](float& low, float& high) {
    if (low < 0.0f) {
      high -= low;
      low = 0.0f;
    }
    if (high > 1.0f) {
      low -= high - 1.0f;
      high = 1.0f;
    }
  };
  fitAxis(min.x, max.x);
  fitAxis(min.y, max.y);
  if (!_reverseDirection) {
    addFan({min, Vec2(max.x, min.y), max, Vec2(min.x, max.y)});
    return;
  }
  // Reversed: what lies left and right of that rectangle.
  addFan({Vec2(0, 0), Vec2(min.x, min.y), Vec2(min.x, max.y), Vec2(0, 1)});
  addFan({Vec2(max.x, min.y), Vec2(1, 0), Vec2(1, 1), Vec2(max.x, max.y)});
}

// A fan around the midpoint from 12 o'clock through every corner the sweep passes to where the
// sweep meets the sprite's edge.
void ProgressTimer::updateRadial()
{
  // With a centred midpoint, 25% sweeps pi / 2: only corner (1, 1) at pi / 4 lies inside, and the
  // ray ends at (1, 0.5). The fan (0.5, 0.5), (0.5, 1), (1, 1), (1, 0.5) is the upper right
  // quarter.
  const float sweep = kTwoPi * _percentage / 100.0f;
  const Vec2 top(_midpoint.x, 1.0f);
  std::vector<std::pair<float, Vec2>> corners;
  for (const Vec2& corner : {Vec2(1, 1), Vec2(1, 0), Vec2(0, 0), Vec2(0, 1)}) {
    const float angle = sweepAngle(_midpoint, corner, _reverseDirection);
    // A corner that is the midpoint itself has no direction and is left out.
    if (corner != _midpoint && angle < sweep) {
      corners.emplace_back(angle, corner);
    }
  }
  // The corners are listed clockwise, but the fan needs them in sweep order, which runs the other
  // way when reversed.
  std::sort(corners.begin(), corners.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

  std::vector<Vec2> fan{_midpoint, top};
  for (const auto& corner : corners) {
    fan.push_back(corner.second);
  }
  const Vec2 direction(std::sin(sweep) * (_reverseDirection ? -1.0f : 1.0f), std::cos(sweep));
  fan.push_back(exitPoint(_midpoint, direction));
  addFan(fan);
}

void ProgressTimer::draw(Renderer* renderer, const Mat4& transform, uint32_t flags)
{
  // Rebuilt each frame: the sprite's frame, flips and colour may have changed.
  updateProgress();
  // Empty indices also stand for a missing sprite, so this test must stay ahead of the _sprite
  // calls.
  if (_indices.empty() || !_sprite->getTexture() || !_sprite->getGLProgramState()) {
    return;
  }
  // The renderer is given the command's address, so the command is a member and outlives this
  // call.
  _command.init(_globalZOrder, _sprite->getTexture()->getName(), _sprite->getGLProgramState(), _sprite->getBlendFunc(),
                TrianglesCommand::Triangles::of(_vertices, _indices), transform, flags);
  renderer->addCommand(&_command);
}

NS_CC_END
