/*
 * Implements 4x4 matrix arithmetic and builds the usual view, projection, scale, rotation and
 * translation matrices. In-place methods mostly forward to an overload with a dst argument,
 * passing this as dst, so those overloads must cope with dst being one of their inputs. Rotation,
 * scale and translation build a temporary matrix and multiply it on the right. The inverse and the
 * determinant share one set of 2x2 minors.
 */
#include "cocos2d/math/Mat4.h"

#include <cstring>

NS_CC_BEGIN

void Mat4::createLookAt(const Vec3& eye, const Vec3& target, const Vec3& up, Mat4* dst)
{
  // The z axis points from target back to eye, so the view looks along -z. eye and target must
  // differ, and up must not be parallel to the line between them, or the cross product below is
  // zero.
  Vec3 zaxis = (eye - target).getNormalized();
  Vec3 xaxis = Vec3::getCross(up.getNormalized(), zaxis).getNormalized();
  Vec3 yaxis = Vec3::getCross(zaxis, xaxis).getNormalized();
  // The last column moves eye to the origin: eye (0,0,5) looking at the origin with up (0,1,0)
  // gives the translation (0,0,-5).
  dst->set(xaxis.x, xaxis.y, xaxis.z, -xaxis.dot(eye),  //
           yaxis.x, yaxis.y, yaxis.z, -yaxis.dot(eye),  //
           zaxis.x, zaxis.y, zaxis.z, -zaxis.dot(eye),  //
           0, 0, 0, 1);
}

void Mat4::createPerspective(float fieldOfViewDegrees, float aspectRatio, float zNear, float zFar, Mat4* dst)
{
  const float fn = 1.0f / (zFar - zNear);
  // The field of view is the full vertical angle, halved here; 90 degrees gives a factor of 1. The
  // horizontal scale follows from aspectRatio.
  const float factor = 1.0f / std::tan(MATH_DEG_TO_RAD(fieldOfViewDegrees) * 0.5f);
  dst->setZero();
  dst->m[0] = factor / aspectRatio;
  dst->m[5] = factor;
  dst->m[10] = -(zFar + zNear) * fn;
  // Puts -z into w, so the later divide by w shrinks distant things. m[15] must stay 0 for this.
  dst->m[11] = -1.0f;
  // Depth maps to -1 at zNear and 1 at zFar. With 1 and 3, m[10] is -2 and m[14] is -3: z = -3
  // gives 3, divided by w = 3.
  dst->m[14] = -2.0f * zFar * zNear * fn;
}

void Mat4::createOrthographic(float width, float height, float zNear, float zFar, Mat4* dst)
{
  const float halfWidth = width / 2.0f;
  const float halfHeight = height / 2.0f;
  createOrthographicOffCenter(-halfWidth, halfWidth, -halfHeight, halfHeight, zNear, zFar, dst);
}

// Maps the box to -1..1 on each axis; opposite bounds must differ, as their differences are
// divisors. With left 0 and right 100, m[0] is 0.02 and m[12] is -1, so x = 100 lands on 1.
void Mat4::createOrthographicOffCenter(float left, float right, float bottom, float top, float zNear, float zFar,
                                       Mat4* dst)
{
  dst->setZero();
  dst->m[0] = 2.0f / (right - left);
  dst->m[5] = 2.0f / (top - bottom);
  dst->m[10] = 2.0f / (zNear - zFar);
  dst->m[12] = (left + right) / (left - right);
  dst->m[13] = (top + bottom) / (bottom - top);
  dst->m[14] = (zNear + zFar) / (zNear - zFar);
  dst->m[15] = 1.0f;
}

void Mat4::createScale(const Vec3& scale, Mat4* dst) { createScale(scale.x, scale.y, scale.z, dst); }

void Mat4::createScale(float xScale, float yScale, float zScale, Mat4* dst)
{
  dst->setIdentity();
  dst->m[0] = xScale;
  dst->m[5] = yScale;
  dst->m[10] = zScale;
}

void Mat4::createRotation(const Vec3& axis, float angle, Mat4* dst)
{
  // The formula needs a unit axis, so any non-zero length may be passed. A zero axis defines no
  // rotation.
  Vec3 n = axis.getNormalized();
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  const float t = 1.0f - c;
  dst->set(t * n.x * n.x + c, t * n.x * n.y - s * n.z, t * n.x * n.z + s * n.y, 0,  //
           t * n.x * n.y + s * n.z, t * n.y * n.y + c, t * n.y * n.z - s * n.x, 0,  //
           t * n.x * n.z - s * n.y, t * n.y * n.z + s * n.x, t * n.z * n.z + c, 0,  //
           0, 0, 0, 1);
}

void Mat4::createRotationX(float angle, Mat4* dst)
{
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  dst->setIdentity();
  dst->m[5] = c;
  // m[6] is row 3 of column 2, so a positive angle turns +y towards +z.
  dst->m[6] = s;
  dst->m[9] = -s;
  dst->m[10] = c;
}

void Mat4::createRotationY(float angle, Mat4* dst)
{
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  dst->setIdentity();
  dst->m[0] = c;
  // The signs are opposite to those in the X and Z versions, because a positive turn about y takes
  // +z towards +x.
  dst->m[2] = -s;
  dst->m[8] = s;
  dst->m[10] = c;
}

void Mat4::createRotationZ(float angle, Mat4* dst)
{
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  dst->setIdentity();
  dst->m[0] = c;
  // A positive angle turns +x towards +y.
  dst->m[1] = s;
  dst->m[4] = -s;
  dst->m[5] = c;
}

void Mat4::createTranslation(const Vec3& t, Mat4* dst) { createTranslation(t.x, t.y, t.z, dst); }

void Mat4::createTranslation(float x, float y, float z, Mat4* dst)
{
  dst->setIdentity();
  dst->m[12] = x;
  dst->m[13] = y;
  dst->m[14] = z;
}

void Mat4::add(float scalar) { add(scalar, this); }

// Adds to all 16 elements, the bottom row included; this is not a translation.
void Mat4::add(float scalar, Mat4* dst) const
{
  for (int i = 0; i < 16; ++i) dst->m[i] = m[i] + scalar;
}

void Mat4::add(const Mat4& mat) { add(*this, mat, this); }

void Mat4::add(const Mat4& m1, const Mat4& m2, Mat4* dst)
{
  for (int i = 0; i < 16; ++i) dst->m[i] = m1.m[i] + m2.m[i];
}

namespace {

// The 2x2 minors of the top and bottom row pairs, shared by determinant and inverse.
struct Minors {
  // The a values use m[0] to m[7], the first two columns in storage, and the b values m[8] to
  // m[15], the last two.
  float a0, a1, a2, a3, a4, a5, b0, b1, b2, b3, b4, b5;
  explicit Minors(const float* m)
      : a0(m[0] * m[5] - m[1] * m[4]),
        a1(m[0] * m[6] - m[2] * m[4]),
        a2(m[0] * m[7] - m[3] * m[4]),
        a3(m[1] * m[6] - m[2] * m[5]),
        a4(m[1] * m[7] - m[3] * m[5]),
        a5(m[2] * m[7] - m[3] * m[6]),
        b0(m[8] * m[13] - m[9] * m[12]),
        b1(m[8] * m[14] - m[10] * m[12]),
        b2(m[8] * m[15] - m[11] * m[12]),
        b3(m[9] * m[14] - m[10] * m[13]),
        b4(m[9] * m[15] - m[11] * m[13]),
        b5(m[10] * m[15] - m[11] * m[14])
  {
  }
  // Laplace expansion: each minor of one half is multiplied by the complementary minor of the
  // other. For the identity only a0 * b5 = 1 remains.
  float determinant() const { return a0 * b5 - a1 * b4 + a2 * b3 + a3 * b2 - a4 * b1 + a5 * b0; }
};

}  // namespace

float Mat4::determinant() const { return Minors(m).determinant(); }

// Takes the lengths of the first three columns, so the results are never negative and mirroring is
// lost: a scale of -2 reads as 2.
void Mat4::getScale(Vec3* scale) const
{
  scale->set(Vec3(m[0], m[1], m[2]).length(), Vec3(m[4], m[5], m[6]).length(), Vec3(m[8], m[9], m[10]).length());
}

bool Mat4::inverse()
{
  const Minors k(m);
  const float det = k.determinant();
  // The determinant shrinks with the cube of a uniform 3D scale, so a matrix with a very small
  // scale can also be refused here.
  if (std::fabs(det) <= MATH_TOLERANCE) return false;

  // Filled with the adjugate, which is then divided by the determinant. A separate matrix is
  // needed because later lines still read the original m.
  Mat4 inv;
  inv.m[0] = m[5] * k.b5 - m[6] * k.b4 + m[7] * k.b3;
  inv.m[1] = -m[1] * k.b5 + m[2] * k.b4 - m[3] * k.b3;
  inv.m[2] = m[13] * k.a5 - m[14] * k.a4 + m[15] * k.a3;
  inv.m[3] = -m[9] * k.a5 + m[10] * k.a4 - m[11] * k.a3;
  inv.m[4] = -m[4] * k.b5 + m[6] * k.b2 - m[7] * k.b1;
  inv.m[5] = m[0] * k.b5 - m[2] * k.b2 + m[3] * k.b1;
  inv.m[6] = -m[12] * k.a5 + m[14] * k.a2 - m[15] * k.a1;
  inv.m[7] = m[8] * k.a5 - m[10] * k.a2 + m[11] * k.a1;
  inv.m[8] = m[4] * k.b4 - m[5] * k.b2 + m[7] * k.b0;
  inv.m[9] = -m[0] * k.b4 + m[1] * k.b2 - m[3] * k.b0;
  inv.m[10] = m[12] * k.a4 - m[13] * k.a2 + m[15] * k.a0;
  inv.m[11] = -m[8] * k.a4 + m[9] * k.a2 - m[11] * k.a0;
  inv.m[12] = -m[4] * k.b3 + m[5] * k.b1 - m[6] * k.b0;
  inv.m[13] = m[0] * k.b3 - m[1] * k.b1 + m[2] * k.b0;
  inv.m[14] = -m[12] * k.a3 + m[13] * k.a1 - m[14] * k.a0;
  inv.m[15] = m[8] * k.a3 - m[9] * k.a1 + m[10] * k.a0;
  inv.multiply(1.0f / det);
  *this = inv;
  return true;
}

Mat4 Mat4::getInversed() const
{
  Mat4 mat(*this);
  // The success flag is dropped; callers that must detect a singular matrix should call inverse
  // themselves.
  mat.inverse();
  return mat;
}

// An exact comparison, so a matrix that is the identity only up to rounding gives false.
bool Mat4::isIdentity() const { return *this == IDENTITY; }

void Mat4::multiply(float scalar) { multiply(scalar, this); }

void Mat4::multiply(float scalar, Mat4* dst) const { multiply(*this, scalar, dst); }

void Mat4::multiply(const Mat4& mat, float scalar, Mat4* dst)
{
  for (int i = 0; i < 16; ++i) dst->m[i] = mat.m[i] * scalar;
}

void Mat4::multiply(const Mat4& mat) { multiply(*this, mat, this); }

void Mat4::multiply(const Mat4& m1, const Mat4& m2, Mat4* dst)
{
  // The local buffer lets dst be m1 or m2, which multiply(mat) and the in-place rotate, scale and
  // translate rely on.
  float product[16];
  for (int col = 0; col < 4; ++col) {
    for (int row = 0; row < 4; ++row) {
      // Row of m1 times column of m2, so m2 acts on a point first. Scale 2 times a translation by
      // 1 moves by 2; the other order moves by 1.
      product[col * 4 + row] = m1.m[row] * m2.m[col * 4] + m1.m[4 + row] * m2.m[col * 4 + 1] +
                               m1.m[8 + row] * m2.m[col * 4 + 2] + m1.m[12 + row] * m2.m[col * 4 + 3];
    }
  }
  std::memcpy(dst->m, product, sizeof(product));
}

// Flips the sign of all 16 elements, m[15] too; it does not undo the transform.
void Mat4::negate() { multiply(-1.0f); }

Mat4 Mat4::getNegated() const
{
  Mat4 mat(*this);
  mat.negate();
  return mat;
}

void Mat4::rotate(const Vec3& axis, float angle) { rotate(axis, angle, this); }

void Mat4::rotate(const Vec3& axis, float angle, Mat4* dst) const
{
  Mat4 r;
  createRotation(axis, angle, &r);
  // With dst equal to this, the rotation is added in place; otherwise this matrix is left as it
  // was.
  multiply(*this, r, dst);
}

void Mat4::rotateX(float angle) { rotateX(angle, this); }

void Mat4::rotateX(float angle, Mat4* dst) const
{
  Mat4 r;
  createRotationX(angle, &r);
  multiply(*this, r, dst);
}

void Mat4::rotateY(float angle) { rotateY(angle, this); }

void Mat4::rotateY(float angle, Mat4* dst) const
{
  Mat4 r;
  createRotationY(angle, &r);
  multiply(*this, r, dst);
}

void Mat4::rotateZ(float angle) { rotateZ(angle, this); }

void Mat4::rotateZ(float angle, Mat4* dst) const
{
  Mat4 r;
  createRotationZ(angle, &r);
  multiply(*this, r, dst);
}

void Mat4::scale(float value) { scale(value, value, value, this); }

void Mat4::scale(float value, Mat4* dst) const { scale(value, value, value, dst); }

void Mat4::scale(float xScale, float yScale, float zScale) { scale(xScale, yScale, zScale, this); }

void Mat4::scale(float xScale, float yScale, float zScale, Mat4* dst) const
{
  Mat4 s;
  createScale(xScale, yScale, zScale, &s);
  multiply(*this, s, dst);
}

void Mat4::scale(const Vec3& s) { scale(s.x, s.y, s.z, this); }

void Mat4::scale(const Vec3& s, Mat4* dst) const { scale(s.x, s.y, s.z, dst); }

void Mat4::translate(float x, float y, float z) { translate(x, y, z, this); }

void Mat4::translate(float x, float y, float z, Mat4* dst) const
{
  Mat4 t;
  createTranslation(x, y, z, &t);
  multiply(*this, t, dst);
}

void Mat4::translate(const Vec3& t) { translate(t.x, t.y, t.z, this); }

void Mat4::translate(const Vec3& t, Mat4* dst) const { translate(t.x, t.y, t.z, dst); }

// Takes rows and relies on the constructor to reorder them into column-major storage, unlike the
// pointer overload below.
void Mat4::set(float m11, float m12, float m13, float m14, float m21, float m22, float m23, float m24, float m31,
               float m32, float m33, float m34, float m41, float m42, float m43, float m44)
{
  *this = Mat4(m11, m12, m13, m14, m21, m22, m23, m24, m31, m32, m33, m34, m41, m42, m43, m44);
}

// Copies in storage order. mat must point to 16 floats that do not overlap m, as memcpy requires.
void Mat4::set(const float* mat) { std::memcpy(m, mat, sizeof(m)); }

void Mat4::setIdentity() { *this = IDENTITY; }

void Mat4::setZero() { *this = ZERO; }

void Mat4::subtract(const Mat4& mat) { subtract(*this, mat, this); }

void Mat4::subtract(const Mat4& m1, const Mat4& m2, Mat4* dst)
{
  for (int i = 0; i < 16; ++i) dst->m[i] = m1.m[i] - m2.m[i];
}

// The fourth row is not evaluated, so a projection matrix gets no divide by w here. Coordinates
// come by value, which lets dst be the vector they were read from.
void Mat4::transformVector(float x, float y, float z, float w, Vec3* dst) const
{
  dst->set(x * m[0] + y * m[4] + z * m[8] + w * m[12],  //
           x * m[1] + y * m[5] + z * m[9] + w * m[13],  //
           x * m[2] + y * m[6] + z * m[10] + w * m[14]);
}

void Mat4::transformVector(const Vec4& v, Vec4* dst) const
{
  // The four sums are computed before set runs, so v and dst may be the same object.
  dst->set(v.x * m[0] + v.y * m[4] + v.z * m[8] + v.w * m[12],   //
           v.x * m[1] + v.y * m[5] + v.z * m[9] + v.w * m[13],   //
           v.x * m[2] + v.y * m[6] + v.z * m[10] + v.w * m[14],  //
           v.x * m[3] + v.y * m[7] + v.z * m[11] + v.w * m[15]);
}

// getTransposed returns a separate matrix, so no element is overwritten before it is read.
void Mat4::transpose() { *this = getTransposed(); }

Mat4 Mat4::getTransposed() const
{
  // Passing storage order to a constructor that expects rows is what does the transposing.
  return Mat4(m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8], m[9], m[10], m[11], m[12], m[13], m[14], m[15]);
}

Mat4 Mat4::operator+(const Mat4& mat) const
{
  Mat4 result;
  add(*this, mat, &result);
  return result;
}

Mat4& Mat4::operator+=(const Mat4& mat)
{
  add(mat);
  return *this;
}

Mat4 Mat4::operator-(const Mat4& mat) const
{
  Mat4 result;
  subtract(*this, mat, &result);
  return result;
}

Mat4& Mat4::operator-=(const Mat4& mat)
{
  subtract(mat);
  return *this;
}

Mat4 Mat4::operator*(const Mat4& mat) const
{
  Mat4 result;
  multiply(*this, mat, &result);
  return result;
}

Mat4& Mat4::operator*=(const Mat4& mat)
{
  // Multiplies on the right, so mat acts on points before the existing transform.
  multiply(mat);
  return *this;
}

Mat4 Mat4::operator*(float scalar) const
{
  Mat4 result;
  multiply(*this, scalar, &result);
  return result;
}

Mat4& Mat4::operator*=(float scalar)
{
  multiply(scalar);
  return *this;
}

bool Mat4::operator==(const Mat4& mat) const
{
  for (int i = 0; i < 16; ++i) {
    // Follows float rules: 0 equals -0, and a matrix holding NaN is not equal even to itself.
    if (m[i] != mat.m[i]) return false;
  }
  return true;
}

NS_CC_END
