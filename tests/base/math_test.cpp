/*
 * Checks vectors, sizes, rectangles, Mat4 and AffineTransform against values worked out by hand.
 * Exact comparison serves for results that floats represent exactly, and expectNear() for those
 * that pick up rounding, such as rotations. Together the cases pin down conventions that callers
 * depend on: positive angles turn counter-clockwise, matrices are stored by column, and in a Mat4
 * product the right factor reaches the point first, whereas AffineTransformConcat() applies its
 * left argument first.
 */
#include "cocos2d/math/AffineTransform.h"
#include "cocos2d/math/Mat4.h"
#include "cocos2d/math/MathUtil.h"
#include "cocos2d/math/Rect.h"
#include "cocos2d/math/Vec2.h"

#include <gtest/gtest.h>

USING_NS_CC;

namespace {

// An absolute tolerance. Near 100 neighbouring floats are about 8e-6 apart, which leaves room for
// several roundings, but above 1024 a single step is already larger than this.
constexpr float kEps = 1e-4f;

void expectNear(const Vec2& actual, const Vec2& expected)
{
  EXPECT_NEAR(actual.x, expected.x, kEps);
  EXPECT_NEAR(actual.y, expected.y, kEps);
}

void expectNear(const Vec3& actual, const Vec3& expected)
{
  EXPECT_NEAR(actual.x, expected.x, kEps);
  EXPECT_NEAR(actual.y, expected.y, kEps);
  EXPECT_NEAR(actual.z, expected.z, kEps);
}

void expectNear(const Mat4& actual, const Mat4& expected)
{
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(actual.m[i], expected.m[i], kEps) << "element " << i;
}

}  // namespace

TEST(Vec2Test, ArithmeticAndMeasures)
{
  Vec2 a(3, 4);
  EXPECT_EQ(a + Vec2(1, 1), Vec2(4, 5));
  EXPECT_EQ(a - Vec2(1, 1), Vec2(2, 3));
  EXPECT_EQ(a * 2, Vec2(6, 8));
  EXPECT_EQ(2 * a, Vec2(6, 8));
  EXPECT_EQ(a / 2, Vec2(1.5f, 2));
  EXPECT_EQ(-a, Vec2(-3, -4));
  EXPECT_FLOAT_EQ(a.getLength(), 5);
  EXPECT_FLOAT_EQ(a.getLengthSq(), 25);
  EXPECT_FLOAT_EQ(a.getDistance(Vec2::ZERO), 5);
  EXPECT_FLOAT_EQ(a.getDistanceSq(Vec2(3, 0)), 16);
  EXPECT_FLOAT_EQ(a.dot(Vec2(2, 1)), 10);
  // x1 * y2 - y1 * x2 = -5; the sign tells that the second vector lies clockwise of the first.
  EXPECT_FLOAT_EQ(a.cross(Vec2(2, 1)), 3 * 1 - 4 * 2);
  expectNear(a.getNormalized(), Vec2(0.6f, 0.8f));
  // A zero vector has no direction; it comes back unchanged instead of being divided by its length
  // of 0.
  EXPECT_EQ(Vec2::ZERO.getNormalized(), Vec2::ZERO);
  expectNear(Vec2(0, 0).lerp(Vec2(10, -10), 0.25f), Vec2(2.5f, -2.5f));
  EXPECT_TRUE(Vec2::ZERO.isZero());
  // isZero() allows no tolerance, so even a tiny component counts.
  EXPECT_FALSE(Vec2(0, 1e-6f).isZero());
}

TEST(Vec2Test, AnglesAndRotation)
{
  EXPECT_NEAR(Vec2(0, 1).getAngle(), MATH_PIOVER2, kEps);
  // Signed: counter-clockwise positive.
  EXPECT_NEAR(Vec2(1, 0).getAngle(Vec2(0, 1)), MATH_PIOVER2, kEps);
  EXPECT_NEAR(Vec2(0, 1).getAngle(Vec2(1, 0)), -MATH_PIOVER2, kEps);
  // The static angle() is unsigned: the same pair gave a negative result just above.
  EXPECT_NEAR(Vec2::angle(Vec2(0, 1), Vec2(1, 0)), MATH_PIOVER2, kEps);

  Vec2 p(2, 1);
  // The first argument is the pivot: the offset (1, 0) from (1, 1) turns into (0, 1), giving (1,
  // 2).
  p.rotate(Vec2(1, 1), MATH_PIOVER2);
  expectNear(p, Vec2(1, 2));
  expectNear(Vec2(2, 1).rotateByAngle(Vec2(1, 1), MATH_PI), Vec2(0, 1));
}

TEST(Vec2Test, FuzzyEqualsAndAnchors)
{
  EXPECT_TRUE(Vec2(1, 1).fuzzyEquals(Vec2(1.05f, 0.95f), 0.1f));
  // The variance applies to each component by itself: x is off by 0.2, so an equal y doesn't help.
  EXPECT_FALSE(Vec2(1, 1).fuzzyEquals(Vec2(1.2f, 1), 0.1f));
  EXPECT_EQ(Vec2::ANCHOR_MIDDLE, Vec2(0.5f, 0.5f));
  EXPECT_EQ(Vec2::ANCHOR_TOP_RIGHT, Vec2::ONE);
  EXPECT_EQ(Vec2::ANCHOR_MIDDLE_TOP, Vec2(0.5f, 1));
  EXPECT_EQ(Vec2::ANCHOR_BOTTOM_RIGHT, Vec2(1, 0));
  Point asPoint = Vec2::ANCHOR_MIDDLE_LEFT;
  EXPECT_EQ(asPoint, Vec2(0, 0.5f));
}

TEST(Vec2Test, SegmentIntersection)
{
  EXPECT_TRUE(Vec2::isSegmentIntersect(Vec2(0, 0), Vec2(2, 2), Vec2(0, 2), Vec2(2, 0)));
  // The lines through these points meet at (1.5, 1.5), but the first segment ends at (1, 1), so
  // the segments don't touch.
  EXPECT_FALSE(Vec2::isSegmentIntersect(Vec2(0, 0), Vec2(1, 1), Vec2(3, 0), Vec2(2, 1)));
  expectNear(Vec2::getIntersectPoint(Vec2(0, 0), Vec2(2, 2), Vec2(0, 2), Vec2(2, 0)), Vec2(1, 1));
  // Parallel lines have no single crossing point.
  EXPECT_FALSE(Vec2::isLineIntersect(Vec2(0, 0), Vec2(1, 0), Vec2(0, 1), Vec2(1, 1)));
}

TEST(MathTest, ClampfAcceptsBoundsInEitherOrder)
{
  EXPECT_EQ(clampf(5, 0, 1), 1);
  EXPECT_EQ(clampf(-5, 0, 1), 0);
  // The bounds are given as 1 and 0; without reordering them, a value inside the range would be
  // pushed to an end.
  EXPECT_EQ(clampf(0.5f, 1, 0), 0.5f);
  EXPECT_EQ(clampf(2, 1, 0), 1);
  EXPECT_NEAR(CC_DEGREES_TO_RADIANS(180.0f), MATH_PI, kEps);
  EXPECT_NEAR(CC_RADIANS_TO_DEGREES(MATH_PIOVER2), 90.0f, kEps);
  EXPECT_FLOAT_EQ(MathUtil::lerp(2, 4, 0.5f), 3);
}

TEST(SizeTest, ConversionsAndArithmetic)
{
  Size s(10, 20);
  Vec2 v = s;
  EXPECT_EQ(v, Vec2(10, 20));
  EXPECT_EQ(Size(Vec2(3, 4)), Size(3, 4));
  EXPECT_EQ(s * 0.5f, Size(5, 10));
  EXPECT_EQ(s / 2, Size(5, 10));
  EXPECT_EQ(s + Size(1, 2), Size(11, 22));
  EXPECT_EQ(s - Size(1, 2), Size(9, 18));
  EXPECT_TRUE(s.equals(Size(10.0000001f, 20)));
  EXPECT_EQ(Size::ZERO, Size());
}

TEST(RectTest, EdgesAndContainment)
{
  Rect r(10, 20, 30, 40);
  EXPECT_EQ(r.getMinX(), 10);
  EXPECT_EQ(r.getMidX(), 25);
  EXPECT_EQ(r.getMaxX(), 40);
  EXPECT_EQ(r.getMinY(), 20);
  EXPECT_EQ(r.getMidY(), 40);
  EXPECT_EQ(r.getMaxY(), 60);

  struct Case {
    Vec2 point;
    bool inside;
  };
  const Case cases[] = {
      {{25, 40}, true},    {{10, 20}, true},  {{40, 60}, true},  // edges count
      {{9.9f, 40}, false}, {{25, 60.1f}, false}, {{41, 21}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(r.containsPoint(c.point), c.inside) << c.point.x << "," << c.point.y;
  }
}

TEST(RectTest, IntersectionAndUnion)
{
  Rect r(0, 0, 10, 10);
  EXPECT_TRUE(r.intersectsRect(Rect(5, 5, 10, 10)));
  EXPECT_TRUE(r.intersectsRect(Rect(10, 0, 5, 5)));  // shared edge
  EXPECT_FALSE(r.intersectsRect(Rect(11, 0, 5, 5)));
  // This one spans y from -6 to -1 and leaves a gap of 1 below r.
  EXPECT_FALSE(r.intersectsRect(Rect(0, -6, 5, 5)));

  // x covers 0 to 25 and y covers -5 to 10, so the height is 15.
  EXPECT_EQ(r.unionWithRect(Rect(20, -5, 5, 5)), Rect(0, -5, 25, 15));
  // A negative size is normalised.
  EXPECT_EQ(Rect(0, 0, -10, -10).unionWithRect(Rect(0, 0, 1, 1)), Rect(-10, -10, 11, 11));

  Rect grown = r;
  // merge() changes the rectangle in place, unlike unionWithRect(), so it works on a copy and r
  // stays as it was for the circle checks.
  grown.merge(Rect(-2, 3, 1, 1));
  EXPECT_EQ(grown, Rect(-2, 0, 12, 10));

  EXPECT_TRUE(r.intersectsCircle(Vec2(12, 5), 2.5f));
  // The nearest point is the corner (10, 10), about 2.83 away and so beyond the radius, although
  // the circle's bounding box does overlap r.
  EXPECT_FALSE(r.intersectsCircle(Vec2(12, 12), 2.5f));
  EXPECT_TRUE(Rect(1, 2, 3, 4).equals(Rect(1, 2, 3, 4)));
  Rect set;
  set.setRect(1, 2, 3, 4);
  EXPECT_EQ(set, Rect(Vec2(1, 2), Size(3, 4)));
}

TEST(Mat4Test, ConstructorTakesRowsAndStoresColumns)
{
  Mat4 m(1, 2, 3, 4,  //
         5, 6, 7, 8,  //
         9, 10, 11, 12,  //
         13, 14, 15, 16);
  // Element (row, column) is at m[column * 4 + row]: m[1] is row 1 of column 0, and m[12] is the
  // top of the last column, where the x translation goes.
  EXPECT_EQ(m.m[0], 1);
  EXPECT_EQ(m.m[1], 5);
  EXPECT_EQ(m.m[4], 2);
  EXPECT_EQ(m.m[12], 4);
  EXPECT_TRUE(Mat4().isIdentity());
  EXPECT_TRUE(Mat4::IDENTITY.isIdentity());
  EXPECT_FALSE(m.isIdentity());
  Mat4 z = m;
  z.setZero();
  EXPECT_EQ(z, Mat4::ZERO);
  z.setIdentity();
  EXPECT_TRUE(z.isIdentity());
}

TEST(Mat4Test, OrthographicMapsDesignRectToClipSpace)
{
  Mat4 ortho;
  // z is negated, as the view looks down the negative z axis: 1024 maps to -1.
  Mat4::createOrthographicOffCenter(0, 960, 0, 640, -1024, 1024, &ortho);
  struct Case {
    Vec3 in;
    Vec3 out;
  };
  const Case cases[] = {
      {{0, 0, 0}, {-1, -1, 0}},
      {{960, 640, 0}, {1, 1, 0}},
      {{480, 320, 0}, {0, 0, 0}},
      {{960, 0, 0}, {1, -1, 0}},
      {{0, 0, 1024}, {-1, -1, -1}},
  };
  for (const Case& c : cases) expectNear(ortho * c.in, c.out);

  Mat4 centered;
  Mat4::createOrthographic(960, 640, -1, 1, &centered);
  // The origin is in the middle here, so half the width and half the height reach the clip edge.
  expectNear(centered * Vec3(480, 320, 0), Vec3(1, 1, 0));
}

TEST(Mat4Test, PostMultiplyOrder)
{
  // translate then scale: the scale applies to the point first.
  Mat4 m;
  m.translate(10, 20, 0);
  m.scale(2, 3, 1);
  // x is 1 * 2 + 10 = 12 and y is 1 * 3 + 20 = 23. Scaling last would give 22 and 63.
  expectNear(m * Vec3(1, 1, 0), Vec3(12, 23, 0));

  Mat4 t, s;
  Mat4::createTranslation(10, 20, 0, &t);
  Mat4::createScale(2, 3, 1, &s);
  expectNear(t * s, m);

  Mat4 r;
  Mat4::createRotationZ(MATH_PIOVER2, &r);
  expectNear(r * Vec3(1, 0, 0), Vec3(0, 1, 0));
  Mat4 rotated;
  rotated.rotateZ(MATH_PIOVER2);
  expectNear(rotated, r);
  Mat4 axis;
  // The axis has length 2 and must be normalised to match the plain z rotation.
  Mat4::createRotation(Vec3(0, 0, 2), MATH_PIOVER2, &axis);
  expectNear(axis, r);
}

TEST(Mat4Test, PointsTranslateVectorsDoNot)
{
  Mat4 t;
  Mat4::createTranslation(5, 6, 7, &t);
  Vec3 point(1, 1, 1), vector(1, 1, 1);
  t.transformPoint(&point);
  // A vector is taken with w = 0, which cancels the translation column; a point has w = 1.
  t.transformVector(&vector);
  expectNear(point, Vec3(6, 7, 8));
  expectNear(vector, Vec3(1, 1, 1));
  Vec4 homogeneous = t * Vec4(1, 1, 1, 1);
  EXPECT_EQ(homogeneous, Vec4(6, 7, 8, 1));
}

TEST(Mat4Test, InverseUndoesTheTransform)
{
  Mat4 m;
  m.translate(100, -50, 3);
  m.rotateZ(0.7f);
  m.rotateX(0.3f);
  m.scale(2, 0.5f, 4);
  // Only the scales contribute, 2 * 0.5 * 4 = 4, since rotations and translations have determinant
  // 1.
  EXPECT_NEAR(m.determinant(), 4.0f, 1e-3f);

  expectNear(m * m.getInversed(), Mat4::IDENTITY);
  expectNear(m.getInversed() * (m * Vec3(3, 4, 5)), Vec3(3, 4, 5));

  Mat4 copy = m;
  EXPECT_TRUE(copy.inverse());
  expectNear(copy, m.getInversed());

  Mat4 singular = Mat4::ZERO;
  // With a determinant of 0 there is no inverse: the call reports false and the matrix keeps its
  // value.
  EXPECT_FALSE(singular.inverse());
  EXPECT_EQ(singular, Mat4::ZERO);
}

TEST(Mat4Test, TransposeAndArithmetic)
{
  Mat4 m(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
  Mat4 t = m.getTransposed();
  EXPECT_EQ(t.m[1], 2);
  EXPECT_EQ(t.getTransposed(), m);
  EXPECT_EQ(m + m, m * 2.0f);
  EXPECT_EQ(m - m, Mat4::ZERO);
  EXPECT_EQ(-m + m, Mat4::ZERO);
  Vec3 translation, scale;
  Mat4 ts;
  ts.translate(1, 2, 3);
  ts.scale(4, 5, 6);
  // The translation reads back unscaled because it was applied before scale(). In the opposite
  // order it would be (4, 10, 18).
  ts.getTranslation(&translation);
  ts.getScale(&scale);
  expectNear(translation, Vec3(1, 2, 3));
  expectNear(scale, Vec3(4, 5, 6));
}

TEST(AffineTransformTest, ApplyConcatInvert)
{
  AffineTransform t = AffineTransformMake(1, 0, 0, 1, 10, 20);
  expectNear(PointApplyAffineTransform(Vec2(1, 2), t), Vec2(11, 22));

  AffineTransform rotate = AffineTransformRotate(AffineTransform::IDENTITY, MATH_PIOVER2);
  // Positive angles turn counter-clockwise.
  expectNear(PointApplyAffineTransform(Vec2(1, 0), rotate), Vec2(0, 1));

  // Concat(t1, t2) applies t1 first.
  AffineTransform scale = AffineTransformScale(AffineTransform::IDENTITY, 2, 2);
  // Scaling first gives (2, 2) and then (12, 22); moving first gives (11, 21) and then (22, 42).
  expectNear(PointApplyAffineTransform(Vec2(1, 1), AffineTransformConcat(scale, t)), Vec2(12, 22));
  expectNear(PointApplyAffineTransform(Vec2(1, 1), AffineTransformConcat(t, scale)), Vec2(22, 42));

  AffineTransform combined = AffineTransformConcat(AffineTransformConcat(scale, rotate), t);
  AffineTransform inverse = AffineTransformInvert(combined);
  // On the way out (3, -7) becomes (6, -14), then (14, 6), then (24, 26); the inverse has to undo
  // these steps in reverse.
  expectNear(PointApplyAffineTransform(PointApplyAffineTransform(Vec2(3, -7), combined), inverse), Vec2(3, -7));

  AffineTransform translated = AffineTransformTranslate(scale, 5, 0);
  // The new translation acts before the existing scale, so the 5 is doubled.
  expectNear(PointApplyAffineTransform(Vec2::ZERO, translated), Vec2(10, 0));
  EXPECT_TRUE(AffineTransformEqualToTransform(AffineTransformMakeIdentity(), AffineTransform::IDENTITY));
}

TEST(AffineTransformTest, RectBoundingBox)
{
  AffineTransform rotate = AffineTransformRotate(AffineTransform::IDENTITY, MATH_PIOVER2);
  Rect box = RectApplyAffineTransform(Rect(0, 0, 10, 4), rotate);
  // A quarter turn maps (x, y) to (-y, x), so the height of 4 becomes the x range -4 to 0 and the
  // width becomes the height.
  EXPECT_NEAR(box.origin.x, -4, kEps);
  EXPECT_NEAR(box.origin.y, 0, kEps);
  EXPECT_NEAR(box.size.width, 4, kEps);
  EXPECT_NEAR(box.size.height, 10, kEps);

  Mat4 m;
  m.translate(5, 5, 0);
  m.scale(2, 1, 1);
  EXPECT_EQ(RectApplyTransform(Rect(0, 0, 10, 4), m), Rect(5, 5, 20, 4));
  expectNear(PointApplyTransform(Vec2(1, 1), m), Vec2(7, 6));
}

TEST(AffineTransformTest, GLMatrixRoundTrip)
{
  AffineTransform t = AffineTransformMake(1, 2, 3, 4, 5, 6);
  Mat4 gl;
  CGAffineToGL(t, gl.m);
  // Same mapping of points either way.
  expectNear(PointApplyTransform(Vec2(7, -2), gl), PointApplyAffineTransform(Vec2(7, -2), t));
  // The affine form has no z, so the matrix needs 1 here and in m[10] to leave w and z unchanged.
  EXPECT_EQ(gl.m[15], 1);
  EXPECT_EQ(gl.m[10], 1);
  AffineTransform back{};
  GLToCGAffine(gl.m, &back);
  EXPECT_TRUE(AffineTransformEqualToTransform(back, t));
  Mat4 shift;
  shift.translate(1, 0, 0);
  // The second argument reaches the point first, the reverse of AffineTransformConcat().
  expectNear(TransformConcat(gl, shift), gl * shift);
}
