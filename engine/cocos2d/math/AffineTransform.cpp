/*
 * Builds, combines and applies 2D affine transforms, and converts them to and from 4x4 matrices.
 * The transform functions take their input by reference and return a new value, so calls can be
 * chained. Both rect functions share one path: transform four corners, then take their bounding
 * box. The order of combination matters: translate, rotate and scale take effect before the
 * transform they are given.
 */
#include "cocos2d/math/AffineTransform.h"

#include <algorithm>

NS_CC_BEGIN

AffineTransform __CCAffineTransformMake(float a, float b, float c, float d, float tx, float ty)
{
  return AffineTransform{a, b, c, d, tx, ty};
}

Vec2 __CCPointApplyAffineTransform(const Vec2& point, const AffineTransform& t)
{
  return Vec2(t.a * point.x + t.c * point.y + t.tx, t.b * point.x + t.d * point.y + t.ty);
}

// Leaves out tx and ty, since a size has no position. A mirroring transform can give negative
// dimensions.
Size __CCSizeApplyAffineTransform(const Size& size, const AffineTransform& t)
{
  return Size(t.a * size.width + t.c * size.height, t.b * size.width + t.d * size.height);
}

AffineTransform AffineTransformMakeIdentity() { return AffineTransform::IDENTITY; }

namespace {

Rect boundingBox(const Vec2 (&corners)[4])
{
  // Seeded from a real corner rather than 0, so boxes lying wholly on one side of the origin come
  // out right.
  float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
  for (const Vec2& p : corners) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  return Rect(minX, minY, maxX - minX, maxY - minY);
}

// Needs all four corners, as rotation can make a different one extreme. A rect from (0,0) to (2,1)
// turned by 90 degrees spans x -1 to 0 and y 0 to 2. At other angles the box is larger than the
// turned rect.
template <typename Apply>
Rect transformRect(const Rect& rect, Apply apply)
{
  const float left = rect.getMinX(), right = rect.getMaxX(), bottom = rect.getMinY(), top = rect.getMaxY();
  const Vec2 corners[4] = {apply(Vec2(left, top)), apply(Vec2(right, top)), apply(Vec2(left, bottom)),
                           apply(Vec2(right, bottom))};
  return boundingBox(corners);
}

}  // namespace

Rect RectApplyAffineTransform(const Rect& rect, const AffineTransform& t)
{
  return transformRect(rect, [&t](const Vec2& p) { return PointApplyAffineTransform(p, t); });
}

Rect RectApplyTransform(const Rect& rect, const Mat4& transform)
{
  return transformRect(rect, [&transform](const Vec2& p) { return PointApplyTransform(p, transform); });
}

Vec2 PointApplyTransform(const Vec2& point, const Mat4& transform)
{
  // The point is taken at z = 0, and the resulting z is dropped.
  Vec3 v(point.x, point.y, 0.0f);
  transform.transformPoint(&v);
  return Vec2(v.x, v.y);
}

// The offset is measured along the axes of t: with a scale of 2, translating by (3, 0) adds 6 to
// tx.
AffineTransform AffineTransformTranslate(const AffineTransform& t, float tx, float ty)
{
  return AffineTransformMake(t.a, t.b, t.c, t.d, t.tx + t.a * tx + t.c * ty, t.ty + t.b * tx + t.d * ty);
}

AffineTransform AffineTransformRotate(const AffineTransform& t, float anAngle)
{
  const float s = std::sin(anAngle);
  const float c = std::cos(anAngle);
  return AffineTransformMake(t.a * c + t.c * s, t.b * c + t.d * s, t.c * c - t.a * s, t.d * c - t.b * s, t.tx, t.ty);
}

AffineTransform AffineTransformScale(const AffineTransform& t, float sx, float sy)
{
  return AffineTransformMake(t.a * sx, t.b * sx, t.c * sy, t.d * sy, t.tx, t.ty);
}

AffineTransform AffineTransformConcat(const AffineTransform& t1, const AffineTransform& t2)
{
  // Swapping the arguments changes the result: a move by (1, 0) followed by a scale of 2 gives tx
  // = 2, the reverse order gives tx = 1.
  return AffineTransformMake(t1.a * t2.a + t1.b * t2.c, t1.a * t2.b + t1.b * t2.d,  //
                             t1.c * t2.a + t1.d * t2.c, t1.c * t2.b + t1.d * t2.d,  //
                             t1.tx * t2.a + t1.ty * t2.c + t2.tx, t1.tx * t2.b + t1.ty * t2.d + t2.ty);
}

// Compares exactly, without a tolerance, so rounding can make equivalent transforms differ.
bool AffineTransformEqualToTransform(const AffineTransform& t1, const AffineTransform& t2)
{
  return t1.a == t2.a && t1.b == t2.b && t1.c == t2.c && t1.d == t2.d && t1.tx == t2.tx && t1.ty == t2.ty;
}

AffineTransform AffineTransformInvert(const AffineTransform& t)
{
  // det holds the reciprocal of the determinant, so t must have a*d different from b*c. For scale
  // 2 and tx 6 it is 0.25, giving a = 0.5 and tx = -3.
  const float det = 1.0f / (t.a * t.d - t.b * t.c);
  return AffineTransformMake(det * t.d, -det * t.b, -det * t.c, det * t.a, det * (t.c * t.ty - t.d * t.tx),
                             det * (t.b * t.tx - t.a * t.ty));
}

Mat4 TransformConcat(const Mat4& t1, const Mat4& t2) { return t1 * t2; }

void CGAffineToGL(const AffineTransform& t, float* m)
{
  // m must have room for 16 floats. The z row and column stay those of the identity, so z passes
  // through unchanged.
  m[2] = m[3] = m[6] = m[7] = m[8] = m[9] = m[11] = m[14] = 0.0f;
  m[10] = m[15] = 1.0f;
  m[0] = t.a;
  m[4] = t.c;
  m[12] = t.tx;
  m[1] = t.b;
  m[5] = t.d;
  m[13] = t.ty;
}

// Reads just the six 2D entries; z and perspective parts of m are lost.
void GLToCGAffine(const float* m, AffineTransform* t)
{
  t->a = m[0];
  t->c = m[4];
  t->tx = m[12];
  t->b = m[1];
  t->d = m[5];
  t->ty = m[13];
}

NS_CC_END
