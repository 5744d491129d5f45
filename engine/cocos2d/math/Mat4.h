/*
 * Declares a 4x4 float matrix with its constants and the operators that apply it to vectors. Many
 * operations come in two forms: one changes the matrix itself, the other writes to a dst pointer
 * or returns a copy. Vectors are treated as columns on the right of the matrix, so in a product
 * the right-hand factor acts first. Small accessors and point transforms are defined here and
 * forward to the general routines.
 */
#pragma once

#include "cocos2d/math/Vec3.h"
#include "cocos2d/math/Vec4.h"

NS_CC_BEGIN

// 4x4 matrix stored column-major as OpenGL expects: m[12], m[13], m[14] hold the translation.
class Mat4 {
 public:
  // The element in row r and column c, counted from 0, is m[c * 4 + r]; row 0 of the last column
  // is therefore m[12].
  float m[16];

  // The identity.
  constexpr Mat4() : m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1} {}
  // Arguments are given row by row (mRC is row R, column C).
  constexpr Mat4(float m11, float m12, float m13, float m14, float m21, float m22, float m23, float m24, float m31,
                 float m32, float m33, float m34, float m41, float m42, float m43, float m44)
      : m{m11, m21, m31, m41, m12, m22, m32, m42, m13, m23, m33, m43, m14, m24, m34, m44}
  {
  }
  // Copies 16 floats in column-major order.
  explicit Mat4(const float* mat) { set(mat); }

  // Writes a view matrix, which takes world coordinates to the eye's coordinates.
  static void createLookAt(const Vec3& eye, const Vec3& target, const Vec3& up, Mat4* dst);
  // The angle is in degrees here, while the rotation functions take radians.
  static void createPerspective(float fieldOfViewDegrees, float aspectRatio, float zNear, float zFar, Mat4* dst);
  // The visible volume is centred on the z axis; the off-centre version takes the four edges
  // separately.
  static void createOrthographic(float width, float height, float zNear, float zFar, Mat4* dst);
  static void createOrthographicOffCenter(float left, float right, float bottom, float top, float zNear, float zFar,
                                          Mat4* dst);
  static void createScale(const Vec3& scale, Mat4* dst);
  static void createScale(float xScale, float yScale, float zScale, Mat4* dst);
  // Angles are in radians, counter-clockwise looking down the axis towards the origin.
  static void createRotation(const Vec3& axis, float angle, Mat4* dst);
  static void createRotationX(float angle, Mat4* dst);
  static void createRotationY(float angle, Mat4* dst);
  static void createRotationZ(float angle, Mat4* dst);
  // Overwrites dst completely, whereas translate adds to an existing matrix.
  static void createTranslation(const Vec3& translation, Mat4* dst);
  static void createTranslation(float xTranslation, float yTranslation, float zTranslation, Mat4* dst);

  void add(float scalar);
  // dst may be this matrix, since each element depends only on the same element of the input.
  void add(float scalar, Mat4* dst) const;
  void add(const Mat4& mat);
  static void add(const Mat4& m1, const Mat4& m2, Mat4* dst);

  float determinant() const;
  // Lengths are not negative, so a mirrored axis cannot be recognised from the result.
  void getScale(Vec3* scale) const;
  void getTranslation(Vec3* translation) const { translation->set(m[12], m[13], m[14]); }
  // The direction getters read matrix columns without normalizing, so a scaled matrix gives
  // vectors of the scaled length.
  void getUpVector(Vec3* dst) const { dst->set(m[4], m[5], m[6]); }
  void getDownVector(Vec3* dst) const { dst->set(-m[4], -m[5], -m[6]); }
  void getLeftVector(Vec3* dst) const { dst->set(-m[0], -m[1], -m[2]); }
  void getRightVector(Vec3* dst) const { dst->set(m[0], m[1], m[2]); }
  // Forward is the negated z column, matching the view along -z that createLookAt sets up.
  void getForwardVector(Vec3* dst) const { dst->set(-m[8], -m[9], -m[10]); }
  void getBackVector(Vec3* dst) const { dst->set(m[8], m[9], m[10]); }

  // Inverts in place; false (and unchanged) when the matrix is singular.
  bool inverse();
  // The inverse, or the matrix itself when singular.
  Mat4 getInversed() const;
  // Exact, element by element; no tolerance for rounding.
  bool isIdentity() const;

  void multiply(float scalar);
  void multiply(float scalar, Mat4* dst) const;
  static void multiply(const Mat4& mat, float scalar, Mat4* dst);
  // this = this * mat.
  void multiply(const Mat4& mat);
  // dst = m1 * m2, and dst may be either operand.
  static void multiply(const Mat4& m1, const Mat4& m2, Mat4* dst);

  void negate();
  Mat4 getNegated() const;

  // Each of these post-multiplies: this = this * R (or S, or T).
  void rotate(const Vec3& axis, float angle);
  // The dst versions leave this matrix alone unless dst points to it.
  void rotate(const Vec3& axis, float angle, Mat4* dst) const;
  void rotateX(float angle);
  void rotateX(float angle, Mat4* dst) const;
  void rotateY(float angle);
  void rotateY(float angle, Mat4* dst) const;
  void rotateZ(float angle);
  void rotateZ(float angle, Mat4* dst) const;
  void scale(float value);
  void scale(float value, Mat4* dst) const;
  void scale(float xScale, float yScale, float zScale);
  void scale(float xScale, float yScale, float zScale, Mat4* dst) const;
  void scale(const Vec3& s);
  void scale(const Vec3& s, Mat4* dst) const;
  // The offset is along this matrix's own axes: after a scale of 2, translating x by 3 moves the
  // origin by 6.
  void translate(float x, float y, float z);
  void translate(float x, float y, float z, Mat4* dst) const;
  void translate(const Vec3& t);
  void translate(const Vec3& t, Mat4* dst) const;

  // Reads row by row, so the translation goes in the 4th, 8th and 12th arguments; the pointer
  // version expects it at indices 12 to 14.
  void set(float m11, float m12, float m13, float m14, float m21, float m22, float m23, float m24, float m31,
           float m32, float m33, float m34, float m41, float m42, float m43, float m44);
  void set(const float* mat);
  void set(const Mat4& mat) { *this = mat; }
  void setIdentity();
  void setZero();

  void subtract(const Mat4& mat);
  static void subtract(const Mat4& m1, const Mat4& m2, Mat4* dst);

  // Points get the translation (w = 1); vectors do not (w = 0).
  void transformPoint(Vec3* point) const { transformVector(point->x, point->y, point->z, 1.0f, point); }
  // Leaves point unchanged and drops the resulting w, so there is no perspective divide.
  void transformPoint(const Vec3& point, Vec3* dst) const { transformVector(point.x, point.y, point.z, 1.0f, dst); }
  void transformVector(Vec3* vector) const { transformVector(vector->x, vector->y, vector->z, 0.0f, vector); }
  void transformVector(const Vec3& vector, Vec3* dst) const
  {
    transformVector(vector.x, vector.y, vector.z, 0.0f, dst);
  }
  // w scales the translation column: 1 adds it in full, 0 leaves it out.
  void transformVector(float x, float y, float z, float w, Vec3* dst) const;
  // Passes the same vector as source and target, which works because the result is computed before
  // it is stored.
  void transformVector(Vec4* vector) const { transformVector(*vector, vector); }
  void transformVector(const Vec4& vector, Vec4* dst) const;

  void transpose();
  Mat4 getTransposed() const;

  Mat4 operator+(const Mat4& mat) const;
  Mat4& operator+=(const Mat4& mat);
  Mat4 operator-(const Mat4& mat) const;
  Mat4& operator-=(const Mat4& mat);
  Mat4 operator-() const { return getNegated(); }
  Mat4 operator*(const Mat4& mat) const;
  Mat4& operator*=(const Mat4& mat);
  Mat4 operator*(float scalar) const;
  Mat4& operator*=(float scalar);
  bool operator==(const Mat4& mat) const;
  bool operator!=(const Mat4& mat) const { return !(*this == mat); }

  // Only declared here, because the class is incomplete until its closing brace; the constexpr
  // definitions follow it.
  static const Mat4 ZERO;
  static const Mat4 IDENTITY;
};

// Needed besides the default constructor, which gives the identity and not zeros.
inline constexpr Mat4 Mat4::ZERO(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
inline constexpr Mat4 Mat4::IDENTITY(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);

// Transforms as a point (w = 1).
inline Vec3 operator*(const Mat4& m, const Vec3& v)
{
  Vec3 x;
  m.transformPoint(v, &x);
  return x;
}
// Despite the operand order this computes m * v, the same as the operator above.
inline Vec3& operator*=(Vec3& v, const Mat4& m)
{
  m.transformPoint(&v);
  return v;
}
// Uses the vector's own w and returns all four components, so a caller can do the perspective
// divide.
inline Vec4 operator*(const Mat4& m, const Vec4& v)
{
  Vec4 x;
  m.transformVector(v, &x);
  return x;
}
inline Vec4& operator*=(Vec4& v, const Mat4& m)
{
  m.transformVector(&v);
  return v;
}

NS_CC_END
